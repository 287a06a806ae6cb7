#pragma once
// Dates between the records' texts ("YYYY-MM-DD") and the system database's timestamp columns.
#include <string>
#include <string_view>

#include "platform/db/Param.h"
#include "platform/db/Recordset.h"

namespace koval::gatehouse {

// A date text bound for a timestamp column; an empty text stores 1900-01-01, as the original
// database stored it.
db::Param DateParam(std::string_view text);

// "%4d-%02d-%02d" of a date value; empty when the field holds no date (NULL).
std::string DateFieldText(const db::Field& field);

}  // namespace koval::gatehouse
