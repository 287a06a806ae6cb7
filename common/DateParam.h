#pragma once
// A date text ("YYYY-MM-DD") as a timestamp column takes it.
#include <string_view>

#include "platform/db/Param.h"

namespace koval {

// What the original database stored for an empty date text.
inline constexpr std::string_view kEmptyDate = "1900-01-01";

// The date text bound without the blanks around it; an empty or blank text binds `empty`: the
// original database's 1900-01-01, or NULL where the column keeps no date for it.
db::Param DateParam(std::string_view text, db::Param empty = db::Param(kEmptyDate));

}  // namespace koval
