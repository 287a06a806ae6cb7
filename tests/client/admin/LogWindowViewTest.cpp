// The operation-log window on the screen at a long log, driven as an operator does.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QProgressDialog>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

#include "client/admin/CLogDlg.h"
#include "client/admin/CSearchOptionDlg.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class LogWindowViewTest : public AdminTest {
 protected:
  LogWindowViewTest() { LogIn(); }
  test::MessageBoxes boxes_;
};

TEST_F(LogWindowViewTest, AtTheSmallestScreenEveryColumnStaysInViewAndTheMarksAreClickable) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '执行修改 ' || g || ' 号 账套 [某某市某某区某某贸易有限责任公司第二分公司] 操作', "
      "'2005-01-01'::timestamp + g * interval '1 minute', 'ACCOUNTING-PC-' || (g % 7), 1 "
      "FROM generate_series(1, 450) AS g");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  for (int notch = 0; notch < 1000 && dlg->Grid->Rows() == 1 + 200; ++notch)
    test::Wheel(dlg->Grid->viewport(), -120);
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 400);
  desk.GrabAtBothSizes("CLogDlg_long_log");
  const QHeaderView& columns = *dlg->Grid->horizontalHeader();
  EXPECT_LE(columns.length(), dlg->Grid->viewport()->width());
  const int row = dlg->Grid->TopRow() + 1;
  test::ClickCell(*dlg->Grid, row, 5);
  EXPECT_TRUE(dlg->IsMarked(row));
  EXPECT_EQ(test::CutCells(*dlg->Grid), std::vector<std::string>{});
}

// The grid's columns fit it from the window's first showing, before any 查询, as they do after
// one and on a screen of the other size: 选择 in view and no sideways scroll bar. The window is
// first shown on the smallest screen and on a wider one.
class LogWindowFirstShownTest : public LogWindowViewTest,
                                public ::testing::WithParamInterface<QSize> {};

TEST_P(LogWindowFirstShownTest, TheColumnsFitTheGridFromItsFirstShowing) {
  const QSize screen = GetParam(), wider(1280, 1024);
  const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
  test::MainWindowHost desk(screen);
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  const struct {
    const char* moment;
    std::function<void()> take;
  } moments[] = {
      {"first shown", [] {}},
      {"查询", [&] { test::Click(test::Button(*dlg, "查询")); }},
      {"the other screen", [&] { desk.Resize(screen == wider ? test::kSmallestScreen : wider); }},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.moment);
    moment.take();
    test::AwaitInputHandled();
    const QHeaderView& columns = *dlg->Grid->horizontalHeader();
    EXPECT_LE(columns.length(), dlg->Grid->viewport()->width());
    EXPECT_FALSE(dlg->Grid->horizontalScrollBar()->isVisible());
    const int mark = columns.logicalIndex(columns.count() - 1);
    EXPECT_LE(columns.sectionViewportPosition(mark) + columns.sectionSize(mark),
              dlg->Grid->viewport()->width());
    if (&moment == &moments[0]) test::GrabScreen(desk.Frame(), "CLogDlg_first_shown_" + size);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LogWindowFirstShownTest,
                         ::testing::Values(test::kSmallestScreen, QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "Wide" + std::to_string(info.param.width());
                         });

