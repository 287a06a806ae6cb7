// The client's grids, report list and tree: wheel scrolling, the order grid's menu, column
// sorting, the tree's click reports; and the context menus they draw on.
#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "client/shell/COrderGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ContextMenus.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMytree.h"
#include "client/widgets/CTamselGrid.h"
#include "tests/client/shell/RoutingTable.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

TEST(CTamselGridWheel, TheWheelMovesWholeRowsAndStopsAtTheEnds) {
  struct Case {
    int fixed, rows, top;
    bool allInView;
    int delta;
    std::optional<int> newTop;
  } cases[] = {
      {1, 1, 1, false, -120, std::nullopt},    // only the title row
      {1, 30, 1, true, -120, std::nullopt},    // every row in view
      {1, 30, 29, false, -120, std::nullopt},  // already at the last row
      {1, 30, 5, false, -120, 6},
      {1, 30, 27, false, -360, 29},  // three notches near the end stop at the last row
      {1, 30, 26, false, -240, 28},
      {1, 30, 5, false, 120, 4},
      {1, 30, 1, false, 120, std::nullopt},  // already at the first data row
      {2, 30, 3, false, 360, 2},             // never above the first data row
      {1, 30, 5, false, -60, 5},             // less than a notch: the row stays
      {1, 30, 5, false, 60, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTamselGrid::WheelTopRow(c.fixed, c.rows, c.top, c.allInView, c.delta), c.newTop)
        << c.fixed << "/" << c.rows << " top " << c.top << " delta " << c.delta;
}

TEST(CTamselGridWheel, AGridScrollsItsRowsOnTheWheelAndIgnoresItWhenAllRowsShow) {
  CTamselGrid grid;
  grid.SetRows(60);
  grid.SetCols(3);
  test::ShowOnDesktop(grid, {300, 200});
  ASSERT_EQ(grid.TopRow(), 1);
  test::Wheel(grid.viewport(), -240);
  EXPECT_EQ(grid.TopRow(), 3);
  test::Wheel(grid.viewport(), 120);
  EXPECT_EQ(grid.TopRow(), 2);
  test::Wheel(grid.viewport(), 1200);
  EXPECT_EQ(grid.TopRow(), 1);
  test::Wheel(grid.viewport(), 120);
  EXPECT_EQ(grid.TopRow(), 1);

  CTamselGrid small;
  small.SetRows(3);
  test::ShowOnDesktop(small, {300, 400});
  test::Wheel(small.viewport(), -120);
  EXPECT_EQ(small.TopRow(), 1);
  CTamselGrid titlesOnly;
  titlesOnly.SetRows(1);
  test::ShowOnDesktop(titlesOnly, {300, 400});
  test::Wheel(titlesOnly.viewport(), -120);
  EXPECT_EQ(titlesOnly.TopRow(), 1);
}

std::vector<int> Commands(QMenu* menu) {
  std::vector<int> ids;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) ids.push_back(action->data().toInt());
  return ids;
}

TEST(COrderGrid, TheChartItemGoesForGoodOnceTheMenuShowsWithoutTheChartFlag) {
  const std::vector<int> all = {command::kSortAscending, command::kSortDescending,
                                command::kChartCompare};
  const std::vector<int> sorts = {command::kSortAscending, command::kSortDescending};
  theApp.ChartCompareFlag = 1;
  COrderGrid grid;
  EXPECT_EQ(Commands(grid.PrepareContextMenu()), all);
  EXPECT_EQ(grid.ContextMenu()->actions()[2]->text(), "图表对比(&P)");
  theApp.ChartCompareFlag = 0;
  EXPECT_EQ(Commands(grid.PrepareContextMenu()), sorts);
  theApp.ChartCompareFlag = 1;
  EXPECT_EQ(Commands(grid.PrepareContextMenu()), sorts);
  COrderGrid another;
  EXPECT_EQ(Commands(another.PrepareContextMenu()), all);
  theApp.ChartCompareFlag = 0;
}

TEST(COrderGrid, ItsMenuCommandsReachTheOwnerAsSortAndChartRequests) {
  theApp.ChartCompareFlag = 1;
  COrderGrid grid;
  test::ShowOnDesktop(grid, {300, 200});
  QSignalSpy up(&grid, &COrderGrid::GridSortAsc);
  QSignalSpy down(&grid, &COrderGrid::GridSortDesc);
  QSignalSpy chart(&grid, &COrderGrid::GridChart);
  // Each item chosen in the menu a right click on the grid opens.
  for (int item : {0, 1, 1, 2}) {
    test::RightClick(grid.viewport());
    QMenu* menu = test::OpenMenu();
    ASSERT_TRUE(menu);
    test::ChooseInMenu(*menu, menu->actions()[item]->text());
  }
  theApp.ChartCompareFlag = 0;
  EXPECT_EQ(up.count(), 1);
  EXPECT_EQ(down.count(), 2);
  EXPECT_EQ(chart.count(), 1);
}

