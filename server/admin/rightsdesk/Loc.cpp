#include "server/admin/rightsdesk/Loc.h"

#include <charconv>

#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "server/admin/staffrights/AdminFrame.h"
#include "server/base/IntListText.h"
#include "server/base/OperationLog.h"

namespace koval::rightsdesk {
namespace {

// More lines than this and the viewer is told to delete some.
constexpr int32_t kLogLinesToWarnAbove = 5000;
// Deleting a long id list may take a while on a large log.
constexpr int kDeleteTimeoutSeconds = 100000;

// The log's cells: integers "%d", texts without trailing blanks, dates as stored.
Variant Grid(std::string_view sql, const db::Params& params, int columns) {
  return admin::GridOfAccountSet(sql, params, columns, CellRule::GatehouseTrimRight);
}

// A condition's flag as the statement reads it: on only when exactly 1.
int32_t On(int32_t flag) {
  return flag == 1 ? 1 : 0;
}

// A day of a range that is on; NULL when the range is off, so its text is never read.
db::Param Day(int32_t flag, const std::string& day) {
  return flag == 1 ? db::Param(day) : db::Param::Null();
}

// Where a page starts: after the line of this date (to the microsecond) and id.
struct LogPlace {
  bool given = false;
  std::string date;
  int32_t id = 0;
};

// "<date>;<id>" as the last column of a page gives it; empty: the first page.
std::optional<LogPlace> ReadPlace(std::string_view place) {
  place = text::Trim(place);
  if (place.empty()) return LogPlace{};
  const size_t semicolon = place.rfind(';');
  if (semicolon == std::string_view::npos || semicolon == 0) return std::nullopt;
  const std::string_view id = place.substr(semicolon + 1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (error != std::errc() || end != id.data() + id.size()) return std::nullopt;
  return LogPlace{true, std::string(place.substr(0, semicolon)), value};
}

}  // namespace

Variant Loc::AddToComputerCombo(int32_t HostID) {
  // Names that differ only in letter case or trailing blanks are one workstation.
  return Grid(
      "SELECT min(l_ComputerName) FROM TA_Log GROUP BY lower(rtrim(l_ComputerName)) "
      "ORDER BY lower(rtrim(l_ComputerName))",
      {}, 1);
}

Variant Loc::AddToOperatorCombo(int32_t HostID) {
  return Grid(
      "SELECT B.l_ID, coalesce(B.l_Name, '无名氏') "
      "FROM TA_Log AS A LEFT JOIN TA_EnterEmployee AS B ON B.l_ID = A.l_EmployeeID "
      "GROUP BY B.l_ID, B.l_Name ORDER BY B.l_ID NULLS FIRST, B.l_Name",
      {}, 2);
}

Variant Loc::AddToLog(int32_t HostID, int32_t OperatorID, const std::string& Operate,
                      const std::string& ComputerName, int32_t Flag) {
  db::Params params;
  const std::string sql =
      server::OperationLogInsert({OperatorID, Operate, ComputerName, Flag}, [&](db::Param value) {
        params.push_back(std::move(value));
        return "$" + std::to_string(params.size());
      });
  return admin::ExecuteOnAccountSet(sql, params);
}

Variant Loc::DeleteLog(int32_t HostID, int32_t LogID) {
  return admin::ExecuteOnAccountSet("DELETE FROM TA_Log WHERE l_ID = $1", {LogID});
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
  return server::frame::Run(Variant(), {.commandTimeout = kDeleteTimeoutSeconds},
                            [&](db::Connection& db, Variant&) {
                              db.Execute("DELETE FROM TA_Log WHERE l_ID = ANY($1)",
                                         {db::Param::IntArray(server::ParseClosedIntList(strID))});
                            });
}

namespace {

// The lines that meet the conditions, at most `lines` of them (every one when 0) after the place
// `after`; `columns` 7 adds each line's place.
Variant LogLines(const Variant& para, const std::string& after, int32_t lines, int columns) {
  // Conditions that are no whole record, a place that is none and a negative count are refused
  // before anything is read.
  std::optional<LogQueryRecord> q;
  if (para.isString()) q = LogQueryRecord::FromBytes(para.str());
  const std::optional<LogPlace> place = ReadPlace(after);
  if (!q || !place || lines < 0) return server::Refuse();
  // Names compare without regard to letter case and trailing blanks; the action text is a LIKE
  // pattern within the line's text, its "%" and "_" matching as they always did. The lines are
  // ordered, and a page starts, by the index on the newest (a line without a date counts as the
  // newest); the operators' names are read for the page's lines only.
  return Grid(
      "SELECT A.l_ID, B.l_Name, A.l_Operate, to_char(A.l_Date, 'YYYY-MM-DD HH24:MI:SS'), "
      "A.l_ComputerName, A.l_EmployeeID, A.newest::text || ';' || A.l_ID FROM ("
      "SELECT *, coalesce(l_Date, 'infinity') AS newest FROM TA_Log "
      "WHERE ($1 = 0 OR l_EmployeeID = $2) "
      "AND ($3 = 0 OR l_Operate ILIKE '%' || $4 || '%' ESCAPE '') "
      "AND ($5 = 0 OR lower(rtrim(l_ComputerName)) = lower(rtrim($6))) "
      "AND ($7 = 0 OR (l_Date >= $8::date AND l_Date < $9::date + 1 AND l_Flag = 1)) "
      "AND ($10 = 0 OR (l_Date >= $11::date AND l_Date < $12::date + 1 AND l_Flag = -1)) "
      "AND ($13 = 0 OR (coalesce(l_Date, 'infinity'), l_ID) < ($14::timestamp, $15)) "
      "ORDER BY coalesce(l_Date, 'infinity') DESC, l_ID DESC LIMIT $16) AS A "
      "LEFT JOIN TA_EnterEmployee AS B ON A.l_EmployeeID = B.l_ID "
      "ORDER BY A.newest DESC, A.l_ID DESC",
      {On(q->byOperator), q->operatorId, On(q->byOperate), q->operate, On(q->byComputer),
       q->computerName, On(q->byExecuteTime), Day(q->byExecuteTime, q->executeFrom),
       Day(q->byExecuteTime, q->executeTo), On(q->byExitTime), Day(q->byExitTime, q->exitFrom),
       Day(q->byExitTime, q->exitTo), place->given ? 1 : 0,
       place->given ? db::Param(place->date) : db::Param::Null(), place->id,
       lines > 0 ? db::Param(lines) : db::Param::Null()},
      columns);
}

}  // namespace

Variant Loc::SearchInfo(int32_t HostID, const Variant& para) {
  return LogLines(para, "", 0, 6);
}

Variant Loc::SearchPage(int32_t HostID, const Variant& para, const std::string& After,
                        int32_t Lines) {
  return LogLines(para, After, Lines, 7);
}

}  // namespace koval::rightsdesk
