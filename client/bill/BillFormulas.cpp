/*
 * Computes the formula columns of a body row and the totals under them, working on the grid's
 * texts rather than on stored numbers. Evaluate serves both row evaluations: it goes through the
 * formulas in list order, takes operands from constants or from the row's cells as they stand at
 * that moment, and writes each result back, so a later formula can use what an earlier one wrote.
 * Outside imports a written column that carries a total is summed again at once through SumColumn.
 * The formula list must line up with the grid, entry 0 belonging to grid column 2, and
 * IsFormulaSource answers from references collected beforehand.
 */
#include "client/bill/BillFormulas.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client {
namespace {

constexpr double kSmallestDivisor = 1e-7;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// What stands after the first "[" (the whole text when there is none).
std::string_view AfterBracket(std::string_view text) {
  const size_t open = text.find('[');
  return open == std::string_view::npos ? text : text.substr(open + 1);
}

// One bracketed operand from the front of the rest: its text (before the first "]", with
// everything up to the first "[" dropped) and the rest after that "]".
std::string ReadOperand(std::string& rest) {
  // From "[3]*[4]" this returns "3" and leaves "*[4]", so the operator is then the first character
  // of the rest. Without a "]" the rest stays unchanged, which is why loops calling this must test
  // for "]" themselves.
  const size_t close = rest.find(']');
  if (close == std::string::npos) return {};
  std::string text(AfterBracket(std::string_view(rest).substr(0, close)));
  rest.erase(0, close + 1);
  return text;
}

// An operand's figure, a cell's as typed or a constant's, read by the one rule of figures.
double Number(std::string_view text) {
  return text::ShownFigure(text);
}

// Applies one operator; an unknown one, or a division by (nearly) nothing, leaves r alone.
void Apply(double& r, char op, double value) {
  switch (op) {
    case '+':
      r += value;
      break;
    case '-':
      r -= value;
      break;
    case '*':
      r *= value;
      break;
    case '/':
      if (std::fabs(value) > kSmallestDivisor) r /= value;
      break;
    default:
      break;
  }
}

bool IsArithmetic(char op) {
  return op == '+' || op == '-' || op == '*' || op == '/';
}

}  // namespace

// Cuts the text at each "]" and reads the number after the "[" before it: "[5]=[3]*[4]" appends 5,
// 3 and 4. It only appends, so a caller that builds the list anew clears it first.
void BillFormulas::CollectFormulaRefs(std::string_view text) {
  size_t close;
  while ((close = text.find(']')) != std::string_view::npos) {
    std::string_view part = text.substr(0, close);
    text.remove_prefix(close + 1);
    const size_t open = part.find('[');
    if (open != std::string_view::npos) part.remove_prefix(open + 1);
    references.push_back(text::LeadingInt(part));
  }
}

bool BillFormulas::IsFormulaSource(int column) const {
  // References hold data column numbers, one less than the grid column: reference 3 matches grid
  // column 4.
  for (int r : references)
    if (r + 1 == column) return true;
  return false;
}

bool BillFormulas::HasFormula(int column) const {
  // Grid columns 0 and 1 hold the marker and the row number and have no entry, so they give a
  // negative index and the answer false.
  const int i = column - 2;
  return i >= 0 && i < static_cast<int>(formulas.size()) && !formulas[i].empty();
}

// The formula must have one "=", set this very column and read no other column. For grid column 7,
// "[6]=[0.90]" passes, while "[6]=[5]*[0.90]" fails at the operand 5, which has no point and names
// a data column.
bool BillFormulas::IsConstantRate(int column) const {
  if (!HasFormula(column)) return false;
  std::string_view formula = formulas[column - 2];
  const size_t equals = formula.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view target = AfterBracket(formula.substr(0, equals));
  if (text::LeadingInt(target) + 1 != column) return false;
  std::string_view rest = formula.substr(equals + 1);
  if (Contains(rest, "=")) return false;
  bool operand = false;
  for (size_t open = rest.find('['); open != std::string_view::npos; open = rest.find('[')) {
    const size_t close = rest.find(']', open);
    if (close == std::string_view::npos) return false;
    // A constant has a point, or names no data column ("[0]", what an emptied rate leaves).
    const std::string_view text = rest.substr(open + 1, close - open - 1);
    if (!Contains(text, ".") && text::LeadingInt(text) > 0) return false;
    operand = true;
    rest.remove_prefix(close + 1);
  }
  // A right side without any bracketed operand is not a rate.
  return operand;
}

