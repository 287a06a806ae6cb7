#pragma once
// A line of the operation log (TA_Log) as every writer stores it: the log service's AddToLog, and
// the calls that write the line of their command in the statement of their own work, so the
// command pays no round trip for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/db/Param.h"

namespace koval::server {

struct OperationLogLine {
  int32_t operatorId = 0;
  std::string operate;
  std::string computerName;
  int32_t flag = 1;
};

// The line of `operate` as the login on this workstation writes it: its operator and computer as
// its session row holds them, whatever a caller names, so no program writes a line for another.
// nullopt without a login here, or when the row could not be read (Gatehouse has told why).
std::optional<OperationLogLine> ThisSessionLogLine(std::string operate, int32_t flag);

// "insert into TA_Log (…) values (…)" of the line, stamped with the workstation's local time to
// the second; each value goes through `bind`, which answers its placeholder.
std::string OperationLogInsert(const OperationLogLine& line,
                               const std::function<std::string(db::Param)>& bind);

}  // namespace koval::server
