// The account-book window's model against the servers on the delivered account set: a ledger of
// the product weighing bills, defined through the ledger service with the bill's product as its
// condition, read for one product over a month; its lines match the bills entered through the
// bill service.
#include <gtest/gtest.h>

#include <QDate>

#include "client/query/AccountDetailModel.h"
#include "client/shell/CTradedeskApp.h"
#include "common/TabRowText.h"
#include "server/base/MyClass.h"
#include "server/billcore/IAccountDetail.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/qt/PdfWords.h"

namespace koval::client::query {
namespace {

// The weighing bill's rows: their amount feeds the debit column; its head's product field is
// the ledger's condition.
constexpr int32_t kWeighingRows = 201;
constexpr int32_t kWeighingAmount = 3150;
constexpr int32_t kWeighingProduct = 923;

class AccountDetailModelTest : public QueryFixture {
 protected:
  AccountDetailModelTest() {
    auto row = [](const std::string& name, const std::string& type, int width,
                  const std::string& align, int thousands) {
      TabRowWriter r;
      r.Cell(name).Cell(type).Cell(width).Cell(align).Cell(0).Cell(thousands).Cell(0).Cell(0);
      return r.Cell("").Cell(0).Cell(0).EndRow().text();
    };
    const std::string head =
        row("年", "字符型", 40, "居中", 0) + row("月", "字符型", 30, "居中", 0) +
        row("日", "字符型", 30, "居中", 0) + row("摘要", "字符型", 160, "居左", 0) +
        row("借方", "浮点型", 90, "居右", 1) + row("余额", "浮点型", 90, "居右", 1);
    const std::string item = "1\t5\t1\t" + std::to_string(kWeighingRows) + "\t" +
                             std::to_string(kWeighingAmount) + "\t" +
                             std::to_string(kWeighingProduct) + "\t;";
    auto ledgers = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
    EXPECT_TRUE(ledgers);
    ledger_ = client_.QueryAccountSet("select max(l_id) + 1 from ta_tablename").Fields(0).AsInt();
    EXPECT_EQ(ledgers->CreateDetail("产品称重账", head, 10, 6, item, "查询报表", kWeighingProduct),
              Variant());
    EXPECT_FALSE(ledgers.Failed());
  }

  void Open(AccountDetailModel& model) {
    model.m_nTableID = ledger_;
    model.m_strTitle = "产品称重账";
    model.OnInitDialog(QDate(2024, 2, 20));
    model.m_dtEnd = QDate(2024, 2, 29);
  }

  // Bill number, brief, debit and balance of every line.
  static Lines LedgerLines(const QueryGrid& grid) {
    Lines lines;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      lines.push_back(Trimmed(grid.Text(r, 4)) + "|" + Trimmed(grid.Text(r, 5)) + "|" +
                      Trimmed(grid.Text(r, 6)) + "|" + Trimmed(grid.Text(r, 7)));
    return lines;
  }

