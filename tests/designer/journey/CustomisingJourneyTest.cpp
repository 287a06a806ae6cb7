// A shop customises its stock bills and goes on working, every step by the mouse and the keyboard
// on the real main windows of both programs: receipts, a sale and a sales order in the delivered
// bill types; 采购入库单 and 销售发货单 modified in Formsmith (a column added, a width changed)
// while a receipt is being entered in Tradedesk, whose next login goes through; more receipts and
// sales in the modified types, one delivery taken from the sales order; every bill still stored;
// the stock lookup, the quantity check, 库存成本表 and 计算成本 counting every bill, with figures
// worked out here; 库存成本表 modified in Formsmith (a width), complete after a new login and
// still offering its cost-to-voucher commands.
#include <QMenu>
#include <cmath>
#include <cstdio>

#include "client/bill/CSelectDingDanDlg.h"
#include "client/finance/CSettleDlg.h"
#include "client/widgets/CMyListCtrl.h"
#include "designer/treedesign/QueryDesignerView.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITree.h"
#include "tests/designer/journey/FormsmithJourneyFixture.h"
#include "tests/support/GridLines.h"
#include "tests/support/client/BillEntry.h"

namespace koval::designer {
namespace {

constexpr int32_t kJuice = 111;  // 橙汁, a product (category 果汁 under 产成品)
constexpr int32_t kWarehouse = 31;

class CustomisingJourney : public FormsmithJourney {
 protected:
  static std::string Today() { return QDate::currentDate().toString("yyyy-MM-dd").toStdString(); }

