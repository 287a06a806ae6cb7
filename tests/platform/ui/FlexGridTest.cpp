#include "platform/ui/qt/ColumnFit.h"
#include "platform/ui/qt/FlexGrid.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/ColumnFit.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/GridSight.h"
#include "tests/support/qt/UserInput.h"

namespace koval::ui {
namespace {

QString Texts(const FlexGrid& grid) {
  QStringList rows;
  for (int r = 0; r < grid.Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c) cells << grid.TextMatrix(r, c);
    rows << cells.join('|');
  }
  return rows.join('/');
}

// The room a grid has beyond its columns goes to the shown columns from the first one shared,
// each in proportion to its width, to the last pixel.
TEST(ColumnFit, TheRoomLeftIsSharedOutOverTheShownColumns) {
  struct Case {
    std::vector<int> widths;
    int first;
    int room;
    std::vector<int> shared;
  };
  const Case cases[] = {
      {{20, 40, 100, 0, 100}, 2, 100, {20, 40, 150, 0, 150}},
      {{20, 40, 100, 50, 0}, 2, 31, {20, 40, 120, 61, 0}},
      {{20, 40, 100, 100}, 2, 0, {20, 40, 100, 100}},
      {{20, 40, 100, 100}, 2, -30, {20, 40, 100, 100}},
      {{20, 40, 0, 0}, 2, 50, {20, 40, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::SharedOut(c.widths, c.first, c.room), c.shared) << c.room;
}

using Lines = std::vector<std::string>;

// A reader hears each row's heading by the row it heads (not by the mark the current one shows,
// which is said by the heading's description) with what the heading shows of the row (a date)
// after it, or by the name the grid's rows give it for a reader, as a grid's totals are named.
TEST(FlexGrid, AReaderHearsEachRowHeadingByItsRowAndTheCurrentOneSaidToBeSo) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(6);
  grid.SetTextMatrix(0, 1, "名称");
  grid.SetTextMatrix(3, 0, "2026-12-01");
  grid.SetTextMatrix(4, 0, "4");
  test::ShowOnDesktop(grid, {300, 240});
  test::ClickCell(grid, 2, 1);
  grid.SetTextMatrix(2, 0, "★");
  grid.model()->setHeaderData(4, Qt::Vertical, QStringLiteral("合计"), Qt::AccessibleTextRole);
  EXPECT_EQ(test::RowHeadings(grid),
            (Lines{"第1行", "第2行，当前行", "第3行 2026-12-01", "第4行", "合计"}));
  // The mark moved with the current row, its telling moves with it.
  test::ClickCell(grid, 1, 1);
  grid.SetTextMatrix(2, 0, "");
  grid.SetTextMatrix(1, 0, "★");
  EXPECT_EQ(test::RowHeadings(grid),
            (Lines{"第1行，当前行", "第2行", "第3行 2026-12-01", "第4行", "合计"}));
}

// The keyboard moved from a tree to a grid beside it leaves one object heard with it: the grid's
// current cell, not the tree's entry as well; and back in the tree, its entry, not the grid's cell.
TEST(FlexGrid, OnlyTheViewWithTheKeyboardHasAnEntryHeardWithIt) {
  QWidget window;
  auto* tree = new QTreeWidget(&window);
  tree->setAccessibleName(QStringLiteral("类别"));
  tree->setHeaderHidden(true);
  for (const char* name : {"甲", "乙"}) new QTreeWidgetItem(tree, {QString::fromUtf8(name)});
  auto* grid = new FlexGrid(&window);
  grid->setAccessibleName(QStringLiteral("明细"));
  grid->SetCols(3);
  grid->SetRows(3);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(tree);
  layout->addWidget(grid);
  test::ShowOnDesktop(window, {300, 400});
  test::ClickItem(*tree, tree->model()->index(1, 0));
  ASSERT_EQ(QApplication::focusWidget(), tree);
  EXPECT_EQ(test::FocusAstray(window), Lines{});
  test::ClickCell(*grid, 1, 1);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(test::FocusAstray(window), Lines{});
  test::ClickItem(*tree, tree->model()->index(0, 0));
  EXPECT_EQ(test::FocusAstray(window), Lines{});
}

TEST(FlexGrid, StartsAsTheControlDoes) {
  FlexGrid grid;
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Cols(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
}

TEST(FlexGrid, TextsByRowAndColumnIncludingTheFixedOnes) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(3);
  grid.SetTextMatrix(0, 1, "名称");
  grid.SetTextMatrix(0, 2, "数量");
  grid.SetTextMatrix(1, 0, "1");
  grid.SetTextMatrix(1, 1, "螺丝");
  grid.SetTextMatrix(2, 2, "12.5");
  EXPECT_EQ(Texts(grid), "|名称|数量/1|螺丝|/||12.5");
  // Titles live in the header and never scroll away.
  EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "名称");
  EXPECT_EQ(grid.verticalHeaderItem(0)->text(), "1");
  // Outside the grid nothing happens and nothing is read.
  grid.SetTextMatrix(5, 5, "x");
  EXPECT_EQ(grid.TextMatrix(5, 5), "");
}

// Column 0's title shows where the column and row headers meet, as every other title does.
TEST(FlexGrid, TheTitleOfColumnZeroShowsInTheCorner) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(3);
  grid.SetColWidth(0, 40);
  grid.SetTextMatrix(0, 1, "名称");
  grid.resize(300, 150);
  grid.show();
  auto* corner = grid.findChild<QAbstractButton*>();
  ASSERT_TRUE(corner);
  ASSERT_TRUE(corner->isVisible());
  const QImage blank = corner->grab().toImage();
  EXPECT_EQ(test::DarkPixels(blank), 0);
  grid.SetTextMatrix(0, 0, "序号");
  EXPECT_EQ(grid.TextMatrix(0, 0), "序号");
  EXPECT_GT(test::DarkPixels(corner->grab().toImage()), 20);
  grid.SetTextMatrix(0, 0, "");
  EXPECT_EQ(test::DarkPixels(corner->grab().toImage()), 0);
}

