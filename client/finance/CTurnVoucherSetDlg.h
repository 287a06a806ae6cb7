#pragma once
// The voucher-template and bill-to-voucher window (转凭证): the view of TurnVoucherSetModel. The
// finance login group, the bill type and voucher type, the grid of template lines with its
// in-cell editors (summary, subject chooser, amount columns), and the commands that keep the
// template and turn the bills into a voucher.
#include <QDialog>

#include "client/finance/TurnVoucherSetModel.h"

class QGroupBox;

namespace koval::client {

class CMycombobox;
class CMyedit;
class CTamselGrid;
class CXPButton;
class FinanceLoginBox;

class CTurnVoucherSetDlg : public QDialog {
  Q_OBJECT

  // Before the controls: the finance login group is made on the model's login.
  AppSession session_;
  TurnVoucherSetModel model_{session_};

 public:
  explicit CTurnVoucherSetDlg(QWidget* parent = nullptr);
  ~CTurnVoucherSetDlg() override;

  // The month-end window's opening: every bill type, the first chosen.
  void OpenForBillTypes();
  // The bill window's opening for one bill: its type fixed.
  void OpenForBill(int32_t tableId, int32_t billId);

  void OnInitDialog();
  void OnBillTypeChange();
  void OnAddLine();
  void OnDeleteLine();
  void OnSaveSettings();
  void OnTurnVoucher();
  void OnInsertVoucher();
  void OnChooseSubject();
  // The in-cell editor of the current cell (summary, subject button, amount column).
  void BeginEdit();
  void EndEdit();

  TurnVoucherSetModel& Model() { return model_; }

  FinanceLoginBox* LoginBox;
  QGroupBox* VoucherGroup;      // "转凭证"
  CMycombobox* BillTypeBox;     // 1003 "选 择 单 据："
  CMycombobox* VoucherTypeBox;  // 1006 "凭 证 类 别："
  CTamselGrid* Grid;            // 1007
  CMyedit* SummaryEdit;         // 1002, in the cell
  CMycombobox* AmountBox;       // 1000, in the cell
  CXPButton* SubjectButton;     // 1146, in the cell
  CXPButton* AddLineButton;     // 1022 "增加分录(&A)"
  CXPButton* DeleteLineButton;  // 1077 "删除分录(&D)"
  CXPButton* SaveButton;        // 1004 "保存设置(&S)"
  CXPButton* TurnButton;        // 1078 "转凭证(&T)"
  CXPButton* InsertButton;      // 1147 "插入凭证(&I)"

 protected:
  // Enter, the arrows, Home and End (passed on by the in-cell editors) move the current cell.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowAll();
  void ShowChoices();
  void ShowLines();
  void ShowEnabled();
  void FocusRefused();
  int CurrentLine() const;

  bool showing_ = false;
  int editLine_ = -1;
  int editColumn_ = -1;
};

}  // namespace koval::client
