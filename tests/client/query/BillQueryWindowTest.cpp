// The bill query window in Tradedesk's main window, driven as the operator drives it: dates typed,
// a partner chosen in its combo, the toolbar's commands clicked, the grid scrolled with the
// keyboard and double-clicked, a column's edge dragged, the save dialog typed into, the program's
// message boxes answered by their buttons. Each state is grabbed into the build folder's screens/.
#include <gtest/gtest.h>

#include <signal.h>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "client/bill/CShowBillDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/LayoutFiles.h"
#include "client/query/OtherWindows.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "tests/client/query/QueryDesk.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/client/Screens.h"
#include "tests/support/client/TotalsInSight.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/GridSight.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/PastTheMoment.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using query::Lines;
using query::QueryDesk;

class BillQueryWindowTest : public query::QueryFixture {
 protected:
  // The sales query on display, its period typed in.
  CQueryBillDlg* OpenSalesQuery(const QString& from, const QString& to) {
    CQueryBillDlg* window = desk_->Open<CQueryBillDlg>("查询报表", "销售明细查询");
    if (!window) return nullptr;
    test::ReplaceText(*window->m_dtStart, from);
    test::ReplaceText(*window->m_dtEnd, to);
    return window;
  }
  // The March sales queried.
  CQueryBillDlg* QueryMarch() {
    CQueryBillDlg* window = OpenSalesQuery("2024-03-01", "2024-03-31");
    if (window) desk_->Command(QueryDesk::kQueryCommand);
    return window;
  }
  // Three March sales, to 甲公司 and twice to 乙公司: their bill ids.
  std::array<int32_t, 3> MarchSales() {
    return {Sale("2024-03-04", "张三", 7, {{111, 2, 2.5}}),
            Sale("2024-03-05", "李四", 8, {{121, 3, 10}}),
            Sale("2024-03-06", "李四", 8, {{112, 1, 4}})};
  }
  QComboBox* Partner(CQueryBillDlg& window) {
    return qobject_cast<QComboBox*>(test::FieldBeside(window, "购货单位:"));
  }
  // The March sales query on display with 乙公司 chosen in its partner condition, and that
  // condition's box; nulls when either is missing.
  std::pair<CQueryBillDlg*, QComboBox*> QueryForTheSecondPartner() {
    CQueryBillDlg* window = OpenSalesQuery("2024-03-01", "2024-03-31");
    QComboBox* partner = window ? Partner(*window) : nullptr;
    if (!partner) return {nullptr, nullptr};
    test::ChooseInCombo(*partner, "乙公司");
    return {window, partner};
  }
  // A data row's cells as shown; the row after the lines is the totals row pinned under them.
  static Lines Row(const query::QueryTable& grid, int row) {
    const QAbstractItemModel* rows = grid.model();
    Lines cells;
    for (int c = 0; c < rows->columnCount(); ++c)
      cells.push_back(Trimmed(rows->index(row, c).data().toString().toStdString()));
    return cells;
  }
  // The list's lines and the totals row under them as shown: the cells of one column.
  static Lines FirstCells(const query::QueryTable& grid, int col) {
    Lines cells;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
      cells.push_back(Trimmed(grid.model()->index(r, col).data().toString().toStdString()));
    return cells;
  }

  std::unique_ptr<QueryDesk> desk_ = std::make_unique<QueryDesk>();
};

