/*
 * Turns database field values into the text of grid cells under a CellRule. CellTextView makes
 * every decision: CellText copies its result, and GridFromRecordset feeds it cell by cell into a
 * PackedGridWriter. To spare allocations it returns the field's own text where it can and
 * otherwise formats into a scratch string the caller owns.
 */
#include "common/CellText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "common/PackedGrid.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"

namespace koval {
namespace {

// Tries a stack buffer first. snprintf returns the full length without the terminator, so a result
// of 512 or more means the text was cut and is formatted again into a string of n + 1 bytes, then
// shortened by the terminator.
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

// The longest finite double has 309 digits before the point; with sign, point and 8 decimals that
// is 319 characters, which fits the buffer.
std::string RealText(double value) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
  if (error != std::errc()) return text::RoundMoneyText(value, 8);
  return std::string(buffer, end);
}

}  // namespace

std::string DateText(const db::DateTime& date) {
  // printf's "%4d-%02d-%02d", by hand for the dates of every day (a line of a query has one).
  if (date.year >= 1000 && date.year <= 9999 && date.month >= 0 && date.month <= 99 &&
      date.day >= 0 && date.day <= 99) {
    // Exactly the ten characters of the date, with no terminator, hence the explicit length when
    // the string is built.
    char text[10];
    // Fills from the last digit back, so a small value gets leading zeros: month 3 with count 2
    // gives "03".
    const auto digits = [&text](int at, int value, int count) {
      for (int i = count - 1; i >= 0; --i, value /= 10)
        text[at + i] = static_cast<char>('0' + value % 10);
    };
    digits(0, date.year, 4);
    text[4] = '-';
    digits(5, date.month, 2);
    text[7] = '-';
    digits(8, date.day, 2);
    return std::string(text, sizeof text);
  }
  return Format("%4d-%02d-%02d", date.year, date.month, date.day);
}

// The result may point into the field or into scratch, so use it before either of them changes.
std::string_view CellTextView(const db::Field& field, CellRule rule, std::string& scratch) {
  const db::FieldKind kind = field.Kind();
  // Null is tested before the rule, so it stays an empty cell even under IntegerAll.
  if (kind == db::FieldKind::Null) return {};
  // IntegerAll is handled ahead of the switch so that reals, dates and texts go through AsInt as
  // well.
  if (kind == db::FieldKind::Int || rule == CellRule::IntegerAll) {
    // The server writes an integer as "%d" would: one that fits 32 bits is its own cell.
    const std::string_view raw = field.Text();
    int64_t value = 0;
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // The raw text is returned only for an integer field whose whole text was parsed and fits 32
    // bits; 5000000000 goes through AsInt instead.
    if (kind == db::FieldKind::Int && error == std::errc() && end == raw.data() + raw.size() &&
        value >= INT32_MIN && value <= INT32_MAX)
      return raw;
    return scratch = IntText(field.AsInt());
  }
  switch (kind) {
    case db::FieldKind::Double:
      if (rule != CellRule::Billcore) return {};
      return scratch = RealText(field.AsDouble());
    case db::FieldKind::Date:
      scratch = DateText(field.AsDate());
      // Only Billcore blanks this date, which stands for an empty one; the Gatehouse rules show
      // it.
      if (rule == CellRule::Billcore && scratch == "1900-01-01") return {};
      return scratch;
    case db::FieldKind::Text:
      switch (rule) {
        case CellRule::Billcore:
        case CellRule::GatehouseTrimRight:
          return text::TrimRight(field.Text());
        case CellRule::GatehouseTrimBoth:
          return text::Trim(field.Text());
        // GatehouseAsIs arrives here; IntegerAll has already returned above.
        default:
          return field.Text();
      }
    default:
      return {};
  }
}

std::string CellText(const db::Field& field, CellRule rule) {
  std::string scratch;
  return std::string(CellTextView(field, rule, scratch));
}

Variant GridFromRecordset(db::Recordset& rs, int columns, CellRule rule) {
  PackedGridWriter writer(columns);
  std::string scratch;
  // Starts at the recordset's current row. One scratch serves all cells, so each view goes to
  // AddCell before the next call can overwrite it.
  for (; !rs.IsEOF(); rs.MoveNext())
    for (int c = 0; c < columns; ++c) writer.AddCell(CellTextView(rs.Fields(c), rule, scratch));
  rs.Close();
  return writer.Finish();
}

}  // namespace koval
