/*
 * Turns the ticked choices of a log search into a conditions record, and loads the two lists those
 * choices are picked from. LogSearchConditions asks no server and answers either the record or a
 * message, so its caller must check which of the two it got. OnInitDialog reads both lists through
 * one middle-tier object.
 */
#include "client/admin/SearchOptionModel.h"

#include "client/admin/ListAnswer.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/admin/rightsdesk/ILoc.h"

namespace koval::client {

// The first ticked box without its value ends the check, so a dialog with two gaps tells of them
// one at a time: the operator, then the content, then the computer.
std::variant<LogSearchRecord, std::string> LogSearchConditions(const LogSearchChoices& choices) {
  LogSearchRecord record;
  if (choices.byOperator) {
    if (!choices.operatorId) return std::string("请选择操作员!");
    record.byOperator = 1;
    record.operatorId = *choices.operatorId;
  }
  if (choices.byContent) {
    if (choices.content.empty()) return std::string("所输内容不能为空!");
    record.byOperate = 1;
    record.operate = choices.content;
  }
  if (choices.byComputer) {
    if (!choices.computerName) return std::string("请选择机器名称!");
    record.byComputer = 1;
    record.computerName = *choices.computerName;
  }
  if (choices.byExecuteTime) {
    record.byExecuteTime = 1;
    record.executeFrom = DayText(choices.executeFrom);
    record.executeTo = DayText(choices.executeTo);
  }
  if (choices.byExitTime) {
    record.byExitTime = 1;
    record.exitFrom = DayText(choices.exitFrom);
    record.exitTo = DayText(choices.exitTo);
  }
  return record;
}

void SearchOptionModel::OnInitDialog() {
  computers_.clear();
  operators_.clear();
  ServerAsk<ILoc> loc("Rightsdesk.Loc", CreationFailure::Text("打开中间层组件失败!"));
  if (!loc) return;
  // Each answer is checked by itself: when the workstations cannot be read, their list stays empty
  // and the operators are still asked for.
  const std::optional<Variant> computers = loc([&](ILoc& l) { return l.AddToComputerCombo(1); });
  if (auto rows = ListAnswer(computers))
    for (int r = 0; r < rows->Rows(); ++r) computers_.push_back(rows->CellString(r, 0));
  const std::optional<Variant> operators = loc([&](ILoc& l) { return l.AddToOperatorCombo(1); });
  if (auto rows = ListAnswer(operators))
    for (int r = 0; r < rows->Rows(); ++r) {
      // The super user's lines and those of operators that are gone come without an id.
      const int32_t id = text::LeadingInt(rows->Cell(r, 0));
      operators_.push_back({id, id == 0 ? "超级用户" : rows->CellString(r, 1)});
    }
}

}  // namespace koval::client
