/*
 * Turns query results into the text of a grid, cell by cell. ReadColumnFormats loads the column
 * definitions once, and TreeQueryRowsText pairs them with the result columns by position and sends
 * each field through TreeQueryCell. There the field's own database type picks the writer, and the
 * format and zero rule settle separators, rounding and blanks.
 */
#include "server/trees/TreeQueryCells.h"

#include <cmath>
#include <cstdio>

#include "common/CellText.h"
#include "common/TabRowText.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::treequery {
namespace {

// The result columns before the first definition row: id, detail mark, level.
constexpr int kLeadingColumns = 3;
// Below this a value reads as zero.
constexpr double kZero = 1e-8;

// Trailing blanks and case are ignored; a type word not listed here counts as text.
int SqlTypeToKind(std::string_view type) {
  type = text::TrimRight(type);
  if (text::EqualsNoCase(type, "int")) return 2;
  if (text::EqualsNoCase(type, "float")) return 3;
  if (text::EqualsNoCase(type, "datetime")) return 4;
  return 1;
}

// The largest double takes 309 digits with %.0f, so 400 characters hold it with its sign.
std::string Printed(const char* format, double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Whether a figure's written text shows nought (0, 0.00, -0.00, 0.00000000): no digit but 0.
bool ShowsNought(std::string_view text) {
  return text.find_first_of("123456789") == std::string_view::npos;
}

std::string IntegerCell(int32_t value, const ColumnFormat& format, ZeroRule rule) {
  if (rule == ZeroRule::Blank && value == 0) return {};
  const std::string text = std::to_string(value);
  return format.thousands ? MyClass().FormatInteger(text) : text;
}

// A value within 1e-8 of zero is blank under both rules. The rule matters for what rounds to
// nought: 0.3 in an integer column prints as 0, which Keep shows and Blank drops.
std::string RealCell(double value, const ColumnFormat& format, ZeroRule rule) {
  if (std::fabs(value) <= kZero) return {};
  const MyClass helper;
  const bool separated = format.thousands && format.kind == 3;
  std::string text;
  if (format.kind == 2) {
    text = Printed("%.0f", value);
    if (format.thousands) text = helper.FormatInteger(text);
  } else if (separated) {
    text = helper.FormatFigure(value, format.decimals);
  } else {
    text = text::RoundMoneyText(value, 8);
  }
  // What reads as zero once written (0, 0.00) is blank; the rule that keeps zeros keeps them
  // but for the separated amounts.
  if (ShowsNought(text) && (rule == ZeroRule::Blank || separated)) return {};
  return text;
}

}  // namespace

// The order by is essential, since a row's place in the list is its only link to a result column.
std::vector<ColumnFormat> ReadColumnFormats(db::Connection& db, int32_t id) {
  std::vector<ColumnFormat> formats;
  for (db::Recordset rs =
           db.Execute("select L_FliedDataType, coalesce(l_isbit, 0), coalesce(l_bit, 0)"
                      " from ta_tablestruct where L_tablenameID = $1 order by l_number",
                      {id});
       !rs.IsEOF(); rs.MoveNext())
    formats.push_back(
        {SqlTypeToKind(rs.Fields(0).AsText()), rs.Fields(1).AsInt() != 0, rs.Fields(2).AsInt()});
  return formats;
}

std::string TreeQueryCell(const db::Field& field, const ColumnFormat& format, ZeroRule rule) {
  switch (field.Kind()) {
    case db::FieldKind::Int:
      return IntegerCell(field.AsInt(), format, rule);
    case db::FieldKind::Double:
      return RealCell(field.AsDouble(), format, rule);
    case db::FieldKind::Date:
    case db::FieldKind::Text:
      return CellText(field, CellRule::Billcore);
    // Any other field kind gives an empty cell, so the columns after it keep their places.
    default:
      return {};
  }
}

std::string TreeQueryRowsText(db::Recordset& rs, int cells,
                              const std::vector<ColumnFormat>& formats, ZeroRule rule) {
  const ColumnFormat plain;
  TabRowWriter rows;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    for (int c = 0; c < cells; ++c) {
      // With five definition rows, columns 3 to 7 use formats 0 to 4; columns 0 to 2 and 8 onwards
      // fall back to plain.
      const int row = c - kLeadingColumns;
      const bool defined = row >= 0 && row < static_cast<int>(formats.size());
      rows.Cell(TreeQueryCell(rs.Fields(c), defined ? formats[row] : plain, rule));
    }
    rows.EndRow();
  }
  return rows.text();
}

}  // namespace koval::treequery
