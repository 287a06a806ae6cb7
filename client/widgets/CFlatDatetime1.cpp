#include "client/widgets/CFlatDatetime1.h"

#include "client/widgets/DateField.h"
#include "client/widgets/PartialDate.h"

namespace koval::client {

CFlatDatetime1::CFlatDatetime1(QWidget* parent) : FlatField(parent) {
  setFrame(false);
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setContentsMargins(kOutermostRing, kOutermostRing, kOutermostRing, kOutermostRing);
  TakeTypedDates(*this);
}

// The rings are drawn in the field's margins, around the room a whole date needs.
QSize CFlatDatetime1::sizeHint() const {
  return WholeDateSize(*this, FlatField::sizeHint()).grownBy(contentsMargins());
}

QSize CFlatDatetime1::minimumSizeHint() const {
  return WholeDateSize(*this, FlatField::minimumSizeHint()).grownBy(contentsMargins());
}

}  // namespace koval::client