  // A bill of the type entered in Tradedesk's window and saved: its rows, then the head's combos
  // (caption, entry) chosen; the batch number typed where the rows have one.
  void EnterBill(const QString& group, const QString& name,
                 const std::vector<std::array<QString, 3>>& rows,
                 const std::vector<std::pair<QString, QString>>& head, const QString& batch = {}) {
    auto* bill = Module<client::CBillDlg>(group, name);
    ASSERT_TRUE(bill) << ::testing::PrintToString(boxes_.Texts());
    ClickTool(cmd::kNew);
    test::EnterBillRows(*bill, rows, "一号库");
    if (!batch.isEmpty()) {
      test::ClickCell(*bill->m_Grid, 1, test::BillColumn(*bill, "批号"));
      test::Type(batch);
    }
    for (const auto& [caption, entry] : head)
      test::ChooseInCombo(*test::FieldBeside(*bill, caption), entry);
    test::GrabScreen(*tradedesk_, "customising_" + name.toStdString());
    Save();
  }
  void Save() {
    boxes_.Clear();
    boxes_.Answer(QMessageBox::Yes);
    ClickTool(cmd::kSave);
    EXPECT_EQ(boxes_.Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  }

  // A bill type modified in Formsmith as an implementer does: 修改, a column 批号 added at the
  // end of the body, a column's width changed, 确认修改 by Alt+O.
  void ModifyInFormsmith(const QString& group, const QString& name, int widthRow,
                         const QString& width) {
    ShowFormsmith();
    Open("修改表", group, name);
    auto* bill = Current<CreateBill>();
    ASSERT_TRUE(bill);
    test::Click(bill->NewButton);
    FillCell(*bill->DetailGrid, widthRow, 4, width);
    AddFieldRow(bill->AddButton, *bill->DetailGrid, "批号", "字符型", "60", "居左");
    test::GrabScreen(*formsmith_, "customising_modify_" + name.toStdString());
    boxes_.Clear();
    test::PressButtonKey(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(boxes_.Texts(), Lines{"修改单据成功!"}) << name.toStdString();
  }

  // The stock of 橙汁 in the warehouse as the pickers show it.
  std::string StockLookup() {
    auto trees = com::CreateInstance<ITree>("Billcore.Tree");
    const Lines lines = test::GridLines(trees->CPTreeDlgKC(Today(), std::to_string(kJuice), 9));
    return lines.size() == 2 ? lines[1] : ::testing::PrintToString(lines);
  }
  // What the quantity check answers for a delivery of `count` 橙汁.
  std::string CheckDelivery(int count) {
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    const std::string row = std::to_string(kJuice) + "," + std::to_string(kWarehouse) + "," +
                            std::to_string(count) + "," + std::to_string(count) + ";";
    const Variant answer = bills->CheckCK(Today(), row, 0, 54);
    return answer.isString() ? answer.str() : "not a text";
  }
  // 库存成本表 run in Tradedesk for this month, every category marked: the figures of the 果汁
  // row by the headings named.
  std::vector<std::string> StockCostFigures() {
    auto* window = ShowTreeQuery("库存成本表");
    if (!window) return {};
    const ui::FlexGrid& grid = *window->m_gridSummary;
    std::map<QString, int> columns;
    for (int c = 0; c < grid.Cols(); ++c) columns[grid.TextMatrix(0, c).trimmed()] = c;
    std::vector<std::string> figures;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      if (grid.TextMatrix(r, 2).trimmed() != "果汁") continue;
      for (const char* heading : {"采购入库数量", "销售数量", "期末数量"})
        figures.push_back(heading + std::string("=") +
                          grid.TextMatrix(r, columns[heading]).remove(',').trimmed().toStdString());
    }
    test::GrabScreen(*tradedesk_, "customising_stock_cost");
    return figures;
  }
};

TEST_F(CustomisingJourney, StockBillsCustomisedKeepTheShopsBillsStockCostsAndOrders) {
  StartBoth();
  if (HasFatalFailure()) return;

  // Before: a receipt of 10 橙汁 at 2, a delivery of 3, a sales order of 2.
  EnterBill("采购管理", "采购入库单", {{"橙汁", "10", "2"}},
            {{"供应商:", "甲公司"}, {"仓库:", "一号库"}});
  EnterBill("销售管理", "销售发货单", {{"橙汁", "3", "5"}}, {{"购货单位:", "乙公司"}});
  EnterBill("销售管理", "销售订单", {{"橙汁", "2", "5"}}, {{"购货单位:", "乙公司"}});
  // A receipt being entered when Formsmith changes its bill type.
  ASSERT_TRUE(Module<client::CBillDlg>("采购管理", "采购入库单"));
  ClickTool(cmd::kNew);

  ModifyInFormsmith("采购管理", "采购入库单", 2, "120");
  ModifyInFormsmith("销售管理", "销售发货单", 2, "100");
  EXPECT_EQ(Query("select l_id || ':' || l_type from ta_tablename where l_name in"
                  " ('采购入库单', '销售发货单') order by l_id"),
            (Lines{"14:4", "15:5", "54:4", "55:5"}));

  // The receipt in progress is made anew in the changed layout when its module is chosen again.
  boxes_.Clear();
  ASSERT_TRUE(Module<client::CBillDlg>("采购管理", "采购入库单"));
  EXPECT_EQ(
      boxes_.Texts(),
      Lines{"模块'采购入库单'已经在设计平台中被修改,录入的内容已按新的格式显示,请核对后再保存!"});

  // Tradedesk's next login: the receipt in progress is dropped and the login goes through.
  boxes_.Clear();
  boxes_.Answer(QMessageBox::No);
  LogInAgain();
  EXPECT_EQ(boxes_.Texts(), Lines{"您正在增加单据,是否保存?"});
  ASSERT_TRUE(client::theApp.HasSession());

  // After: a receipt of 5 at 4 with its batch number, a delivery of 4, and the sales order taken
  // into a delivery.
  EnterBill("采购管理", "采购入库单", {{"橙汁", "5", "4"}},
            {{"供应商:", "甲公司"}, {"仓库:", "一号库"}}, "B2");
  EnterBill("销售管理", "销售发货单", {{"橙汁", "4", "5"}}, {{"购货单位:", "乙公司"}}, "B2");
  auto* delivery = Module<client::CBillDlg>("销售管理", "销售发货单");
  ASSERT_TRUE(delivery);
  ClickTool(cmd::kNew);
  test::WhenModal<client::CSelectDingDanDlg>([](client::CSelectDingDanDlg& picker) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    ASSERT_GE(picker.m_grid->rowCount(), 1);
    test::ClickItem(*picker.m_grid, picker.m_grid->model()->index(0, 1));
    test::Click(picker.m_btnOK);
  });
  test::RightClick(delivery->m_Grid->viewport(), delivery->m_Grid->viewport()->rect().center());
  QMenu* menu = test::OpenMenu();
  ASSERT_TRUE(menu) << "no context menu";
  test::ChooseInMenu(*menu, test::ReadableCaption("引入订单(&Q)"));
  EXPECT_EQ(test::BillCell(*delivery, 1, "产品"), "橙汁");
  EXPECT_EQ(test::BillCell(*delivery, 1, "数量"), "2.00");
  Save();

