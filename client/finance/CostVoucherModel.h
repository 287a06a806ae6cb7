#pragma once
// What the cost-to-voucher dialog CTurnVoucherDlg computes and does, without widgets: the stock
// cost (kind 0) or the sales cost (kind 1) of the working month as a two-line voucher of the
// older, file-based finance program. The operator completes summary, subject code, direction,
// operator and supervisor of each line; those entries are kept per kind in a settings file; the
// finance program's account sets are asked of the program (standins/oldfin), and the voucher goes
// to the middle tier's export service, which writes it into the chosen set's ledger.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/shell/ClientSession.h"
#include "client/widgets/CellEditor.h"

namespace koval::client {

// One account set of the older finance program: its number and the combo's text.
struct OldFinanceAccountSet {
  std::string number;
  std::string text;  // number, one blank, name
};

class CostVoucherModel {
 public:
  static constexpr int kColumns = 7;  // 制证日期 摘要 科目编码 金额 借贷 用户 主管
  static constexpr int kDirectionColumn = 4;
  using Line = std::array<std::string, kColumns>;

  CostVoucherModel(ClientSession& session, int kind, std::string amount)
      : Kind(kind), Amount(std::move(amount)), session_(session) {}

  void OnInitDialog();
  // The two lines: the saved entries of the kind, the login date and the amount.
  void LoadLines();
  // The finance program's folder, as its file in the system folder names it, and its account
  // sets.
  void LoadFinanceAccountSets();

  // An entry of the operator: columns 1, 2, 5 and 6 take the text without blanks at both ends,
  // column 4 "借" or "贷"; the date and the amount cannot be changed. False when refused.
  bool SetCell(int line, int column, const std::string& text);
  // Whether the cells of a column take an entry.
  static bool HasEditor(int column);
  // The editor of a cell of the grid, whose row k is line k - 1: an edit of the text columns'
  // entry, the list 借/贷 of the direction; none for the date, the amount and the head.
  CellEditor EditorAt(int gridRow, int column) const;

  bool OnSaveSettings();
  // True when the voucher was written.
  bool OnTurnVoucher();

  // "<install folder>/Pelmarix/TVoucher<kind>.txt".
  std::filesystem::path SettingsFile() const;
  // The OldFinVoucherText of the two lines.
  std::string VoucherText() const;
  // "<folder>/Data/zt<number>/<year>/ly.mdb" of the chosen account set and the login year.
  std::filesystem::path LedgerPath() const;

  const int Kind;
  const std::string Amount;
  std::array<Line, 2> Lines;
  std::string FinanceFolder;
  std::vector<OldFinanceAccountSet> AccountSets;
  int SelectedAccountSet = -1;

 private:
  ClientSession& session_;
};

}  // namespace koval::client
