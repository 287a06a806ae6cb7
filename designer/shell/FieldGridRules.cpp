/*
 * Turns keys, editor texts and stored answers into changes on a GridRow, with no widget and no
 * state of its own. The Commit functions go through WriteIfChanged first, and only a real change
 * goes on to the cells that depend on the edited one. The row builders put their texts in the same
 * column order that the Commit functions and FirstEmptyRequired index, so a column moved in one
 * place must move in all of them. The formula functions treat "[n]" as a reference to row n and
 * pass over brackets holding anything but digits.
 */
#include "designer/shell/FieldGridRules.h"

#include <algorithm>
#include <initializer_list>

#include "platform/text/Trim.h"

namespace koval::designer {
namespace {

constexpr std::string_view kIntegerType = "整数型";

// Indexes without a bounds check, so callers run it only after WriteIfChanged has grown the row to
// the grid's width.
void Clear(GridRow& row, std::initializer_list<int> columns) {
  for (int column : columns) row[column].clear();
}

// Writes the text when it differs, growing the row to the grid's width first.
bool WriteIfChanged(GridRow& row, int col, const std::string& text, int width) {
  // Growth comes before the comparison, so a short row is padded with empty cells even when the
  // answer is false. A longer row is never cut.
  if (static_cast<int>(row.size()) < width) row.resize(width);
  if (col < 0 || col >= width || row[col] == text) return false;
  row[col] = text;
  return true;
}

std::string Tick(bool on) {
  return on ? "√" : "";
}

}  // namespace

// Row 0 and column 0 are never a target. With R = 4 and C = 6, Enter on (2,5) moves to (3,1),
// while on (3,5) it answers AppendRow or stays.
KeyMove NavigateKey(GridKey key, int r, int c, int R, int C, const KeyRules& rules) {
  using Kind = KeyMove::Kind;
  const KeyMove stay{Kind::Stay, r, c};
  // Covers a grid holding only its caption row (R = 1), where no r can pass.
  if (r < 1 || r >= R || c < 1 || c >= C) return stay;
  const bool lastCol = c == C - 1, lastRow = r == R - 1;
  switch (key) {
    case GridKey::Enter:
      // With enterSkipsFrom = 7, Enter goes from column 7 to 10. The target is not compared with
      // C, so the rule's column needs three columns to its right.
      if (!lastCol) return {Kind::Move, r, c == rules.enterSkipsFrom ? c + 3 : c + 1};
      if (!lastRow) return {Kind::Move, r + 1, 1};
      return rules.enterAppendsRow ? KeyMove{Kind::AppendRow, r, c} : stay;
    case GridKey::End:
      return {Kind::Move, r, C - 1};
    case GridKey::Home:
      return {Kind::Move, r, 1};
    case GridKey::Left:
      if (c != 1) return {Kind::Move, r, c - 1};
      return r != 1 ? KeyMove{Kind::Move, r - 1, C - 1} : stay;
    case GridKey::Up:
      return r != 1 ? KeyMove{Kind::Move, r - 1, c} : stay;
    case GridKey::Right:
      if (!lastCol) return {Kind::Move, r, c + 1};
      return !lastRow ? KeyMove{Kind::Move, r + 1, 1} : stay;
    case GridKey::Down:
      return !lastRow ? KeyMove{Kind::Move, r + 1, c} : stay;
    case GridKey::Other:
      break;
  }
  return stay;
}

std::optional<RequiredGap> FirstEmptyRequired(const GridRow& row) {
  static const RequiredGap kGaps[] = {{2, "字段名称不能为空!"},
                                      {3, "字段属性不能为空!"},
                                      {4, "宽度不能为空!"},
                                      {5, "位置不能为空!"}};
  // The table's order decides which message comes first when several cells are empty. A row too
  // short to hold the column counts as empty there.
  for (const RequiredGap& gap : kGaps)
    if (gap.column >= static_cast<int>(row.size()) || row[gap.column].empty()) return gap;
  return std::nullopt;
}

bool CommitPlain(GridRow& row, int col, const std::string& text) {
  // The width always reaches past col, so a short row grows to take the text and only a negative
  // column is refused.
  return WriteIfChanged(row, col, text, std::max<int>(row.size(), col + 1));
}

// Committing the text already in the cell returns early, so closing the table editor without a new
// choice keeps the source field and both ids. Choosing another table with itemData 12 writes "12"
// to column 8 and empties 7 and 9.
bool CommitTreeDetail(GridRow& row, int col, const std::string& text, int itemData) {
  if (!WriteIfChanged(row, col, text, 11)) return false;
  if (col == 3 && text != kIntegerType) Clear(row, {9, 8, 7, 6});
  if (col == 6) {
    row[8] = std::to_string(itemData);
    // Written directly rather than committed, so the type check above doesn't run for it. The
    // lookup needs this type, since any other type committed in column 3 clears it.
    row[3] = kIntegerType;
    Clear(row, {9, 7});
  }
  if (col == 7) row[9] = std::to_string(itemData);
  return true;
}

// The ids sit two columns right of their texts: 5 pairs with 7 and 6 with 8. All four go together
// when the control kind stops being 组合框.
bool CommitBillHead(GridRow& row, int col, const std::string& text, int itemData) {
  if (!WriteIfChanged(row, col, text, 10)) return false;
  if (col == 4 && text != "组合框") Clear(row, {5, 6, 7, 8});
  if (col == 5) row[7] = std::to_string(itemData);
  if (col == 6) row[8] = std::to_string(itemData);
  return true;
}

// Columns 8 and 9 hold ticks in this grid, which is why the ids lie in 10 and 11.
bool CommitBillDetail(GridRow& row, int col, const std::string& text, int itemData) {
  if (!WriteIfChanged(row, col, text, 18)) return false;
  if (col == 3 && text != kIntegerType) Clear(row, {7, 6, 10, 11});
  if (col == 6) {
    row[10] = std::to_string(itemData);
    row[3] = kIntegerType;
    Clear(row, {11, 7});
  }
  if (col == 7) row[11] = std::to_string(itemData);
  return true;
}

std::string ToggleTick(const std::string& cell) {
  if (cell.empty()) return "√";
  if (cell == "√") return "";
  return cell;
}

// A text outside the cycle is returned unchanged, so a click can't overwrite it.
std::string CycleDerive(const std::string& cell) {
  if (cell.empty()) return "√";
  if (cell == "√") return "主";
  if (cell == "主") return "";
  return cell;
}

// The match is exact and case-sensitive; "VARCHAR" would come back as it is.
std::string TypeWordOf(std::string_view sqlType) {
  if (sqlType == "varchar") return "字符型";
  if (sqlType == "int") return "整数型";
  if (sqlType == "float") return "浮点型";
  if (sqlType == "datetime") return "日期型";
  return std::string(sqlType);
}

std::string AlignWordOf(std::string_view code) {
  if (code == "1") return "居左";
  if (code == "4") return "居中";
  if (code == "7") return "居右";
  return std::string(code);
}

// Column 0 stays empty for the current-row marker, and the number comes from the caller, not from
// the answer.
GridRow BasicRowFromGridHead(const PackedGrid& head, int r, int number) {
  return {"",
          std::to_string(number),
          head.CellString(r, 5),
          TypeWordOf(head.Cell(r, 6)),
          head.CellString(r, 8),
          AlignWordOf(head.Cell(r, 9))};
}

GridRow TreeDetailRowFromGridHead(const PackedGrid& head, int r, int number) {
  GridRow row = BasicRowFromGridHead(head, r, number);
  // These land in columns 6 to 10: source table, source field, their two ids, then the tick.
  // CommitTreeDetail relies on that order.
  row.insert(row.end(), {head.CellString(r, 18), head.CellString(r, 19), head.CellString(r, 11),
                         head.CellString(r, 12), Tick(head.Cell(r, 20) == "1")});
  return row;
}

GridRow BillDetailRowFromGridHead(const PackedGrid& head, int r, int number) {
  GridRow row = BasicRowFromGridHead(head, r, number);
  // The lookup's table name is shown as a detail's name, whatever the table's kind.
  const std::string source = head.CellString(r, 18);
  const std::string_view derive = head.Cell(r, 16);
  // Twelve cells follow the six basic ones, filling columns 6 to 17. An empty source stays empty
  // instead of showing a lone "明细", and a derive code other than "1" or "2" gives an empty cell.
  row.insert(row.end(),
             {source.empty() ? source : source + "明细", head.CellString(r, 19),
              Tick(head.Cell(r, 13) == "1"), Tick(head.Cell(r, 14) == "1"), head.CellString(r, 11),
              head.CellString(r, 12), head.CellString(r, 15),
              derive == "1" ? "√" : (derive == "2" ? "主" : ""), Tick(head.Cell(r, 17) == "1"),
              text::LeadingInt(head.Cell(r, 21)) == 1 ? "不允许为空" : "允许为空",
              text::LeadingInt(head.Cell(r, 22)) == 1 ? "不改变" : "跟着源改变",
              text::LeadingInt(head.Cell(r, 23)) == 1 ? "是" : "否"});
  return row;
}

// Answer cells 4 and 5 go to columns 7 and 8, where CommitBillHead keeps the ids.
GridRow BillHeadRowFromBillHead(const PackedGrid& head, int r, std::string_view position) {
  return {"",
          Tick(head.Cell(r, 1) == "1"),
          std::string(position),
          head.CellString(r, 2),
          head.CellString(r, 3),
          head.CellString(r, 9),
          head.CellString(r, 10),
          head.CellString(r, 4),
          head.CellString(r, 5),
          text::LeadingInt(head.Cell(r, 11)) == 1 ? "不允许为空" : "允许为空"};
}

// "[2]*[10]+[a]" gives 2 and 10, and a row named twice is listed twice. The search resumes one
// character after each "[", so "[[3]" still yields 3.
std::vector<int> FormulaRows(std::string_view formula) {
  std::vector<int> rows;
  for (size_t open = formula.find('['); open != std::string_view::npos;
       open = formula.find('[', open + 1)) {
    const size_t close = formula.find(']', open);
    if (close == std::string_view::npos) break;
    const std::string_view inside = formula.substr(open + 1, close - open - 1);
    if (!inside.empty() &&
        std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
      rows.push_back(text::LeadingInt(inside));
  }
  return rows;
}

// With removed = 2, "[1]+[3]*[x]" becomes "[1]+[2]*[x]". A "[2]" keeps its number, as only larger
// ones are lowered.
std::string FormulaWithoutRow(std::string_view formula, int removed) {
  std::string result;
  // Start of the text not yet copied. Brackets passed over leave it alone, so they are carried
  // along by the next append.
  size_t from = 0;
  for (size_t open = formula.find('['); open != std::string_view::npos;
       open = formula.find('[', open + 1)) {
    const size_t close = formula.find(']', open);
    if (close == std::string_view::npos) break;
    const std::string_view inside = formula.substr(open + 1, close - open - 1);
    if (inside.empty() ||
        !std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const int row = text::LeadingInt(inside);
    result.append(formula.substr(from, open - from));
    result += "[" + std::to_string(row > removed ? row - 1 : row) + "]";
    from = close + 1;
  }
  // Copies the rest after the last number, including an unclosed "[", or the whole formula when
  // nothing matched.
  result.append(formula.substr(from));
  return result;
}

}  // namespace koval::designer
