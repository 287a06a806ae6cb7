#pragma once
// The turn-to-cashier window (转出纳录入): the view of TurnChuNaModel. The finance login group,
// the cheque date, the grid of the bill's lines with its in-cell editors (cashier bill type,
// texts, subject code and chooser, direction), and the two posting commands.
#include <QDialog>

#include "client/finance/TurnChuNaModel.h"

class QDateEdit;
class QGroupBox;

namespace koval::client {

class CMycombobox;
class CMyedit;
class CTamselGrid;
class CXPButton;
class FinanceLoginBox;

class CTurnChuNaDlg : public QDialog {
  Q_OBJECT

  // Before the controls: the finance login group is made on the model's login.
  AppSession session_;
  TurnChuNaModel model_{session_};

 public:
  explicit CTurnChuNaDlg(QWidget* parent = nullptr);
  ~CTurnChuNaDlg() override;

  // The bill window's hand-over: the bill and its lines (one CashierRowLine per body row).
  void HandOver(int32_t tableId, int32_t billId, const std::string& billName,
                std::vector<std::string> lines);

  void OnInitDialog();
  void LoadLines();
  void OnTurnCashier();
  void OnInsertCashier();
  void OnChooseSubject();
  void BeginEdit();
  void EndEdit();

  TurnChuNaModel& Model() { return model_; }

  FinanceLoginBox* LoginBox;
  QGroupBox* CashierGroup;    // "转出纳"
  QDateEdit* ChequeDateEdit;  // 1038 "支票日期调整:"
  CTamselGrid* Grid;          // 1007
  CMycombobox* BillTypeBox;   // 1008, in the cell
  CMycombobox* DirectionBox;  // 1000, in the cell
  CMyedit* TextEdit;          // 1002, in the cell
  CXPButton* SubjectButton;   // 1146, in the cell
  CXPButton* TurnButton;      // 1078 "转出纳(&A)"
  CXPButton* InsertButton;    // 1147 "插入出纳(&I)"

 protected:
  // Enter, the arrows, Home and End (passed on by the in-cell editors) move the current cell.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowAll();
  void ShowLines();
  void ShowEnabled();
  void Post(bool insert);
  int CurrentLine() const;

  bool showing_ = false;
  int editLine_ = -1;
  int editColumn_ = -1;
};

}  // namespace koval::client
