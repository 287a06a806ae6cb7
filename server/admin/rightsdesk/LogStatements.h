#pragma once
// The statements the log viewer's calls run on TA_Log: the lines that meet a search's conditions
// a page at a time and their count, and the workstations and operators the log names. Each
// condition says the expression of the index that serves it (server/base/LogIndexes.h), so that
// a first screen, a page and a list read only what they show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Param.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"

namespace koval::rightsdesk {

struct LogStatement {
  std::string sql;
  db::Params params;
};

// Where a page starts: after the line of this date (to the microsecond) and id; not given: the
// newest line first.
struct LogPlace {
  bool given = false;
  std::string date;
  int32_t id = 0;
};

// "<date>;<id>" as the last column of a page gives it; empty: the first page; nullopt for a text
// that is no place.
std::optional<LogPlace> ReadLogPlace(std::string_view place);

// The lines that meet the conditions after `after`, newest first, at most `lines` of them (every
// one when 0): l_ID, operator name, l_Operate, l_Date as text, l_ComputerName, l_EmployeeID and
// the line's place.
LogStatement LogPageStatement(const LogQueryRecord& q, const LogPlace& after, int32_t lines);

// How many lines meet the conditions. A part of the action text is looked for in every line the
// other conditions leave rather than through the index of characters: a count reads all the lines
// it counts, and for each one the test of the index's expression would cost more than the index
// saves.
LogStatement LogCountStatement(const LogQueryRecord& q);

// The workstations the log names, one a name whatever its letter case and trailing blanks, and
// the operators (id, name; the lines of an operator without a row, the super user's among them,
// fold into one row without an id named "无名氏"). Each is read from its index, one probe a
// name, however long the log.
extern const std::string_view kLogWorkstations;
extern const std::string_view kLogOperators;

}  // namespace koval::rightsdesk
