#pragma once
// What the log search's condition dialog CSearchOptionDlg computes and does, without widgets:
// the workstations and operators the log names, offered for choosing, and the conditions record
// of the choices, each condition used only while its box is ticked.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/admin/DayText.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"

namespace koval::client {

// The 424-byte record of log search conditions; Rightsdesk reads it at the same offsets.
using LogSearchRecord = LogQueryRecord;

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

struct LogOperatorItem {
  int32_t id = 0;
  std::string name;  // "超级用户" for the super user
};

class SearchOptionModel {
 public:
  // The workstations and the operators of the log.
  void OnInitDialog();
  const std::vector<std::string>& Computers() const { return computers_; }
  const std::vector<LogOperatorItem>& Operators() const { return operators_; }

 private:
  std::vector<std::string> computers_;
  std::vector<LogOperatorItem> operators_;
};

}  // namespace koval::client
