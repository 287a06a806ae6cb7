#pragma once
// What the operation-log window computes: the grid rows of a search answer, the conditions of
// the condition dialog, the ids of the rows to delete, the texts handed to the printer, and the
// refusal to print while a bill is being edited.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/admin/DayText.h"
#include "common/PackedGrid.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"

namespace koval::client {

// The 424-byte record of log search conditions; Rightsdesk reads it at the same offsets.
using LogSearchRecord = LogQueryRecord;

// One row of the log grid: the log row's id and the texts of columns 1 to 4 (operator, action,
// time, workstation).
struct LogLine {
  int32_t id = 0;
  std::string operatorName;
  std::string operate;
  std::string date;
  std::string computerName;
};

// The rows of ILoc::SearchInfo's answer (l_ID, operator name, l_Operate, l_Date,
// l_ComputerName, operator id); the super user (operator 0) shows as "超级用户".
std::vector<LogLine> LogLinesOf(const PackedGrid& answer);

// The ids of the rows to delete, each followed by ",".
std::string LogDeleteIds(const std::vector<int32_t>& ids);

// What IShow::Print gets for the log: the headings and the rows of columns 0 to 4 (序号 to
// 站点名称), each cell followed by TAB and each row closed by "\t;", and six widths of 4.
struct LogPrintTexts {
  std::string heads;
  std::string body;
  std::string widths;
};
LogPrintTexts LogPrintTextsOf(const std::vector<std::string>& headings,
                              const std::vector<std::vector<std::string>>& rows);

// The message that refuses printing (or previewing) while another window edits; nullopt when
// nothing is being edited.
std::optional<std::string> EditStateRefusal(int32_t editState, bool preview);

// The condition dialog's choices, as the operator left its controls.
struct LogSearchChoices {
  using Date = Day;
  bool byOperator = false;
  std::optional<int32_t> operatorId;  // none selected
  bool byContent = false;
  std::string content;
  bool byComputer = false;
  std::optional<std::string> computerName;  // none selected
  bool byExecuteTime = false;
  Date executeFrom, executeTo;
  bool byExitTime = false;
  Date exitFrom, exitTo;
};

// The conditions of the choices, or the message that sends the operator back to the dialog.
std::variant<LogSearchRecord, std::string> LogSearchConditions(const LogSearchChoices& choices);

}  // namespace koval::client