  int32_t ledger_ = 0;
};

TEST_F(AccountDetailModelTest, TheBookOfAProductOverAMonthMatchesItsBills) {
  Weighing("2024-01-15", 111, 1, 2.5);
  const int32_t first = Weighing("2024-02-03", 111, 2, 2.5);
  Weighing("2024-02-10", 112, 3, 4);
  const int32_t second = Weighing("2024-02-17", 111, 1, 2.5);
  Weighing("2024-03-02", 111, 4, 2.5);

  AccountDetailModel model{app_};
  Open(model);
  EXPECT_EQ(model.Ledger().Cols(), 8);
  EXPECT_EQ(model.Ledger().Lines(0, 1)[0], "年\t月\t日\t单据号\t摘要\t借方\t余额");
  ASSERT_TRUE(model.HasCondition());
  ASSERT_TRUE(model.Conditions().IsCombo(0));

  // The product typed into the condition and left: the detail book of 橙汁 runs at once.
  model.m_nBookKind = 1;
  model.Conditions().SetText(0, "橙汁");
  ASSERT_TRUE(model.LeaveConditionCombo());
  EXPECT_EQ(model.m_nConditionID, 111);
  const std::string bill = "产品称重单";
  EXPECT_EQ(LedgerLines(model.Ledger()), (Lines{"|上年结转||", "|承（1-1月）累计|2.50|2.50",
                                                std::to_string(first) + "|" + bill + "|5.00|7.50",
                                                std::to_string(second) + "|" + bill + "|2.50|10.00",
                                                "|本月合计|7.50|10.00", "|累  计|10.00|10.00"}));
  EXPECT_EQ(Messages(), Lines{});

  // A bill line opens its bill's card; a total line opens nothing.
  AccountDetailModel::BillCard card;
  const int firstRow = model.Ledger().FixedRows() + 2;
  ASSERT_TRUE(model.OnGridDblClick(firstRow, card));
  EXPECT_EQ(card.headTable, kWeighingBill);
  EXPECT_EQ(card.billId, first);
  EXPECT_FALSE(model.OnGridDblClick(firstRow + 2, card));

  // The summary book: one line for the month, no bill numbers.
  ASSERT_TRUE(model.OnBookKindChanged(0));
  const Lines summary = LedgerLines(model.Ledger());
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_EQ(summary[2], "|" + bill + "|7.50|10.00");

  // 全部: every product's bills.
  model.Conditions().SetText(0, "全部");
  model.LeaveConditionCombo();
  EXPECT_EQ(model.m_nConditionID, 0);
  EXPECT_EQ(LedgerLines(model.Ledger())[2], "|" + bill + "|19.50|22.00");

  // The export: title, period, the heading and the lines, columns 1 on, each cell as it reads
  // (the grid's every other line carries a blank beside its texts that keeps equal cells of
  // neighbouring lines apart; it is no part of a figure: " 2026 ", " 107.00").
  test::TempFolder folder;
  const std::string path = (folder.path() / "book.xls").string();
  ASSERT_TRUE(model.OnExport(path));
  const Lines exported = ExportedLines(path);
  EXPECT_EQ(exported[0], "产品称重账");
  EXPECT_EQ(Lines(exported.begin() + 2, exported.end()), TrimmedCells(model.Ledger().Lines(0, 1)));
}

// The book on view reaches the paper; without the engine the print only says so.
TEST_F(AccountDetailModelTest, TheBookIsPrintedAndWithoutTheEngineOnlySaysSo) {
  Weighing("2024-01-15", 111, 4, 2.5);
  Weighing("2024-02-03", 111, 2, 2.5);
  AccountDetailModel model{app_};
  Open(model);
  model.m_nBookKind = 1;
  model.Conditions().SetText(0, "橙汁");
  ASSERT_TRUE(model.LeaveConditionCombo());
  {
    test::PdfPrintEngine engine(client_.folder() / "book.pdf");
    test::WhenRangeDialog();
    model.OnPrint(0);
    EXPECT_EQ(Messages(), Lines{});
    const std::string page = engine.Text();
    for (const char* text : {"产品称重账", "产品称重单", "本月合计", "5.00"})
      EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
    // 借方 is right-aligned as its definition says: the debit of the month's total and of the
    // bill (5.00) end where the longer debit of the running total (15.00) ends.
    const test::PdfWords printed = test::ReadPdfWords(engine.pdf(), true);
    auto debitBeside = [&](const std::string& brief) {
      const std::vector<test::PdfWord> found = printed.Find(brief);
      EXPECT_EQ(found.size(), 1u) << brief;
      std::optional<test::PdfWord> next;
      for (const test::PdfWord& word : printed.words)
        if (!found.empty() && word.page == found[0].page && std::abs(word.top - found[0].top) < 2 &&
            word.left > found[0].right && (!next || word.left < next->left))
          next = word;
      EXPECT_TRUE(next) << "nothing printed right of " << brief;
      return next.value_or(test::PdfWord{});
    };
    const test::PdfWord month = debitBeside("本月合计");
    const test::PdfWord bill = debitBeside("产品称重单");
    const test::PdfWord running = debitBeside("计");  // 累  计
    EXPECT_EQ(month.text, "5.00");
    EXPECT_EQ(running.text, "15.00");
    EXPECT_NEAR(month.right, running.right, 1.0);
    EXPECT_NEAR(bill.right, running.right, 1.0);
    EXPECT_GT(month.left - running.left, 2.0);
    // The lines follow one another as in the grid: no blank line between the month's total and
    // the running total.
    EXPECT_NEAR(running.top - month.top, month.top - bill.top, 1.0);
    test::UnregisterPrintEngine();
  }
  model.OnPrint(0);
  EXPECT_EQ(Messages(), Lines{"创建中间层失败!"});
}

TEST_F(AccountDetailModelTest, RightsThatCannotBeReadRefuseTheCommands) {
  AccountDetailModel model{app_};
  Open(model);
  model.m_nQueryRightID = model.m_nExportRightID = kRightUnread;
  EXPECT_FALSE(model.OnQuery());
  EXPECT_FALSE(model.OnBookKindChanged(1));
  EXPECT_FALSE(model.MayExport());
  EXPECT_EQ(Messages(), Lines(3, "您没有操作此功能的权限!"));
}

}  // namespace
}  // namespace koval::client::query
