#pragma once
// The voucher-template and bill-to-voucher window (转凭证): the view of TurnVoucherSetModel. The
// finance login group, the bill type and voucher type, the grid of template lines edited in
// place through the grids' one editor (the summary typed, the subject by its chooser's button,
// the amount columns chosen from a list), and the commands that keep the template and turn the
// bills into a voucher.
#include <QDialog>
#include <memory>

#include "client/finance/TurnVoucherSetModel.h"
#include "client/widgets/InPlaceEditor.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace koval::client {

class CMycombobox;
class CTamselGrid;
class CXPButton;
class FinanceGridEditor;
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
  // The editor of the current cell (summary, subject button, amount column).
  void BeginEdit();
  // The open editor's text or choice into its line; nothing is refused here.
  bool EndEdit(const InPlaceEditor::Typed& typed);

  TurnVoucherSetModel& Model() { return model_; }
  InPlaceEditor& CellEditor();

  FinanceLoginBox* LoginBox;
  QGroupBox* VoucherGroup;      // "转凭证"
  CMycombobox* BillTypeBox;     // 1003 "选 择 单 据："
  CMycombobox* VoucherTypeBox;  // 1006 "凭 证 类 别："
  CTamselGrid* Grid;            // 1007
  QLineEdit* SummaryEdit;       // 1002, the in-place editor's edit
  QComboBox* AmountBox;         // 1000, the in-place editor's list
  CXPButton* SubjectButton;     // 1146, the in-place editor's picker in the subject's cell
  CXPButton* AddLineButton;     // 1022 "增加分录(&A)"
  CXPButton* DeleteLineButton;  // 1077 "删除分录(&D)"
  CXPButton* SaveButton;        // 1004 "保存设置(&S)"
  CXPButton* TurnButton;        // 1078 "转凭证(&T)"
  CXPButton* InsertButton;      // 1147 "插入凭证(&I)"

 protected:
  // Enter, the arrows, Home and End while the grid has the keyboard move the current cell.
  void keyPressEvent(QKeyEvent* event) override;
  // Escape and the close box: a template typed and not saved is asked about first.
  void reject() override;

 private:
  void ShowAll();
  void ShowChoices();
  void ShowLines();
  void ShowLine(int line);
  void ShowEnabled();
  void FocusRefused();
  // The open editor settled and an unsaved template asked about; false: the window stays.
  bool SettleBeforeLeaving();
  int CurrentLine() const;

  bool showing_ = false;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<FinanceGridEditor> cells_;
};

}  // namespace koval::client
