#include "client/admin/LogModel.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "client/admin/FineRight.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "server/admin/rightsdesk/ILoc.h"
#include "server/base/PasswordTries.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kLogFunction = 10003;

// How long the log's deletion keeps a wrong password, as the operator services count them.
constexpr std::time_t kWrongPasswordPauseSeconds = 5 * 60;
static_assert(admin::kWrongPasswordPause == "5 minutes");

// "YYYY-MM-DD HH:MM:SS" of a time `seconds` before `time` (either form DataBaseDate or the log
// writes, "HH-MM-SS" or "HH:MM:SS"); empty for a text that is no such time.
std::string SecondsBefore(const std::string& time, std::time_t seconds) {
  std::string normal = time;
  if (normal.size() == 19 && normal[13] == '-' && normal[16] == '-') normal[13] = normal[16] = ':';
  std::tm parsed{};
  std::istringstream in(normal);
  in >> std::get_time(&parsed, "%Y-%m-%d %H:%M:%S");
  if (in.fail()) return {};
  // A clock's reading without a zone: counted as UTC, so no summer time moves it.
  const std::time_t earlier = timegm(&parsed) - seconds;
  std::tm shown{};
  gmtime_r(&earlier, &shown);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &shown);
  return text;
}

// The database server's time now, "YYYY-MM-DD HH-MM-SS"; empty when it cannot be read.
std::string DatabaseNow() {
  ServerAsk<IAddDataBaseField> upgrade("quotawatch.AddDataBaseField", CreationFailure::Silent());
  if (!upgrade) return {};
  const std::optional<Variant> answer =
      upgrade([](IAddDataBaseField& u) { return u.DataBaseDate(); });
  std::optional<PackedGrid> grid = answer ? PackedGrid::FromVariant(*answer) : std::nullopt;
  return grid && grid->Rows() > 0 ? grid->CellString(0, 0) : std::string();
}

}  // namespace

LogDeletionCount CountLogDeletion(const std::vector<LogModel::Row>& rows,
                                  const std::string& databaseNow) {
  const std::string keptAfter = SecondsBefore(databaseNow, kWrongPasswordPauseSeconds);
  LogDeletionCount count;
  for (const LogModel::Row& row : rows) {
    if (!row.marked) continue;
    const bool kept = !keptAfter.empty() && row.line.operate == admin::kWrongPasswordLine &&
                      row.line.date > keptAfter;
    ++(kept ? count.kept : count.deleted);
  }
  return count;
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
  // The question counts what goes: the recent wrong passwords the service keeps are told apart,
  // and a choice of nothing else is refused before anything is asked.
  const LogDeletionCount count = CountLogDeletion(rows_, DatabaseNow());
  if (count.deleted == 0) {
    Prompt("所选的记录都是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的限制还要用到)!",
           MessageIcon::Warning);
    return false;
  }
  const std::string question =
      count.kept == 0
          ? "已选择 " + std::to_string(count.deleted) + " 条记录。\n您真的要删除这些记录吗?"
          : "已选择 " + std::to_string(ids.size()) + " 条记录,其中 " + std::to_string(count.kept) +
                " 条是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的限制还要用到),将保留。\n"
                "您真的要删除其余 " +
                std::to_string(count.deleted) + " 条记录吗?";
  if (Prompt(question, MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return false;
  ServerAsk<ILoc> loc("Rightsdesk.Loc", CreationFailure::Text("打开中间层组件失败!"));
  if (!loc) return false;
  const std::optional<Variant> answer =
      loc([&](ILoc& l) { return l.NewDelRecord(1, LogDeleteIds(ids)); });
  const bool deleted = answer.has_value() && *answer != Variant::Int(1);
  // Logged before the list is read again, so that the list shows the deletion's own line.
  if (deleted) session_.WriteOperationLog("执行删除操作日志操作");
  RunQuery();
  return deleted;
}

std::string LogModel::PrintLayoutPath() const {
  const int32_t ztId = session_.ZtId();
  return session_.SoftPath() + "/Pelmarix/SysParameter/" + std::to_string(ztId) + "/rizhi.sam";
}

}  // namespace koval::client
