// The tree query and account-book windows in Tradedesk's main window, driven as the operator
// drives them: dates typed, an item chosen in a combo, marks and cells clicked and
// double-clicked, the toolbar's commands clicked, the message boxes answered by their buttons.
// Each window is grabbed into the build folder's screens/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <set>

#include "client/bill/CShowBillDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/query/CAccountDetailDlg.h"
#include "client/query/CKcMingXiDlg.h"
#include "client/query/CMyPictureDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "designer/treedesign/TreeQueryConfirm.h"
#include "server/billcore/IAccountDetail.h"
#include "tests/client/query/QueryDesk.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/server/trees/TreeQueryFixture.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/client/TotalsInSight.h"
#include "tests/support/qt/GridSight.h"
#include "tests/support/qt/MenuKeys.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using query::Lines;
using query::QueryDesk;

class QueryWindowsTest : public query::QueryFixture {
 protected:
  // The texts of a grid's column from its first data row on.
  static Lines Column(const ui::FlexGrid& grid, int col) {
    Lines cells;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      cells.push_back(Trimmed(grid.TextMatrix(r, col).toStdString()));
    return cells;
  }
  static int RowOf(const ui::FlexGrid& grid, int col, const std::string& text) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      if (Trimmed(grid.TextMatrix(r, col).toStdString()) == text) return r;
    return -1;
  }
  // The period typed into the fields after "显示期间段:" and "至".
  static void TypePeriod(QWidget& window, const QString& from, const QString& to) {
    test::ReplaceText(*test::FieldBeside(window, "显示期间段:"), from);
    test::ReplaceText(*test::FieldBeside(window, "至"), to);
  }
  // The check mark of a category in the tree, where the operator clicks it.
  static void ClickMark(QTreeWidget& tree, QTreeWidgetItem* item) {
    const QRect row = tree.visualItemRect(item);
    test::Click(tree.viewport(), {row.left() + 10, row.center().y()});
  }
  // The stock-cost tree query on display, February 2024 typed as its period.
  static CQueryTreeDlg* OpenFebruaryStockCost(QueryDesk& desk) {
    CQueryTreeDlg* window = desk.Open<CQueryTreeDlg>("查询报表", "库存成本表");
    if (window) TypePeriod(*window, "2024-02-01", "2024-02-29");
    return window;
  }
  // Two February sales, of juices and of tea, costed at their prices.
  void SellJuiceAndTea() {
    Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
    Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
    CostAtTheirPrices();
  }
  // The item `caption` of the query's menu, right-clicked on the grid's first line (in its 更多
  // submenu when the menu itself has none), with `answer` set to take what it opens.
  static bool ChooseFromGridMenu(ui::FlexGrid& grid, const QString& caption,
                                 const std::function<void()>& answer) {
    test::RightClickCell(grid, grid.FixedRows(), 2);
    QMenu* menu = test::OpenMenu();
    if (!menu) return false;
    answer();
    for (QAction* action : menu->actions())
      if (test::ReadableCaption(action->text()) == test::ReadableCaption(caption)) {
        test::ChooseInMenu(*menu, caption);
        return true;
      }
    test::ChooseInMenu(*menu, "更多");
    if (!test::OpenMenu()) return false;
    test::ChooseInMenu(*test::OpenMenu(), caption);
    return true;
  }
  // A ledger of sales amounts by partner (the sales bill's head field 145), "销售账".
  bool MakeSalesLedger() {
    auto row = [](const std::string& name, const std::string& type, int width,
                  const std::string& align, int thousands) {
      return name + "\t" + type + "\t" + std::to_string(width) + "\t" + align + "\t0\t" +
             std::to_string(thousands) + "\t0\t0\t\t0\t0\t;";
    };
    const std::string head =
        row("年", "字符型", 40, "居中", 0) + row("月", "字符型", 30, "居中", 0) +
        row("日", "字符型", 30, "居中", 0) + row("摘要", "字符型", 160, "居左", 0) +
        row("借方", "浮点型", 90, "居右", 1) + row("余额", "浮点型", 90, "居右", 1);
    auto ledgers = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
    return ledgers && ledgers->CreateDetail("销售账", head, 10, 6, "1\t5\t1\t55\t247\t145\t;",
                                            "查询报表", 145) == Variant();
  }
};

// A label of `window` on show paints `text` (within its own) whole.
bool ShowsWhole(QWidget& window, const QString& text) {
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisible() && label->text().contains(text))
      return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
  return false;
}