TEST(FlexGrid, TwoFixedRowsShowAsOneTwoLineTitle) {
  FlexGrid grid;
  grid.SetCols(2);
  grid.SetFixedRows(2);
  grid.SetRows(3);
  grid.SetTextMatrix(0, 1, "入库");
  grid.SetTextMatrix(1, 1, "数量");
  EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "入库\n数量");
  EXPECT_EQ(grid.rowCount(), 1);
}

TEST(FlexGrid, ChangingTheFixedCountsKeepsEveryText) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.SetTextMatrix(r, c, QString("%1%2").arg(r).arg(c));
  const QString before = Texts(grid);
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  EXPECT_EQ(Texts(grid), before);
  EXPECT_FALSE(grid.horizontalHeader()->isVisible() && grid.isVisible());
  grid.SetFixedRows(2);
  grid.SetFixedCols(2);
  EXPECT_EQ(Texts(grid), before);
}

TEST(FlexGrid, AddItemAndRemoveItemKeepRowDataWithTheirRows) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(1);
  grid.AddItem("1\t甲\t10");
  grid.AddItem("2\t乙\t20");
  grid.AddItem("0\t首\t5", 1);
  grid.SetRowData(1, 100);
  grid.SetRowData(2, 200);
  grid.SetRowData(3, 300);
  EXPECT_EQ(Texts(grid), "||/0|首|5/1|甲|10/2|乙|20");
  grid.RemoveItem(2);
  EXPECT_EQ(Texts(grid), "||/0|首|5/2|乙|20");
  EXPECT_EQ(grid.RowData(1), 100);
  EXPECT_EQ(grid.RowData(2), 300);
  grid.RemoveItem(0);  // a fixed row cannot go
  EXPECT_EQ(grid.Rows(), 3);
}

