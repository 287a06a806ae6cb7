#pragma once
// The turn-to-cashier window (转出纳录入): the view of TurnChuNaModel. The finance login group,
// the cheque date, the grid of the bill's lines edited in place through the grids' one editor
// (the cashier bill type and the direction chosen from lists, the texts typed, the subject by its
// code or its chooser's button), and the two posting commands.
#include <QDialog>
#include <memory>

#include "client/finance/TurnChuNaModel.h"
#include "client/widgets/InPlaceEditor.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;

namespace koval::client {

class CTamselGrid;
class CXPButton;
class FinanceGridEditor;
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
  // The editor of the current cell.
  void BeginEdit();
  // The open editor's text or choice into its line: false for a code that names no detail
  // subject (the operator is told; the editor stays with the code).
  bool EndEdit(const InPlaceEditor::Typed& typed);

  TurnChuNaModel& Model() { return model_; }
  InPlaceEditor& CellEditor();

  FinanceLoginBox* LoginBox;
  QGroupBox* CashierGroup;    // "转出纳"
  QDateEdit* ChequeDateEdit;  // 1038 "支票日期调整:"
  CTamselGrid* Grid;          // 1007
  QComboBox* BillTypeBox;     // 1008 and 1000: the in-place editor's list, which offers the
  QComboBox* DirectionBox;    // bill types or the directions as its cell asks
  QLineEdit* TextEdit;        // 1002, the in-place editor's edit
  CXPButton* SubjectButton;   // 1146, the in-place editor's picker beside the subject's code
  CXPButton* TurnButton;      // 1078 "转出纳(&A)"
  CXPButton* InsertButton;    // 1147 "插入出纳(&I)"

 protected:
  // Enter, the arrows, Home and End while the grid has the keyboard move the current cell.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowAll();
  void ShowLines();
  void ShowLine(int line);
  void ShowEnabled();
  void Post(bool insert);

  bool showing_ = false;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<FinanceGridEditor> cells_;
};

}  // namespace koval::client
