// The cost-to-voucher dialog's model: the older finance program found where it says it is, the
// entries of the two voucher lines kept per kind, and the voucher written into the ledger of the
// chosen account set and the login's month.
#include <cstdlib>
#include <fstream>

#include "client/finance/CostVoucherModel.h"
#include "standins/oldfin/OldFinLedger.h"
#include "standins/oldfin/OldFinProgram.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

using oldfin::AccessFile;

class CostVoucherModelTest : public FinanceTest {
 protected:
  // The program set up as its installer does: two account sets, a ledger of the login year for
  // the second only.
  CostVoucherModelTest() {
    oldfin::Install(folder_ / "sys", folder_ / "program", {"2", "分店"}, kYear);
    oldfin::Install(folder_ / "sys", folder_ / "program", {"1", "总店"}, kYear + 1);
    setenv("KOVAL_SYSTEM_DIR", (folder_ / "sys").c_str(), 1);
  }
  ~CostVoucherModelTest() override { unsetenv("KOVAL_SYSTEM_DIR"); }

  std::filesystem::path Ledger(const std::string& set) const {
    return oldfin::LedgerPath(folder_ / "program", set, kYear);
  }
  // Stock moved out of goods into the cost of sales.
  static void Fill(CostVoucherModel& model) {
    const char* entries[2][5] = {{"结转成本", "6401", "借", "张会计", "王主管"},
                                 {"结转成本", "1405", "贷", "张会计", "王主管"}};
    const int columns[] = {1, 2, 4, 5, 6};
    for (int line = 0; line < 2; ++line)
      for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(model.SetCell(line, columns[i], entries[line][i])) << line << "," << i;
  }
  Lines LedgerRows(int month) const {
    Lines rows;
    const AccessFile ledger = AccessFile::Open(Ledger("2"), /*forWriting=*/false);
    const oldfin::TableDef& table = ledger.Table("l_pz" + std::to_string(month));
    for (const oldfin::Row& row : ledger.Rows(table.name)) {
      std::string text;
      for (size_t c = 0; c < row.size(); ++c) {
        const std::string& name = table.columns[c].name;
        if (name == "warrantNumber" || name == "brief" || name == "subjectNumber" ||
            name == "loanTag" || name == "naturalMoney" || name == "makedate")
          text += (text.empty() ? "" : "|") + row[c].value_or("NULL");
      }
      rows.push_back(text);
    }
    return rows;
  }

  test::TempFolder folder_;
};

TEST_F(CostVoucherModelTest, TheEntriesAreKeptPerKindAndTheVoucherGoesIntoTheChosenSetsLedger) {
  CostVoucherModel model(app_, 0, "1,234.50");
  model.OnInitDialog();
  EXPECT_EQ(Texts(), Lines{});
  ASSERT_EQ(model.AccountSets.size(), 2u);
  EXPECT_EQ(model.AccountSets[0].text, "1 总店");
  EXPECT_EQ(model.AccountSets[1].text, "2 分店");
  EXPECT_EQ(model.Lines[0][0], kLoginDate);
  EXPECT_EQ(model.Lines[1][3], "1,234.50");
  Fill(model);
  ASSERT_TRUE(model.OnSaveSettings());

  // The kind's entries come back, the date and the amount are the dialog's own; the other kind
  // has none.
  CostVoucherModel again(app_, 0, "99.00");
  again.OnInitDialog();
  EXPECT_EQ(again.Lines[1], (CostVoucherModel::Line{kLoginDate, "结转成本", "1405", "99.00", "贷",
                                                    "张会计", "王主管"}));
  CostVoucherModel sales(app_, 1, "5.00");
  sales.OnInitDialog();
  EXPECT_EQ(sales.Lines[0][1], "");

  messages_.Clear();
  model.SelectedAccountSet = 1;
  ASSERT_TRUE(model.OnTurnVoucher()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Texts(), Lines{"转凭证成功!"});
  EXPECT_EQ(LedgerRows(6), (Lines{"2025-06-30|1001|结转成本|6401|0|1234.50",
                                  "2025-06-30|1002|结转成本|1405|-1|1234.50"}));
  // A second voucher of the month is numbered after the first.
  ASSERT_TRUE(model.OnTurnVoucher());
  EXPECT_EQ(LedgerRows(6).back(), "2025-06-30|2002|结转成本|1405|-1|1234.50");
  // The account set keeps each voucher by the month it was made in, which a reversal names.
  EXPECT_EQ(Query("select l_Year, l_Month, l_Kind, l_FinanceSet, l_Brief, l_Amount"
                  " from TA_CostVoucher order by l_Time"),
            (Lines{"2025|6|0|2|结转成本|1,234.50", "2025|6|0|2|结转成本|1,234.50"}));
}