TEST(FlexGrid, MergedColumnsJoinEqualNeighbours) {
  FlexGrid grid;
  grid.SetFixedCols(0);
  grid.SetCols(2);
  grid.SetRows(1);
  for (const char* row : {"A\t1", "A\t2", "B\t3", "\t4", "\t5"}) grid.AddItem(row);
  grid.SetMergeCol(0, true);
  grid.SetRedraw(true);
  EXPECT_EQ(grid.rowSpan(0, 0), 2);  // A, A
  EXPECT_EQ(grid.rowSpan(2, 0), 1);  // B
  EXPECT_EQ(grid.rowSpan(3, 0), 1);  // empty texts never merge
  EXPECT_EQ(grid.rowSpan(0, 1), 1);  // an unmarked column stays apart
}

TEST(FlexGrid, TopRowAndVisibilityFollowScrolling) {
  FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(101);
  grid.resize(300, 200);
  grid.show();
  EXPECT_EQ(grid.TopRow(), 1);
  EXPECT_TRUE(grid.RowIsVisible(1));
  EXPECT_FALSE(grid.RowIsVisible(100));
  grid.SetTopRow(50);
  EXPECT_EQ(grid.TopRow(), 50);
  EXPECT_FALSE(grid.RowIsVisible(1));
  EXPECT_TRUE(grid.RowIsVisible(50));
  EXPECT_TRUE(grid.RowIsVisible(0));  // the title row always shows
}

TEST(FlexGrid, WidthsAlignmentsColoursAndCellRectangles) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(3);
  grid.resize(400, 300);
  grid.show();
  grid.SetColWidth(1, 120);
  grid.SetColWidth(0, 40);
  EXPECT_EQ(grid.ColWidth(1), 120);
  EXPECT_EQ(grid.ColWidth(0), 40);
  grid.SetColAlignment(2, FlexGrid::Align::Right);
  grid.SetTextMatrix(1, 2, "1,234.00");
  EXPECT_EQ(grid.item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
  grid.SetCellBackColor(2, 1, Qt::yellow);
  EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::yellow));
  EXPECT_EQ(grid.CellBackColor(1, 1), QColor(Qt::white));
  QRect cell = grid.CellRect(1, 1);
  EXPECT_EQ(cell.width(), 120);
  EXPECT_GE(cell.left(), 40);  // right of the row header
  EXPECT_GT(cell.top(), 0);    // below the title row
  EXPECT_EQ(grid.CellRect(1, 2).left(), cell.right() + 1);
}

TEST(FlexGrid, TheCurrentCellIsInGridCoordinates) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(4);
  grid.SetCurrent(2, 2);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 2);
  grid.SetCurrent(0, 1);  // a fixed cell cannot be current
  EXPECT_EQ(grid.Row(), 2);
}

// A grid scrolled to its end that a window grows, redraw off, as a person drags the scroll bar's
// slider there (a list paging on): the X server shows the row numbers, and the column titles of
// a grid grown by columns, as the header paints them once the last row (column) no longer lines
// up with the grid's edge.
TEST(FlexGrid, TheHeadersOnScreenFollowAGridGrownAtItsScrolledEnd) {
  const struct {
    const char* grown;
    Qt::Orientation along;
  } cases[] = {{"rows", Qt::Vertical}, {"columns", Qt::Horizontal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grown);
    const bool byRows = c.along == Qt::Vertical;
    // The grid lies in a window, as in every one of the client's.
    QWidget window;
    auto& grid = *new FlexGrid(&window);
    (new QVBoxLayout(&window))->addWidget(&grid);
    grid.SetCols(byRows ? 3 : 40);
    grid.SetRows(byRows ? 101 : 3);
    for (int row = 1; row < grid.Rows(); ++row) grid.SetTextMatrix(row, 0, QString::number(row));
    for (int col = 1; col < grid.Cols(); ++col) grid.SetTextMatrix(0, col, QString::number(col));
    grid.SetColWidth(0, 40);
    test::ShowOnDesktop(window, {527, 573});
    QScrollBar* bar = byRows ? grid.verticalScrollBar() : grid.horizontalScrollBar();
    QHeaderView* header = byRows ? grid.verticalHeader() : grid.horizontalHeader();
    int more = 50;
    QObject::connect(bar, &QScrollBar::valueChanged, &grid, [&](int value) {
      if (value < bar->maximum() || more == 0) return;
      grid.SetRedraw(false);
      for (; more > 0; --more) {
        if (byRows) {
          grid.AddItem(QString::number(grid.Rows()) + "\t甲\t乙");
          grid.SetRowHeight(grid.Rows() - 1, 20);
        } else {
          grid.SetCols(grid.Cols() + 1);
          grid.SetTextMatrix(0, grid.Cols() - 1, QString::number(grid.Cols() - 1));
        }
      }
      grid.FitColumnsToTexts();
      grid.SetRedraw(true);
    });
    test::DragSliderToEnd(grid, c.along);
    ASSERT_EQ(more, 0) << "the slider never reached the end";
    EXPECT_TRUE(
        test::AwaitShownAsDrawn(*header->viewport(), std::string("FlexGrid_grown_by_") + c.grown))
        << "the screen shows other titles than the header paints";
  }
}

