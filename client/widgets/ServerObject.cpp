/*
 * Shows a failure as its caller worded it, unless marked silent.
 */
#include "client/widgets/ServerObject.h"

namespace koval::client {

void TellCreationFailed(const CreationFailure& failure) {
  if (!failure.silent) ui::ShowMessage(failure.caption, failure.text, failure.icon);
}

}  // namespace koval::client