struct ListFixture {
  ListFixture(std::initializer_list<const char*> keys, int columns = 3) {
    list.InitStyle();
    for (int c = 0; c < columns; ++c) list.InsertColumn(c, QString("列%1").arg(c));
    int row = 0;
    for (const char* key : keys) {
      list.InsertItem(row, QString::fromUtf8(key));
      for (int c = 1; c < columns; ++c)
        list.SetItemText(row, c, QString("%1-%2").arg(QString::fromUtf8(key)).arg(c));
      list.SetItemData(row, 100 + row);
      ++row;
    }
  }
  QStringList Column(int column) const {
    QStringList texts;
    for (int r = 0; r < list.GetItemCount(); ++r) texts << list.GetItemText(r, column);
    return texts;
  }
  CMyListCtrl list;
};

// A click on a column's heading.
void ClickHeading(CMyListCtrl& list, int column) {
  QHeaderView* header = list.header();
  test::Click(header->viewport(),
              QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                     header->height() / 2));
}

TEST(CMyListCtrl, ClicksOnAHeadingSortUpThenDownAsPlainBytes) {
  ListFixture f({"2", "10", "1"});
  test::ShowOnDesktop(f.list, {480, 160});
  ClickHeading(f.list, 0);
  EXPECT_EQ(f.Column(0), (QStringList{"1", "10", "2"}));
  EXPECT_EQ(f.list.SortFlag(), 0);
  ClickHeading(f.list, 0);
  EXPECT_EQ(f.Column(0), (QStringList{"2", "10", "1"}));
  EXPECT_EQ(f.list.SortFlag(), 1);
  ClickHeading(f.list, 0);
  EXPECT_EQ(f.Column(0), (QStringList{"1", "10", "2"}));
  // Another column starts upwards again.
  ClickHeading(f.list, 1);
  EXPECT_EQ(f.list.SortedColumn(), 1);
  EXPECT_EQ(f.list.SortFlag(), 0);
}

TEST(CMyListCtrl, RowsMoveWithAllTheirTextsAndDataWhileSelectionStaysPut) {
  ListFixture f({"丙", "甲", "乙", "丁"}, 6);
  test::ShowOnDesktop(f.list, {480, 160});
  test::ClickItem(f.list, f.list.indexFromItem(f.list.topLevelItem(0)));
  f.list.SortColumn(0, 0);
  // GBK orders these by their code-page bytes, not by Unicode.
  QStringList expected = {"甲", "乙", "丙", "丁"};
  std::sort(expected.begin(), expected.end(),
            [](const QString& a, const QString& b) { return CMyListCtrl::TextAfter(b, a); });
  EXPECT_EQ(f.Column(0), expected);
  const QStringList original = {"丙", "甲", "乙", "丁"};
  for (int r = 0; r < f.list.GetItemCount(); ++r) {
    const QString key = f.list.GetItemText(r, 0);
    for (int c = 1; c < 6; ++c) EXPECT_EQ(f.list.GetItemText(r, c), key + "-" + QString::number(c));
    EXPECT_EQ(f.list.GetItemData(r), 100 + original.indexOf(key));
  }
  EXPECT_EQ(f.list.currentItem(), f.list.topLevelItem(0));
  test::GrabScreen(f.list, "CMyListCtrl");
}

TEST(CMyListCtrl, ImagesTravelWithTheirRowsOnlyWhenTheListHasImages) {
  ListFixture f({"b", "a"});
  f.list.SetItemImage(0, 1);
  f.list.SetItemImage(1, 0);
  f.list.SortColumn(0, 0);
  ASSERT_EQ(f.Column(0), (QStringList{"a", "b"}));
  EXPECT_EQ(f.list.GetItemImage(0), 1);  // no images: the index stays with the position
  f.list.SetSmallImages({QIcon(), QIcon()});
  f.list.SetItemImage(0, 1);
  f.list.SortColumn(1, 0);
  EXPECT_EQ(f.Column(0), (QStringList{"b", "a"}));
  EXPECT_EQ(f.list.GetItemImage(1), 1);
  EXPECT_EQ(f.list.GetItemImage(0), 0);
}

TEST(CMytree, ClicksAreReportedWithTheirPointEvenOnAnEmptyPart) {
  CMytree tree;
  tree.resize(200, 200);
  tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"节点"}));
  tree.show();
  QSignalSpy up(&tree, &CMytree::TreeLButtonUp);
  QSignalSpy down(&tree, &CMytree::TreeRButtonDown);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(150, 170));
  QTest::mousePress(tree.viewport(), Qt::RightButton, {}, QPoint(20, 5));
  ASSERT_EQ(up.count(), 1);
  EXPECT_EQ(up[0][0].toPoint(), QPoint(150, 170));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].toPoint(), QPoint(20, 5));
}