// A grid of 12 columns 90 pixels wide, the first three fixed, in a window too narrow for them:
// its titles "列<column>", its cells "<row>-<column>".
FlexGrid& WideGrid(QWidget& window, int rows) {
  auto& grid = *new FlexGrid(&window);
  (new QVBoxLayout(&window))->addWidget(&grid);
  grid.SetCols(12);
  grid.SetRows(rows);
  grid.SetFixedCols(3);
  for (int col = 0; col < grid.Cols(); ++col) {
    grid.SetTextMatrix(0, col, QStringLiteral("列%1").arg(col));
    grid.SetColWidth(col, 90);
    for (int row = 1; row < grid.Rows(); ++row)
      grid.SetTextMatrix(row, col, QStringLiteral("%1-%2").arg(row).arg(col));
  }
  test::ShowOnDesktop(window, {520, 300});
  return grid;
}

// Fixed columns past the row header stay at the left of the view when a wide grid is scrolled
// sideways, by keys or by the scroll bar's slider, their titles over them, and the column beside
// them, reached by Left, comes out from under them.
TEST(FlexGrid, FixedColumnsStayInSightWhenTheGridScrollsSideways) {
  for (const bool byKeys : {true, false}) {
    SCOPED_TRACE(byKeys ? "keys" : "slider");
    QWidget window;
    FlexGrid& grid = WideGrid(window, 6);
    test::ClickCell(grid, 2, 3);
    if (byKeys)
      for (int k = 0; k < grid.Cols(); ++k) test::Press(Qt::Key_Right);
    else
      test::DragSliderToEnd(grid, Qt::Horizontal);
    QTRY_COMPARE(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum());
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    const QRect view = grid.viewport()->geometry();
    const int rowY = grid.CellRect(2, 3).center().y();
    const int headY = grid.horizontalHeader()->geometry().center().y();
    for (int col : {1, 2}) {
      const int x = view.left() + 90 * (col - 1) + 45;
      EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(x, rowY))), col);
      const QRect cell = grid.CellRect(2, col);
      EXPECT_TRUE(view.contains(cell)) << col;
      EXPECT_TRUE(grid.rect().contains(grid.CellRect(0, col))) << col;
      EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(x, headY))), col) << "title";
    }
    test::GrabScreen(window,
                     byKeys ? "FlexGrid_fixedColumns_keys" : "FlexGrid_fixedColumns_slider");
    if (!byKeys) continue;
    for (int k = grid.Cols() - 1; k > 3; --k) test::Press(Qt::Key_Left);
    QTRY_COMPARE(grid.Col(), 3);
    const QRect beside = grid.CellRect(2, 3);
    EXPECT_GE(beside.left(), grid.CellRect(2, 2).right());
    EXPECT_TRUE(view.contains(beside));
  }
}

