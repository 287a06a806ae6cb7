/*
 * Builds a log line from this workstation's session and turns it into insert text; running the
 * statement is left to the caller, who supplies the placeholders through bind.
 */
#include "server/base/OperationLog.h"

#include "common/serverframe/ServerLog.h"
#include "server/base/HeldRights.h"

namespace koval::server {

std::optional<OperationLogLine> ThisSessionLogLine(std::string operate, int32_t flag) {
  std::optional<SessionOperator> login = ThisSessionOperator();
  if (!login) return std::nullopt;
  return OperationLogLine{login->id, std::move(operate), std::move(login->computer), flag};
}

std::string OperationLogInsert(const OperationLogLine& line,
                               const std::function<std::string(db::Param)>& bind) {
  // Bound in separate statements because the order of calls within one + chain is not fixed: a
  // bind that numbers its placeholders meets the values in column order.
  const std::string employee = bind(line.operatorId);
  const std::string operate = bind(line.operate);
  const std::string date = bind(LocalTimeText());
  const std::string computer = bind(line.computerName);
  const std::string flag = bind(line.flag);
  return "insert into TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) values (" +
         employee + ", " + operate + ", " + date + "::timestamp, " + computer + ", " + flag + ")";
}

}  // namespace koval::server
