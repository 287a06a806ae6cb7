#pragma once
// The cost-to-voucher dialog (库存成本转凭证, 销售成本转凭证): the view of CostVoucherModel. The
// older finance program's account sets, the two voucher lines with their in-cell editors, and
// the commands that keep the entries and write the voucher.
#include <QDialog>

#include "client/finance/CostVoucherModel.h"

namespace koval::client {

class CMycombobox;
class CMyedit;
class CTamselGrid;
class CXPButton;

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
  void BeginEdit();
  void EndEdit();

  CostVoucherModel& Model() { return model_; }

  CMycombobox* AccountSetBox;  // 1001 "财务账套选择:"
  CTamselGrid* Grid;           // 1007
  CMyedit* TextEdit;           // 1002, in the cell
  CMycombobox* DirectionBox;   // 1000, in the cell
  CXPButton* SaveButton;       // 1004 "保存设置(&S)"
  CXPButton* TurnButton;       // 1005 "转凭证(&T)"

 protected:
  // Enter, the arrows, Home and End (passed on by the in-cell editors) move the current cell.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowLines();

  AppSession session_;
  CostVoucherModel model_;
  int editLine_ = -1;
  int editColumn_ = -1;
};

}  // namespace koval::client
