/*
 * Sets up a frameless date field with a calendar, and widens its size hints for the rings.
 */
#include "client/shell/CFlatDatetime1.h"

namespace koval::client {

CFlatDatetime1::CFlatDatetime1(QWidget* parent) : FlatField(parent) {
  setFrame(false);
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setContentsMargins(kOutermostRing, kOutermostRing, kOutermostRing, kOutermostRing);
}

QSize CFlatDatetime1::sizeHint() const {
  // One ring width for each side; the height stays as the base gives it.
  return FlatField::sizeHint() + QSize(2 * kOutermostRing, 0);
}

QSize CFlatDatetime1::minimumSizeHint() const {
  return FlatField::minimumSizeHint() + QSize(2 * kOutermostRing, 0);
}

}  // namespace koval::client