// The stock-cost tree query: the root's mark clicked, the query clicked on the toolbar, a
// category's row double-clicked to its detail and the detail double-clicked back. Clicks on the
// grid mark the row without building the grid anew, so Qt still sees the double click. The
// totals of the summary, of the detail and of the stock detail stand under their grid's rows
// inside the window, column under column, named for a reader, and scroll sideways with them.
TEST_F(QueryWindowsTest, TreeQueryMarksCategoriesAndOpensTheDetailByDoubleClick) {
  SellJuiceAndTea();
  test::MessageBoxes boxes;
  QueryDesk desk;
  CQueryTreeDlg* window = desk.Open<CQueryTreeDlg>("查询报表", "库存成本表");
  ASSERT_TRUE(window);
  ASSERT_GE(window->m_tree->topLevelItemCount(), 1);
  EXPECT_TRUE(test::WholeDateShows(*window->m_dtStart));
  EXPECT_TRUE(test::WholeDateShows(*window->m_dtEnd));
  TypePeriod(*window, "2024-02-01", "2024-02-29");
  ClickMark(*window->m_tree, window->m_tree->topLevelItem(0));
  EXPECT_EQ(window->m_tree->topLevelItem(0)->checkState(0), Qt::Checked);
  desk.Command(QueryDesk::kQueryCommand);
  ui::FlexGrid& summary = *window->m_gridSummary;
  const int rows = summary.Rows();
  ASSERT_GT(rows, 2);
  EXPECT_EQ(summary.TextMatrix(rows - 1, 14).trimmed().toStdString(), "39.00");
  const test::TotalsRow totals = test::TotalsInSight(*window);
  ASSERT_TRUE(totals.view) << "the totals are out of sight";
  test::ExpectUnderTheRows(summary, totals, *window);
  EXPECT_EQ(totals.Text(13), "39.00");
  EXPECT_EQ(totals.view->accessibleName().toStdString(), "库存成本表 合计");
  desk.GrabAtBothSizes("CQueryTreeDlg");

  const int juice = RowOf(summary, 2, "果汁");
  ASSERT_GT(juice, 0);
  test::ClickCell(summary, juice, 2);
  EXPECT_EQ(summary.CellBackColor(juice, 2), QColor(210, 230, 255));
  test::DoubleClickCell(summary, juice, 2);
  EXPECT_TRUE(window->m_gridDetail->isVisible());
  EXPECT_FALSE(summary.isVisible());
  EXPECT_EQ(window->m_gridDetail->TextMatrix(1, 2).trimmed().toStdString(), "橙汁");
  const test::TotalsRow detailTotals = test::TotalsInSight(*window);
  ASSERT_TRUE(detailTotals.view) << "the detail's totals are out of sight";
  test::ExpectUnderTheRows(*window->m_gridDetail, detailTotals, *window);
  desk.GrabAtBothSizes("CQueryTreeDlg_detail");

  // 橙汁's 销售数量 clicked, then 库存明细 in the window's menu: the delivery behind the 2 sold.
  test::ScrollToEnd(*window->m_gridDetail, Qt::Horizontal);
  ASSERT_GT(window->m_gridDetail->horizontalScrollBar()->value(), 0);
  test::ExpectUnderTheRows(*window->m_gridDetail, detailTotals, *window);
  test::ClickCell(*window->m_gridDetail, 1, 13);
  Lines detail;
  test::WhenModal<CKcMingXiDlg>([&](CKcMingXiDlg& dialog) {
    test::AwaitActive(dialog);
    // It names the figure's product and period, whole, as well as the figure.
    EXPECT_TRUE(ShowsWhole(dialog, "橙汁"));
    EXPECT_TRUE(ShowsWhole(dialog, "2024-02-01 至 2024-02-29"));
    const test::TotalsRow sums = test::TotalsInSight(dialog);
    EXPECT_TRUE(sums.view) << "the stock detail's totals are out of sight";
    if (sums.view) {
      test::ExpectUnderTheRows(*dialog.m_grid, sums, dialog);
      EXPECT_EQ(sums.view->accessibleName(), dialog.windowTitle() + QStringLiteral(" 合计"));
    }
    for (int r = 1; r < dialog.m_grid->Rows(); ++r)
      detail.push_back(Trimmed(dialog.m_grid->TextMatrix(r, 0).toStdString()) + "|" +
                       Trimmed(dialog.m_grid->TextMatrix(r, 1).toStdString()));
    test::GrabFitting(dialog, "CKcMingXiDlg_sales");
    test::Click(dialog.ExitButton);
  });
  test::RightClick(window, window->mapFromGlobal(window->m_gridDetail->mapToGlobal(QPoint(0, 0))) -
                               QPoint(0, 10));
  QMenu* menu = test::OpenMenu();
  ASSERT_TRUE(menu);
  test::ChooseInMenu(*menu, "更多");
  ASSERT_TRUE(test::OpenMenu());
  test::ChooseInMenu(*test::OpenMenu(), "库存明细");
  EXPECT_EQ(detail, (Lines{"销售发货单 1|2.00", "合 计|2.00"}));

  test::DoubleClickCell(*window->m_gridDetail, 1, 13);
  EXPECT_TRUE(summary.isVisible());
  test::ScrollToEnd(summary, Qt::Horizontal);
  ASSERT_GT(summary.horizontalScrollBar()->value(), 0);
  test::ExpectUnderTheRows(summary, totals, *window);
  test::GrabScreen(desk.Frame(), "CQueryTreeDlg_scrolled");
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// 设置固定列 on a tree query, chosen from its grid's menu: the row markers, 序号 and 名称 stay at
// the left, titles and cells, when the summary scrolls sideways, its totals under their columns and
// no column cut beside them; a held 名称 clicked shows as the current cell, and a double click on
// it opens that category's detail as on any other of its cells.
TEST_F(QueryWindowsTest, ATreeQuerysHeldColumnsStayInSightAndTakeTheDoubleClick) {
  SellJuiceAndTea();
  test::MessageBoxes boxes;
  QueryDesk desk;
  CQueryTreeDlg* window = OpenFebruaryStockCost(desk);
  ASSERT_TRUE(window);
  ClickMark(*window->m_tree, window->m_tree->topLevelItem(0));
  desk.Command(QueryDesk::kQueryCommand);
  ui::FlexGrid& summary = *window->m_gridSummary;
  ASSERT_GT(summary.Rows(), summary.FixedRows() + 1);
  ASSERT_TRUE(ChooseFromGridMenu(summary, "设置固定列(&C)", [&boxes] {
    boxes.Answer(QMessageBox::Yes);
    test::WhenModal<CSetFixColDlg>([](CSetFixColDlg& dialog) {
      test::AwaitActive(dialog);
      test::ReplaceText(*dialog.FixColEdit, "3");
      test::Click(test::Button(dialog, "确定(&O)"));
    });
  }));
  ASSERT_EQ(summary.FixedCols(), 3);
  const int juice = RowOf(summary, 2, "果汁");
  ASSERT_GT(juice, 0);
  test::ScrollToEnd(summary, Qt::Horizontal);
  ASSERT_GT(summary.horizontalScrollBar()->value(), 0);
  const int titleY = summary.horizontalHeader()->geometry().center().y();
  for (int col : {1, 2}) {
    // Where the column stands unscrolled, right of the row markers.
    int x = summary.viewport()->geometry().left() + summary.ColWidth(col) / 2;
    for (int before = 1; before < col; ++before) x += summary.ColWidth(before);
    const int rowY = summary.CellRect(juice, col).center().y();
    EXPECT_EQ(test::ColumnSeenAt(summary, summary.mapToGlobal(QPoint(x, titleY))), col) << col;
    EXPECT_EQ(test::ColumnSeenAt(summary, summary.mapToGlobal(QPoint(x, rowY))), col) << col;
  }
  const test::TotalsRow totals = test::TotalsInSight(*window);
  ASSERT_TRUE(totals.view) << "the totals are out of sight";
  test::ExpectUnderTheRows(summary, totals, *window);
  for (const int y : {titleY, summary.CellRect(juice, 3).center().y()})
    EXPECT_EQ(test::ColumnCutBesideTheHeld(summary, y), -1) << "a column shows cut beside 名称";
  test::ClickCell(summary, juice, 2);
  ASSERT_EQ(std::pair(summary.Row(), summary.Col()), std::pair(juice, 2));
  EXPECT_GT(test::HighlightShare(summary, summary.CellRect(juice, 2)), 0.5)
      << "the current 名称 shows no highlight";
  test::GrabScreen(desk.Frame(), "CQueryTreeDlg_heldColumns");

  test::DoubleClickCell(summary, juice, 2);
  EXPECT_TRUE(window->m_gridDetail->isVisible());
  EXPECT_FALSE(summary.isVisible());
  EXPECT_EQ(window->m_gridDetail->TextMatrix(1, 2).trimmed().toStdString(), "橙汁");
  EXPECT_EQ(window->m_gridDetail->FixedCols(), 3);
}

// The item picker opens on the tree's marks: with every category marked, every product ticked;
// left with its exit button, the marks stay as they were.
TEST_F(QueryWindowsTest, TheItemPickerOpensWithTheTreesMarksTicked) {
  test::MessageBoxes boxes;
  QueryDesk desk;
  CQueryTreeDlg* window = desk.Open<CQueryTreeDlg>("查询报表", "库存成本表");
  ASSERT_TRUE(window);
  ClickMark(*window->m_tree, window->m_tree->topLevelItem(0));
  ASSERT_TRUE(window->m_btnPick->isVisible());
  std::vector<int32_t> ticked, offered;
  test::WhenModal<CPmcTreeDlg>([&](CPmcTreeDlg& picker) {
    test::AwaitActive(picker);
    std::vector<std::string> names;
    picker.Model().CollectChecked(ticked, names);
    for (size_t item = 0; item < picker.Model().Items().size(); ++item)
      if (picker.Model().IsDetailItem(static_cast<int>(item)))
        offered.push_back(picker.Model().ItemId(static_cast<int>(item)));
    test::GrabFitting(picker, "CPmcTreeDlg_from_tree_query");
    test::Click(picker.ExitButton);
  });
  test::Click(window->m_btnPick);
  EXPECT_FALSE(offered.empty());
  std::sort(ticked.begin(), ticked.end());
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(ticked, offered);
  EXPECT_EQ(window->m_tree->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// 显示查询 with nothing marked in the tree says what to mark, and shows no rows.
TEST_F(QueryWindowsTest, TreeQueryWithNothingMarkedSaysWhatToMark) {
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  test::MessageBoxes boxes;
  QueryDesk desk;
  CQueryTreeDlg* window = desk.Open<CQueryTreeDlg>("查询报表", "库存成本表");
  ASSERT_TRUE(window);
  TypePeriod(*window, "2024-02-01", "2024-02-29");
  desk.Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(boxes.Texts(), Lines{"请在左侧树型列表中选择要显示的项!"});
  EXPECT_EQ(window->m_gridSummary->Rows(), window->m_gridSummary->FixedRows());
}

// One category marked: its row and the total row under it hold the same figures, and each shows
// its own; a person sees two cells where the figures agree, never one merged across both rows.
TEST_F(QueryWindowsTest, TheTotalRowNeverMergesWithTheOneRowAboveIt) {
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  CostAtTheirPrices();
  test::MessageBoxes boxes;
  QueryDesk desk;
  CQueryTreeDlg* window = OpenFebruaryStockCost(desk);
  ASSERT_TRUE(window);
  const QList<QTreeWidgetItem*> raw =
      window->m_tree->findItems("原材料", Qt::MatchContains | Qt::MatchRecursive);
  ASSERT_EQ(raw.size(), 1);
  test::OpenBranches(*window->m_tree, window->m_tree->indexFromItem(raw[0]));
  ClickMark(*window->m_tree, raw[0]);
  desk.Command(QueryDesk::kQueryCommand);
  ui::FlexGrid& summary = *window->m_gridSummary;
  ASSERT_EQ(summary.Rows(), summary.FixedRows() + 2);
  const int row = summary.FixedRows(), total = row + 1;
  ASSERT_TRUE(PinnedTotals::Of(summary));
  const PinnedTotals& totals = *PinnedTotals::Of(summary);
  EXPECT_EQ(Trimmed(summary.TextMatrix(row, 2).toStdString()), "原材料");
  int agreeing = 0;
  for (int c = 3; c < summary.Cols(); ++c) {
    const QString figure = summary.TextMatrix(row, c).trimmed();
    if (figure.isEmpty() || figure != summary.TextMatrix(total, c).trimmed()) continue;
    ++agreeing;
    // The cell a person points at in each row.
    const QModelIndex upper =
        summary.indexAt(summary.viewport()->mapFrom(&summary, summary.CellRect(row, c).center()));
    const QModelIndex lower = totals.indexAt(
        totals.visualRect(totals.model()->index(totals.Row(), upper.column())).center());
    EXPECT_EQ(lower.row(), totals.Row());
    EXPECT_NE(upper, lower) << "column " << c << " shows one " << figure.toStdString();
  }
  // The sale's 3 sold at a cost of 30.00, in the row and in the total.
  EXPECT_GE(agreeing, 2);
  desk.GrabAtBothSizes("CQueryTreeDlg_one_category");
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// A tree query of the quantities sold per product category, made as the designer makes one,
// whose second condition is the sales bills' partner: the definition takes that head field as its
// own, and 乙公司 chosen in its combo becomes the query's ID1. Leaving the combo by Tab runs the
// query for that partner, and so does the toolbar's query while the combo keeps the focus.
TEST_F(QueryWindowsTest, TreeQueryRunsForThePartnerChosenInItsCombo) {
  constexpr int32_t kSalesRows = 55, kSalesQuantity = 236, kSalesProduct = 230, kPartner = 145;
  const int32_t id =
      client_.QueryAccountSet("select max(l_id) + 1 from ta_tablename").Fields(0).AsInt();
  const treequerysql::TreeQueryDesign design{
      .head = {test::NameRow(1), test::NumberRow(2, "销量")},
      .items = test::ItemRows({{2, true, kSalesRows, kSalesQuantity, kSalesProduct, "", kPartner}}),
      .treeTable = 8,
      .treeName = "产品资料"};
  ASSERT_EQ(designer::ConfirmTreeQuery(design, "销量汇总", "查询报表",
                                       designer::TreeQueryGenerator::WithDetail),
            1);
  ASSERT_EQ(client_.QueryAccountSet("select l_TreeID from ta_tablename where l_id = $1", {id})
                .Fields(0)
                .AsInt(),
            8);
  // The query offers a chart of 销量 (a bar chart): no designer sends a chart.
  client_.accountSet().Exec("update ta_tablename set l_ShowTB = 1 where l_id = $1", {id});
  client_.accountSet().Exec(
      "update ta_tablestruct set l_TBtype = 1 where L_tablenameID = $1 and L_FliedName = '销量'",
      {id});
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}});
  Sale("2024-02-06", "李四", 8, {{112, 5, 4}});
  LogInWithEveryRight("赵六");

  test::MessageBoxes boxes;
  QueryDesk desk;
  CQueryTreeDlg* window = desk.Open<CQueryTreeDlg>("查询报表", "销量汇总");
  ASSERT_TRUE(window);
  TypePeriod(*window, "2024-02-01", "2024-02-29");
  ClickMark(*window->m_tree, window->m_tree->topLevelItem(0));
  auto* partner = qobject_cast<QComboBox*>(test::FieldBeside(*window, "购货单位:"));
  ASSERT_TRUE(partner);
  EXPECT_EQ(partner, window->m_head.combo);
  ui::FlexGrid& summary = *window->m_gridSummary;
  auto total = [&] { return Trimmed(summary.TextMatrix(summary.Rows() - 1, 3).toStdString()); };

  test::ChooseInCombo(*partner, "乙公司");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(total(), "5.00");
  desk.GrabAtBothSizes("CQueryTreeDlg_partner");

  // 图表对比 on the 销量 column's menu: the chart dialog, empty (a designed query has no chart
  // of its own) and saying so.
  bool charted = false;
  test::WhenModal<CMyPictureDlg>([&](CMyPictureDlg& chart) {
    test::AwaitActive(chart);
    charted = true;
    test::GrabFitting(chart, "CMyPictureDlg");
    test::Click(chart.ExitButton);
  });
  // The totals stand in the strip pinned under the rows: a person clicks them there.
  test::ClickTotals(summary, 3);
  EXPECT_EQ(summary.Col(), 3);
  test::RightClickTotals(summary, 3);
  ASSERT_TRUE(test::OpenMenu());
  EXPECT_EQ(test::SharedMenuKeys(*test::OpenMenu()), std::vector<std::string>{});
  test::ChooseInMenu(*test::OpenMenu(), "图表对比");
  EXPECT_TRUE(charted);
  EXPECT_EQ(boxes.Texts(), Lines{"查询期间没有数据!"});
  boxes.Clear();

  test::ChooseInCombo(*partner, "全部");
  ASSERT_EQ(test::FocusWidget(), partner);
  desk.Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(total(), "7.00");
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// A ledger of sales amounts by partner (the sales bill's head field 145): the partner chosen in
// its combo and the combo left by Tab runs the book for that partner; a double click on one of
// its lines opens the bill's card.
TEST_F(QueryWindowsTest, AccountBookRunsForTheChosenPartnerAndOpensItsBills) {
  ASSERT_TRUE(MakeSalesLedger());
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}});
  const int32_t second = Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  // The new module among the operator's rights.
  LogInWithEveryRight("赵六");

  test::MessageBoxes boxes;
  QueryDesk desk;
  CAccountDetailDlg* window = desk.Open<CAccountDetailDlg>("查询报表", "销售账");
  ASSERT_TRUE(window);
  TypePeriod(*window, "2024-02-01", "2024-02-29");
  test::Click(test::Button(*window, "明细"));
  auto* partner = qobject_cast<QComboBox*>(test::FieldBeside(*window, "购货单位:"));
  ASSERT_TRUE(partner);
  EXPECT_EQ(partner, window->m_condition.combo);
  test::ChooseInCombo(*partner, "乙公司");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(window->Model().m_nConditionID, 8);
  ui::FlexGrid& ledger = *window->m_gridLedger;
  const int line = RowOf(ledger, 6, "30.00");
  EXPECT_GT(line, 0);
  desk.GrabAtBothSizes("CAccountDetailDlg");

  int32_t shown = 0;
  test::WhenModal<CShowBillDlg>([&](CShowBillDlg& card) {
    test::ShowOnDesktop(card);
    shown = card.m_model.m_nBillID;
    test::Press(Qt::Key_Escape);
  });
  test::DoubleClickCell(ledger, line, 4);
  EXPECT_EQ(shown, second);

  // The toolbar's query takes the combo's choice while the combo keeps the focus.
  test::ChooseInCombo(*partner, "甲公司");
  ASSERT_EQ(test::FocusWidget(), partner);
  desk.Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(window->Model().m_nConditionID, 7);
  EXPECT_EQ(RowOf(ledger, 6, "30.00"), -1);
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// A date field takes digits typed into whichever section was clicked, in the tree query and the
// account book alike: the start date's month clicked and 01 typed runs the query from January;
// the book shows January's sale (1 at 10.00) beside February's (3 at 10.00).
TEST_F(QueryWindowsTest, DigitsTypedIntoTheClickedMonthOfTheStartDateCount) {
  ASSERT_TRUE(MakeSalesLedger());
  Sale("2024-01-10", "张三", 8, {{121, 1, 10}});
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  LogInWithEveryRight("赵六");
  test::MessageBoxes boxes;
  QueryDesk desk;
  for (const char* module : {"销售账", "库存成本表"}) {
    SCOPED_TRACE(module);
    desk.Open<QWidget>("查询报表", module);
    QWidget* window = desk.Frame().View()->CurrentWindow;
    ASSERT_TRUE(window);
    QWidget& start = *test::FieldBeside(*window, "显示期间段:");
    TypePeriod(*window, "2024-02-01", "2024-02-29");
    test::ClickDateSection(start, 1);
    test::Type("01");
    test::Press(Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QDateEdit*>(&start)->date(), QDate(2024, 1, 1));
    if (auto* book = qobject_cast<CAccountDetailDlg*>(window)) {
      test::Click(test::Button(*book, "明细"));
      desk.Command(QueryDesk::kQueryCommand);
      EXPECT_EQ(book->Model().m_dtBegin, QDate(2024, 1, 1));
      const Lines month = Column(*book->m_gridLedger, 6);
      EXPECT_NE(std::find(month.begin(), month.end(), "10.00"), month.end());
    } else if (auto* tree = qobject_cast<CQueryTreeDlg*>(window)) {
      ClickMark(*tree->m_tree, tree->m_tree->topLevelItem(0));
      desk.Command(QueryDesk::kQueryCommand);
      EXPECT_EQ(tree->Model().m_dtStart, QDate(2024, 1, 1));
    }
  }
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// The command ids of a menu and its submenus.
std::set<int> CommandsOf(const QMenu& menu) {
  std::set<int> ids;
  for (QAction* action : menu.actions()) {
    if (action->menu()) ids.merge(CommandsOf(*action->menu()));
    if (!action->isSeparator() && action->data().toInt() != 0) ids.insert(action->data().toInt());
  }
  return ids;
}

// A right click on a query window's grid offers the query's menu, the one the main view shows
// over the window, with every command of it (the stock-cost query's two cost vouchers among
// them); a tree query's grids add their sorting. Each menu is left by Escape.
TEST_F(QueryWindowsTest, ARightClickOnAQuerysGridOffersTheQuerysMenu) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  ASSERT_TRUE(MakeSalesLedger());
  LogInWithEveryRight("赵六");
  test::MessageBoxes boxes;
  QueryDesk desk;
  CTradedeskView& view = *desk.Frame().View();
  struct Case {
    const char* module;
    std::set<int> own;  // the grid's own commands beside the query's
  };
  const std::set<int> sorting{command::kSortAscending, command::kSortDescending};
  const Case cases[] = {{"销售明细查询", {}}, {"销售账", {}}, {"库存成本表", sorting}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    desk.Open<QWidget>("查询报表", c.module);
    QWidget* window = view.CurrentWindow;
    ASSERT_TRUE(window);
    // The places a person right-clicks: a line of each grid the window shows.
    std::vector<std::pair<QWidget*, QPoint>> places;
    if (auto* bills = qobject_cast<CQueryBillDlg*>(window)) {
      test::ReplaceText(*bills->m_dtStart, "2024-02-01");
      test::ReplaceText(*bills->m_dtEnd, "2024-02-29");
      desk.Command(QueryDesk::kQueryCommand);
      ASSERT_GE(bills->m_grid->model()->rowCount(), 1);
      places.push_back({bills->m_grid->viewport(),
                        bills->m_grid->visualRect(bills->m_grid->model()->index(0, 2)).center()});
      // The totals under the lines.
      PinnedTotals& totals = bills->m_grid->TotalsRow();
      ASSERT_TRUE(totals.isVisible());
      places.push_back(
          {totals.viewport(), totals.visualRect(totals.model()->index(totals.Row(), 2)).center()});
    } else if (auto* tree = qobject_cast<CQueryTreeDlg*>(window)) {
      TypePeriod(*window, "2024-02-01", "2024-02-29");
      ClickMark(*tree->m_tree, tree->m_tree->topLevelItem(0));
      desk.Command(QueryDesk::kQueryCommand);
      ui::FlexGrid& summary = *tree->m_gridSummary;
      ASSERT_GT(summary.Rows(), summary.FixedRows());
      places.push_back({&summary, {}});
    } else if (auto* book = qobject_cast<CAccountDetailDlg*>(window)) {
      TypePeriod(*window, "2024-02-01", "2024-02-29");
      test::Click(test::Button(*book, "明细"));
      desk.Command(QueryDesk::kQueryCommand);
      places.push_back({book->m_gridLedger, {}});
    }
    ASSERT_EQ(places.size(), qobject_cast<CQueryBillDlg*>(window) ? 2u : 1u);
    const int popup = view.ContextPopupNumber();
    ASSERT_GE(popup, 1);
    std::set<int> expected = CommandsOf(*view.ContextMenu[popup - 1]);
    expected.insert(c.own.begin(), c.own.end());
    for (auto [target, at] : places) {
      if (auto* grid = qobject_cast<ui::FlexGrid*>(target))
        test::RightClickCell(*grid, grid->FixedRows(), 2);
      else
        test::RightClick(target, at);
      QMenu* menu = test::OpenMenu();
      ASSERT_TRUE(menu) << "no menu";
      const std::set<int> offered = CommandsOf(*menu);
      EXPECT_TRUE(std::includes(offered.begin(), offered.end(), expected.begin(), expected.end()))
          << ::testing::PrintToString(offered) << " lacks some of "
          << ::testing::PrintToString(expected);
      EXPECT_EQ(test::SharedMenuKeys(*menu), std::vector<std::string>{});
      test::GrabScreen(*menu, std::string("QueryGridMenu_") + c.module);
      test::Press(Qt::Key_Escape);
      EXPECT_FALSE(test::OpenMenu());
    }
  }
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// The menus open now, shown or not as a popup of the application.
std::vector<QMenu*> ShownMenus() {
  std::vector<QMenu*> menus;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) menus.push_back(menu);
  return menus;
}

