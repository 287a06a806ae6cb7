#include "server/session/DateValue.h"

#include "common/CellText.h"
#include "platform/text/Trim.h"

namespace koval::gatehouse {

db::Param DateParam(std::string_view text) {
  std::string_view trimmed = text::Trim(text);
  return trimmed.empty() ? db::Param("1900-01-01") : db::Param(trimmed);
}

std::string DateFieldText(const db::Field& field) {
  return field.Kind() == db::FieldKind::Date ? DateText(field.AsDate()) : std::string();
}

}  // namespace koval::gatehouse