  // Every bill is stored: two receipts, three deliveries, one order.
  EXPECT_EQ(Query("select count(*) from ta_14"), Lines{"2"});
  EXPECT_EQ(Query("select string_agg(l_72::text, ',' order by l_billid) from ta_15"),
            Lines{"10,5"});
  EXPECT_EQ(Query("select string_agg(l_236::text, ',' order by l_billid) from ta_55"),
            Lines{"3,4,2"});
  EXPECT_EQ(Query("select count(*) from ta_52"), Lines{"1"});
  const std::string batch =
      Query("select l_id from ta_tablestruct where L_tablenameID = 15 and L_FliedName = '批号'")
          .at(0);
  EXPECT_EQ(Query("select coalesce(l_" + batch + ", '') from ta_15 order by l_billid"),
            (Lines{"", "B2"}));

  // Received 15, delivered 9: 6 left, worth (10 × 2 + 5 × 4) / 15 each.
  const double received = 10 + 5, delivered = 3 + 4 + 2, left = received - delivered;
  EXPECT_EQ(StockLookup(), std::to_string(kJuice) + "|" + std::to_string(int(left)) + ".00000000");
  EXPECT_EQ(CheckDelivery(int(left)), "");
  EXPECT_EQ(CheckDelivery(int(left) + 1), "  第1行的产品数量大于现有库存数量,\n");
  const std::vector<std::string> figures{"采购入库数量=15.00", "销售数量=9.00", "期末数量=6.00"};
  EXPECT_EQ(StockCostFigures(), figures);

  // 计算成本 in the month-end window, every month up to this one marked: each delivery row
  // costed at the average of the receipts.
  Exec("update TA_EnterEmployee set l_Purview = l_Purview || '10005,' where l_Name = '王五'");
  LogInAgain();
  test::ShowOnDesktop(*tradedesk_);
  test::ChooseInMenuBar(*tradedesk_->menuBar(), "系统", "月末结账(&S)...");
  auto* settle = qobject_cast<client::CSettleDlg*>(tradedesk_->View()->CurrentWindow.data());
  ASSERT_TRUE(settle);
  test::Click(settle->SelectAllButton);
  for (int row = QDate::currentDate().month() + 1; row < settle->MonthList->topLevelItemCount();
       ++row)
    test::ClickItem(*settle->MonthList, settle->MonthList->model()->index(row, 0));
  boxes_.Clear();
  test::Click(settle->ComputeCostButton);
  EXPECT_EQ(boxes_.Texts(), Lines{"计算成本成功!"});
  test::GrabScreen(*tradedesk_, "customising_costing");
  const double average = std::round((10 * 2 + 5 * 4) / received * 1e6) / 1e6;
  Lines costs;
  for (double quantity : {3.0, 4.0, 2.0}) {
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.2f", std::round(average * quantity * 100) / 100);
    costs.push_back(cost);
  }
  EXPECT_EQ(Query("select round(l_cb::numeric, 2) from ta_55 order by l_billid"), costs);

  // 库存成本表 modified in Formsmith (a column's width): after a new login it is as complete
  // as before, and its menu still carries the cost-to-voucher commands.
  ShowFormsmith();
  Open("修改表", "查询报表", "库存成本表");
  auto* query = Current<QueryDesignerView>();
  ASSERT_TRUE(query);
  test::Click(query->NewButton);
  FillCell(*query->HeadGrid, 2, 4, "120");
  test::ClickCell(*query->HeadGrid, 2, 1);
  boxes_.Clear();
  test::PressButtonKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(boxes_.Texts(), Lines{"修改树查询成功!"});
  EXPECT_EQ(Query("select l_id from ta_tablename where l_name = '库存成本表'"), Lines{"82"});
  LogInAgain();
  EXPECT_EQ(StockCostFigures(), figures);
  EXPECT_EQ(Query("select l_width from ta_tablestruct where L_tablenameID = 82"
                  " and L_FliedName = '期初数量'"),
            Lines{"120"});
  auto* stock = qobject_cast<client::CQueryTreeDlg*>(tradedesk_->View()->CurrentWindow.data());
  ASSERT_TRUE(stock);
  test::RightClick(stock->m_tree->viewport(), stock->m_tree->viewport()->rect().center());
  QMenu* commands = test::OpenMenu();
  ASSERT_TRUE(commands) << "no context menu";
  QStringList enabled;
  for (QAction* action : commands->actions())
    if (action->isEnabled()) enabled << test::ReadableCaption(action->text());
  test::GrabScreen(*commands, "customising_stock_cost_menu");
  test::Press(Qt::Key_Escape);
  for (const char* voucher : {"库存成本转凭证(&K)", "销售成本转凭证(&T)"})
    EXPECT_TRUE(enabled.contains(test::ReadableCaption(voucher))) << voucher;
}

}  // namespace
}  // namespace koval::designer
