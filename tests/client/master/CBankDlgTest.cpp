// The code-table editor's window as the operator drives it: cells clicked and typed into, the
// main window's toolbar giving its commands, the file dialog and the questions answered; a
// picture of it in screens/.
#include <QFileDialog>
#include <QTest>
#include <regex>

#include "client/master/CBankDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/CTamselGrid.h"
#include "platform/text/Gbk.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client::master {
namespace {

constexpr int32_t kUnits = 1;

class CBankDlgTest : public MasterTest {
 protected:
  void SetUp() override { LogInOverUnits(); }
};

TEST_F(CBankDlgTest, TheGridShowsTheTableAndAClickedCellIsEditedInPlace) {
  auto window = Open<CBankDlg>(1, kUnits);
  EXPECT_EQ(window->m_grid->Cols(), 3);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "单位名称");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "米");
  EXPECT_EQ(window->m_grid->RowData(2), 20000);
  EXPECT_EQ(window->m_grid->TextMatrix(1, 0), "★");
  Click(*window->m_grid, 2, 2);
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "米");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 0), "★");
  EXPECT_TRUE(SaveScreen(*window, "code_table_editing"));
  test::MessageBoxes boxes;
  boxes.Answer(QMessageBox::Yes);
  test::Type("码");
  // The click on another cell takes the focus from the edit, which commits the cell.
  Click(*window->m_grid, 1, 1);
  EXPECT_TRUE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "码");
  EXPECT_EQ(Query("select l_1 from ta_1 where l_id = 20000"), (Lines{"码"}));
}

TEST_F(CBankDlgTest, TheMainViewsCommandsReachTheModel) {
  test::MessageBoxes boxes;
  auto* window = OpenFromMenu<CBankDlg>(QStringLiteral("计量单位"));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->ContextPopup(), 2);
  desk_->ClickTool(QStringLiteral("增加记录"));
  ASSERT_EQ(window->m_grid->Rows(), 4);
  EXPECT_EQ(window->m_grid->TextMatrix(3, 1), "3");
  EXPECT_FALSE(window->m_edit->isHidden());
  test::Type("箱");
  test::Press(Qt::Key_Up);
  EXPECT_EQ(Query("select l_1 from ta_1 where l_id = $1", {window->m_grid->RowData(3)}),
            (Lines{"箱"}));
  EXPECT_TRUE(SaveScreen(desk_->Frame(), "code_table_1024x768"));

  test::TempFolder folder;
  const std::string file = (folder / "units.xls").string();
  test::WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    test::Press(Qt::Key_A, Qt::ControlModifier);
    test::Type(QString::fromStdString(file));
    test::Press(Qt::Key_Return);
  });
  desk_->ClickTool(QStringLiteral("导出"));
  EXPECT_EQ(test::FileBytes(file),
            text::Utf8ToGbk("计量单位\r\n序号\t单位名称\r\n1\t个\r\n2\t米\r\n3\t箱\r\n"));
  boxes.Clear();
  boxes.Answer(QMessageBox::Yes);
  Click(*window->m_grid, 3, 2);
  desk_->ClickTool(QStringLiteral("删除"));
  EXPECT_EQ(window->m_grid->Rows(), 3);
  EXPECT_EQ(boxes.Texts(), (Lines{"您真的要删除该项吗?"}));
}

// Another workstation, a program of its own, renames a unit while this window shows the old name:
// the operator's change of that cell is told first, naming who renamed it, before any question,
// and the cell then shows what is stored; a change of it is asked about naming the stored name.
TEST_F(CBankDlgTest, ACellChangedElsewhereIsToldBeforeTheQuestionAndShownAsStored) {
  auto window = Open<CBankDlg>(1, kUnits);
  const test::LoginElsewhere other(SameOperatorElsewhere());
  int status = -1;
  const std::string output = test::CallAsWorkstation(
      KOVAL_MTCALL, other.computerName(), "Billcore.AlterData Alter 1 aa 1 20000 米乙 1", status);
  ASSERT_EQ(status, 0) << output;

  // No answer is queued: a question asked before the refusal fails the test.
  test::MessageBoxes boxes;
  Click(*window->m_grid, 2, 2);
  test::Type("米甲");
  Click(*window->m_grid, 1, 1);
  const Lines told = boxes.Texts();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], std::regex("此行数据已被" + other.computerName() +
                                                   "/王五于.+修改,请重新打开后再改!")))
      << told[0];
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "米乙");
  EXPECT_EQ(Query("select l_1 from ta_1 where l_id = 20000"), (Lines{"米乙"}));
  EXPECT_TRUE(SaveScreen(*window, "code_table_changed_elsewhere"));

  boxes.Clear();
  boxes.Answer(QMessageBox::Yes);
  Click(*window->m_grid, 2, 2);
  test::Type("米丙");
  Click(*window->m_grid, 1, 1);
  EXPECT_EQ(boxes.Texts(), Lines{"[第2行]的[单位名称]列已经由[米乙]改为[米丙] 您真的确认修改吗?"});
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "米丙");
  EXPECT_EQ(Query("select l_1 from ta_1 where l_id = 20000"), (Lines{"米丙"}));
}

