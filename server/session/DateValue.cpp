#include "server/session/DateValue.h"

#include "common/CellText.h"

namespace koval::gatehouse {

std::string DateFieldText(const db::Field& field) {
  return field.Kind() == db::FieldKind::Date ? DateText(field.AsDate()) : std::string();
}

}  // namespace koval::gatehouse
