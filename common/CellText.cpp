#include "common/CellText.h"

#include <cstdio>

#include "common/PackedGrid.h"
#include "platform/text/Trim.h"

namespace koval {
namespace {

std::string Format(const char* format, auto... values) {
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, format, values...);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, values...);
  big.resize(static_cast<size_t>(n));
  return big;
}

}  // namespace

std::string DateText(const db::DateTime& date) {
  return Format("%4d-%02d-%02d", date.year, date.month, date.day);
}

std::string CellText(const db::Field& field, CellRule rule) {
  const db::FieldKind kind = field.Kind();
  if (kind == db::FieldKind::Null) return {};
  if (rule == CellRule::IntegerAll) return Format("%d", field.AsInt());
  switch (kind) {
    case db::FieldKind::Int:
      return Format("%d", field.AsInt());
    case db::FieldKind::Double:
      return rule == CellRule::Billcore ? Format("%.8f", field.AsDouble()) : std::string();
    case db::FieldKind::Date: {
      std::string text = DateText(field.AsDate());
      if (rule == CellRule::Billcore && text == "1900-01-01") return {};
      return text;
    }
    case db::FieldKind::Text: {
      std::string value = field.AsText();
      switch (rule) {
        case CellRule::Billcore:
        case CellRule::GatehouseTrimRight:
          return std::string(text::TrimRight(value));
        case CellRule::GatehouseTrimBoth:
          return std::string(text::Trim(value));
        default:
          return value;
      }
    }
    default:
      return {};
  }
}

Variant GridFromRecordset(db::Recordset& rs, int columns, CellRule rule) {
  PackedGridWriter writer(columns);
  for (; !rs.IsEOF(); rs.MoveNext())
    for (int c = 0; c < columns; ++c) writer.AddCell(CellText(rs.Fields(c), rule));
  rs.Close();
  return writer.Finish();
}

}  // namespace koval
