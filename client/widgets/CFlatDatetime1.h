#pragma once
// The flat date field of the bill, query and account-book windows: the edit field's flat look
// with a wider band, and a calendar to pick from; a whole date always shows.
#include <QDateEdit>

#include "client/widgets/DateField.h"
#include "client/widgets/FlatBorder.h"

namespace koval::client {

class CFlatDatetime1 : public FlatField<QDateEdit, 4, FlatDatetimeRings> {
  Q_OBJECT

 public:
  explicit CFlatDatetime1(QWidget* parent = nullptr);

  // The date's own size and the rings around it: a layout gives the field room for the whole
  // date ("2026-12-01", not "2026-12-0").
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

}  // namespace koval::client