void BillFormulas::TakeRate(int column, std::string_view typed) {
  if (!IsConstantRate(column)) return;
  const double rate = Number(MyClass().RemoveCommas(text::Trim(typed)));
  // A constant has a point; nought keeps the form an emptied rate always had.
  std::string constant = rate == 0 ? "0" : text::FigureText(rate);
  // Without the point a typed 2 would be stored as "[2]" and read as data column 2, so it becomes
  // "[2.0]".
  if (rate != 0 && !Contains(constant, ".")) constant += ".0";
  formulas[column - 2] = "[" + std::to_string(column - 1) + "]=[" + constant + "]";
}

std::string BillFormulas::AmountText(const BillColumn& column, const std::string& plain) {
  if (!column.isBit) return plain;
  if (column.typeCode == 2) return MyClass(MyClass::ZeroWhole::Blank).FormatInteger(plain);
  return MyClass().FormatDecimal(plain, column.decimals);
}

// A missing column counts as type 1 and gives an empty text, so the dereferences below are reached
// only with a real column.
std::string BillFormulas::FigureText(const BillColumn* column, double value) {
  const int type = column ? column->typeCode : 1;
  if (type == 2)
    return AmountText(*column, std::to_string(static_cast<long long>(std::trunc(value))));
  if (type != 3) return {};
  if (column->isBit) return MyClass().FormatFigure(value, column->decimals);
  return text::RoundMoneyText(value, 8);
}

void BillFormulas::EvaluateRowFormulas(const FormulaGrid& g, int row, int edited) const {
  Evaluate(g, row, edited, false);
}

void BillFormulas::EvaluateImportedRowFormulas(const FormulaGrid& g, int row) const {
  Evaluate(g, row, 0, true);
}

