#pragma once
// The indexes the log viewer reads TA_Log by: the list newest first (a line without a time
// first), and within one operator, one workstation (letter case and trailing blanks ignored), or
// one operator at one workstation, in the same order; and the characters and neighbouring pairs
// of characters of each action text (ta_log_grams), which narrow a search for a part of the text
// to the lines holding all of the part's. A condition is served only when it says an index's
// expression as it stands: coalesce(l_Date, 'infinity'), lower(rtrim(l_ComputerName)),
// ta_log_grams(l_Operate).
#include "platform/db/Connection.h"

namespace koval::server {

// Makes what is missing of them, so a new account set and an upgraded one hold the same.
void MakeLogIndexes(db::Connection& db);

}  // namespace koval::server
