#pragma once
// The flat date field of the bill, query and account-book windows: the edit field's flat look
// with a wider band, and a calendar to pick from; a whole date always shows.
#include <QDateEdit>

#include "client/shell/DateField.h"
#include "client/shell/FlatBorder.h"

namespace koval::client {

class CFlatDatetime1 : public FlatField<QDateEdit, 4, FlatDatetimeRings> {
  Q_OBJECT

 public:
  explicit CFlatDatetime1(QWidget* parent = nullptr);

  QSize sizeHint() const override { return WholeDateSize(*this, FlatField::sizeHint()); }
  QSize minimumSizeHint() const override {
    return WholeDateSize(*this, FlatField::minimumSizeHint());
  }
};

}  // namespace koval::client
