// A new install's first day, through the real client as main() makes it: the start-up's login
// dialog, the console, the super user making the operators and their rights, a purchase receipt
// and a sale typed in by the clerk and the receipt audited by a second operator, a bill query
// and a tree query opened down to their detail, and a preview; every step by mouse and keyboard,
// the database checked after each.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <array>
#include <map>

#include "client/bill/CBillDlg.h"
#include "client/bill/CShowBillDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/query/QueryTable.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CTamselGrid.h"
#include "tests/client/journey/JourneyFixture.h"
#include "tests/support/client/BillEntry.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class JourneyTest : public Journey {
 protected:
  static void EnterRows(CBillDlg& bill, const std::vector<std::array<QString, 3>>& rows) {
    test::EnterBillRows(bill, rows);
  }
};

TEST_F(JourneyTest, ANewInstallGetsToItsFirstBillsQueriesAndAPreview) {
  // The start-up: the super user logs in to the delivered set.
  StartAsSuperUser();
  test::GrabScreen(Frame(), "Journey-superuser");

  // 权限设置 → 操作员设置: two operators.
  AddOperators({"张三", "李四"}, "Journey-operators");
  EXPECT_EQ(Query("SELECT l_Name FROM TA_EnterEmployee ORDER BY l_Number"),
            (Lines{"张三", "李四"}));

  // The clerk gets the purchase receipt, the sale, the sales query and the stock-cost query; the
  // second operator the purchase receipt.
  GrantRights({
      {"张三",
       {{"基础资料", "往来单位"},
        {"基础资料", "仓库"},
        {"产品资料", "产品资料"},
        {"采购管理", "采购入库单"},
        {"销售管理", "销售发货单"},
        {"查询报表", "销售明细查询"},
        {"查询报表", "库存成本表"}}},
      {"李四", {{"采购管理", "采购入库单"}}},
  });
  test::GrabScreen(Frame(), "Journey-rights");
  // A new install has no operator yet, and the rights window says so as it opens.
  EXPECT_EQ(boxes_.Texts(), (Lines{"你还没有设置操作员，请设置操作员", "修改成功!", "修改成功!"}));
  // Each module ticked comes with its fine rights.
  const Lines stored = Query("SELECT l_Purview FROM TA_EnterEmployee ORDER BY l_Number");
  ASSERT_EQ(stored.size(), 2u);
  for (const char* module : {",70,", ",72,", ",8,", ",14,", ",54,", ",88,", ",82,"})
    EXPECT_NE(stored[0].find(module), std::string::npos) << stored[0];
  EXPECT_EQ(stored[1].rfind(",14,", 0), 0u) << stored[1];
  EXPECT_EQ(stored[1].find(",54,"), std::string::npos) << stored[1];

  // 系统 → 登录 as the clerk: the console shows the modules ticked.
  LogInAgain("张三");
  EXPECT_EQ(SessionUser(), "张三");
  test::GrabScreen(Frame(), "Journey-clerk");

  // A warehouse in 仓库: 增加记录 gives a row whose name is typed.
  AddWarehouses({"一号仓"}, "Journey-warehouse");
  EXPECT_EQ(Query("SELECT * FROM ta_72"), Lines{"10000|一号仓"});

  // A supplier in 往来单位.
  AddPartners({"乙公司"}, "Journey-partners");
  EXPECT_EQ(Query("SELECT l_id, l_code FROM ta_70"), Lines{"10000|001"});

  // Two products in 产品资料, under 产成品.
  AddProducts({"螺丝", "螺母"}, "Journey-products");
  EXPECT_EQ(Query("SELECT l_20 FROM ta_9 WHERE l_firstid = 10000 ORDER BY l_number"),
            (Lines{"螺丝", "螺母"}));

  // The purchase receipt: 新建 opens the first row's product cell; 螺丝 from its list, 螺母 by
  // the 产品 button, quantities and prices typed, the supplier and warehouse chosen in the head.
  test::ChooseInMenuBar(*Frame().menuBar(), "采购管理", "采购入库单");
  auto* receipt = qobject_cast<CBillDlg*>(Displayed());
  ASSERT_TRUE(receipt);
  Tool("新建");
  EnterRows(*receipt, {{"螺丝", "10", "2.5"}, {"螺母", "4", "1.5"}});
  test::ChooseInCombo(*test::FieldBeside(*receipt, "供应商:"), "乙公司");
  test::ChooseInCombo(*test::FieldBeside(*receipt, "仓库:"), "一号仓");
  test::GrabScreen(Frame(), "Journey-receipt");
  Save();
  EXPECT_EQ(Query("SELECT ll_1, ll_2, l_aid FROM ta_14"), Lines{"10000|10000|0"});
  EXPECT_EQ(Query("SELECT l_88, l_72, l_3017, l_2017 FROM ta_15 ORDER BY l_id"),
            (Lines{"10001|10|2.5|25", "10002|4|1.5|6"}));

  // Reloaded: the window closed and opened again, its first bill shown.
  Tool("退出");
  test::ChooseInMenuBar(*Frame().menuBar(), "采购管理", "采购入库单");
  receipt = qobject_cast<CBillDlg*>(Displayed());
  ASSERT_TRUE(receipt);
  Tool("第一张");
  EXPECT_EQ(receipt->m_editNumber->text(), "0001");
  EXPECT_EQ(Cell(*receipt, 1, "产品"), "螺丝");
  EXPECT_EQ(Cell(*receipt, 2, "产品"), "螺母");
  EXPECT_EQ(Cell(*receipt, 1, "金额"), "25.00");

  // The second operator audits it.
  LogInAgain("李四");
  test::ChooseInMenuBar(*Frame().menuBar(), "采购管理", "采购入库单");
  receipt = qobject_cast<CBillDlg*>(Displayed());
  ASSERT_TRUE(receipt);
  Tool("第一张");
  boxes_.Clear();
  Tool("审核");
  EXPECT_EQ(boxes_.Texts(), Lines{"审核成功!"});
  EXPECT_EQ(Query("SELECT l_aid, l_aidmen FROM ta_14"), Lines{"1|李四"});

  // The clerk's sale, entered the same way.
  LogInAgain("张三");
  test::ChooseInMenuBar(*Frame().menuBar(), "销售管理", "销售发货单");
  auto* sale = qobject_cast<CBillDlg*>(Displayed());
  ASSERT_TRUE(sale);
  Tool("新建");
  EnterRows(*sale, {{"螺丝", "3", "4"}, {"螺母", "1", "2"}});
  test::ChooseInCombo(*test::FieldBeside(*sale, "购货单位:"), "乙公司");
  Save();
  EXPECT_EQ(Query("SELECT ll_145 FROM ta_54"), Lines{"10000"});
  EXPECT_EQ(Query("SELECT l_230, l_236, l_3079, l_247, l_1074 FROM ta_55 ORDER BY l_id"),
            (Lines{"10001|3|4|12|10000", "10002|1|2|2|10000"}));
  Tool("退出");

  // The sales query for the partner chosen in its combo; a line double-clicked opens its bill.
  test::ChooseInMenuBar(*Frame().menuBar(), "查询报表", "销售明细查询");
  auto* sales = qobject_cast<CQueryBillDlg*>(Displayed());
  ASSERT_TRUE(sales);
  test::ChooseInCombo(*test::FieldBeside(*sales, "购货单位:"), "乙公司");
  Tool("显示查询");
  ASSERT_GE(sales->m_grid->model()->rowCount(), 2);
  test::GrabScreen(Frame(), "Journey-salesquery");
  int32_t card = 0;
  test::WhenModal<CShowBillDlg>([&card](CShowBillDlg& shown) {
    test::AwaitActive(shown);
    card = shown.m_model.m_nBillID;
    test::GrabScreen(shown, "Journey-card");
    test::Press(Qt::Key_Escape);
  });
  test::DoubleClickItem(*sales->m_grid, sales->m_grid->model()->index(0, 3));
  EXPECT_EQ(card, 1);

  // A preview of the query, shown and closed.
  test::WhenEngineDialog("CPrint3Dlg", [this](QDialog& preview) {
    test::AwaitActive(preview);
    const QString status = test::PreviewPageLine(preview);
    EXPECT_TRUE(status.contains(QStringLiteral("210 mm * 297 mm"))) << status.toStdString();
    test::GrabScreen(preview, "Journey-preview");
    boxes_.Answer(QMessageBox::No);  // "是否保存当前打印设置?"
    test::Click(test::Button(preview, "退出打印"));
  });
  Tool("预览");
  EXPECT_EQ(Query("SELECT count(*) FROM TA_Log WHERE l_Operate = '执行预览销售明细查询操作'"),
            Lines{"1"});
  Tool("退出");

  // The stock-cost query: the products' categories marked, the query shown, a row
  // double-clicked to its detail.
  test::ChooseInMenuBar(*Frame().menuBar(), "查询报表", "库存成本表");
  auto* stock = qobject_cast<CQueryTreeDlg*>(Displayed());
  ASSERT_TRUE(stock);
  ASSERT_GE(stock->m_tree->topLevelItemCount(), 1);
  const QRect root = stock->m_tree->visualItemRect(stock->m_tree->topLevelItem(0));
  test::Click(stock->m_tree->viewport(), {root.left() + 10, root.center().y()});
  Tool("显示查询");
  ui::FlexGrid& summary = *stock->m_gridSummary;
  int finishedRow = -1;
  for (int r = summary.FixedRows(); r < summary.Rows(); ++r)
    if (summary.TextMatrix(r, 2).trimmed() == "产成品") finishedRow = r;
  ASSERT_GT(finishedRow, 0);
  test::GrabScreen(Frame(), "Journey-stockquery");
  test::DoubleClickCell(summary, finishedRow, 2);
  ui::FlexGrid& detail = *stock->m_gridDetail;
  ASSERT_TRUE(detail.isVisible());
  // What was received, sold and is left of each product.
  std::map<QString, int> columns;
  for (int c = 0; c < detail.Cols(); ++c) columns[detail.TextMatrix(0, c).trimmed()] = c;
  Lines shown;
  for (int r = 1; r <= 2; ++r) {
    QStringList cells;
    for (const char* heading : {"名称", "采购入库数量", "销售数量", "期末数量"})
      cells << detail.TextMatrix(r, columns[heading]).trimmed();
    shown.push_back(cells.join('|').toStdString());
  }
  EXPECT_EQ(shown, (Lines{"螺丝|10.00|3.00|7.00", "螺母|4.00|1.00|3.00"}));
  test::GrabScreen(Frame(), "Journey-stockdetail");
}

}  // namespace
}  // namespace koval::client
