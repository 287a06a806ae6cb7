#pragma once
// The formula editor "计算公式": the caller hands it the fields a formula may name
// (FormulaFieldList: 序号, 字段名称 and 字段属性 per row), runs it modally and, when it ends with
// 存盘退出, takes the expression back from FieldList. A keypad inserts digits, operators and
// keywords and a double click on a number field inserts "[n]"; the editor checks nothing.
#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/qt/FlexGrid.h"

class QPlainTextEdit;

namespace koval::client {
class CXPButton;
}

namespace koval::designer {

// --- The editor's rules, apart from its widgets ---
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

class FormulaDlg : public QDialog {
  Q_OBJECT

 public:
  explicit FormulaDlg(QWidget* parent = nullptr);

  // Fills the field grid and the expression box; Qt runs it when the dialog is shown.
  void OnInitDialog();
  void OnKey(const QString& word);
  void OnFieldDblClick();
  void OnOK();

  // In: the fields (FormulaFieldList). Out, after OK: the expression.
  std::string FieldList;
  std::string InitialExpression;

  ui::FlexGrid* FieldGrid = nullptr;
  QPlainTextEdit* ExpressionEdit = nullptr;
  std::vector<client::CXPButton*> Keys;
  client::CXPButton* OkButton = nullptr;
  client::CXPButton* CancelButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void InitFieldGrid();
  void FillFieldGrid();
  void Insert(const QString& word);
  bool initialised_ = false;
};

}  // namespace koval::designer
