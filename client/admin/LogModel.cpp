#include "client/admin/LogModel.h"

#include "platform/text/Trim.h"

namespace koval::client {

std::vector<LogLine> LogLinesOf(const PackedGrid& answer) {
  std::vector<LogLine> lines;
  for (int r = 0; r < answer.Rows(); ++r) {
    const bool superUser = text::LeadingInt(answer.Cell(r, 5)) == 0;
    lines.push_back({text::LeadingInt(answer.Cell(r, 0)),
                     superUser ? "超级用户" : answer.CellString(r, 1), answer.CellString(r, 2),
                     answer.CellString(r, 3), answer.CellString(r, 4)});
  }
  return lines;
}

std::string LogDeleteIds(const std::vector<int32_t>& ids) {
  std::string text;
  for (int32_t id : ids) text += std::to_string(id) + ",";
  return text;
}

LogPrintTexts LogPrintTextsOf(const std::vector<std::string>& headings,
                              const std::vector<std::vector<std::string>>& rows) {
  LogPrintTexts texts;
  for (const std::string& heading : headings) texts.heads += heading + "\t";
  for (const std::vector<std::string>& cells : rows) {
    for (const std::string& cell : cells) texts.body += cell + "\t";
    texts.body += "\t;";
  }
  texts.widths = "4";
  for (int i = 0; i < 5; ++i) texts.widths += ",4";
  return texts;
}

std::optional<std::string> EditStateRefusal(int32_t editState, bool preview) {
  const std::string ending = preview ? "只有保存后才能预览!" : "只有保存后才能打印!";
  switch (editState) {
    case 1:
      return "您正在增加单据," + ending;
    case 3:
      return "您正在修改单据," + ending;
    case 2:
      return "您正在对物料组成进行改动," + ending;
    default:
      return std::nullopt;
  }
}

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

}  // namespace koval::client
