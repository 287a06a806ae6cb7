#pragma once
// What the turn-to-cashier window CTurnChuNaDlg computes and does, without widgets: the lines of
// the bill the bill window handed over (one per body row), completed by the operator with their
// cashier bill type, counter-party, accounting subject and direction, posted as a new cashier
// record of the finance program or added to its latest one; the bill is then stamped with the
// record's number negated. A record whose bill cannot be stamped is taken back again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/finance/FinanceLogin.h"
#include "client/shell/CGetSubject.h"
#include "client/shell/ClientSession.h"
#include "client/widgets/CellEditor.h"

namespace koval::client {

// One grid line: the eight columns (序号, 票据类型, 票据号, 摘要, 对方单位, 科目, 借贷, 金额)
// and the ids behind the bill type and the subject.
struct CashierGridLine {
  std::string number;
  std::string billType;
  std::string billNumber;
  std::string summary;
  std::string party;
  std::string subject;    // the subject's full path
  std::string direction;  // "借" or "贷"
  std::string amount;
  int32_t billTypeId = 0;
  int32_t subjectId = 0;
};

class TurnChuNaModel : public FinanceLoginHooks {
 public:
  explicit TurnChuNaModel(ClientSession& session) : session_(session), login_(*this) {}

  // The grid's columns that the operator completes.
  static constexpr int kBillTypeColumn = 1;
  static constexpr int kSummaryColumn = 3;
  static constexpr int kPartyColumn = 4;
  static constexpr int kSubjectColumn = 5;
  static constexpr int kDirectionColumn = 6;

  void OnInitDialog() { login_.ProbeConnection(); }
  void LoadCashierBillTypes();
  // The cheque date from the login date, and the lines anew from Lines while connected.
  void LoadLines();

  void SetBillType(int line, int index);
  // Columns 3 (summary) and 4 (counter-party).
  void SetText(int line, int column, const std::string& text);
  // A typed subject code: false, and the line's subject as it was, unless it is the code of a
  // detail subject; the operator is told why.
  bool SetSubjectCode(int line, const std::string& code);
  void SetSubject(int line, int32_t subjectId);
  void SetDirection(int line, const std::string& direction);
  // The code the subject editor starts from.
  std::string SubjectCodeOf(int line) const;
  // Whether the cells of a column take an entry: the line number, the bill number and the amount
  // take none.
  static bool HasEditor(int column);
  // The editor of a cell of the grid, whose row k is line k - 1: the lists of the bill types and
  // of 借/贷, the edits of the summary and the counter-party, and the subject's code with the
  // subject chooser beside it.
  CellEditor EditorAt(int gridRow, int column) const;

  std::string CashierLinesText() const;
  // True when the bill went to the cashier.
  bool OnTurnCashier() { return Post(false); }
  bool OnInsertCashier() { return Post(true); }

  FinanceLogin& Login() { return login_; }
  CGetSubject& Subjects() { return subjects_; }
  const std::vector<CashierGridLine>& GridLines() const { return grid_; }
  const std::vector<ListItem>& CashierBillTypes() const { return billTypes_; }

  // Set by the bill window for each hand-over.
  int32_t BillTableId = 0;
  int32_t BillId = 0;
  std::string BillName;
  std::vector<std::string> Lines;  // CashierRowLine per body row
  std::function<void()> BillCarried;

  Day ChequeDate;
  int FocusLine = -1;
  int FocusColumn = -1;
  bool WorkingEnabled = false;  // 1007, 1078, 1147
  bool LoginEnabled = true;

  // FinanceLoginHooks
  void SetLoginState(int state) override;
  void LoadOnExistingConnection() override;
  void OnConnectedBeforeMessage() override {}
  void OnConnectedAfterMessage() override;

 private:
  bool Post(bool insert);
  bool CheckLines();
  void Undo(int32_t record, const std::vector<int32_t>& lines);
  bool ValidLine(int line) const { return line >= 0 && line < static_cast<int>(grid_.size()); }

  ClientSession& session_;
  FinanceLogin login_;
  CGetSubject subjects_;
  std::vector<ListItem> billTypes_;
  std::vector<CashierGridLine> grid_;
};

}  // namespace koval::client
