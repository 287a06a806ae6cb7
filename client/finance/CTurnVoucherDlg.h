#pragma once
// The cost-to-voucher dialog (库存成本转凭证, 销售成本转凭证): the view of CostVoucherModel. The
// older finance program's account sets, the two voucher lines edited in place through the grids'
// one editor (texts, and the direction chosen from a list), and the commands that keep the
// entries and write the voucher.
#include <QDialog>
#include <memory>

#include "client/finance/CostVoucherModel.h"
#include "client/widgets/InPlaceEditor.h"

class QComboBox;
class QLineEdit;

namespace koval::client {

class CMycombobox;
class CTamselGrid;
class CXPButton;
class FinanceGridEditor;

class CTurnVoucherDlg : public QDialog {
  Q_OBJECT

 public:
  CTurnVoucherDlg(int kind, const std::string& caption, const std::string& amount,
                  QWidget* parent = nullptr);
  ~CTurnVoucherDlg() override;

  int DoModal();
  void OnInitDialog();
  void OnSaveSettings();
  void OnTurnVoucher();
  // The editor of the current cell (ShowCellEditor).
  void BeginEdit();
  // The open editor's text into its cell (CommitCellEditor); nothing is refused here.
  bool EndEdit(const InPlaceEditor::Typed& typed);

  CostVoucherModel& Model() { return model_; }
  InPlaceEditor& CellEditor();

  CMycombobox* AccountSetBox;  // 1001 "财务账套选择:"
  CTamselGrid* Grid;           // 1007
  QLineEdit* TextEdit;         // 1002, the in-place editor's edit
  QComboBox* DirectionBox;     // 1000, the in-place editor's list
  CXPButton* SaveButton;       // 1004 "保存设置(&S)"
  CXPButton* TurnButton;       // 1005 "转凭证(&T)"

 protected:
  // Enter, the arrows, Home and End while the grid has the keyboard move the current cell.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowLines();

  AppSession session_;
  CostVoucherModel model_;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<FinanceGridEditor> cells_;
};

}  // namespace koval::client
