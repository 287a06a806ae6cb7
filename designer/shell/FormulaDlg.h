#pragma once
// The formula editor "计算公式": the caller makes it with the keypad of what its formulas can
// hold, hands it the fields a formula may name in FieldList (FormulaFieldList) and what it
// accepts as a formula in Check, runs it modally and, when it ends with 存盘退出, takes the
// expression back from FieldList. The keypad, the field list and the expression box are bound to
// FormulaModel.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "designer/shell/FormulaModel.h"
#include "platform/ui/qt/FlexGrid.h"

class QPlainTextEdit;

namespace koval::client {
class CXPButton;
}

namespace koval::designer {

class FormulaDlg : public QDialog {
  Q_OBJECT

 public:
  FormulaDlg(QWidget* parent, const FormulaKeypad& keypad);
  ~FormulaDlg() override;

  // The model made from FieldList, InitialExpression and Check, the field grid filled; Qt runs it
  // when the dialog is shown.
  void OnInitDialog();
  void OnKey(const QString& word);
  void OnFieldDblClick();
  void OnOK();

  // In: the fields (FormulaFieldList). Out, after OK: the expression.
  std::string FieldList;
  std::string InitialExpression;
  // What the caller accepts; none: any text.
  FormulaModel::Check Check;

  FormulaModel* Model() const { return model_.get(); }

  ui::FlexGrid* FieldGrid = nullptr;
  QPlainTextEdit* ExpressionEdit = nullptr;
  std::vector<client::CXPButton*> Keys;
  client::CXPButton* OkButton = nullptr;
  client::CXPButton* CancelButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowExpression();

  std::unique_ptr<FormulaModel> model_;
};

}  // namespace koval::designer