// 选择 goes by the lines listed when it is pressed: it marks every one unless every one is marked
// already, then clears them. A list read again comes unmarked, and so do the lines a page brings
// after 选择, so 删除 takes the lines seen and marked, said with their count.
TEST_F(LogWindowViewTest, MarkAllMarksTheLinesListedWhateverWasPressedBefore) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '第 ' || g || ' 行', '2005-01-01'::timestamp + g * interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 450) AS g");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  auto marked = [dlg] {
    int count = 0;
    for (int row = 1; row < dlg->Grid->Rows(); ++row) count += dlg->IsMarked(row) ? 1 : 0;
    return count;
  };
  const struct {
    const char* step;
    std::function<void()> act;
    int rows, marked;
  } steps[] = {
      {"查询", [&] { test::Click(test::Button(*dlg, "查询")); }, 200, 0},
      {"选择", [&] { test::Click(test::Button(*dlg, "选择")); }, 200, 200},
      {"查询 again", [&] { test::Click(test::Button(*dlg, "查询")); }, 200, 0},
      {"选择 on the new list", [&] { test::Click(test::Button(*dlg, "选择")); }, 200, 200},
      {"one line unmarked by a click",
       [&] { test::ClickCell(*dlg->Grid, dlg->Grid->TopRow() + 1, 5); }, 200, 199},
      {"选择 with a line unmarked", [&] { test::Click(test::Button(*dlg, "选择")); }, 200, 200},
      {"选择 with every line marked", [&] { test::Click(test::Button(*dlg, "选择")); }, 200, 0},
      {"选择 once more", [&] { test::Click(test::Button(*dlg, "选择")); }, 200, 200},
      {"the next page",
       [&] {
         for (int notch = 0; notch < 1000 && dlg->Grid->Rows() == 1 + 200; ++notch)
           test::Wheel(dlg->Grid->viewport(), -120);
       },
       400, 200},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    step.act();
    ASSERT_EQ(dlg->Grid->Rows(), 1 + step.rows);
    EXPECT_EQ(marked(), step.marked);
  }
  for (int row = 201; row <= 400; ++row) ASSERT_FALSE(dlg->IsMarked(row)) << row;
  test::GrabScreen(desk.Frame(), "CLogDlg_marked_then_paged");
  EXPECT_EQ(boxes_.Texts(), Lines{});
  boxes_.Answer(QMessageBox::Ok);
  test::Click(test::Button(*dlg, "删除"));
  EXPECT_EQ(boxes_.Texts(), Lines{"已选择 200 条记录。\n您真的要删除这些记录吗?"});
  // The 200 listed first (the window's opening and the newest 199 lines) went, and the
  // deletion's own line came; the list was read again, unmarked.
  EXPECT_EQ(Query("SELECT count(*), max(split_part(l_Operate, ' ', 2)::int) FROM TA_Log "
                  "WHERE l_Operate LIKE '第%'"),
            Lines{"251|251"});
  EXPECT_EQ(LogTexts().back(), "执行删除操作日志操作");
  EXPECT_EQ(Query("SELECT count(*) FROM TA_Log"), Lines{"252"});
  EXPECT_EQ(marked(), 0);
}

// 导出 of a long log: the file is chosen, the count asked about, the progress shown, and 取消
// gives the export up, the file never made and the list as it was.
TEST_F(LogWindowViewTest, ALongExportIsAskedAboutShowsItsProgressAndIsGivenUpByCancel) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '第 ' || g || ' 行', '2005-01-01'::timestamp + g * interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 30000) AS g");
  test::TempFolder folder;
  const QString file = QString::fromStdString((folder / "log.xls").string());
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 200);
  test::WhenModal<QFileDialog>([&](QFileDialog& files) {
    test::AwaitActive(files);
    test::Type(file);
    test::Press(Qt::Key_Return);
  });
  boxes_.Answer(QMessageBox::Ok);
  bool progressShown = false;
  // The progress is looked for from the question on, which the export's first step follows: the
  // file dialog before it may take longer than a look lasts on a busy machine.
  boxes_.WhileShown([&](const test::MessageBoxes::Box& box) {
    if (box.text.find("是否继续") == std::string::npos) return;
    test::WhenModal<QProgressDialog>([&](QProgressDialog& progress) {
      progressShown = true;
      EXPECT_EQ(progress.windowTitle(), "导出");
      EXPECT_LT(progress.value(), progress.maximum());
      test::GrabFitting(progress, "CLogDlg_export_progress");
      test::Click(test::Button(progress, "取消"));
    });
  });
  desk.ClickTool("导出");
  EXPECT_TRUE(progressShown);
  // The window's own opening is a line of the log too.
  EXPECT_EQ(boxes_.Texts(), Lines{"将导出符合条件的 30001 条日志,是否继续?"});
  EXPECT_FALSE(std::filesystem::exists(folder / "log.xls"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
  EXPECT_EQ(dlg->Grid->Rows(), 1 + 200);
}

// 条件 on a long log: the dialog offers each workstation and operator of the log once, and an
// operator and a workstation chosen from its lists with one day typed narrow the list to the one
// line of that operator at that workstation.
TEST_F(LogWindowViewTest, TheConditionsDialogOffersTheLogsNamesAndNarrowsTheListByThem) {
  const int clerk = AddOperatorRow("赵六");
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT CASE WHEN g % 3 = 0 THEN $1 ELSE 0 END, '执行保存 ' || g || ' 号销售单操作', "
      "'2005-01-01'::timestamp + g * interval '1 minute', 'WS' || (g % 3), 1 "
      "FROM generate_series(1, 6000) AS g",
      {clerk});
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "VALUES ($1, '执行审核 7 号调拨单操作', '2005-01-02 10:00:00', 'ws2 ', 1)",
      {clerk});
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::WhenModal<CSearchOptionDlg>([&](CSearchOptionDlg& options) {
    test::AwaitActive(options);
    QStringList computers, operators;
    for (int i = 0; i < options.ComputerBox->count(); ++i)
      computers << options.ComputerBox->itemText(i);
    for (int i = 0; i < options.OperatorBox->count(); ++i)
      operators << options.OperatorBox->itemText(i);
    // In the order of their names, each as its newest line spells it; this workstation's opening
    // of the window is a line too.
    QStringList expected{"WS0", "WS1", "WS2", QString::fromStdString(client_.computerName())};
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(computers, expected) << computers.join(",").toStdString();
    EXPECT_EQ(operators, (QStringList{"超级用户", "赵六"})) << operators.join(",").toStdString();
    test::ClickBox(*options.OperatorCheck);
    test::ChooseInCombo(*options.OperatorBox, "赵六");
    test::ClickBox(*options.ComputerCheck);
    test::ChooseInCombo(*options.ComputerBox, "WS2");
    test::ClickBox(*options.ExecTimeCheck);
    test::ReplaceText(*options.ExecFromEdit, "2005-01-02");
    test::ReplaceText(*options.ExecToEdit, "2005-01-02");
    test::GrabFitting(options, "CSearchOptionDlg_long_log");
    test::Click(test::Button(options, "确定"));
  });
  test::Click(test::Button(*dlg, "条件"));
  EXPECT_EQ(boxes_.Texts(), Lines{});
  ASSERT_EQ(dlg->Grid->Rows(), 2);
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 1), "赵六");
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 2), "执行审核 7 号调拨单操作");
}