// Whether the menu lists the main window's bars, as Qt's own menu of a main window does.
bool ListsTheBars(const QMenu& menu, const CMainFrame& frame) {
  for (const QAction* action : menu.actions())
    for (const QToolBar* bar : {frame.MainToolBar, frame.NavigationToolBar})
      if (action->text() == bar->windowTitle()) return true;
  return false;
}

// A right click anywhere on a query's grid (its rows, the 合计 row, the heading, the empty area
// below the rows) opens the query's menu at the pointer, the next right click elsewhere on the
// grid while it is open too, and never the main window's own menu of its bars.
TEST_F(QueryWindowsTest, EveryRightClickOnAQuerysGridOpensTheQuerysMenuAtThePointer) {
  SellJuiceAndTea();
  LogInWithEveryRight("赵六");
  test::MessageBoxes boxes;
  QueryDesk desk;
  CTradedeskView& view = *desk.Frame().View();
  struct Place {
    std::string name;
    QWidget* target;
    QPoint at;
  };
  for (const char* module : {"销售明细查询", "库存成本表"}) {
    SCOPED_TRACE(module);
    desk.Open<QWidget>("查询报表", module);
    QWidget* window = view.CurrentWindow;
    ASSERT_TRUE(window);
    QTableView* grid = nullptr;
    // The totals pinned under the lines.
    PinnedTotals* sums = nullptr;
    int firstRow = 0;  // the first data row, as the grid's model counts rows
    if (auto* bills = qobject_cast<CQueryBillDlg*>(window)) {
      test::ReplaceText(*bills->m_dtStart, "2024-02-01");
      test::ReplaceText(*bills->m_dtEnd, "2024-02-29");
      desk.Command(QueryDesk::kQueryCommand);
      grid = bills->m_grid;
      sums = &bills->m_grid->TotalsRow();
    } else if (auto* tree = qobject_cast<CQueryTreeDlg*>(window)) {
      TypePeriod(*window, "2024-02-01", "2024-02-29");
      ClickMark(*tree->m_tree, tree->m_tree->topLevelItem(0));
      desk.Command(QueryDesk::kQueryCommand);
      grid = tree->m_gridSummary;
      sums = PinnedTotals::Of(*grid);
      firstRow = tree->m_gridSummary->FixedRows();
    }
    ASSERT_TRUE(grid);
    ASSERT_TRUE(sums);
    const int totals = sums->Row();
    const int lastLine = grid->model()->rowCount() - 2;
    ASSERT_GT(lastLine, firstRow);
    ASSERT_TRUE(sums->isVisible());
    ASSERT_TRUE(sums->model()->index(totals, 1).data().toString().contains("合") ||
                sums->model()->index(totals, 2).data().toString().contains("合"));
    auto cell = [grid](int row, int col) {
      return grid->visualRect(grid->model()->index(row, col)).center();
    };
    auto sum = [sums, totals](int col) {
      return sums->visualRect(sums->model()->index(totals, col)).center();
    };
    QHeaderView& heading = *grid->horizontalHeader();
    ASSERT_TRUE(heading.isVisible());
    const int below = grid->rowViewportPosition(lastLine) + grid->rowHeight(lastLine) + 8;
    ASSERT_LT(below, grid->viewport()->height()) << "no empty area below the rows";
    const std::vector<Place> places{
        {"first row", grid->viewport(), cell(firstRow, 2)},
        {"second row", grid->viewport(), cell(firstRow + 1, 3)},
        {"合计 row", sums->viewport(), sum(2)},
        {"empty area", grid->viewport(), {cell(firstRow, 3).x(), below}},
        {"heading",
         heading.viewport(),
         {heading.sectionViewportPosition(2) + heading.sectionSize(2) / 2,
          heading.viewport()->height() / 2}},
    };
    // Cell after cell while the menu of the last is open, each left of the last so that the
    // click misses its menu, as a person tries one cell after another.
    const std::vector<Place> oneAfterAnother{
        {"first row, menu closed", grid->viewport(), cell(firstRow, 3)},
        {"second row, menu open", grid->viewport(), cell(firstRow + 1, 2)},
        {"合计 row, menu open", sums->viewport(), sum(1)},
    };
    const int popup = view.ContextPopupNumber();
    ASSERT_GE(popup, 1);
    const std::set<int> expected = CommandsOf(*view.ContextMenu[popup - 1]);
    auto rightClick = [&](const Place& place) {
      SCOPED_TRACE(place.name);
      const QPoint pointer = place.target->mapToGlobal(place.at);
      if (QMenu* open = test::OpenMenu())
        ASSERT_FALSE(open->geometry().contains(pointer)) << "the click would land on the menu";
      test::RightClick(place.target, place.at);
      const bool atPointer = QTest::qWaitFor(
          [&] {
            QMenu* menu = test::OpenMenu();
            return menu && menu->geometry().adjusted(-2, -2, 2, 2).contains(pointer);
          },
          5000);
      QMenu* menu = test::OpenMenu();
      ASSERT_TRUE(menu) << "no menu";
      EXPECT_TRUE(atPointer) << "the menu is at " << menu->x() << "," << menu->y()
                             << ", the pointer at " << pointer.x() << "," << pointer.y();
      const std::set<int> offered = CommandsOf(*menu);
      EXPECT_TRUE(std::includes(offered.begin(), offered.end(), expected.begin(), expected.end()))
          << ::testing::PrintToString(offered) << " lacks some of "
          << ::testing::PrintToString(expected);
      for (QMenu* shown : ShownMenus())
        EXPECT_FALSE(ListsTheBars(*shown, desk.Frame())) << "the main window's menu is open";
      EXPECT_EQ(ShownMenus().size(), 1u);
    };
    auto leaveMenu = [] {
      test::Press(Qt::Key_Escape);
      EXPECT_TRUE(QTest::qWaitFor([] { return !test::OpenMenu(); }, 5000));
    };
    for (const Place& place : places) {
      rightClick(place);
      // What the screen shows: the menu over the 合计 row, where it was clicked.
      if (&place == &places[2]) {
        ASSERT_TRUE(QDir().mkpath(test::ScreensFolder()));
        const QString file = test::ScreensFolder() + "/QueryTotalsMenu_" + module + ".png";
        EXPECT_TRUE(test::OnScreen(desk.Frame(), desk.Frame().rect()).save(file, "PNG"));
      }
      leaveMenu();
    }
    for (const Place& place : oneAfterAnother) rightClick(place);
    leaveMenu();
  }
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// The locate dialog as the bill window's source pickers run it: the period typed, a partner
// chosen, OK clicked; a bill number nothing has is refused with the dialog left open.
// The 查询报表 page of the console shows the modules its menu lists, in the menu's order, though
// the delivered reports have no console picture of their own; each button opens its module.
TEST_F(QueryWindowsTest, TheReportGroupsConsolePageShowsTheModulesItsMenuLists) {
  test::MessageBoxes boxes;
  QueryDesk desk;
  CTradedeskView& view = *desk.Frame().View();
  Lines listed;
  for (QAction* title : desk.Frame().menuBar()->actions())
    if (title->text() == "查询报表" && title->menu())
      for (QAction* item : title->menu()->actions())
        if (!item->isSeparator()) listed.push_back(item->text().toStdString());
  ASSERT_GE(listed.size(), 3u);
  auto page = [&] {
    Lines shown;
    for (QToolButton* button : view.FunctionButtons)
      if (button->isVisible()) shown.push_back(Trimmed(button->text().toStdString()));
    return shown;
  };
  test::Click(test::Button(view, "查询报表"));
  EXPECT_EQ(page(), listed);
  test::GrabScreen(desk.Frame(), "console_reports");
  for (size_t k = 0; k < listed.size() && k < view.FunctionButtons.size(); ++k) {
    SCOPED_TRACE(listed[k]);
    test::Click(view.FunctionButtons[k]);
    auto* opened = dynamic_cast<CModuleWindow*>(view.CurrentWindow.data());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Module.Name, listed[k]);
    desk.Command("退出");
    ASSERT_FALSE(view.CurrentWindow);
    test::Click(test::Button(view, "查询报表"));
  }
  EXPECT_EQ(boxes.Texts(), Lines{});
}

}  // namespace
}  // namespace koval::client
