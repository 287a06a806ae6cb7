#include "server/admin/rightsdesk/Loc.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/MessageHook.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "server/admin/rightsdesk/LogStatements.h"
#include "server/admin/staffrights/AdminFrame.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/base/OperationLog.h"

namespace koval::rightsdesk {
namespace {

// More lines than this and the viewer is told to delete some.
constexpr int32_t kLogLinesToWarnAbove = 5000;
// Deleting a long id list may take a while on a large log.
constexpr int kDeleteTimeoutSeconds = 100000;

// Deleting log lines is the log window's 删除 (of 操作日志), under its right whoever calls: the log
// is what tells who did what, and a login without the right leaves it whole.
constexpr int32_t kLogFunction = 10003;
void RequireLogDeletionRight(db::Connection& db, const std::optional<server::HeldRights>& held) {
  server::RequireFineRight(db, server::Held(held), kLogFunction, "删除");
}

// Deletes the lines `ids`; a list none of whose lines is there any more is refused naming its
// first, as the viewer's list is older than the log (lines another viewer deleted meanwhile are
// passed over when others go).
void DeleteLines(db::Connection& db, const std::vector<int32_t>& ids) {
  int64_t deleted = 0;
  db.Execute("DELETE FROM TA_Log WHERE l_ID = ANY($1)", {db::Param::IntArray(ids)}, &deleted);
  if (deleted == 0 && !ids.empty())
    server::RefuseLogged(db.DefaultDatabase(), "操作日志不存在: " + std::to_string(ids.front()));
}

// The log's cells: integers "%d", texts without trailing blanks, dates as stored.
Variant Grid(std::string_view sql, const db::Params& params, int columns) {
  return admin::GridOfAccountSet(sql, params, columns, CellRule::GatehouseTrimRight);
}

}  // namespace

Variant Loc::AddToComputerCombo(int32_t HostID) {
  return Grid(kLogWorkstations, {}, 1);
}

Variant Loc::AddToOperatorCombo(int32_t HostID) {
  return Grid(kLogOperators, {}, 2);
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
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(Variant(), admin::kInTransaction, [&](db::Connection& db, Variant&) {
    RequireLogDeletionRight(db, held);
    DeleteLines(db, {LogID});
  });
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
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(Variant(), {.commandTimeout = kDeleteTimeoutSeconds},
                            [&](db::Connection& db, Variant&) {
                              RequireLogDeletionRight(db, held);
                              DeleteLines(db, server::ParseClosedIntList(strID));
                            });
}

namespace {

// The conditions of a search, or nothing for bytes that are no whole record.
std::optional<LogQueryRecord> ConditionsOf(const Variant& para) {
  if (!para.isString()) return std::nullopt;
  return LogQueryRecord::FromBytes(para.str());
}

// The lines that meet the conditions, at most `lines` of them (every one when 0) after the place
// `after`; `columns` 7 adds each line's place.
Variant LogLines(const Variant& para, const std::string& after, int32_t lines, int columns) {
  // Conditions that are no whole record, a place that is none and a negative count are refused
  // before anything is read.
  const std::optional<LogQueryRecord> q = ConditionsOf(para);
  const std::optional<LogPlace> place = ReadLogPlace(after);
  if (!q || !place || lines < 0) return server::Refuse();
  const LogStatement page = LogPageStatement(*q, *place, lines);
  return Grid(page.sql, page.params, columns);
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
  const std::optional<LogQueryRecord> q = ConditionsOf(para);
  if (!q) return server::Refuse();
  const LogStatement count = LogCountStatement(*q);
  Variant answer;
  server::RunFrame(answer, admin::kInTransaction, [&](db::Connection& db, Variant& lines) {
    lines = Variant::Int(db.Execute(count.sql, count.params).Fields(0).AsInt());
  });
  return answer;
}

}  // namespace koval::rightsdesk