// A reader hears the log's list by its frame's caption and each condition's field by the box
// that ticks it, the two days of 执行时间 as its first and last.
TEST_F(LogWindowViewTest, AReaderHearsTheListAndEachConditionByItsCaption) {
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  EXPECT_EQ(test::AccessibleName(dlg->Grid).toStdString(), "日志列表");
  Lines names;
  test::WhenModal<CSearchOptionDlg>([&](CSearchOptionDlg& options) {
    test::AwaitActive(options);
    for (QWidget* field :
         {static_cast<QWidget*>(options.OperatorBox), static_cast<QWidget*>(options.ComputerBox),
          static_cast<QWidget*>(options.ContentEdit), static_cast<QWidget*>(options.ExecFromEdit),
          static_cast<QWidget*>(options.ExecToEdit)})
      names.push_back(test::AccessibleName(field).toStdString());
    test::Click(test::Button(options, "取消"));
  });
  test::Click(test::Button(*dlg, "条件"));
  EXPECT_EQ(names, (Lines{"操作员", "工作站", "执行内容", "执行时间 起", "执行时间 止"}));
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// A list read again after a deletion made at the end of a long list starts at its first line, and
// scrolling it to its end brings its next page as it did before.
TEST_F(LogWindowViewTest, AListReadAgainAfterADeletionStartsAtItsTopAndPagesOn) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '第 ' || g || ' 行', '2005-01-01'::timestamp + g * interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 1000) AS g");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  const auto scrollToTheEnd = [dlg] {
    const int rows = dlg->Grid->Rows();
    for (int notch = 0; notch < 1000 && dlg->Grid->Rows() == rows; ++notch)
      test::Wheel(dlg->Grid->viewport(), -120);
  };
  scrollToTheEnd();
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 400);
  test::ClickCell(*dlg->Grid, dlg->Grid->TopRow() + 1, 5);
  boxes_.Answer(QMessageBox::Ok);
  test::Click(test::Button(*dlg, "删除"));
  EXPECT_EQ(boxes_.Texts(), Lines{"已选择 1 条记录。\n您真的要删除这些记录吗?"});
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 200);
  test::AwaitInputHandled();
  EXPECT_EQ(dlg->Grid->TopRow(), 1);
  scrollToTheEnd();
  EXPECT_EQ(dlg->Grid->Rows(), 1 + 400);
}

// The next page brought by dragging the scroll bar's slider to its end, at either screen size:
// the X server shows the row numbers (序号) as the header paints them, beside their lines.
class LogWindowPagingTest : public LogWindowViewTest,
                            public ::testing::WithParamInterface<QSize> {};