TEST_F(CostVoucherModelTest, ABlankEntryOrAMissingLedgerWritesNothing) {
  CostVoucherModel model(app_, 1, "10.00");
  model.OnInitDialog();
  Fill(model);
  // The date, the amount and a direction other than 借 or 贷 cannot be entered.
  EXPECT_FALSE(model.SetCell(0, 0, "2025-01-01"));
  EXPECT_FALSE(model.SetCell(0, 3, "1.00"));
  EXPECT_FALSE(model.SetCell(0, 4, "平"));
  EXPECT_EQ(model.Lines[0][4], "借");
  ASSERT_TRUE(model.SetCell(1, 6, "  "));
  model.SelectedAccountSet = 1;
  messages_.Clear();
  EXPECT_FALSE(model.OnTurnVoucher());
  EXPECT_EQ(Texts(), Lines{"凭证信息不完全!"});
  EXPECT_EQ(LedgerRows(6), Lines{});

  // Set 1 has no ledger for the year: the service fails and says so; nothing is made.
  ASSERT_TRUE(model.SetCell(1, 6, "王主管"));
  model.SelectedAccountSet = 0;
  messages_.Clear();
  EXPECT_FALSE(model.OnTurnVoucher());
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back(), "转凭证过程中出现异常!");
  EXPECT_FALSE(std::filesystem::exists(Ledger("1")));
  EXPECT_EQ(Query("select count(*) from TA_CostVoucher"), Lines{"0"});
}

// The entries open an edit of the line's text, the direction the list 借/贷 at the line's; the
// date, the amount, the head and a row past the second line open nothing.
TEST_F(CostVoucherModelTest, TheEntriesCellsOpenTheirEditorsOnTheLinesTexts) {
  CostVoucherModel model(app_, 0, "1.00");
  model.OnInitDialog();
  Fill(model);
  using Kind = CellEditor::Kind;
  ExpectEditors(model, {{1, 1, Kind::Edit, "结转成本"},
                        {2, 2, Kind::Edit, "1405"},
                        {2, 4, Kind::Combo, "贷"},
                        {1, 6, Kind::Edit, "王主管"},
                        {1, 0, Kind::None, ""},
                        {1, 3, Kind::None, ""},
                        {0, 1, Kind::None, ""},
                        {3, 1, Kind::None, ""}});
  for (int col = 0; col < CostVoucherModel::kColumns; ++col)
    EXPECT_EQ(CostVoucherModel::HasEditor(col), col != 0 && col != 3) << col;
  EXPECT_EQ(model.EditorAt(2, CostVoucherModel::kDirectionColumn).selected, 1);
}

TEST_F(CostVoucherModelTest, WithoutTheProgramsFolderFileTheOperatorIsTold) {
  std::filesystem::remove(folder_ / "sys" / "sqserver.txt");
  CostVoucherModel model(app_, 0, "1.00");
  model.OnInitDialog();
  EXPECT_EQ(Texts(), Lines{"请确认是否装有Oxwend财务2.0版本"});
  EXPECT_TRUE(model.AccountSets.empty());
  EXPECT_FALSE(model.OnTurnVoucher());
}

// Without a system folder of the caller's choosing, the program is the one the file in this
// installation's own folder names; a file naming a folder that is gone is told.
TEST_F(CostVoucherModelTest, TheInstallFoldersOwnFileNamesTheProgramAndAFolderGoneIsTold) {
  unsetenv("KOVAL_SYSTEM_DIR");
  const std::filesystem::path file = std::filesystem::path(app_.SoftPath()) / "sqserver.txt";
  std::ofstream(file, std::ios::binary) << (folder_ / "program").string() << "\r\n";
  CostVoucherModel model(app_, 0, "1.00");
  model.OnInitDialog();
  EXPECT_EQ(Texts(), Lines{});
  EXPECT_EQ(model.AccountSets.size(), 2u);

  std::ofstream(file, std::ios::binary | std::ios::trunc) << (folder_ / "gone").string();
  messages_.Clear();
  CostVoucherModel gone(app_, 0, "1.00");
  gone.OnInitDialog();
  EXPECT_EQ(Texts(), Lines{file.string() + " 所指的财务软件文件夹 " + (folder_ / "gone").string() +
                           " 不存在"});
  EXPECT_TRUE(gone.AccountSets.empty());
  EXPECT_FALSE(gone.OnTurnVoucher());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace koval::client