TEST_F(BillQueryWindowTest, FetchesAsItScrollsAndSwitchesToTheSummary) {
  for (int day = 1; day <= 28; ++day)
    Sale(QDate(2024, 2, day).toString(Qt::ISODate).toStdString(), day % 2 ? "张三" : "李四",
         day % 3 ? 7 : 8, {{111, 2, 2.5}, {day % 2 ? 112 : 121, 1, 4}});
  test::MessageBoxes boxes;
  CQueryBillDlg* window = OpenSalesQuery("2024-02-01", "2024-02-29");
  ASSERT_TRUE(window);
  // A reader hears the lines and the summary by the query's title and what each lists.
  EXPECT_EQ(test::AccessibleName(window->m_grid), "销售明细查询 明细");
  EXPECT_EQ(test::AccessibleName(window->m_gridDetail), "销售明细查询 汇总");
  query::QueryBillModel& model = window->Model();
  QComboBox* partner = Partner(*window);
  ASSERT_TRUE(partner);
  EXPECT_EQ(partner, window->m_rows[0].combo);
  EXPECT_EQ(partner->itemText(0).toStdString(), "全部");
  // The combo stands where the window places it, also once the moment after its list was filled
  // has gone by (a list sizes itself to its entries on a timer of 20 ms after a fill unless told
  // not to).
  const QRect placed = partner->geometry();
  ASSERT_TRUE(test::AwaitTimersDue(std::chrono::milliseconds(20)));
  EXPECT_EQ(partner->geometry(), placed);
  // The place ends where the window puts the list's pick button, or the window's quarter ends.
  const int placeEnd =
      window->m_rows[0].button ? window->m_rows[0].button->x() : window->width() / 4 + 10;
  EXPECT_EQ(partner->geometry().right() + 1, placeEnd);

  // More lines than the grid shows at once, fewer than the run has; the totals row of the whole
  // run follows them already.
  model.firstScreenRows = 30;
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_FALSE(model.List().Complete());
  const int firstScreen = window->m_grid->ShownRows();
  EXPECT_EQ(firstScreen, model.List().LineCount());
  EXPECT_EQ(FirstCells(*window->m_grid, 0).back(), "共28张单据");
  const Lines firstTotals = Row(*window->m_grid, firstScreen);
  desk_->GrabAtBothSizes("CQueryBillDlg");

  // Ctrl+End in the grid scrolls to the end, which asks for the next lines until the run is in;
  // the totals row stays the same, after the last line.
  test::ClickItem(*window->m_grid, window->m_grid->model()->index(0, 2));
  for (int i = 0; i < 20 && !model.List().Complete(); ++i) {
    const int shown = window->m_grid->ShownRows();
    test::Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return model.List().Complete() || window->m_grid->ShownRows() > shown;
    })) << "Ctrl+End showed no more of the list than "
        << shown << " rows";
  }
  EXPECT_TRUE(model.List().Complete());
  EXPECT_EQ(window->m_grid->ShownRows(), 56);
  EXPECT_EQ(Row(*window->m_grid, 56), firstTotals);

  // 乙公司 chosen in the combo and the combo left by Tab: the next query lists its bills only.
  test::ChooseInCombo(*partner, "乙公司");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(partner->currentText().toStdString(), "乙公司");
  EXPECT_EQ(model.Conditions().ChosenId(0), 8);
  model.firstScreenRows = 100;
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(window->m_grid->ShownRows(), 2 * 9);

  // A double click on the date column shows one row per bill; the query brings the lines back.
  test::DoubleClickItem(*window->m_grid, window->m_grid->model()->index(0, 0));
  EXPECT_TRUE(model.SummaryShown());
  EXPECT_TRUE(window->m_gridDetail->isVisible());
  EXPECT_FALSE(window->m_grid->isVisible());
  EXPECT_EQ(window->m_gridDetail->ShownRows(), 9);
  EXPECT_EQ(FirstCells(*window->m_gridDetail, 0).back(), "共9张单据");
  desk_->GrabAtBothSizes("CQueryBillDlg_summary");
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_TRUE(window->m_grid->isVisible());
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// The partner chosen in the combo counts for the query clicked on the toolbar while the combo
// still has the focus, for the refresh after it, and for the print: its heading names the partner
// whose lines it prints.
TEST_F(BillQueryWindowTest, APartnerChosenInTheComboNarrowsTheQueryTheRefreshAndThePrint) {
  const auto [first, second, third] = MarchSales();
  test::TempFolder folder;
  test::PdfPrintEngine engine(folder.path() / "query.pdf");
  test::MessageBoxes boxes;
  const auto [window, partner] = QueryForTheSecondPartner();
  ASSERT_TRUE(partner);
  ASSERT_EQ(test::FocusWidget(), partner);
  desk_->Command(QueryDesk::kQueryCommand);
  const Lines bills{std::to_string(second), std::to_string(third), ""};
  EXPECT_EQ(FirstCells(*window->m_grid, 1), bills);
  EXPECT_EQ(FirstCells(*window->m_grid, 0).back(), "共2张单据");

  desk_->Command("刷新");
  EXPECT_EQ(partner->currentText().toStdString(), "乙公司");
  EXPECT_EQ(FirstCells(*window->m_grid, 1), bills);

  test::WhenEngineDialog("CBeginPrint", [](QDialog& range) {
    test::ShowOnDesktop(range);
    test::Click(test::Button(range, "打印(&P)"));
  });
  desk_->Command("打印");
  const std::string printed = engine.Text();
  EXPECT_NE(printed.find("购货单位:乙公司"), std::string::npos) << printed;
  EXPECT_NE(printed.find(std::to_string(second)), std::string::npos) << printed;
  EXPECT_EQ(printed.find("甲公司"), std::string::npos) << printed;
  EXPECT_EQ(printed.find(" " + std::to_string(first) + " "), std::string::npos) << printed;

  // "全部" chosen again lists every partner.
  test::ChooseInCombo(*partner, "全部");
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(FirstCells(*window->m_grid, 1),
            (Lines{std::to_string(first), std::to_string(second), std::to_string(third), ""}));
  EXPECT_EQ(FirstCells(*window->m_grid, 0).back(), "共3张单据");
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// The partner condition's list, opened by its arrow, is heard by the condition's caption as its
// box and text are; Escape closes the list alone, the partner chosen staying and the box keeping
// the keys, and a second Escape leaves the window where it is. The partner typed instead, and the
// box left by Tab, narrows the query to the same bills as the one chosen from the list.
TEST_F(BillQueryWindowTest, AConditionsListIsHeardByItsCaptionAndEscapeClosesItAlone) {
  const auto [first, second, third] = MarchSales();
  test::MessageBoxes boxes;
  const auto [window, partner] = QueryForTheSecondPartner();
  ASSERT_TRUE(partner);
  test::FieldListStepsOut(*window, *partner, "购货单位", [&] {
    // What the operator sees, the open list over the window.
    EXPECT_TRUE(test::OnScreen(desk_->Frame(), desk_->Frame().rect())
                    .save(test::ScreensFolder() + "/CQueryBillDlg_condition_list.png", "PNG"));
  });
  EXPECT_EQ(partner->currentText().toStdString(), "乙公司");
  test::Press(Qt::Key_Escape);
  EXPECT_EQ(desk_->Frame().View()->CurrentWindow.data(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(test::FocusWidget(), partner);
  desk_->Command(QueryDesk::kQueryCommand);
  const Lines chosen{std::to_string(second), std::to_string(third), ""};
  EXPECT_EQ(FirstCells(*window->m_grid, 1), chosen);

  test::ChooseInCombo(*partner, "全部");
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(FirstCells(*window->m_grid, 0).back(), "共3张单据");
  test::ReplaceText(*partner, "乙公司");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(partner->currentText().toStdString(), "乙公司");
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(FirstCells(*window->m_grid, 1), chosen);
  EXPECT_EQ(FirstCells(*window->m_grid, 0).back(), "共2张单据");
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// A double click on a bill's line (not on its date or number) opens that bill's card.
TEST_F(BillQueryWindowTest, ADoubleClickOnALineOpensItsBillCard) {
  Sale("2024-03-04", "张三", 7, {{111, 2, 2.5}});
  const int32_t second = Sale("2024-03-05", "李四", 8, {{121, 3, 10}});
  test::MessageBoxes boxes;
  CQueryBillDlg* window = QueryMarch();
  ASSERT_TRUE(window);
  int32_t shown = 0;
  std::string title;
  test::WhenModal<CShowBillDlg>([&](CShowBillDlg& card) {
    test::ShowOnDesktop(card);
    shown = card.m_model.m_nBillID;
    title = card.windowTitle().toStdString();
    // The card's totals stand under its rows, column under column.
    const test::TotalsRow totals = test::TotalsInSight(card);
    EXPECT_TRUE(totals.view) << "the card's totals are out of sight";
    if (totals.view) {
      test::ExpectUnderTheRows(*card.m_grid, totals, card);
      EXPECT_EQ(totals.view->accessibleName().toStdString(), "单据卡片 合计");
    }
    test::GrabFitting(card, "CShowBillDlg_from_query");
    test::Press(Qt::Key_Escape);
  });
  test::DoubleClickItem(*window->m_grid, window->m_grid->model()->index(1, 3));
  EXPECT_EQ(shown, second);
  EXPECT_EQ(title, "单据卡片");
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// Every cell shows its whole text: the date keeps its audit mark, a large amount its digits.
TEST_F(BillQueryWindowTest, ColumnsAreWideEnoughForTheirTexts) {
  Sale("2024-03-04", "张三", 7, {{111, 123456, 987.65}});
  CQueryBillDlg* window = QueryMarch();
  ASSERT_TRUE(window);
  const query::QueryTable& grid = *window->m_grid;
  ASSERT_GE(grid.model()->rowCount(), 1);
  for (int c = 0; c < grid.model()->columnCount(); ++c) {
    const QString text = grid.model()->index(0, c).data().toString();
    EXPECT_GE(grid.columnWidth(c), grid.fontMetrics().horizontalAdvance(text))
        << text.toStdString();
  }
  EXPECT_TRUE(grid.model()->index(0, 0).data().toString().endsWith("[审]"));
}

TEST_F(BillQueryWindowTest, ExportsThroughTheSaveDialogAndLeavesPrintingOff) {
  Sale("2024-03-01", "张三", 7, {{111, 1, 2.5}});
  test::MessageBoxes boxes;
  CQueryBillDlg* window = QueryMarch();
  ASSERT_TRUE(window);

  test::TempFolder folder;
  const std::string path = (folder.path() / "sales.xls").string();
  test::WhenModal<QFileDialog>([&](QFileDialog& save) {
    test::ShowOnDesktop(save);
    test::Type(QString::fromStdString(path));
    test::Press(Qt::Key_Return);
  });
  desk_->Command("导出");
  const Lines lines = ExportedLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "2024-03-01\t2024-03-31\t");
  EXPECT_TRUE(lines[3].starts_with("2024-03-01 [审]\t")) << lines[3];
  EXPECT_EQ(boxes.Texts(), Lines{"导出成功!"});
  boxes.Clear();

  // No printing engine on this workstation: the toolbar offers no print and no preview, and
  // nothing is written for them.
  EXPECT_FALSE(test::Button(desk_->Frame(), "打印")->isEnabled());
  EXPECT_FALSE(test::Button(desk_->Frame(), "预览")->isEnabled());
  const query::LayoutFiles files = query::LayoutFiles::Of(AppSession());
  EXPECT_FALSE(std::filesystem::exists(files.PrintSettings(kSalesQuery)));

  // The width the operator drags a column to is kept when the module is left and read back when
  // it opens again.
  QHeaderView* header = window->m_grid->horizontalHeader();
  const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
  const int y = header->height() / 2;
  test::Drag(header->viewport(), {edge, y}, {edge + 150 - header->sectionSize(2), y});
  EXPECT_EQ(window->m_grid->columnWidth(2), 150);
  desk_->Command("退出");
  CQueryBillDlg* again = desk_->Open<CQueryBillDlg>("查询报表", "销售明细查询");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->m_grid->columnWidth(2), 150);
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// The fixed-column dialog from the window's popup menu: a count outside 1 to the columns less one
// is refused; a good one is written once the operator confirms.
TEST_F(BillQueryWindowTest, TheFixedColumnDialogChecksTheRangeAndWritesTheFile) {
  Sale("2024-03-01", "张三", 7, {{111, 1, 2.5}});
  test::MessageBoxes boxes;
  CQueryBillDlg* window = QueryMarch();
  ASSERT_TRUE(window);
  const int cols = window->Model().List().Cols();
  int32_t fixed = 0;
  test::WhenModal<CSetFixColDlg>([&](CSetFixColDlg& dialog) {
    test::ShowOnDesktop(dialog);
    test::GrabFitting(dialog, "CSetFixColDlg");
    EXPECT_EQ(test::UnnamedControls(dialog), Lines{});
    for (const char* typed : {"0", "99"}) {
      test::ReplaceText(*dialog.FixColEdit, typed);
      test::Click(test::Button(dialog, "确定(&O)"));
      EXPECT_TRUE(dialog.isVisible()) << typed;
    }
    boxes.Answer(QMessageBox::Yes);
    test::ReplaceText(*dialog.FixColEdit, "03");
    test::Click(test::Button(dialog, "确定(&O)"));
    fixed = dialog.m_nFixCols;
  });
  test::RightClick(window, {window->width() / 2, 60});
  QMenu* popup = test::OpenMenu();
  ASSERT_TRUE(popup);
  test::ChooseInMenu(*popup, "设置固定列(&C)");
  const std::string range = "填入的固定列值只能在 1到 " + std::to_string(cols - 1) + " 之间";
  ASSERT_GE(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], range);
  EXPECT_EQ(boxes.Texts()[1], range);
  EXPECT_EQ(fixed, 3);
  const query::LayoutFiles files = query::LayoutFiles::Of(AppSession());
  EXPECT_EQ(test::FileBytes(files.FixColFile(kSalesQuery)), "03");
}

// 设置固定列 on the bill query: its first three columns stay at the left, titles and cells, when
// the lines scroll sideways, the totals under their columns; a double click on a held cell other
// than the date and the number opens that line's bill, as on any other of its cells.
TEST_F(BillQueryWindowTest, HeldColumnsStayInSightAndADoubleClickOnOneOpensItsBill) {
  Sale("2024-03-04", "张三", 7, {{111, 2, 2.5}});
  const int32_t second = Sale("2024-03-05", "李四", 8, {{121, 3, 10}});
  test::MessageBoxes boxes;
  CQueryBillDlg* window = QueryMarch();
  ASSERT_TRUE(window);
  boxes.Answer(QMessageBox::Yes);
  test::WhenModal<CSetFixColDlg>([](CSetFixColDlg& dialog) {
    test::ShowOnDesktop(dialog);
    test::ReplaceText(*dialog.FixColEdit, "3");
    test::Click(test::Button(dialog, "确定(&O)"));
  });
  test::RightClick(window, {window->width() / 2, 60});
  QMenu* popup = test::OpenMenu();
  ASSERT_TRUE(popup);
  test::ChooseInMenu(*popup, "设置固定列(&C)");
  query::QueryTable& grid = *window->m_grid;
  ASSERT_GE(grid.model()->rowCount(), 2);
  // A column beyond the held ones dragged wider than the window.
  QHeaderView& header = *grid.horizontalHeader();
  const int edge = header.sectionViewportPosition(3) + header.sectionSize(3) - 1;
  test::Drag(header.viewport(), {edge, header.height() / 2}, {edge + 700, header.height() / 2});
  test::ScrollToEnd(grid, Qt::Horizontal);
  ASSERT_GT(grid.horizontalScrollBar()->value(), 0) << "the lines fit the window";
  const int titleY = header.mapToGlobal(header.rect().center()).y();
  const int rowY = grid.viewport()->mapToGlobal(QPoint(0, grid.rowViewportPosition(1) + 2)).y();
  // Where each column stands unscrolled.
  std::vector<int> middles;
  for (int col = 0, left = 0; col < 3; left += grid.columnWidth(col), ++col)
    middles.push_back(
        grid.viewport()->mapToGlobal(QPoint(left + grid.columnWidth(col) / 2, 0)).x());
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(test::TableColumnSeenAt({middles[col], titleY}).column, col) << col;
    EXPECT_EQ(test::TableColumnSeenAt({middles[col], rowY}).column, col) << col;
  }
  test::ExpectPaintedUnderTheirColumns(grid, {&grid.TotalsRow(), grid.TotalsRow().Row()});
  test::GrabScreen(desk_->Frame(), "CQueryBillDlg_heldColumns");

  int32_t shown = 0;
  test::WhenModal<CShowBillDlg>([&](CShowBillDlg& card) {
    test::ShowOnDesktop(card);
    shown = card.m_model.m_nBillID;
    test::Press(Qt::Key_Escape);
  });
  test::DoubleClick(grid.viewport(), grid.viewport()->mapFromGlobal(QPoint(middles[2], rowY)));
  EXPECT_EQ(shown, second);
  EXPECT_EQ(boxes.Texts(), Lines{"您真的要改变当前表格的固定列吗?一旦改变,设置将保存!"});
}

// A failure while the waiting program is up (the query service cannot be created, as on a
// workstation whose server libraries went missing) is told once the waiting window has gone, so
// the message's OK can be clicked.
TEST_F(BillQueryWindowTest, AFailedQueryIsToldAfterTheWaitingWindowHasGone) {
  CQueryBillDlg* window = OpenSalesQuery("2024-03-01", "2024-03-31");
  ASSERT_TRUE(window);
  test::MessageBoxes boxes;
  bool waitingUp = false;
  boxes.WhileShown([&](const test::MessageBoxes::Box&) {
    waitingUp = test::ProgramRuns(WaitingProgram::ProgramPath(theApp.SoftPath));
  });
  std::string whyNot;
  ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Billcore"), &whyNot), 0)
      << whyNot;
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(boxes.Texts(), Lines{"创建中间层组件失败!"});
  EXPECT_FALSE(waitingUp);
  ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Billcore"), &whyNot), 0)
      << whyNot;
}

// The waiting window comes up over a query that runs for a moment, not over one that is done at
// once: a query held by another workstation's lock on the bill lines shows it until the lock is
// let go, and it is gone once the lines are shown; a query that meets no lock shows none.
TEST_F(BillQueryWindowTest, OnlyAQueryThatRunsForAMomentShowsTheWaitingWindow) {
  Sale("2024-03-04", "张三", 7, {{111, 2, 2.5}});
  // The waiting program of the install, behind a script that notes each start in a file first.
  test::TempFolder folder;
  const std::filesystem::path started = folder.path() / "started";
  const std::filesystem::path program = WaitingProgram::ProgramPath(theApp.SoftPath);
  const std::filesystem::path real = std::filesystem::read_symlink(program);
  std::filesystem::remove(program);
  std::ofstream(program) << "#!/bin/sh\necho $$ \"$@\" >> '" << started.string() << "'\nexec '"
                         << real.string() << "' \"$@\"\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  test::MessageBoxes boxes;
  CQueryBillDlg* window = OpenSalesQuery("2024-03-01", "2024-03-31");
  ASSERT_TRUE(window);

  struct Case {
    const char* what;
    bool held;
  } cases[] = {{"a query done at once", false}, {"a query held by a lock", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(started);
    const int before = WaitingProgram::Starts();
    db::Connection holder;
    std::thread release;
    if (c.held) {
      client_.accountSet().Open(holder);
      holder.BeginTrans();
      holder.Execute("lock table ta_55 in access exclusive mode");
      // The lock goes once the waiting program has come up (or after a minute, to fail).
      release = std::thread([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while ((WaitingProgram::Starts() == before || !std::filesystem::exists(started)) &&
               std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        holder.RollbackTrans();
      });
    }
    desk_->Command(QueryDesk::kQueryCommand);
    if (release.joinable()) release.join();
    EXPECT_EQ(FirstCells(*window->m_grid, 0).back(), "共1张单据");
    EXPECT_EQ(WaitingProgram::Starts() - before, c.held ? 1 : 0);
    if (!c.held) continue;
    // One start, with the query's text, and that program is gone: not even a zombie is left.
    std::istringstream line(test::FileBytes(started));
    pid_t pid = 0;
    std::string text, more;
    line >> pid >> text;
    EXPECT_EQ(text, "*装载数据");
    EXPECT_FALSE(line >> more) << more;
    EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH);
  }
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// Where a text stands in sight in the window: the visible list or grid showing it as its first
// cell of a row, with the row wholly inside what the view shows; null when none shows it.
struct InSight {
  QAbstractItemView* view = nullptr;
  int row = -1;
};
InSight ShownInSight(QWidget& window, const QString& text) {
  for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || !view->model() || qobject_cast<QHeaderView*>(view)) continue;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
      const QModelIndex cell = view->model()->index(r, 0);
      if (cell.data().toString().trimmed() != text) continue;
      const QRect place = view->visualRect(cell);
      if (!place.isEmpty() && view->viewport()->rect().contains(place)) return {view, r};
    }
  }
  return {};
}

// 38 bills and a first screen of 36 of them: the totals stand under the lines in a row of their
// own, in sight at once and as wide as the columns above, moving with them when the lines scroll
// sideways. A double click on them does what one on the list's last row did (on the date: the
// summary, whose totals stand under it as well), a right click offers the query's menu.
TEST_F(BillQueryWindowTest, TheTotalsStandInSightUnderTheLinesFromTheFirstScreenOn) {
  for (int day = 0; day < 38; ++day)
    Sale(QDate(2024, 3, 1).addDays(day).toString(Qt::ISODate).toStdString(), "张三", 7,
         {{111, 2, 2.5}});
  test::MessageBoxes boxes;
  CQueryBillDlg* window = OpenSalesQuery("2024-03-01", "2024-04-30");
  ASSERT_TRUE(window);
  window->Model().firstScreenRows = 36;
  desk_->Command(QueryDesk::kQueryCommand);
  ASSERT_FALSE(window->Model().List().Complete());
  desk_->GrabAtBothSizes("CQueryBillDlg_totals");
  const InSight totals = ShownInSight(*window, QStringLiteral("共38张单据"));
  ASSERT_TRUE(totals.view) << "the totals are out of sight";
  auto* row = qobject_cast<QTableView*>(totals.view);
  ASSERT_TRUE(row);
  EXPECT_NE(row, window->m_grid);
  // Under the lines, across the same columns, the amount's sum beside its column.
  const QRect lines(window->m_grid->viewport()->mapTo(window, QPoint(0, 0)),
                    window->m_grid->viewport()->size());
  const QRect under(row->viewport()->mapTo(window, QPoint(0, 0)), row->viewport()->size());
  EXPECT_EQ(under.top(), lines.bottom() + 1);
  EXPECT_TRUE(window->m_grid->geometry().contains(under));
  EXPECT_EQ(under.left(), lines.left());
  EXPECT_EQ(under.width(), lines.width());
  const int cols = window->m_grid->model()->columnCount();
  ASSERT_EQ(row->model()->columnCount(), cols);
  int amount = -1;
  for (int c = 0; c < cols; ++c) {
    EXPECT_EQ(row->columnWidth(c), window->m_grid->columnWidth(c)) << c;
    if (window->m_grid->model()->headerData(c, Qt::Horizontal).toString() == "金额") amount = c;
  }
  ASSERT_GE(amount, 0);
  EXPECT_EQ(Trimmed(row->model()->index(totals.row, amount).data().toString().toStdString()),
            "190.00");
  // A right click on them offers the query's menu, as on the lines.
  test::RightClick(row->viewport(), row->visualRect(row->model()->index(totals.row, 3)).center());
  ASSERT_TRUE(test::OpenMenu());
  test::Press(Qt::Key_Escape);
  // A double click on their first cell shows the summary, whose totals are in sight too.
  test::DoubleClickItem(*row, row->model()->index(totals.row, 0));
  ASSERT_TRUE(window->Model().SummaryShown());
  const InSight summed = ShownInSight(*window, QStringLiteral("共38张单据"));
  ASSERT_TRUE(summed.view);
  EXPECT_NE(summed.view, window->m_gridDetail);
  test::DoubleClickItem(*summed.view, summed.view->model()->index(summed.row, 0));
  EXPECT_FALSE(window->Model().SummaryShown());
  EXPECT_TRUE(ShownInSight(*window, QStringLiteral("共38张单据")).view);
  // A column made wider above is as wide below; the lines scrolled to their right end take the
  // totals along.
  QHeaderView* header = window->m_grid->horizontalHeader();
  const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
  test::Drag(header->viewport(), {edge, header->height() / 2}, {edge + 300, header->height() / 2});
  EXPECT_EQ(row->columnWidth(2), window->m_grid->columnWidth(2));
  test::ScrollToEnd(*window->m_grid, Qt::Horizontal);
  ASSERT_GT(window->m_grid->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(row->horizontalScrollBar()->value(), window->m_grid->horizontalScrollBar()->value());
  EXPECT_EQ(row->columnViewportPosition(amount), window->m_grid->columnViewportPosition(amount));
  test::GrabScreen(desk_->Frame(), "CQueryBillDlg_totals_scrolled");

  EXPECT_EQ(boxes.Texts(), Lines{});
}

// A year or a month typed over the whole start date is its first day, whether the field is left
// by Tab or Enter is pressed in it; digits typed into one section keep the others; the date can
// never be emptied, and the operator is told so beside the field.
TEST_F(BillQueryWindowTest, AYearOrMonthTypedOverTheStartDateIsItsFirstDayAndItNeverEmpties) {
  test::MessageBoxes boxes;
  CQueryBillDlg* window = OpenSalesQuery("2026-12-03", "2026-12-31");
  ASSERT_TRUE(window);
  CFlatDatetime1& start = *window->m_dtStart;
  ASSERT_EQ(start.date(), QDate(2026, 12, 3));
  struct Case {
    const char* typed;
    Qt::Key leave;
    QDate becomes;
  } cases[] = {
      {"2026-11", Qt::Key_Tab, QDate(2026, 11, 1)},    {"2025", Qt::Key_Tab, QDate(2025, 1, 1)},
      {"2024-7", Qt::Key_Return, QDate(2024, 7, 1)},   {"2026", Qt::Key_Return, QDate(2026, 1, 1)},
      {"2023-02-14", Qt::Key_Tab, QDate(2023, 2, 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test::Click(&start);
    test::Press(Qt::Key_A, Qt::ControlModifier);
    test::Type(QString::fromUtf8(c.typed));
    test::Press(c.leave);
    EXPECT_EQ(start.date(), c.becomes);
    EXPECT_FALSE(start.hasFocus());
  }
  // The day typed into its own section: the year and the month stay.
  test::ClickDateSection(start, 2);
  test::Type("15");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(start.date(), QDate(2023, 2, 15));
  test::ClickDateSection(start, 1);
  test::Type("11");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(start.date(), QDate(2023, 11, 15));

  // Everything selected and rubbed out: refused, with the reason beside the field.
  for (Qt::Key rub : {Qt::Key_Backspace, Qt::Key_Delete}) {
    test::Click(&start);
    test::Press(Qt::Key_A, Qt::ControlModifier);
    test::Press(rub);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); })) << rub;
    EXPECT_EQ(QToolTip::text(), "日期不能为空,请输入日期");
    EXPECT_EQ(start.findChild<QLineEdit*>()->text(), "2023-11-15");
    test::GrabScreen(desk_->Frame(), "CQueryBillDlg_date_refused");
    test::Press(Qt::Key_Tab);
    EXPECT_EQ(start.date(), QDate(2023, 11, 15));
  }
  // The query runs from the date shown.
  desk_->Command(QueryDesk::kQueryCommand);
  EXPECT_EQ(window->Model().m_dtStart, QDate(2023, 11, 15));
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// Names and texts stand against their column's left edge, figures against its right, whatever
// alignment the definition gave them: the product column shows another table's entry.
TEST_F(BillQueryWindowTest, NamesLineUpLeftAndFiguresRight) {
  Sale("2024-03-04", "张三", 7, {{112, 2, 2.5}});
  CQueryBillDlg* window = QueryMarch();
  ASSERT_TRUE(window);
  query::QueryTable& grid = *window->m_grid;
  std::map<std::string, test::Side> sides;
  for (int c = 2; c < grid.model()->columnCount(); ++c) {
    const QModelIndex cell = grid.model()->index(0, c);
    if (cell.data().toString().trimmed().isEmpty()) continue;
    test::ScrollIntoView(grid, cell);
    sides[grid.model()->headerData(c, Qt::Horizontal).toString().toStdString()] =
        test::InkSide(*grid.viewport(), grid.visualRect(cell));
  }
  test::GrabScreen(desk_->Frame(), "CQueryBillDlg_alignment");
  EXPECT_EQ(sides["产品"], test::Side::Left);
  EXPECT_EQ(sides["仓库"], test::Side::Left);
  EXPECT_EQ(sides["购货单位"], test::Side::Left);
  EXPECT_EQ(sides["数量"], test::Side::Right);
  EXPECT_EQ(sides["单价"], test::Side::Right);
  EXPECT_EQ(sides["金额"], test::Side::Right);

  // The bill's card, opened by a double click on the line, lines its columns up alike.
  std::map<std::string, test::Side> card;
  test::WhenModal<CShowBillDlg>([&](CShowBillDlg& shown) {
    test::ShowOnDesktop(shown);
    QTableWidget& lines = *shown.m_grid;
    for (int c = 2; c < lines.columnCount(); ++c) {
      const QTableWidgetItem* heading = lines.item(0, c);
      const QTableWidgetItem* cell = lines.item(1, c);
      if (!heading || !cell || cell->text().trimmed().isEmpty()) continue;
      test::ScrollIntoView(lines, lines.model()->index(1, c));
      card[heading->text().trimmed().toStdString()] =
          test::InkSide(*lines.viewport(), lines.visualItemRect(cell));
    }
    test::GrabFitting(shown, "CShowBillDlg_alignment");
    test::Press(Qt::Key_Escape);
  });
  test::DoubleClickItem(grid, grid.model()->index(0, 3));
  EXPECT_EQ(card["产品"], test::Side::Left);
  EXPECT_EQ(card["仓库"], test::Side::Left);
  EXPECT_EQ(card["数量"], test::Side::Right);
  EXPECT_EQ(card["金额"], test::Side::Right);
}

TEST(QueryOtherWindows, EveryWindowTheQueriesOpenIsInstalledInTheProgram) {
  EXPECT_EQ(query::MissingOtherWindows(), std::vector<std::string>{});
}

}  // namespace
}  // namespace koval::client
