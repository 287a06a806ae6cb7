/*
 * Sends a local file to the named terminal through ExFPut and hands back what the transfer
 * answers.
 */
#include "client/master/TerminalExport.h"

#include "standins/ht32dll/Ht32Transfer.h"

namespace koval::client::master {

std::optional<int32_t> SendToTerminal(const std::string& localPath,
                                      const std::string& terminalName) {
  return ht32::Transfer("ExFPut", localPath, terminalName);
}

}  // namespace koval::client::master
