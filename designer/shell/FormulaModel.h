#pragma once
// What the formula editor "计算公式" does, without widgets. Its caller hands it the fields a
// formula may name (FormulaFieldList: 序号, 字段名称 and 字段属性 per row); the keypad inserts
// digits, operators and keywords and a double click on a number field inserts "[n]", each at the
// end of the selection; 存盘退出 hands the expression back once the caller's check accepts it.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval::designer {

struct FormulaField {
  std::string number, name, type;
};
// The rows of a FormulaFieldList: up to the last "\t;", three cells each (missing ones empty).
std::vector<FormulaField> ParseFormulaFieldList(std::string_view fieldList);
// A word goes in at the end of the selection: selected text stays and is not replaced.
struct FormulaEdit {
  QString text;
  int caret = 0;
};
FormulaEdit InsertAtSelectionEnd(const QString& text, int selectionEnd, const QString& word);
// "[n]" for an integer or real field, nothing for any other.
std::optional<QString> FieldReference(const FormulaField& field);

// Whether the bill window can compute the formula of a body column: empty, or one assignment
// "[t]=" followed by one to ten operands joined by + - * /, each operand a number field of the
// list ("[n]") or a constant with a point ("[0.17]"), the target a number field too; nothing
// else, not even a blank, since the bill window reads every character as part of the formula.
bool BillFormulaComputable(std::string_view formula, const std::vector<FormulaField>& fields);
inline constexpr std::string_view kFormulaRefusal = "计算列公式不正确";

// The formula editor's keypad, row by row: the characters its caller's formulas can hold, and no
// word they cannot.
using FormulaKeypad = std::vector<std::vector<const char*>>;
// A bill column's formula: digits, and a point and brackets for constants ("[0.17]"), the four
// operations and "=".
const FormulaKeypad& BillFormulaKeypad();
// A query column's formula: digits and a point, the four operations, parentheses, "=" and the
// comma between assignments.
const FormulaKeypad& QueryFormulaKeypad();

class FormulaModel {
 public:
  // What the caller accepts as a formula; none accepts any text.
  using Check = std::function<bool(std::string_view formula, const std::vector<FormulaField>&)>;

  FormulaModel(std::string_view fieldList, QString initialExpression, Check check);

  const std::vector<FormulaField>& Fields() const { return fields_; }
  const QString& Text() const { return text_; }
  int Caret() const { return caret_; }
  // The expression box as the implementer typed it.
  void SetText(QString text) { text_ = std::move(text); }
  // A keypad key: its caption at the end of the selection.
  void OnKey(const QString& word, int selectionEnd);
  // A double click on field `index` of the list: "[n]" for a number field.
  void OnFieldDblClick(int index, int selectionEnd);
  // 存盘退出: true when the caller's check accepts the expression; else "计算列公式不正确" is
  // told and the editor stays open.
  bool OnOK();

 private:
  std::vector<FormulaField> fields_;
  QString text_;
  int caret_ = 0;
  Check check_;
};

}  // namespace koval::designer
