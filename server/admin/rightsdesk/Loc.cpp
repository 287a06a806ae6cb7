#include "server/admin/rightsdesk/Loc.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/MessageHook.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "server/admin/rightsdesk/LogStatements.h"
#include "server/admin/staffrights/AdminFrame.h"
#include "server/base/ColumnRoom.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/base/OperationLog.h"
#include "server/base/PasswordTries.h"

namespace koval::rightsdesk {
namespace {

// More lines than this and the viewer is told to delete some.
constexpr int32_t kLogLinesToWarnAbove = 5000;
// Deleting a long id list may take a while on a large log.
constexpr int kDeleteTimeoutSeconds = 100000;

// Deleting log lines is the log window's 删除, under its rights whoever calls: a login let into
// 操作日志 that holds its 删除, as the readers need the window and its 查询. The log is what tells
// who did what, and a login without them leaves it whole.
using server::kLogFunction;
void RequireLogDeletionRight(db::Connection& db, const std::optional<server::HeldRights>& held) {
  server::RequireSystemFunction(db.DefaultDatabase(), server::Held(held), kLogFunction);
  server::RequireFineRight(db, server::Held(held), kLogFunction, "删除");
}

// The log's lines, and the workstations and operators it names, are read as its window shows
// them, whoever calls: by a login let into 操作日志 that holds its 查询. A refusal, the right's or
// one of the caller's values, is logged and answers nothing.
Variant ReadUnderQueryRight(const server::FrameWork& work) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(
      Variant(), admin::kInTransaction, [&](db::Connection& db, Variant& answer) {
        server::RequireSystemFunction(db.DefaultDatabase(), server::Held(held), kLogFunction);
        server::RequireFineRight(db, server::Held(held), kLogFunction, "查询");
        server::LoggingRefusals(db.DefaultDatabase(), [&] { work(db, answer); });
      });
}

// Deletes the lines `ids`; a list none of whose lines is there any more is refused naming its
// first, as the viewer's list is older than the log (lines another viewer deleted meanwhile are
// passed over when others go). The wrong passwords the count of wrong answers still needs stay:
// deleted, they would let the next guesses in. A list of nothing else is refused; answers how many
// stayed.
int64_t DeleteLines(db::Connection& db, const std::vector<int32_t>& ids) {
  db::Recordset rs = db.Execute(
      "WITH listed AS MATERIALIZED (SELECT l_ID, coalesce(" + admin::CountedWrongPassword() +
          ", false) AS counted FROM TA_Log WHERE l_ID = ANY($1) FOR UPDATE), "
          "gone AS (DELETE FROM TA_Log AS d USING listed WHERE d.l_ID = listed.l_ID "
          "AND NOT listed.counted RETURNING 1) "
          "SELECT (SELECT count(*) FROM gone), (SELECT count(*) FROM listed WHERE counted)",
      {db::Param::IntArray(ids)});
  const int64_t deleted = rs.Fields(0).AsInt(), kept = rs.Fields(1).AsInt();
  if (kept > 0 && deleted == 0)
    server::RefuseLogged(db.DefaultDatabase(),
                         "所选的记录都是最近5分钟内的密码错误记录,暂不能删除"
                         "(密码错误次数的限制还要用到)!");
  if (deleted == 0 && !ids.empty())
    server::RefuseLogged(db.DefaultDatabase(), "操作日志不存在: " + std::to_string(ids.front()));
  return kept;
}

// A deletion of the lines `listed` gives (read in the frame, where a list that is none fails the
// call), under the log window's right; the lines kept are told once the rest are gone.
Variant DeleteUnderRight(const server::FrameOptions& options,
                         const std::function<std::vector<int32_t>()>& listed) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  int64_t kept = 0;
  Variant answer;
  const bool done = server::RunFrame(answer, options, [&](db::Connection& db, Variant&) {
    RequireLogDeletionRight(db, held);
    kept = DeleteLines(db, listed());
  });
  if (done && kept > 0)
    ui::ShowMessage("提示",
                    "有" + std::to_string(kept) +
                        "条最近5分钟内的密码错误记录暂不能删除(密码错误次数的限制还要用到),"
                        "其余记录已删除。",
                    ui::MessageIcon::Warning);
  return answer;
}

// The log's cells: integers "%d", texts without trailing blanks, dates as stored.
Variant Grid(db::Connection& db, std::string_view sql, const db::Params& params, int columns) {
  return admin::Grid(db, sql, params, columns, CellRule::GatehouseTrimRight);
}

}  // namespace

Variant Loc::AddToComputerCombo(int32_t HostID) {
  return ReadUnderQueryRight(
      [](db::Connection& db, Variant& answer) { answer = Grid(db, kLogWorkstations, {}, 1); });
}

Variant Loc::AddToOperatorCombo(int32_t HostID) {
  return ReadUnderQueryRight(
      [](db::Connection& db, Variant& answer) { answer = Grid(db, kLogOperators, {}, 2); });
}