// The grids' one rule for leaving a cell, in the code table: each changed cell of a stored row is
// asked about first; Enter in the last column goes on to the next row's number, which has no
// editor; a repeated name is refused and stays in the editor, a click on another cell told again
// and dropped.
TEST_F(CBankDlgTest, TheEditorsKeysCommitAndGoOnAsInEveryGrid) {
  auto window = Open<CBankDlg>(1, kUnits);
  ui::FlexGrid& grid = *window->m_grid;
  test::MessageBoxes boxes;
  for (int asked = 0; asked < 5; ++asked) boxes.Answer(QMessageBox::Yes);
  test::RunEditorKeys(
      grid, window->Editor(),
      {{"Enter", {1, 2}, "只", test::Key(Qt::Key_Return), "只", {0, 0}},
       {"Tab", {1, 2}, "条", test::Key(Qt::Key_Tab), "条", {2, 2}},
       {"Shift+Tab", {2, 2}, "尺", test::Key(Qt::Key_Tab, Qt::ShiftModifier), "尺", {1, 2}},
       {"Down", {1, 2}, "片", test::Key(Qt::Key_Down), "片", {2, 2}},
       {"Escape", {2, 2}, "箱", test::Key(Qt::Key_Escape), "尺", {2, 2}, "尺"},
       {"a click on another cell", {2, 2}, "码", test::ClickOn(grid, 1, 2), "码", {1, 2}},
       {"a refused name", {2, 2}, "片", test::Key(Qt::Key_Return), "码", {2, 2}, "片"},
       {"a refused name, then a click before the keys",
        {2, 2},
        "",
        test::RefusedThenClickBeforeFocus(boxes, grid, 1, 2),
        "码",
        {2, 2},
        "片"}});
  // The change refused, at Enter and again at the click, with no question before.
  const Lines told = boxes.Texts();
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(Lines(told.end() - 3, told.end()), Lines(3, "重复,请重新输入!"));
  EXPECT_EQ(Query("select l_1 from ta_1 order by l_id"), (Lines{"片", "码"}));
  EXPECT_TRUE(SaveScreen(*window, "code_table_refused"));
}

// A row's number is the table's own and opens no editor: what is typed on it sounds and goes
// nowhere, least of all into the grid's search for a row, which would move the current row.
TEST_F(CBankDlgTest, TypingOnARowsNumberKeepsTheCurrentCell) {
  auto window = Open<CBankDlg>(1, kUnits);
  test::MessageBoxes boxes;
  ui::FlexGrid& grid = *window->m_grid;
  Click(grid, 2, 1);
  ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 1));
  ASSERT_TRUE(window->m_edit->isHidden());
  const QString first = grid.TextMatrix(1, 1).trimmed().left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("米")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 1));
    EXPECT_TRUE(window->m_edit->isHidden());
  }
  EXPECT_EQ(boxes.Texts(), Lines{});
}

// An operator who may add units but not change them.
class CBankDlgWithoutModifyTest : public MasterTest {
 protected:
  void SetUp() override {
    StoreUnits();
    LogIn({kUnits}, {{kUnits, "新增"}});
  }
};

// A stored row he may not change opens no editor; what he types there is told, not dropped
// without a word, and leaves the cell and the current cell as they were. A click to look is no
// change and says nothing.
TEST_F(CBankDlgWithoutModifyTest, TypingOnARowTheOperatorMayNotChangeIsToldWhy) {
  auto window = Open<CBankDlg>(1, kUnits);
  test::MessageBoxes boxes;
  Click(*window->m_grid, 2, 2);
  EXPECT_TRUE(window->m_edit->isHidden());
  EXPECT_EQ(boxes.Texts(), Lines{});
  EXPECT_EQ(window->m_grid->Row(), 2);
  EXPECT_EQ(window->m_grid->Col(), 2);
  ExpectTypingRefused(*window->m_grid, *window->m_edit, boxes, {"个", "g"},
                      "您没有操作此功能的权限!");
  EXPECT_TRUE(SaveScreen(*window, "code_table_typing_refused"));
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "米");
  EXPECT_EQ(Query("select l_1 from ta_1 order by l_id"), (Lines{"个", "米"}));
}

}  // namespace
}  // namespace koval::client::master
