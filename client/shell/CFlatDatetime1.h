#pragma once
// The flat date field of the bill, query and account-book windows: the edit field's flat look
// with a wider band, and a calendar to pick from.
#include <QDateEdit>

#include "client/shell/FlatBorder.h"

namespace koval::client {

class CFlatDatetime1 : public FlatField<QDateEdit, 4, FlatDatetimeRings> {
  Q_OBJECT

 public:
  explicit CFlatDatetime1(QWidget* parent = nullptr);

  // The date's own size and the band of rings around it, so that a layout never cuts the date.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

}  // namespace koval::client
