/*
 * Hides the button after the normal handling of lost focus.
 */
#include "client/shell/CFocusButton.h"

namespace koval::client {

void CFocusButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  hide();
}

}  // namespace koval::client
