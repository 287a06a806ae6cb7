/*
 * Binds a date text trimmed but unparsed, or the caller's `empty` when nothing is left.
 */
#include "common/DateParam.h"

#include "platform/text/Trim.h"

namespace koval {

db::Param DateParam(std::string_view text, db::Param empty) {
  const std::string_view trimmed = text::Trim(text);
  return trimmed.empty() ? empty : db::Param(trimmed);
}

}  // namespace koval
