/*
 * Replaces Qt's frame with text margins, one pixel wider at the sides.
 */
#include "client/widgets/CFlatEdit.h"

namespace koval::client {

CFlatEdit::CFlatEdit(QWidget* parent) : FlatField(parent) {
  setFrame(false);
  setTextMargins(kOutermostRing + 1, kOutermostRing, kOutermostRing + 1, kOutermostRing);
}

}  // namespace koval::client