// The mouse on a held cell, the grid scrolled sideways, is the grid's own on that cell: a click
// makes it current and is the grid's click on it, the rows staying where they were scrolled and
// the keyboard with the grid; a double click is the grid's double click; a right click asks for
// the grid's menu at the pointer; the wheel scrolls the rows. A held title's edge dragged widens
// its column.
TEST(FlexGrid, TheMouseOnAHeldCellIsTheGridsOwnOnThatCell) {
  QWidget window;
  FlexGrid& grid = WideGrid(window, 40);
  grid.setContextMenuPolicy(Qt::CustomContextMenu);
  QSignalSpy clicks(&grid, &QTableWidget::cellClicked);
  QSignalSpy doubles(&grid, &QTableWidget::cellDoubleClicked);
  QSignalSpy menus(&grid, &QWidget::customContextMenuRequested);
  test::ClickCell(grid, 2, 3);
  test::DragSliderToEnd(grid, Qt::Horizontal);
  const QScrollBar& sideways = *grid.horizontalScrollBar();
  const int scrolled = sideways.value();
  ASSERT_GT(scrolled, 0);
  clicks.clear();

  // The grid's cellClicked and cellDoubleClicked count the row header's column out.
  test::ClickCell(grid, 3, 2);
  EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(3, 2));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks.last(), (QVariantList{2, 1}));
  EXPECT_EQ(sideways.value(), scrolled);
  EXPECT_EQ(test::FocusWidget(), &grid);

  test::DoubleClickCell(grid, 4, 1);
  ASSERT_EQ(doubles.size(), 1);
  EXPECT_EQ(doubles.last(), (QVariantList{3, 0}));
  EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(4, 1));
  EXPECT_EQ(sideways.value(), scrolled);

  test::RightClickCell(grid, 5, 2);
  ASSERT_EQ(menus.size(), 1);
  // The grid tells where in its cells it was asked.
  EXPECT_EQ(grid.viewport()->mapTo(&grid, menus.last().at(0).toPoint()),
            grid.CellRect(5, 2).center());
  EXPECT_EQ(grid.Row(), 5);

  // The wheel turned where a person turns it, over a held cell.
  const QPoint held = grid.mapToGlobal(grid.CellRect(5, 1).center());
  const int top = grid.verticalScrollBar()->value();
  QWidget* under = QApplication::widgetAt(held);
  test::Wheel(under, -120, under->mapFromGlobal(held));
  EXPECT_GT(grid.verticalScrollBar()->value(), top);
  EXPECT_EQ(sideways.value(), scrolled);

  QHeaderView& titles = *grid.horizontalHeader();
  const QRect title = grid.CellRect(0, 2).translated(-titles.geometry().topLeft());
  const QPoint edge(title.right() - 1, title.center().y());
  test::Drag(titles.viewport(), edge, edge + QPoint(30, 0));
  EXPECT_EQ(grid.ColWidth(2), 120);
  EXPECT_EQ(grid.ColWidth(8), 90);
  test::GrabScreen(window, "FlexGrid_heldColumns_mouse");
}

// The current cell shows as current wherever it is: made current by a click, a held cell (a fixed
// one, which takes no selection) is painted highlighted as any other current cell is, scrolled
// sideways or not, the cell current before no longer is, and a reader hears the new one as the
// cell with the keyboard, where it shows.
TEST(FlexGrid, TheCurrentCellShowsAsCurrentHeldOrNot) {
  QWidget window;
  FlexGrid& grid = WideGrid(window, 6);
  struct Case {
    bool scrolled;
    int row, col;
  };
  const Case cases[] = {{false, 2, 3}, {false, 2, 1}, {false, 3, 2},
                        {true, 4, 1},  {true, 2, 11}, {true, 5, 2}};
  std::pair<int, int> before(-1, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.scrolled ? "scrolled " : "") << c.row << "," << c.col);
    if (c.scrolled && grid.horizontalScrollBar()->value() == 0)
      test::DragSliderToEnd(grid, Qt::Horizontal);
    ASSERT_EQ(grid.horizontalScrollBar()->value() > 0, c.scrolled);
    test::ClickCell(grid, c.row, c.col);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(c.row, c.col));
    const QRect cell = grid.CellRect(c.row, c.col);
    ASSERT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(cell.center())), c.col);
    EXPECT_GT(test::HighlightShare(grid, cell), 0.5) << "the current cell shows no highlight";
    const auto [row, col] = before;
    if (row >= 0 && test::ColumnSeenAt(grid, grid.mapToGlobal(grid.CellRect(row, col).center())) ==
                        col)
      EXPECT_LT(test::HighlightShare(grid, grid.CellRect(row, col)), 0.1)
          << "the cell current before still shows as current: " << row << "," << col;
    before = {c.row, c.col};

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_TRUE(table);
    QAccessibleInterface* focus = table->focusChild();
    ASSERT_TRUE(focus && focus->tableCellInterface()) << "a reader hears no current cell";
    EXPECT_EQ(std::pair(focus->tableCellInterface()->rowIndex(),
                        focus->tableCellInterface()->columnIndex()),
              std::pair(grid.currentIndex().row(), grid.currentIndex().column()));
    EXPECT_TRUE(focus->state().focused);
    EXPECT_FALSE(focus->state().invisible);
    EXPECT_TRUE(focus->rect().contains(grid.mapToGlobal(cell.center())));
    if (c.row == 4) test::GrabScreen(window, "FlexGrid_heldCurrentCell");
  }
}

