#pragma once
// What the voucher-template and bill-to-voucher window CTurnVoucherSetDlg computes and does,
// without widgets: the voucher template of a bill type (its lines: summary, accounting subject,
// and the amount column of the bill's rows that feeds the debit or the credit side), kept
// through the voucher service; and the hand-off of the audited bills not yet in a voucher, all of
// a type or the one bill the bill window opened it for, as one voucher of the finance program.
//
// A hand-off is done once or not at all: when the voucher was made but the bills cannot be
// stamped with it, the voucher's lines are taken back from the finance program, so a second
// hand-off never makes a second voucher of the same bills.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/finance/CVoucherData.h"
#include "client/finance/FinanceLogin.h"
#include "client/shell/ClientSession.h"
#include "client/widgets/CellEditor.h"

namespace koval::client {

// One line of the template, as the grid shows it and the parallel lists keep it.
struct TemplateLine {
  std::string number;  // column 0 "序号"
  std::string summary;
  std::string subjectCode;
  std::string subjectName;
  std::string debitName;
  std::string creditName;
  int32_t subjectId = 0;
  int32_t debitId = 0;  // field ids of the bill's detail table; 0 none
  int32_t creditId = 0;

  bool operator==(const TemplateLine&) const = default;
};

class TurnVoucherSetModel : public FinanceLoginHooks {
 public:
  explicit TurnVoucherSetModel(ClientSession& session) : session_(session), login_(*this) {}

  // The grid's columns that the operator completes.
  static constexpr int kSummaryColumn = 1;
  static constexpr int kSubjectColumn = 2;
  static constexpr int kDebitColumn = 4;
  static constexpr int kCreditColumn = 5;

  // The finance login's probe, then the bill types with the first one's template.
  void OnInitDialog();
  void LoadBillTypes();
  void LoadVoucherTypes();
  void LoadTemplate();

  // The bill type chosen in the list (by position), and the entry points of other windows.
  void ChooseBillType(int index);
  void OnBillTypeChange();
  // Below 0: the first bill type; else the first whose table id it is (the choice stays when
  // none is).
  void SelectBillType(int32_t tableId);
  void EnableBillType(int32_t flag);
  void ChooseVoucherType(int index);

  // The lines. Each answers the line made current where one is.
  int OnAddLine();
  void OnDeleteLine(int line);
  void SetSummary(int line, const std::string& text);
  // The fields of the bill's detail table an amount column may name, the empty choice first;
  // empty when they cannot be read.
  std::vector<ListItem> AmountFields() const;
  void SetAmountColumn(int line, bool debit, const ListItem& field);
  void SetSubject(int line, int32_t id, const std::string& code, const std::string& path);
  // A subject code typed into a line: the detail subject it names taken with its path, an emptied
  // code leaving the line without a subject; false after saying why a code names none.
  bool SetSubjectCode(int line, const std::string& code);
  // Whether the cells of a column take an entry: the subject's name and the line number take
  // none.
  static bool HasEditor(int column);
  // The editor of a cell of the grid, whose row k is line k - 1: the summary's edit, the subject
  // code's edit with the chooser's button beside it, and the amount columns' lists of
  // AmountFields (read as it opens).
  CellEditor EditorAt(int gridRow, int column) const;

  bool OnSaveSettings();
  // Whether the lines or the voucher type differ from the template as it was read or saved.
  bool Unsaved() const;
  // Before the window is closed or shows another bill type: an unsaved template asked about;
  // false when the operator cancelled or the save was refused (the window stays as it is).
  bool SettleBeforeLeaving();
  // True when the bills went into a voucher.
  bool OnTurnVoucher() { return HandOff(false); }
  bool OnInsertVoucher() { return HandOff(true); }

  FinanceLogin& Login() { return login_; }
  const FinanceLogin& Login() const { return login_; }
  const std::vector<ListItem>& BillTypes() const { return billTypes_; }
  int SelectedBillType() const { return selectedBillType_; }
  const std::vector<ListItem>& VoucherTypes() const { return voucherTypes_; }
  int SelectedVoucherType() const { return selectedVoucherType_; }
  const std::vector<TemplateLine>& Lines() const { return lines_; }
  const CVoucherData& Store() const { return store_; }

  int32_t BillTableId = -1;
  int32_t OneBillMode = 0;
  int32_t BillId = 0;
  // The cell a refused check makes current (line, column); -1 when none.
  int FocusLine = -1;
  int FocusColumn = -1;
  bool WorkingEnabled = false;   // 1006, 1007, 1022, 1077, 1004, 1078, 1147
  bool LoginEnabled = true;      // 1001, 1012, 1005, 1020, 1016
  bool BillTypeEnabled = false;  // 1003
  // A one-bill hand-off tells the bill window the voucher and its text.
  std::function<void(int32_t voucherId, const std::string& text)> BillVouchered;

  // FinanceLoginHooks
  void SetLoginState(int state) override;
  void LoadOnExistingConnection() override { LoadVoucherTypes(); }
  void OnConnectedBeforeMessage() override;
  void OnConnectedAfterMessage() override;

 private:
  bool HandOff(bool insert);
  // False after saying the template on screen is not the one stored.
  bool TemplateUnchanged(int32_t tableId);
  // The bills a hand-off takes now (the ids of their head rows); nothing when they cannot be read.
  std::optional<std::vector<int32_t>> BillsToVoucher(int32_t tableId);
  bool SumBills(int32_t tableId, const std::vector<int32_t>& bills, double& debit, double& credit);
  // Takes the voucher back after a failed stamp and says how it ended.
  void Undo(int32_t voucherId);
  std::string BillTypeName() const;
  void ReadTemplate();
  // The template as the window now shows it is the one stored.
  void MarkStored();

  ClientSession& session_;
  FinanceLogin login_;
  std::vector<ListItem> billTypes_;
  int selectedBillType_ = -1;
  std::vector<ListItem> voucherTypes_;
  int selectedVoucherType_ = -1;
  std::vector<TemplateLine> lines_;
  std::vector<TemplateLine> storedLines_;
  int storedVoucherType_ = -1;
  CVoucherData store_;
};

}  // namespace koval::client