TEST(ContextMenus, ThePopupsHoldTheirCommandsInMenuOrder) {
  struct Case {
    int popup;
    std::vector<int> commands;
  } cases[] = {
      {1, {32841, 32840, 32842, 32875}},
      {2, {32841, 32840, 32842, 32834, 32837, 32875}},
      {3,
       {32841, 32840, 32842, 32825, 32834, 32919, 32836, 32837, 32838, 32875, 32877, 32878, 32843,
        32844, 32845, 32846, 32888, 32890}},
      {4,
       {32841, 32840, 32842, 32825, 32834, 32919, 32836, 32837, 32838, 32875, 32877, 32878, 32843,
        32844, 32845, 32846, 32889, 32890}},
      {5, {32841, 32840, 32842, 32835, 32875, 32923}},
      {7, {32841, 32840, 32842, 32825, 32834, 32919, 32836, 32837, 32838, 32875,
           32877, 32878, 32843, 32844, 32845, 32846, 32888, 32890, 32893, 32894}},
      // The stock-cost tree query: the query menu and the two cost vouchers.
      {11, {32841, 32840, 32842, 32835, 32875, 32923, 32899, 32900}},
      {15, {32909, 32911, 32907, 32913}},
      {18, {32914, 32915, 32922}},
      {19, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    for (const ContextMenuItem& item : ContextPopupItems(c.popup))
      if (item.command) ids.push_back(item.command);
    EXPECT_EQ(ids, c.commands) << "popup " << c.popup;
  }
  std::unique_ptr<QMenu> provisional(MakeContextPopup(8, nullptr));
  // 18 items and 3 separators, then a separator and the submenu of the other bill commands.
  EXPECT_EQ(provisional->actions().size(), 23);
  EXPECT_EQ(provisional->actions()[19]->text(), "引入暂估入库单(&Q)");
  EXPECT_EQ(provisional->actions()[22]->text(), kMoreCaption);
  // A submenu item reaches whoever listens to the popup, as the main view does.
  QSignalSpy triggered(provisional.get(), &QMenu::triggered);
  QAction* voucher = provisional->actions()[22]->menu()->actions().at(10);
  ASSERT_EQ(voucher->data().toInt(), command::kTurnVoucher);
  // Shown where a right click put it, as the main view shows it; the submenu opened by a click.
  provisional->popup(QPoint(40, 40));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(provisional.get()));
  test::GrabScreen(*provisional, "ContextPopup8");
  test::ChooseInMenu(*provisional, kMoreCaption);
  QMenu* more = test::OpenMenu();
  ASSERT_EQ(more, provisional->actions()[22]->menu());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(more));
  test::GrabScreen(*more, "ContextPopup8_more");
  test::ChooseInMenu(*more, voucher->text());
  ASSERT_EQ(triggered.count(), 1);
  EXPECT_EQ(triggered[0][0].value<QAction*>(), voucher);
}

// The commands the main view routes to a present window all reach the operator: each popup shown
// over such a window offers every one of them, itself or in its submenu; the popups of other
// windows have no submenu.
TEST(ContextMenus, EveryCommandRoutedToAPresentWindowIsOfferedByItsPopups) {
  std::map<ViewSlot, std::vector<int>> routed;
  for (const routing::Row& row : routing::Table())
    if (row.present != ViewSlot::None)
      routed[row.present].insert(routed[row.present].end(), row.commands.begin(),
                                 row.commands.end());
  // The windows under each popup: the bill popups, then the bill query's and the tree query's
  // (11 over the stock-cost query).
  const std::map<int, ViewSlot> popups = {{3, ViewSlot::Bill},      {4, ViewSlot::Bill},
                                          {7, ViewSlot::Bill},      {8, ViewSlot::Bill},
                                          {5, ViewSlot::BillQuery}, {6, ViewSlot::TreeQuery},
                                          {11, ViewSlot::TreeQuery}};
  for (int popup = 1; popup <= kContextPopups; ++popup) {
    std::unique_ptr<QMenu> menu(MakeContextPopup(popup, nullptr));
    std::vector<int> offered;
    std::vector<QMenu*> menus{menu.get()};
    for (size_t m = 0; m < menus.size(); ++m)
      for (QAction* action : menus[m]->actions()) {
        if (action->menu()) menus.push_back(action->menu());
        if (action->data().toInt()) offered.push_back(action->data().toInt());
      }
    const auto window = popups.find(popup);
    EXPECT_EQ(menus.size(), window != popups.end() ? 2u : 1u) << "popup " << popup;
    if (window == popups.end()) continue;
    for (int id : routed[window->second]) {
      // The order commands are the first transfer item of some popups only; the second id of
      // the source-bill import runs the same command as the first.
      if (id == command::kImportOrder || id == command::kStopOrder ||
          id == command::kDiscountRate || id == command::kFreeBill ||
          id == command::kImportSourceBillsToo)
        continue;
      EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end())
          << "popup " << popup << " lacks " << id;
    }
  }
}

}  // namespace
}  // namespace koval::client