// Scrolled by whole columns, by the scroll bar's arrow or by keys, the column beside the held ones
// starts right at their edge: no part of a column shows between them, and the held view covers
// the held columns' width exactly. At the end the last column is in sight whole.
TEST(FlexGrid, AColumnScrolledByWholeColumnsStandsRightBesideTheHeldOnes) {
  QWidget window;
  FlexGrid& grid = WideGrid(window, 6);
  // Columns of several widths, so that no step lines up by chance.
  const int widths[] = {0, 70, 50, 130, 60, 110, 45, 95, 80, 120, 65, 100};
  for (int col = 1; col < grid.Cols(); ++col) grid.SetColWidth(col, widths[col]);
  const QRect view = grid.viewport()->geometry();
  const int edge = view.left() + widths[1] + widths[2];
  const int rowY = grid.CellRect(2, 3).center().y();
  const int titleY = grid.horizontalHeader()->geometry().center().y();
  auto expectBeside = [&](const char* how) {
    SCOPED_TRACE(testing::Message() << how << " at " << grid.horizontalScrollBar()->value());
    const ui::HeldColumns& held = grid.Held();
    EXPECT_EQ(held.geometry().left(), view.left());
    EXPECT_EQ(held.width(), widths[1] + widths[2]);
    for (const int y : {rowY, titleY}) {
      EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(edge - 1, y))), 2);
      EXPECT_EQ(test::ColumnCutBesideTheHeld(grid, y), -1) << "a column shows cut beside them";
    }
  };
  test::ClickCell(grid, 2, 3);
  expectBeside("unscrolled");
  int steps = 0;
  for (; steps < grid.Cols() && test::ScrollOneStep(grid, Qt::Horizontal); ++steps)
    expectBeside("arrow");
  ASSERT_GT(steps, 1) << "the grid fits its window";
  EXPECT_LE(grid.CellRect(2, 11).right(), view.right()) << "the last column is cut";
  test::GrabScreen(window, "FlexGrid_heldColumns_byWholeColumns");
  for (int k = 3; k < grid.Cols(); ++k) test::Press(Qt::Key_Right);
  ASSERT_EQ(grid.Col(), 11);
  for (int col = 10; col >= 3; --col) {
    test::Press(Qt::Key_Left);
    ASSERT_EQ(grid.Col(), col);
    expectBeside("Left");
    const QRect cell = grid.CellRect(2, col);
    EXPECT_TRUE(cell.left() >= edge && cell.right() <= view.right()) << "column " << col;
  }
  for (int col = 4; col < grid.Cols(); ++col) {
    test::Press(Qt::Key_Right);
    expectBeside("Right");
    const QRect cell = grid.CellRect(2, col);
    EXPECT_TRUE(cell.left() >= edge && cell.right() <= view.right()) << "column " << col;
  }
}

}  // namespace
}  // namespace koval::ui
