/*
 * Answers the settings call by handing on SettingsAnswer's result unchanged.
 */
#include "server/session/System.h"

#include "server/session/GatehouseFrame.h"

namespace koval::gatehouse {

Variant System::MainDatabase() {
  return SettingsAnswer();
}

}  // namespace koval::gatehouse
