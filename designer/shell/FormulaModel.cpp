/*
 * Edits and checks the text of a column formula. The field list is parsed once, at construction;
 * key presses and double clicks then pass through one insertion step, which returns the new text
 * with the caret behind the inserted word. The bill check walks a formula from the front with a
 * small reader and answers only yes or no. The check given to the model decides at confirmation
 * whether the text is accepted, and the model tells the refusal.
 */
#include "designer/shell/FormulaModel.h"

#include <cctype>

#include "common/TabRowText.h"
#include "designer/shell/DesignerCommon.h"
#include "platform/text/Trim.h"

namespace koval::designer {
namespace {

bool IsNumberField(const FormulaField& field) {
  return field.type == "整数型" || field.type == "浮点型";
}

// Reads the formula's parts from the front, as the bill window does.
class FormulaReader {
 public:
  // Both the text and the field list are only referred to, so they must outlive the reader.
  FormulaReader(std::string_view text, const std::vector<FormulaField>& fields)
      : rest_(text), fields_(fields) {}

  bool AtEnd() const { return rest_.empty(); }
  bool Take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool TakeOperator() {
    for (char op : {'+', '-', '*', '/'})
      if (Take(op)) return true;
    return false;
  }
  // "[n]" naming a number field of the list.
  bool TakeField() {
    std::string_view inside;
    // The brackets are consumed even when the name is refused, so a failed take ends the reading;
    // there is no way back.
    return Bracketed(inside) && IsDigits(inside) && NamesNumberField(inside);
  }
  // A number field, or a constant: digits with one point ("[0.17]", "[2.]").
  bool TakeOperand() {
    std::string_view inside;
    if (!Bracketed(inside)) return false;
    if (IsDigits(inside)) return NamesNumberField(inside);
    return IsConstant(inside);
  }

 private:
  bool Bracketed(std::string_view& inside) {
    if (!Take('[')) return false;
    const size_t close = rest_.find(']');
    if (close == std::string_view::npos) return false;
    inside = rest_.substr(0, close);
    rest_.remove_prefix(close + 1);
    return true;
  }
  static bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
  }
  static bool IsConstant(std::string_view text) {
    int points = 0, digits = 0;
    for (char c : text) {
      if (c == '.')
        ++points;
      else if (std::isdigit(static_cast<unsigned char>(c)))
        ++digits;
      else
        return false;
    }
    // "2." has one point and one digit and passes; "." has no digit and "1.2.3" has two points, so
    // both fail.
    return points == 1 && digits > 0;
  }
  bool NamesNumberField(std::string_view number) const {
    // [0] is no field: the bill window reads it as a constant or as the row number.
    const int wanted = text::LeadingInt(number);
    if (wanted == 0) return false;
    // The first row with this number decides by its type; numbers are compared as integers, so
    // "[03]" finds field 3.
    for (const FormulaField& field : fields_)
      if (text::LeadingInt(field.number) == wanted) return IsNumberField(field);
    return false;
  }

  std::string_view rest_;
  const std::vector<FormulaField>& fields_;
};

// The bill window reads at most ten operands of an assignment.
constexpr int kMostOperands = 10;

}  // namespace

std::vector<FormulaField> ParseFormulaFieldList(std::string_view fieldList) {
  std::vector<FormulaField> fields;
  for (std::vector<std::string>& cells : TabRowReader::ReadAll(fieldList, 3))
    fields.push_back({std::move(cells[0]), std::move(cells[1]), std::move(cells[2])});
  return fields;
}

FormulaEdit InsertAtSelectionEnd(const QString& text, int selectionEnd, const QString& word) {
  // With text "[1]+", selectionEnd 4 and word "[2]" the result is "[1]+[2]" with the caret at 7.
  return {text.left(selectionEnd) + word + text.mid(selectionEnd),
          selectionEnd + static_cast<int>(word.size())};
}

std::optional<QString> FieldReference(const FormulaField& field) {
  if (!IsNumberField(field)) return std::nullopt;
  return "[" + QString::fromStdString(field.number) + "]";
}

bool BillFormulaComputable(std::string_view formula, const std::vector<FormulaField>& fields) {
  if (formula.empty()) return true;
  FormulaReader reader(formula, fields);
  if (!reader.TakeField() || !reader.Take('=') || !reader.TakeOperand()) return false;
  // "[3]=[1]*[0.17]" enters with one operand read, takes "*" and the constant, and ends with
  // operands at 2. An eleventh operand is refused before its operator is read.
  for (int operands = 1; !reader.AtEnd(); ++operands)
    if (operands == kMostOperands || !reader.TakeOperator() || !reader.TakeOperand()) return false;
  return true;
}

const FormulaKeypad& BillFormulaKeypad() {
  static const FormulaKeypad keypad = {
      {"1", "2", "3", "+", "["},
      {"4", "5", "6", "-", "]"},
      {"7", "8", "9", "*", "."},
      {"0", "=", "/"},
  };
  return keypad;
}

const FormulaKeypad& QueryFormulaKeypad() {
  static const FormulaKeypad keypad = {
      {"1", "2", "3", "+", "(", ")"},
      {"4", "5", "6", "-", ","},
      {"7", "8", "9", "*", "."},
      {"0", "=", "/"},
  };
  return keypad;
}

FormulaModel::FormulaModel(std::string_view fieldList, QString initialExpression, Check check)
    : fields_(ParseFormulaFieldList(fieldList)),
      text_(std::move(initialExpression)),
      check_(std::move(check)) {}

void FormulaModel::OnKey(const QString& word, int selectionEnd) {
  const FormulaEdit edit = InsertAtSelectionEnd(text_, selectionEnd, word);
  text_ = edit.text;
  caret_ = edit.caret;
}

void FormulaModel::OnFieldDblClick(int index, int selectionEnd) {
  // An index outside the list, such as -1 for no row, changes nothing.
  if (index < 0 || index >= static_cast<int>(fields_.size())) return;
  if (std::optional<QString> reference = FieldReference(fields_[static_cast<size_t>(index)]))
    OnKey(*reference, selectionEnd);
}

bool FormulaModel::OnOK() {
  // An empty std::function is skipped here, since calling it would throw.
  if (!check_ || check_(text_.toStdString(), fields_)) return true;
  Tell(kFormulaRefusal);
  return false;
}

}  // namespace koval::designer
