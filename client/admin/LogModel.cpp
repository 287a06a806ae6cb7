#include "client/admin/LogModel.h"

#include <algorithm>

#include "client/admin/FineRight.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/admin/rightsdesk/ILoc.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kLogFunction = 10003;

}  // namespace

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

const std::vector<std::string>& LogModel::Headings() {
  static const std::vector<std::string> headings = {"序号",     "操作员",   "执行内容",
                                                    "执行时间", "站点名称", "选择"};
  return headings;
}

void LogModel::OnInitDialog() {
  QueryRight = DeleteRight = PrintRight = ExportRight = kUnknownFineRight;
  ReadFineRights(kLogFunction, {{"查询", &QueryRight},
                                {"删除", &DeleteRight},
                                {"打印", &PrintRight},
                                {"导出", &ExportRight}});
}

void LogModel::RunQuery() {
  rows_.clear();
  pages_.emplace(Conditions);
  FetchMore();
}

bool LogModel::FetchMore() {
  if (Complete()) return false;
  const std::optional<std::vector<LogLine>> page = pages_->Next(kPageLines);
  // A failed page ends the list where it stands.
  if (!page || page->empty()) return false;
  for (const LogLine& line : *page) rows_.push_back({line});
  return true;
}

bool LogModel::OnQuery() {
  if (!CheckFineRight(session_, QueryRight)) return false;
  Conditions.byOperator = Conditions.byOperate = Conditions.byComputer = 0;
  Conditions.byExecuteTime = Conditions.byExitTime = 0;
  RunQuery();
  return true;
}

bool LogModel::OnRefresh() {
  if (!CheckFineRight(session_, QueryRight)) return false;
  RunQuery();
  return true;
}

bool LogModel::MayQuery() const {
  return CheckFineRight(session_, QueryRight);
}

void LogModel::SetConditions(const LogSearchRecord& conditions) {
  Conditions = conditions;
  RunQuery();
}

void LogModel::ToggleMark(int row) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].marked = !rows_[row].marked;
}

bool LogModel::OnMarkAll() {
  if (!CheckFineRight(session_, DeleteRight)) return false;
  // Decided by the lines listed now, not by an earlier press: a list read since, a line
  // unmarked by hand or a page listed since would otherwise turn it the wrong way.
  const bool allMarked =
      std::all_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.marked; });
  for (Row& row : rows_) row.marked = !allMarked;
  return true;
}

bool LogModel::OnDelete() {
  if (!CheckFineRight(session_, DeleteRight)) return false;
  // Only lines the list shows can be marked, so only lines the operator saw go.
  std::vector<int32_t> ids;
  for (const Row& row : rows_)
    if (row.marked) ids.push_back(row.line.id);
  if (ids.empty()) {
    Prompt("请选择要删除的记录!", MessageIcon::Warning);
    return false;
  }
  if (Prompt("已选择 " + std::to_string(ids.size()) + " 条记录。\n您真的要删除这些记录吗?",
             MessageIcon::Question, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return false;
  ServerAsk<ILoc> loc("Rightsdesk.Loc", CreationFailure::Text("打开中间层组件失败!"));
  if (!loc) return false;
  const std::optional<Variant> answer =
      loc([&](ILoc& l) { return l.NewDelRecord(1, LogDeleteIds(ids)); });
  const bool deleted = answer.has_value() && *answer != Variant::Int(1);
  RunQuery();
  if (deleted) session_.WriteOperationLog("执行删除操作日志操作");
  return deleted;
}

std::string LogModel::PrintLayoutPath() const {
  const int32_t ztId = session_.ZtId();
  return session_.SoftPath() + "/Pelmarix/SysParameter/" + std::to_string(ztId) + "/rizhi.sam";
}

}  // namespace koval::client
