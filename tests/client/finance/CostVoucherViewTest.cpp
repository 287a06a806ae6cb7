// Cost to voucher as the operator reaches it on an installation the run command made: the month's
// bills costed and settled in the month-end window, the stock-cost query shown, a right click on
// its grid, 销售成本转凭证 chosen; the dialog lists the older finance program's account set, shows
// the month's net sales cost as the grid shows it, takes the operator's entries and writes the
// voucher into the set's ledger of the login's month.
#include <QTest>

#include "client/finance/CTurnVoucherDlg.h"
#include "client/finance/CSettleDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "server/base/MyClass.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/client/finance/MonthList.h"
#include "tests/client/finance/OldFinanceSide.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/client/TotalsInSight.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class CostVoucherViewTest : public FinanceTest {
 protected:
  static constexpr int32_t kStore = 1;
  static constexpr int32_t kLamp = 50004;

  // The older finance program's side of the set as the run command's makeoldfin makes it. (The
  // run command makes the ledger of this year; the test's sessions work in the fixture's year.)
  test::OldFinanceSide oldFinance_{ZtId(), kYear};
};

TEST_F(CostVoucherViewTest, TheMonthsNetSalesCostGoesFromTheQuerysGridIntoTheLedger) {
  // June: 10 lamps received at 14, 4 sold; the super user settles every period up to June in the
  // month-end window, which costs the month and stores the 4 sold at their cost of 56.
  Audit(bills::kPurchaseReceipt,
        SaveBill(bills::kPurchaseReceipt, "2025-06-02", {{2, std::to_string(kStore)}},
                 {{{88, std::to_string(kLamp)}, {72, "10"}, {3017, "14"}, {2017, "140"}}}));
  Audit(bills::kSalesIssue,
        SaveBill(bills::kSalesIssue, "2025-06-20", {{904, std::to_string(kStore)}},
                 {{{163, std::to_string(kLamp)}, {174, "4"}}}));
  test::MessageBoxes boxes;
  {
    test::MainWindowHost desk;
    // (The view told as it started that the workstation has no cell-report library.)
    boxes.Clear();
    auto* settle = desk.OpenModule<CSettleDlg>("月末结账...");
    ASSERT_TRUE(settle);
    for (int row : {0, 1, 2, 3, 4}) test::ClickPeriod(*settle->MonthList, row);
    test::Click(test::Button(*settle, "结    账"));
    ASSERT_EQ(boxes.Texts(), Lines{"结账成功!"});
  }
  ASSERT_EQ(Query("select l_cb from ta_27"), Lines{"56"});

  const int clerk = client_.AddOperator("赵六", "secret", ",82,");
  LogIn(kLoginDate, clerk, "secret");
  test::MainWindowHost desk;
  boxes.Clear();  // (told again as this main window started)
  auto* query = desk.OpenModule<CQueryTreeDlg>("库存成本表");
  ASSERT_TRUE(query);
  test::ReplaceText(*test::FieldBeside(*query, "显示期间段:"), "2025-06-01");
  test::ReplaceText(*test::FieldBeside(*query, "至"), "2025-06-30");
  QTreeWidgetItem* root = query->m_tree->topLevelItem(0);
  ASSERT_TRUE(root);
  const QRect rootRow = query->m_tree->visualItemRect(root);
  test::Click(query->m_tree->viewport(), {rootRow.left() + 10, rootRow.center().y()});
  desk.ClickTool("显示查询");
  ui::FlexGrid& grid = *query->m_gridSummary;
  const int totals = grid.Rows() - 1;
  ASSERT_GT(totals, grid.FixedRows());
  // The net sales cost as the grid shows it: the sales cost less the cost of returns.
  MyClass numbers;
  auto shown = [&](int column) {
    return std::atof(numbers.RemoveCommas(grid.TextMatrix(totals, column).toStdString()).c_str());
  };
  const std::string net = numbers.FormatDecimal(std::to_string(shown(14) - shown(16)), 2);
  EXPECT_EQ(net, "56.00");

  // What the operator does in the dialog; it is closed by Escape whatever was found.
  auto enter = [&](CTurnVoucherDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "销售成本转凭证");
    ASSERT_EQ(dlg.AccountSetBox->count(), 1);
    EXPECT_EQ(dlg.AccountSetBox->currentText().toStdString(), std::to_string(ZtId()) + " 测试账套");
    for (int line : {1, 2}) {
      EXPECT_EQ(dlg.Grid->TextMatrix(line, 0).toStdString(), kLoginDate);
      EXPECT_EQ(dlg.Grid->TextMatrix(line, 3).trimmed().toStdString(), net);
    }
    test::EnterCostVoucher(dlg, {{"结转销售成本", "6401", "借"}, {"结转销售成本", "1405", "贷"}});
    test::ClickCell(*dlg.Grid, 1, 0);
    EXPECT_EQ(test::CutCells(*dlg.Grid), Lines{});
    test::GrabScreen(dlg, "CTurnVoucherDlg_salesCost");
    test::Click(dlg.TurnButton);
  };
  bool ran = false;
  test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
    ran = true;
    test::AwaitActive(dlg);
    enter(dlg);
    // A box closed, the dialog takes the keys again, and Escape closes it.
    test::GiveFocusBackTo(&dlg);
    test::Press(Qt::Key_Escape);
  });
  // The totals stand pinned under the rows.
  test::RightClickTotals(grid, 2);
  QMenu* menu = test::OpenMenu();
  ASSERT_TRUE(menu);
  test::ChooseInMenu(*menu, "销售成本转凭证");
  EXPECT_TRUE(ran);
  EXPECT_EQ(boxes.Texts(), Lines{"转凭证成功!"});
  EXPECT_EQ(oldFinance_.LedgerLines(6),
            (Lines{"1001|结转销售成本|6401|0|56.00", "1002|结转销售成本|1405|-1|56.00"}));
}

}  // namespace
}  // namespace koval::client
