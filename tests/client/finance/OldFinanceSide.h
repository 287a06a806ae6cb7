#pragma once
// The older finance program's side of an account set as the run command's makeoldfin makes it,
// in a system folder of the test's own (KOVAL_SYSTEM_DIR, unset again when it ends); the lines a
// cost voucher wrote into the set's ledger; and the cost-to-voucher dialog filled in as an
// operator fills it: each line's summary, subject, operators typed into their cells and its
// direction chosen in the list box's list by the keys.
//
//   test::OldFinanceSide oldFinance(ztId, 2025);      // needs KOVAL_MAKEOLDFIN
//   test::EnterCostVoucher(dlg, {{"结转销售成本", "6401", "借"}, {"结转销售成本", "1405", "贷"}});
//   EXPECT_EQ(oldFinance.LedgerLines(6), (Lines{"1001|结转销售成本|6401|0|56.00", ...}));
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/finance/CTurnVoucherDlg.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CTamselGrid.h"
#include "standins/oldfin/OldFinLedger.h"
#include "standins/oldfin/OldFinProgram.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

class OldFinanceSide {
 public:
  OldFinanceSide(int32_t ztId, int year) : ztId_(ztId), year_(year) {
    setenv("KOVAL_SYSTEM_DIR", system_.path().c_str(), 1);
    int status = 0;
    const std::string made = RunCommand(std::string(KOVAL_MAKEOLDFIN) + " " + std::to_string(ztId) +
                                            " " + std::to_string(year) + " 2>&1",
                                        status);
    EXPECT_EQ(status, 0) << made;
  }
  ~OldFinanceSide() { unsetenv("KOVAL_SYSTEM_DIR"); }
  OldFinanceSide(const OldFinanceSide&) = delete;
  OldFinanceSide& operator=(const OldFinanceSide&) = delete;

  // The lines of the ledger's month table: number, summary, subject, direction, amount.
  std::vector<std::string> LedgerLines(int month) const {
    const std::optional<std::filesystem::path> folder = oldfin::ProgramFolder(system_.path());
    if (!folder) return {"no program"};
    const oldfin::AccessFile ledger = oldfin::AccessFile::Open(
        oldfin::LedgerPath(*folder, std::to_string(ztId_), year_), /*forWriting=*/false);
    const oldfin::TableDef& table = ledger.Table(oldfin::MonthTable(month));
    std::vector<std::string> lines;
    for (const oldfin::Row& row : ledger.Rows(table.name)) {
      std::string line;
      for (size_t c = 0; c < row.size(); ++c)
        for (const char* wanted :
             {"warrantNumber", "brief", "subjectNumber", "loanTag", "naturalMoney"})
          if (table.columns[c].name == wanted)
            line += (line.empty() ? "" : "|") + row[c].value_or("NULL");
      lines.push_back(line);
    }
    return lines;
  }

 private:
  TempFolder system_;
  int32_t ztId_;
  int year_;
};

// One line of a cost voucher as the operator enters it.
struct CostVoucherEntry {
  const char* summary;
  const char* subject;
  const char* direction;  // 借 or 贷
};

// The entries typed into the dialog's lines, with the accountant and the manager of each line.
// The list box and the list it opens are as wide as their entries need.
inline void EnterCostVoucher(client::CTurnVoucherDlg& dlg,
                             const std::vector<CostVoucherEntry>& entries,
                             const char* accountant = "张会计", const char* manager = "王主管") {
  for (int line = 1; line <= static_cast<int>(entries.size()); ++line) {
    const CostVoucherEntry& entry = entries[line - 1];
    for (auto [column, text] : {std::pair{1, entry.summary}, std::pair{2, entry.subject},
                                std::pair{5, accountant}, std::pair{6, manager}}) {
      ClickCell(*dlg.Grid, line, column);
      ASSERT_TRUE(dlg.TextEdit->isVisible()) << line << "," << column;
      Type(QString::fromUtf8(text));
    }
    ClickCell(*dlg.Grid, line, 4);
    ASSERT_TRUE(dlg.DirectionBox->isVisible());
    EXPECT_GE(dlg.DirectionBox->width(), dlg.DirectionBox->sizeHint().width());
    QAbstractItemView* list = OpenList(*dlg.DirectionBox);
    ASSERT_TRUE(list);
    EXPECT_GE(list->width(), list->sizeHintForColumn(0));
    Press(Qt::Key_Home);
    for (int down = dlg.DirectionBox->findText(QString::fromUtf8(entry.direction)); down > 0;
         --down)
      Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(dlg.DirectionBox->currentText().toStdString(), entry.direction);
  }
}

}  // namespace koval::test
