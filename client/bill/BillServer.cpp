/*
 * Shows the operator the shared network failure text in an error prompt.
 */
#include "client/bill/BillServer.h"

#include "client/shell/Prompt.h"

namespace koval::client {

void BillServer::TellFailed() {
  Prompt(std::string(kNetworkFailed), ui::MessageIcon::Error);
}

}  // namespace koval::client
