#include "common/CellText.h"

#include <charconv>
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

// printf's "%d" of the 32-bit value, and its "%.8f", without the cost of a format.
std::string IntText(int32_t value) {
  char buffer[16];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string RealText(double value) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
  if (error != std::errc()) return Format("%.8f", value);
  return std::string(buffer, end);
}

}  // namespace

std::string DateText(const db::DateTime& date) {
  return Format("%4d-%02d-%02d", date.year, date.month, date.day);
}

std::string CellText(const db::Field& field, CellRule rule) {
  const db::FieldKind kind = field.Kind();
  if (kind == db::FieldKind::Null) return {};
  if (rule == CellRule::IntegerAll) return IntText(field.AsInt());
  switch (kind) {
    case db::FieldKind::Int:
      return IntText(field.AsInt());
    case db::FieldKind::Double:
      return rule == CellRule::Billcore ? RealText(field.AsDouble()) : std::string();
    case db::FieldKind::Date: {
      std::string text = DateText(field.AsDate());
      if (rule == CellRule::Billcore && text == "1900-01-01") return {};
      return text;
    }
    case db::FieldKind::Text: {
      const std::string_view value = field.Text();
      switch (rule) {
        case CellRule::Billcore:
        case CellRule::GatehouseTrimRight:
          return std::string(text::TrimRight(value));
        case CellRule::GatehouseTrimBoth:
          return std::string(text::Trim(value));
        default:
          return std::string(value);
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
