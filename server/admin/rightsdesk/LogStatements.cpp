#include "server/admin/rightsdesk/LogStatements.h"

#include <charconv>

#include "platform/text/Trim.h"

namespace koval::rightsdesk {
namespace {

// The conditions, $1 to $13: each is on when its flag is exactly 1, and a condition that is off
// falls away as the statement is planned with its values. Names compare without regard to letter
// case and trailing blanks; the action text is a LIKE pattern within the line's text, its "%" and
// "_" matching as they always did, looked for among the lines that hold all its characters and
// pairs of characters when $13 is 1; days are whole days of the line's time, a line without a time
// counting as the newest.
constexpr std::string_view kConditions =
    "($1 = 0 OR l_EmployeeID = $2) "
    "AND ($3 = 0 OR (($13 = 0 OR ta_log_grams(l_Operate) @> ta_log_pattern_grams($4)) "
    "AND l_Operate ILIKE '%' || $4 || '%' ESCAPE '')) "
    "AND ($5 = 0 OR lower(rtrim(l_ComputerName)) = lower(rtrim($6))) "
    "AND ($7 = 0 OR (coalesce(l_Date, 'infinity') >= $8::date "
    "AND coalesce(l_Date, 'infinity') < $9::date + 1 AND l_Flag = 1)) "
    "AND ($10 = 0 OR (coalesce(l_Date, 'infinity') >= $11::date "
    "AND coalesce(l_Date, 'infinity') < $12::date + 1 AND l_Flag = -1))";

// A condition's flag as the statement reads it: on only when exactly 1.
int32_t On(int32_t flag) {
  return flag == 1 ? 1 : 0;
}

// A day of a range that is on; NULL when the range is off, so its text is never read.
db::Param Day(int32_t flag, const std::string& day) {
  return flag == 1 ? db::Param(day) : db::Param::Null();
}

db::Params ConditionValues(const LogQueryRecord& q, bool byCharacters) {
  return {On(q.byOperator),
          q.operatorId,
          On(q.byOperate),
          q.operate,
          On(q.byComputer),
          q.computerName,
          On(q.byExecuteTime),
          Day(q.byExecuteTime, q.executeFrom),
          Day(q.byExecuteTime, q.executeTo),
          On(q.byExitTime),
          Day(q.byExitTime, q.exitFrom),
          Day(q.byExitTime, q.exitTo),
          byCharacters ? 1 : 0};
}

}  // namespace

std::optional<LogPlace> ReadLogPlace(std::string_view place) {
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

LogStatement LogPageStatement(const LogQueryRecord& q, const LogPlace& after, int32_t lines) {
  // The lines are ordered, and a page starts, by the index of the condition (newest first); the
  // operators' names are read for the page's lines only.
  LogStatement page{
      "SELECT A.l_ID, B.l_Name, A.l_Operate, to_char(A.l_Date, 'YYYY-MM-DD HH24:MI:SS'), "
      "A.l_ComputerName, A.l_EmployeeID, A.newest::text || ';' || A.l_ID FROM ("
      "SELECT *, coalesce(l_Date, 'infinity') AS newest FROM TA_Log WHERE " +
          std::string(kConditions) +
          " AND ($14 = 0 OR (coalesce(l_Date, 'infinity'), l_ID) < ($15::timestamp, $16)) "
          "ORDER BY coalesce(l_Date, 'infinity') DESC, l_ID DESC LIMIT $17) AS A "
          "LEFT JOIN TA_EnterEmployee AS B ON A.l_EmployeeID = B.l_ID "
          "ORDER BY A.newest DESC, A.l_ID DESC",
      ConditionValues(q, true)};
  page.params.insert(page.params.end(),
                     {after.given ? 1 : 0, after.given ? db::Param(after.date) : db::Param::Null(),
                      after.id, lines > 0 ? db::Param(lines) : db::Param::Null()});
  return page;
}

LogStatement LogCountStatement(const LogQueryRecord& q) {
  return {"SELECT count(*)::int FROM TA_Log WHERE " + std::string(kConditions),
          ConditionValues(q, false)};
}

const std::string_view kLogWorkstations =
    "WITH RECURSIVE names (name) AS ("
    "(SELECT lower(rtrim(l_ComputerName)) FROM TA_Log "
    "WHERE lower(rtrim(l_ComputerName)) IS NOT NULL ORDER BY 1 LIMIT 1) "
    "UNION ALL SELECT (SELECT lower(rtrim(l_ComputerName)) FROM TA_Log "
    "WHERE lower(rtrim(l_ComputerName)) > names.name ORDER BY 1 LIMIT 1) "
    "FROM names WHERE names.name IS NOT NULL) "
    // Each shown as its newest line spells it.
    "SELECT (SELECT l_ComputerName FROM TA_Log WHERE lower(rtrim(l_ComputerName)) = names.name "
    "ORDER BY coalesce(l_Date, 'infinity') DESC, l_ID DESC LIMIT 1) "
    "FROM names WHERE names.name IS NOT NULL ORDER BY names.name";

const std::string_view kLogOperators =
    "WITH RECURSIVE ids (id) AS ("
    "(SELECT l_EmployeeID FROM TA_Log WHERE l_EmployeeID IS NOT NULL ORDER BY 1 LIMIT 1) "
    "UNION ALL SELECT (SELECT l_EmployeeID FROM TA_Log WHERE l_EmployeeID > ids.id "
    "ORDER BY 1 LIMIT 1) FROM ids WHERE ids.id IS NOT NULL) "
    "SELECT B.l_ID, coalesce(B.l_Name, '无名氏') FROM ("
    "SELECT id FROM ids WHERE id IS NOT NULL "
    "UNION ALL SELECT NULL WHERE EXISTS (SELECT 1 FROM TA_Log WHERE l_EmployeeID IS NULL)) AS A "
    "LEFT JOIN TA_EnterEmployee AS B ON B.l_ID = A.id "
    "GROUP BY B.l_ID, B.l_Name ORDER BY B.l_ID NULLS FIRST, B.l_Name";

}  // namespace koval::rightsdesk