TEST_P(LogWindowPagingTest, TheRowNumbersOnScreenAreTheOnesOfTheLinesAPageBrings) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '第 ' || g || ' 行', '2005-01-01'::timestamp + g * interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 1000) AS g");
  const QSize screen = GetParam();
  const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
  test::MainWindowHost desk(screen);
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 200);
  test::DragSliderToEnd(*dlg->Grid, Qt::Vertical);
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 400);
  EXPECT_TRUE(test::AwaitShownAsDrawn(*dlg->Grid->verticalHeader()->viewport(),
                                      "CLogDlg_paged_numbers_" + size))
      << "the screen shows other row numbers than the header paints";
  test::GrabScreen(desk.Frame(), "CLogDlg_paged_" + size);
}

INSTANTIATE_TEST_SUITE_P(Screens, LogWindowPagingTest,
                         ::testing::Values(test::kSmallestScreen, QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "Wide" + std::to_string(info.param.width());
                         });

// The log's lines take no typing: what is typed on them sounds and goes nowhere, least of all
// into the grid's search for a row, which would move the current line.
TEST_F(LogWindowViewTest, TypingOnTheLogKeepsTheCurrentLine) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '第 ' || g || ' 行', '2005-01-01'::timestamp + g * interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 5) AS g");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  ui::FlexGrid& grid = *dlg->Grid;
  // (The login is logged too.)
  ASSERT_GE(grid.Rows(), 1 + 5);
  test::ClickCell(grid, 3, 2);
  ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(3, 2));
  const QString first = grid.TextMatrix(1, 2).left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("w")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(3, 2));
  }
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// The wrong passwords of the last five minutes stay when the log is deleted (the count of wrong
// answers needs them): a choice of only those is refused before anything is asked; a choice with
// others is asked about counting what goes and naming what stays, and the list read again shows
// what stayed under the deletion's own line.
TEST_F(LogWindowViewTest, ADeletionCountsWhatGoesKeepsTheRecentWrongPasswordsAndShowsItsOwnLine) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '密码错误', date_trunc('second', localtimestamp) - interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 3); "
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) VALUES "
      "(0, '第 1 行', '2005-01-01 00:01:00', 'WS1', 1), (0, '第 2 行', '2005-01-01 00:02:00', "
      "'WS1', 1), (0, '密码错误', '2004-12-31 00:00:00', 'WS1', 1), "
      "(0, '密码错误', '2004-12-31 00:01:00', 'WS1', 1)");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  ui::FlexGrid& grid = *dlg->Grid;
  const auto recentWrongPasswords = [&grid] {
    std::vector<int> rows;
    for (int row = 1; row < grid.Rows(); ++row)
      if (grid.TextMatrix(row, 2) == "密码错误" && grid.TextMatrix(row, 3) > "2020")
        rows.push_back(row);
    return rows;
  };
  ASSERT_EQ(recentWrongPasswords().size(), 3u);
  for (int row : recentWrongPasswords()) test::ClickCell(grid, row, 5);
  test::Click(test::Button(*dlg, "删除"));
  EXPECT_EQ(
      boxes_.Texts(),
      Lines{"所选的记录都是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的限制还要用到)!"});
  EXPECT_EQ(Query("SELECT count(*) FROM TA_Log WHERE l_Operate = '密码错误'"), Lines{"5"});

  boxes_.Clear();
  test::Click(test::Button(*dlg, "选择"));
  const int listed = grid.Rows() - 1;
  for (int row = 1; row < grid.Rows(); ++row) ASSERT_TRUE(dlg->IsMarked(row)) << row;
  boxes_.Answer(QMessageBox::Ok);
  test::Click(test::Button(*dlg, "删除"));
  EXPECT_EQ(boxes_.Texts(),
            (Lines{"已选择 " + std::to_string(listed) +
                       " 条记录,其中 3 条是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的限制"
                       "还要用到),将保留。\n您真的要删除其余 " +
                       std::to_string(listed - 3) + " 条记录吗?",
                   "有3条最近5分钟内的密码错误记录暂不能删除(密码错误次数的限制还要用到),"
                   "其余记录已删除。"}));
  // The list read again holds the deletion's own line, newest, over what stayed.
  ASSERT_EQ(grid.Rows(), 1 + 4);
  EXPECT_EQ(grid.TextMatrix(1, 2), "执行删除操作日志操作");
  EXPECT_EQ(recentWrongPasswords(), (std::vector<int>{2, 3, 4}));
  test::GrabScreen(desk.Frame(), "CLogDlg_deleted_keeping_wrong_passwords");
}

}  // namespace
}  // namespace koval::client
