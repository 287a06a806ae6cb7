/*
 * Turns the text cells of a component grid into totals, formula results, formatted figures and the
 * text of a save, reading figures back from the shown text and writing results as text again.
 * Recomputing a row's formulas also refreshes the total of each summed target. The ids behind
 * lookup cells live outside the grid, in lists that follow its row numbers, so removing a grid row
 * needs the matching removal there. The totals row must already stand last before anything is
 * summed, since the data rows end just above it. Two separate functions parse stored column widths
 * and build tree labels.
 */
#include "client/master/BomGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/master/GridCells.h"
#include "client/master/MasterText.h"
#include "client/widgets/SentNumber.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client::master {
namespace {

// A divisor whose absolute value is at or below this counts as zero, and no quotient is taken.
constexpr double kSmallestDivisor = 1e-7;
// The most operands read to the right of the equals sign; a sixth is ignored.
constexpr int kOperands = 5;

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // A quote inside a text is doubled, so the text stays one literal.
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

std::string WithoutCommas(std::string_view text) {
  return MyClass().RemoveCommas(text);
}

// The text between the next "[" and the "]" after it, from `at` on; `at` moves past the "]".
bool TakeOperand(std::string_view formula, size_t& at, std::string& operand) {
  // Both early returns leave `at` and `operand` untouched. Reading "[4]=[2]" from 0 gives the
  // operand "4" and moves `at` to 3, the equals sign.
  const size_t open = formula.find('[', at);
  if (open == std::string_view::npos) return false;
  const size_t close = formula.find(']', open);
  if (close == std::string_view::npos) return false;
  operand = std::string(formula.substr(open + 1, close - open - 1));
  at = close + 1;
  return true;
}

// One step of the left-to-right evaluation; an unknown operator or a divisor near 0 leaves the
// result as it is.
double Combine(double result, char op, double left, double right) {
  // `result` equals `left` except in the first step, where it is 0: a first division by zero
  // therefore yields 0, while a later one keeps what was computed so far.
  switch (op) {
    case '+':
      return left + right;
    case '-':
      return left - right;
    case '*':
      return left * right;
    case '/':
      return std::abs(right) > kSmallestDivisor ? left / right : result;
    default:
      return result;
  }
}

std::string Printed(const char* format, auto value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// A real figure the grid computed, as its column shows it: rounded once from the figure, to the
// column's decimals in a formatted column, to eight in any other.
std::string RealText(double value, const FieldDef& field) {
  if (field.format != 1) return text::RoundMoneyText(value, 8);
  return MyClass(MyClass::ZeroWhole::Blank).FormatFigure(value, field.decimals);
}

}  // namespace

// The target comes first and repeats are kept: "[3]=[1]*[0.17]" gives 3, 1, 0.
std::vector<int> FormulaOperands(std::string_view formula) {
  std::vector<int> operands;
  size_t at = 0;
  std::string operand;
  while (TakeOperand(formula, at, operand))
    operands.push_back(operand.find('.') != std::string::npos ? 0 : text::LeadingInt(operand));
  return operands;
}

void LookupIds::AssignSlots(const FieldList& fields) {
  slots_.clear();
  int slot = 0;
  // Field k sits in grid column k + 2. With lookups in columns 2 and 5 only, column 2 gets slot 1
  // and column 5 slot 2.
  for (int k = 0; k < fields.Count(); ++k)
    if (fields.fields[static_cast<size_t>(k)].IsLookup()) slots_[k + 2] = ++slot;
  // Ids held for the former fields are dropped here too, since a slot may now belong to another
  // column.
  ids_.assign(static_cast<size_t>(slot), {});
}

int LookupIds::SlotOf(int column) const {
  auto it = slots_.find(column);
  return it == slots_.end() ? 0 : it->second;
}

std::vector<int32_t>& LookupIds::Grown(int slot, int rows) {
  std::vector<int32_t>& ids = ids_[static_cast<size_t>(slot - 1)];
  // The list only grows, with 0 standing for "no id". The caller must have checked that `slot`
  // lies between 1 and the number of lists.
  if (rows > 0 && ids.size() < static_cast<size_t>(rows)) ids.resize(static_cast<size_t>(rows), 0);
  return ids;
}

void LookupIds::Set(int row, int key, int32_t id, int mode, int lastRow) {
  const int slot = mode == 1 ? SlotOf(key) : key - 1;
  if (mode != 1) row = lastRow;
  // An unknown slot or row is dropped silently, so an id for a column without a list does no harm
  // to the others.
  if (slot < 1 || slot > static_cast<int>(ids_.size()) || row < 1) return;
  Grown(slot, row)[static_cast<size_t>(row - 1)] = id;
}

int32_t LookupIds::Get(int column, int row) {
  const int slot = SlotOf(column);
  if (slot < 1 || row < 1) return 0;
  // Reading may lengthen the list, so this method cannot be const; a row that was given no id
  // reads as 0.
  return Grown(slot, row)[static_cast<size_t>(row - 1)];
}

std::string LookupIds::Text(int column, int row, const GridCells& grid, const FieldList& fields) {
  std::string text = std::to_string(Get(column, row));
  const FieldDef* field = fields.ForColumn(column);
  // Id 7 with the cell text 3' pipe becomes 7,'3'' pipe'.
  if (field && field->var == 1) text += "," + Quoted(Trimmed(grid.Text(row, column)));
  return text;
}

void LookupIds::RemoveRow(int row, int currentRow) {
  if (row < 1) return;
  for (const auto& [column, slot] : slots_) {
    // After the erase the ids of the rows below move up by one, which keeps them level with the
    // grid once its own row is gone. A list too short to hold the row is left alone.
    std::vector<int32_t>& ids = Grown(slot, currentRow);
    if (static_cast<size_t>(row - 1) < ids.size()) ids.erase(ids.begin() + (row - 1));
  }
}

void LookupIds::Clear() {
  // The empty lists stay in place, so the slot numbers remain usable for the next rows.
  for (auto& ids : ids_) ids.clear();
}

int BomGrid::TotalsRow() const {
  return grid_.Rows() - 1;
}

void BomGrid::LabelTotals() {
  const int totals = TotalsRow();
  // With only head rows in the grid its last row is a head row, which the label would overwrite.
  if (totals < headRows_) return;
  const FieldDef* first = Field(2);
  if (first && first->total == 1)
    grid_.SetText(totals, 1, "合 计");
  else
    grid_.SetText(totals, 2, "合    计");
}

std::optional<std::string> BomGrid::SentCell(std::string_view sent, int column) const {
  const FieldDef* field = Field(column);
  // A lookup column holds the text of the row it points to.
  if (!field || field->IsLookup() ||
      (field->typeCode != kIntegerCell && field->typeCode != kRealCell) || text::Trim(sent).empty())
    return std::string(sent);
  const std::optional<double> figure = SentNumber(sent);
  if (!figure) return std::nullopt;
  return text::FigureText(*figure);
}

std::string BomGrid::Formatted(std::string_view text, const FieldDef& field) const {
  const MyClass numbers(MyClass::ZeroWhole::Blank);
  // Taking the commas out first lets a text that is already grouped, such as "1,234", pass through
  // again.
  const std::string plain = WithoutCommas(text);
  return field.typeCode == kIntegerCell ? numbers.FormatInteger(plain)
                                        : numbers.FormatDecimal(plain, field.decimals);
}

void BomGrid::SumColumn(int column) {
  const FieldDef* field = Field(column);
  if (column < 2 || !field) return;
  const int totals = TotalsRow();
  std::string total;
  // Each cell is read by the one rule of figures; an integer column's total may pass what one
  // integer cell holds.
  if (field->typeCode == kIntegerCell) {
    // Each cell is cut to its whole part before adding: 2.7 and 1.6 sum to 3, not 4.
    long long sum = 0;
    for (int r = FirstDataRow(); r < totals; ++r)
      sum += static_cast<long long>(std::trunc(text::ShownFigure(grid_.Text(r, column))));
    total = std::to_string(sum);
  } else if (field->typeCode == kRealCell) {
    double sum = 0;
    for (int r = FirstDataRow(); r < totals; ++r) sum += text::ShownFigure(grid_.Text(r, column));
    total = RealText(sum, *field);
  }
  // RealText has already applied the column's format to a real total, so only integer totals still
  // need it.
  if (field->typeCode == kIntegerCell && field->format == 1) total = Formatted(total, *field);
  grid_.SetText(totals, column, total);
}

void BomGrid::ReformatColumn(int column) {
  const FieldDef* field = Field(column);
  if (!field || field->format != 1) return;
  for (int r = FirstDataRow(); r <= TotalsRow(); ++r) {
    const std::string cell = grid_.Text(r, column);
    // A comma marks a cell that is already formatted.
    if (cell.find(',') != std::string::npos) continue;
    const std::string shown = Formatted(cell, *field);
    // The comparison is with this exact text, so a zero shown as "0.000" would stay visible.
    grid_.SetText(r, column, shown == "0.00" ? std::string() : shown);
  }
}

double BomGrid::OperandValue(int row, std::string_view operand) const {
  // The point alone tells a constant from a column: "[2.0]" is the number 2, while "[2]" reads
  // grid column 3, because field n sits in column n + 1.
  if (operand.find('.') != std::string_view::npos) return text::ShownFigure(operand);
  const int column = text::LeadingInt(operand) + 1;
  return text::ShownFigure(grid_.Text(row, column));
}

// Formulas run in field order and each result is written to the grid at once, so a later formula
// reads the new, already rounded text of an earlier target, while an earlier formula does not see
// a later one's result.
void BomGrid::EvaluateRowFormulas(int row, int editedColumn) {
  const FieldDef* edited = Field(editedColumn);
  for (int k = 0; k < fields_.Count(); ++k) {
    const std::string& formula = fields_.fields[static_cast<size_t>(k)].formula;
    if (formula.empty()) continue;
    // A column the operator may still type into keeps what he typed over its own formula.
    if (k + 2 == editedColumn && edited && edited->alter != 0 &&
        formula.find("[" + std::to_string(editedColumn - 1) + "]") != std::string::npos)
      continue;
    const size_t equals = formula.find('=');
    if (equals == std::string::npos) continue;
    size_t at = 0;
    std::string operand;
    // Only the part before the equals sign is searched, so a formula without a target there is
    // skipped instead of taking its first operand as the target.
    if (!TakeOperand(std::string_view(formula).substr(0, equals), at, operand)) continue;
    const int target = text::LeadingInt(operand) + 1;
    at = equals + 1;
    std::vector<double> values;
    std::vector<char> operators;
    if (!TakeOperand(formula, at, operand)) continue;
    values.push_back(OperandValue(row, operand));
    for (int n = 1; n < kOperands && at < formula.size(); ++n) {
      // After the second operand, another operator comes only while another "]" follows.
      if (n > 1 && formula.find(']', at) == std::string::npos) break;
      // The operator is the single character right after the "]"; a blank there would be taken as
      // an unknown operator.
      const char op = formula[at++];
      if (!TakeOperand(formula, at, operand)) break;
      operators.push_back(op);
      values.push_back(OperandValue(row, operand));
    }
    double result = 0;
    if (values.size() == 1) {
      result = values[0];
    } else {
      // There is no precedence: "[4]=[1]+[2]*[3]" with 1, 2 and 3 in the row gives 3, then 9,
      // written to grid column 5.
      result = Combine(result, operators[0], values[0], values[1]);
      for (size_t i = 2; i < values.size(); ++i)
        result = Combine(result, operators[i - 1], result, values[i]);
    }
    const FieldDef* field = Field(target);
    if (!field) continue;
    std::string text;
    // The result is cut toward zero and clamped before the cast, because converting a double
    // outside the range of int is undefined. 7.9 becomes 7.
    if (field->typeCode == kIntegerCell)
      text = Printed("%d",
                     static_cast<int>(std::clamp(std::trunc(result), -2147483648.0, 2147483647.0)));
    else if (field->typeCode == kRealCell)
      text = RealText(result, *field);
    if (field->typeCode == kIntegerCell && field->format == 1) text = Formatted(text, *field);
    grid_.SetText(row, target, text);
    // This must follow the write above, since the sum reads the cells.
    if (field->total == 1) SumColumn(target);
  }
}

void BomGrid::PadOddRows() {
  for (int r = TotalsRow(); r >= 2; --r) {
    for (int c = 0; c < grid_.Cols(); ++c) {
      // Every cell is trimmed first, so a repeated call keeps one blank.
      std::string text = Trimmed(grid_.Text(r, c));
      if (r % 2 == 1) {
        const FieldDef* field = Field(c);
        // Columns without a field have no alignment of their own: the serial column counts as
        // centred, the marker column as left-aligned.
        const int32_t align = field ? field->align : (c == 1 ? kAlignCentre : kAlignLeft);
        if (align == kAlignLeft)
          text += " ";
        else if (align == kAlignCentre)
          text = " " + text + " ";
        else if (align == kAlignRight)
          text = " " + text;
      }
      grid_.SetText(r, c, text);
    }
  }
}

std::string BomGrid::GridData(LookupIds& ids) const {
  std::string data;
  for (int r = FirstDataRow(); r < TotalsRow(); ++r) {
    // The two leading values are bare ids: the number and the component of column 2.
    const std::string component = std::to_string(ids.Get(2, r));
    // A row with serial 1, component id 45 as a plain lookup and one text column "2.5" becomes
    // 1,45,45,45,'2.5', followed by a tab and a semicolon.
    std::string entry = Trimmed(grid_.Text(r, 1)) + "," + component + "," + component + ",";
    for (int c = 2; c < grid_.Cols(); ++c) {
      const FieldDef* field = Field(c);
      const std::string cell = Trimmed(grid_.Text(r, c));
      std::string value;
      if (field && field->IsLookup()) {
        value = ids.Text(c, r, grid_, fields_);
      } else if (field && field->format == 1 && field->typeCode == kIntegerCell) {
        value = Quoted(Trimmed(MyClass().FormatWhole(cell)));
      } else if (field && field->format == 1) {
        // Zero figures may be shown as blanks, so an empty cell of a formatted column is sent as
        // '0.00'. Grouping commas are taken out again.
        value = Quoted(WithoutCommas(cell.empty() ? "0.00" : cell));
      } else {
        value = Quoted(cell);
      }
      entry += value + ",";
    }
    data += entry + "\t;";
  }
  return data;
}

std::vector<int> ReadGridWidths(std::string_view fileBytes) {
  constexpr size_t kReadBytes = 1200;
  constexpr size_t kMostItems = 300;
  fileBytes = fileBytes.substr(0, std::min(fileBytes.size(), kReadBytes));
  std::vector<int> widths;
  size_t start = 0;
  while (widths.size() < kMostItems) {
    const size_t end = fileBytes.find(';', start);
    // An item counts only with its closing ";", so one cut off at the byte limit is dropped, not
    // read short: "900;1200;30" gives 900 and 1200.
    if (end == std::string_view::npos) break;
    widths.push_back(text::LeadingInt(fileBytes.substr(start, end - start)));
    start = end + 1;
  }
  return widths;
}

std::string BomTreeLabel(const PackedGrid& answer, int r) {
  std::string label(answer.Cell(r, 17));
  // Cell 10 is the product id, 0 on a category. Cells 11 and 12 must both be filled for the long
  // label.
  if (text::LeadingInt(answer.Cell(r, 10)) == 0 || answer.Cell(r, 11).empty() ||
      answer.Cell(r, 12).empty())
    return label.append(" ").append(answer.Cell(r, 9));
  label += NumberText(text::LeadingInt(answer.Cell(r, 15)));
  label.append(" ").append(answer.Cell(r, 9));
  // Cells 13 and 14 are not tested, so an empty one still adds its blank.
  for (int c = 11; c <= 14; ++c) label.append(" ").append(answer.Cell(r, c));
  return label;
}

}  // namespace koval::client::master
