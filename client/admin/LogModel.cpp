#include "client/admin/LogModel.h"

#include <filesystem>
#include <fstream>

#include "client/admin/FineRight.h"
#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "server/admin/rightsdesk/ILoc.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kLogFunction = 10003;
const CreationFailure kLocFailed = CreationFailure::Text("打开中间层组件失败!");

}  // namespace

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
  after_.clear();
  complete_ = false;
  FetchPage(kPageLines);
}

bool LogModel::FetchMore() {
  return !complete_ && FetchPage(kPageLines);
}

void LogModel::FetchAll() {
  if (complete_) return;
  WaitingProgram waiting("装载数据");
  FetchPage(0);
}

bool LogModel::FetchPage(int32_t lines) {
  const ServerAsk<ILoc> loc("Rightsdesk.Loc", kLocFailed);
  if (!loc) {
    complete_ = true;
    return false;
  }
  auto grid = ListAnswer(
      loc([&](ILoc& l) { return l.SearchPage(1, Conditions.ToVariant(), after_, lines); }));
  // A failed page ends the list where it stands.
  if (!grid || grid->Columns() < 7) {
    complete_ = true;
    return false;
  }
  for (LogLine& line : LogLinesOf(*grid)) rows_.push_back({std::move(line)});
  if (grid->Rows() > 0) after_ = grid->CellString(grid->Rows() - 1, 6);
  complete_ = lines == 0 || grid->Rows() < lines;
  return grid->Rows() > 0;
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
  AllMarked = !AllMarked;
  for (Row& row : rows_) row.marked = AllMarked;
  return true;
}

bool LogModel::OnDelete() {
  if (!CheckFineRight(session_, DeleteRight)) return false;
  std::vector<int32_t> ids;
  for (const Row& row : rows_)
    if (row.marked) ids.push_back(row.line.id);
  if (ids.empty()) {
    Prompt("请选择要删除的记录!", MessageIcon::Warning);
    return false;
  }
  if (Prompt("您真的要删除这些记录吗?", MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return false;
  ServerAsk<ILoc> loc("Rightsdesk.Loc", kLocFailed);
  if (!loc) return false;
  const std::optional<Variant> answer =
      loc([&](ILoc& l) { return l.NewDelRecord(1, LogDeleteIds(ids)); });
  const bool deleted = answer.has_value() && *answer != Variant::Int(1);
  RunQuery();
  if (deleted) session_.WriteOperationLog("执行删除操作日志操作");
  return deleted;
}

bool LogModel::MayExport() const {
  return CheckFineRight(session_, ExportRight);
}

ExportRowTexts LogModel::ExportTexts() const {
  const std::vector<std::string>& h = Headings();
  ExportRowTexts rows = {{h[1], h[2], h[3], h[4]}};
  for (const Row& row : rows_)
    rows.push_back({row.line.operatorName, row.line.operate, row.line.date, row.line.computerName});
  return rows;
}

bool LogModel::Export(const std::string& path) {
  FetchAll();
  return ExportRows(path, "操作日志", ExportTexts());
}

bool LogModel::OnPreview() {
  if (auto refusal = EditStateRefusal(session_.EditState(), true)) {
    Prompt(*refusal, MessageIcon::Warning);
    return false;
  }
  Previewing = 1;
  if (!CheckFineRight(session_, PrintRight)) {
    Previewing = 0;
    return false;
  }
  return OnPrint(1);
}

std::string LogModel::PrintLayoutPath() const {
  const int32_t ztId = session_.ZtId();
  return session_.SoftPath() + "/Pelmarix/SysParameter/" + std::to_string(ztId) + "/rizhi.sam";
}

bool LogModel::OnPrint(int preview) {
  if (auto refusal = EditStateRefusal(session_.EditState(), false)) {
    Prompt(*refusal, MessageIcon::Warning);
    return false;
  }
  const int32_t previewFlag = Previewing == 1 ? preview : 0;
  Previewing = 0;
  if (!CheckFineRight(session_, PrintRight)) return false;
  FetchAll();
  if (rows_.empty()) {
    Prompt("没有打印数据!", MessageIcon::Warning);
    return false;
  }
  WaitingProgram waiting("装载数据");
  // Pressroom finds its page setups beside an empty layout file of the log's own.
  const std::string layout = PrintLayoutPath();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(layout).parent_path(), ignored);
  if (!std::ofstream(layout, std::ios::trunc)) {
    waiting.End();
    Prompt(layout + "\nopen file failed.", MessageIcon::Warning);
    return false;
  }
  const std::vector<std::string> headings(Headings().begin(), Headings().begin() + 5);
  std::vector<std::vector<std::string>> body;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const LogLine& l = rows_[i].line;
    body.push_back({std::to_string(i + 1), l.operatorName, l.operate, l.date, l.computerName});
  }
  const LogPrintTexts texts = LogPrintTextsOf(headings, body);
  com::ObjectPtr show = com::CreateObject("Pressroom.Show");
  waiting.End();
  if (!show) {
    Prompt("创建中间层组件失败", MessageIcon::Error);
    return false;
  }
  const int32_t ztId = session_.ZtId();
  try {
    show->Dispatch().Invoke(
        *show, "Print",
        {Variant::Text(layout + " -1"), Variant::Text("操作日志"), Variant::Text(texts.heads),
         Variant::Text(texts.body), Variant::Text(texts.widths), Variant::Text(""),
         Variant::Text(""), Variant::Text(""), Variant::Int(previewFlag), Variant::Int(ztId),
         Variant::Text(""), Variant::Text(""), Variant::Text(""), Variant::Text("")});
  } catch (const com::DispatchError&) {
    // A printing engine that offers no such call cannot print the log.
    Prompt("创建中间层组件失败", MessageIcon::Error);
    return false;
  }
  return true;
}

}  // namespace koval::client
