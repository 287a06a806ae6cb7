#include "client/shell/SessionRow.h"

#include "client/widgets/ServerObject.h"
#include "platform/ui/MessageHook.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {

void RemoveSessionRow(const std::string& computerName, RemovalFailure failure) {
  ui::MessageHandler previous;
  if (failure == RemovalFailure::Silent)
    previous = ui::SetMessageHandler([](const ui::Message&) { return ui::MessageResult::Ok; });
  if (auto info = CreateServerObject<ICNewInfo>("gatehouse.cnewinfo")) info->DelInfo(computerName);
  if (failure == RemovalFailure::Silent) ui::SetMessageHandler(previous);
}

}  // namespace koval::client
