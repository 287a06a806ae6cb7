#include "client/shell/CFlatDatetime1.h"

namespace koval::client {

CFlatDatetime1::CFlatDatetime1(QWidget* parent) : FlatField(parent) {
  setFrame(false);
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setContentsMargins(kOutermostRing, kOutermostRing, kOutermostRing, kOutermostRing);
}

}  // namespace koval::client