void BillFormulas::Evaluate(const FormulaGrid& g, int row, int edited, bool imported) const {
  const BillColumn* editedColumn = ColumnAt(g.columns, edited);
  // The limit holds only for the loop that reads the third operand onward; operands past it are
  // not read into the result.
  const size_t maxOperands = imported ? 5 : 10;

  // An operand's value: a constant, or the row's cell of its column (amount separators removed).
  auto cellValue = [&](int col) {
    std::string text = g.grid.Text(row, col);
    if (imported) text = std::string(text::Trim(text));
    const BillColumn* c = ColumnAt(g.columns, col);
    if (c && c->isBit) text = MyClass().RemoveCommas(text);
    return Number(text);
  };
  auto operandValue = [&](const std::string& text) {
    // The point alone tells a constant from a column: "0.17" is a figure, "3" is the row's cell in
    // grid column 4.
    if (Contains(text, ".")) return Number(text);
    return cellValue(text::LeadingInt(text) + 1);
  };

  for (size_t i = 0; i < formulas.size(); ++i) {
    const std::string& formula = formulas[i];
    if (formula.empty()) continue;
    // The operator's own value in an alterable column stays.
    if (!imported && editedColumn && editedColumn->alter && static_cast<int>(i) == edited - 2 &&
        Contains(formula, "[" + std::to_string(edited - 1) + "]"))
      continue;

    double r = 0.0;
    std::string rest = formula;
    while (Contains(rest, "=")) {
      const size_t equals = rest.find('=');
      std::string_view targetPart = AfterBracket(std::string_view(rest).substr(0, equals));
      const size_t close = targetPart.find(']');
      const int target =
          text::LeadingInt(close == std::string_view::npos ? std::string_view()
                                                           : targetPart.substr(0, close)) +
          1;
      rest.erase(0, equals + 1);

      std::vector<std::string> operands{ReadOperand(rest)};
      std::vector<char> operators;
      const BillColumn* targetColumn = ColumnAt(g.columns, target);
      // When the operator edits a column to the right of an alterable target, the target keeps its
      // value: an edit in grid column 6 leaves an alterable column 5 alone but still recomputes
      // column 7.
      if (!imported && edited > target && targetColumn && targetColumn->alter) continue;

      if (!rest.empty()) {
        operators.push_back(rest[0]);
        rest.erase(0, 1);
        operands.push_back(ReadOperand(rest));
      }
      // No further "]" means one or two operands in all; anything longer goes through the
      // left-to-right chain below.
      const bool shortForm = !Contains(rest, "]");
      if (!shortForm) {
        while (operands.size() < maxOperands && Contains(rest, "]")) {
          operators.push_back(rest[0]);
          rest.erase(0, 1);
          operands.push_back(ReadOperand(rest));
        }
      }

      if (shortForm) {
        const std::string& first = operands[0];
        const std::string second = operands.size() > 1 ? operands[1] : std::string();
        // Leaves this formula before anything is written, so the imported cell keeps the text it
        // came with.
        if (imported && second.empty()) break;
        // "[0]", left by an emptied rate, must count as the figure nought here; taken as a column
        // it would read grid column 1, the row number.
        const bool firstConstant =
            Contains(first, ".") || (!imported && text::LeadingInt(first) == 0);
        const double v1 = firstConstant ? Number(first) : cellValue(text::LeadingInt(first) + 1);
        if (operators.empty()) {
          r = v1;
        } else if (IsArithmetic(operators[0])) {
          const double v2 = second.empty() ? 0.0 : operandValue(second);
          if (operators[0] == '/') {
            // A skipped first division does not fall back to the dividend: r keeps the value it
            // had, 0 for the formula's first assignment, and that is what the target shows.
            if (std::fabs(v2) > kSmallestDivisor) r = v1 / v2;
          } else {
            r = v1;
            Apply(r, operators[0], v2);
          }
        }
      } else {
        const double v1 = operandValue(operands[0]);
        const double v2 = operandValue(operands[1]);
        if (IsArithmetic(operators[0])) {
          if (operators[0] != '/' || std::fabs(v2) > kSmallestDivisor) {
            r = v1;
            Apply(r, operators[0], v2);
          }
        }
        // Strictly left to right: "[7]=[3]+[4]*[5]" with cells 2, 3 and 4 gives (2 + 3) * 4 = 20,
        // not 14. Operator k joins operand k + 1, as the first operator has already joined
        // operands 0 and 1.
        for (size_t k = 1; k < operators.size(); ++k) {
          if (!IsArithmetic(operators[k])) continue;
          Apply(r, operators[k], operandValue(operands[k + 1]));
        }
      }

      // A target that is neither integer nor real, or has no column definition, is emptied here,
      // since FigureText has no text for it.
      g.grid.SetText(row, target, FigureText(targetColumn, r));
      // Summed after the cell is written, so the total includes the new figure. Imported rows skip
      // this because AppendSourceRow adds them while the grid has no total row yet.
      if (!imported && targetColumn && targetColumn->total) SumColumn(g, target);
    }
  }
}

// Adds the data rows between the header and the last row and overwrites the last row's cell. The
// total row must therefore already stand at the bottom, or the last data row would be overwritten.
// The marker and row number columns are refused.
void BillFormulas::SumColumn(const FormulaGrid& g, int column) {
  if (column < 2) return;
  const BillColumn* c = ColumnAt(g.columns, column);
  const int rows = g.grid.Rows();
  const int type = c ? c->typeCode : 1;
  auto plain = [&](int row) {
    std::string text(text::Trim(g.grid.Text(row, column)));
    return c && c->isBit ? MyClass().RemoveCommas(text) : text;
  };
  std::string total;
  if (type == 2) {
    // Each row holds an integer; their total may pass what one holds.
    long long sum = 0;
    for (int r = g.FirstDataRow(); r <= rows - 2; ++r)
      sum += static_cast<long long>(std::trunc(Number(plain(r))));
    total = std::to_string(sum);
    if (c) total = AmountText(*c, total);
  } else if (type == 3) {
    // The figures are added unrounded, and only the finished sum is rounded to the column's
    // decimals.
    double sum = 0;
    for (int r = g.FirstDataRow(); r <= rows - 2; ++r) sum += Number(plain(r));
    total = FigureText(c, sum);
  }
  g.grid.SetText(rows - 1, column, total);
}

}  // namespace koval::client