// The log tells who did what: its line names the login that writes it, whatever operator and
// computer the caller passes.
Variant Loc::AddToLog(int32_t HostID, int32_t OperatorID, const std::string& Operate,
                      const std::string& ComputerName, int32_t Flag) {
  const std::optional<server::OperationLogLine> line = server::ThisSessionLogLine(Operate, Flag);
  if (!line) return server::EndedUnheld();
  db::Params params;
  const std::string sql = server::OperationLogInsert(*line, [&](db::Param value) {
    params.push_back(std::move(value));
    return "$" + std::to_string(params.size());
  });
  return admin::ExecuteOnAccountSet(sql, params);
}

Variant Loc::DeleteLog(int32_t HostID, int32_t LogID) {
  return DeleteUnderRight(admin::kInTransaction, [&] { return std::vector<int32_t>{LogID}; });
}

Variant Loc::IsDataTooMuch(int32_t HostID) {
  int32_t lines = 0;
  Variant answer;
  bool counted = server::RunFrame(answer, admin::kInTransaction, [&](db::Connection& db, Variant&) {
    lines = db.Execute("SELECT count(*) FROM TA_Log").Fields(0).AsInt();
  });
  if (counted && lines > kLogLinesToWarnAbove)
    ui::ShowMessage("提示", "操作日志数据已超过5000条,系统提示您应该删除了",
                    ui::MessageIcon::Warning);
  return answer;
}

Variant Loc::NewDelRecord(int32_t HostID, const std::string& strID) {
  // The viewer closes its list with a comma; the last character goes, whatever it is. The ids
  // are deleted where they stand, however long the list: the other lines keep their ids and
  // lines added meanwhile stay.
  return DeleteUnderRight({.commandTimeout = kDeleteTimeoutSeconds},
                          [&] { return server::ParseClosedIntList(strID); });
}

namespace {

// The conditions of a search; a value the statement cannot use (bytes that are no whole record, a
// day of a range that is on but is no date) is refused in words naming it.
LogQueryRecord ConditionsOf(db::Connection& db, const Variant& para) {
  const std::optional<LogQueryRecord> q =
      para.isString() ? LogQueryRecord::FromBytes(para.str()) : std::nullopt;
  if (!q)
    server::RefuseLogged(db.DefaultDatabase(),
                         "查询条件记录不完整(应为" + std::to_string(LogQueryRecord::kSize) +
                             "字节,收到" + std::to_string(para.isString() ? para.str().size() : 0) +
                             "字节)!");
  struct Day {
    int32_t flag;
    const std::string& text;
    std::string_view field;
  };
  for (const Day& day : {Day{q->byExecuteTime, q->executeFrom, "执行时间的起始日期"},
                         Day{q->byExecuteTime, q->executeTo, "执行时间的截止日期"},
                         Day{q->byExitTime, q->exitFrom, "退出时间的起始日期"},
                         Day{q->byExitTime, q->exitTo, "退出时间的截止日期"}}) {
    if (day.flag != 1) continue;
    std::string misfit =
        server::ValueMisfit({.kind = server::ColumnRoom::Kind::Date}, day.text, day.field);
    if (misfit.empty() && day.text.empty()) misfit = std::string(day.field) + "不能为空!";
    if (!misfit.empty()) server::RefuseLogged(db.DefaultDatabase(), misfit);
  }
  return *q;
}

// The lines that meet the conditions, at most `lines` of them (every one when 0) after the place
// `after`; `columns` 7 adds each line's place. Nothing is read for a place that is none or a
// negative count: they are refused naming them.
Variant LogLines(const Variant& para, const std::string& after, int32_t lines, int columns) {
  return ReadUnderQueryRight([&](db::Connection& db, Variant& answer) {
    const LogQueryRecord q = ConditionsOf(db, para);
    const std::optional<LogPlace> place = ReadLogPlace(after);
    if (!place)
      server::RefuseLogged(db.DefaultDatabase(), "翻页位置无效: " + server::ShownValue(after));
    if (lines < 0)
      server::RefuseLogged(db.DefaultDatabase(), "每页行数不能为负数: " + std::to_string(lines));
    const LogStatement page = LogPageStatement(q, *place, lines);
    answer = Grid(db, page.sql, page.params, columns);
  });
}

}  // namespace

Variant Loc::SearchInfo(int32_t HostID, const Variant& para) {
  return LogLines(para, "", 0, 6);
}

Variant Loc::SearchPage(int32_t HostID, const Variant& para, const std::string& After,
                        int32_t Lines) {
  return LogLines(para, After, Lines, 7);
}

Variant Loc::SearchCount(int32_t HostID, const Variant& para) {
  return ReadUnderQueryRight([&](db::Connection& db, Variant& lines) {
    const LogStatement count = LogCountStatement(ConditionsOf(db, para));
    lines = Variant::Int(db.Execute(count.sql, count.params).Fields(0).AsInt());
  });
}

}  // namespace koval::rightsdesk
