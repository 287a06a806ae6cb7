#pragma once
// Dates from the system database's timestamp columns to the records' texts ("YYYY-MM-DD"); the
// other way is common/DateParam.h.
#include <string>

#include "platform/db/Recordset.h"

namespace koval::gatehouse {

// "%4d-%02d-%02d" of a date value; empty when the field holds no date (NULL).
std::string DateFieldText(const db::Field& field);

}  // namespace koval::gatehouse
