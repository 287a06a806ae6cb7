#include "print/CPropertyPage3.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>

#include "platform/registry/Registry.h"
#include "platform/text/Gbk.h"
#include "platform/ui/qt/FlexGrid.h"
#include "print/CPrintStyleSheet.h"
#include "print/CPropertyPage1.h"
#include "print/NoteFile.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom::test {
namespace {

using koval::test::FileBytes;
namespace input = koval::test;

class NotesPage : public PrintFixture {
 protected:
  NotesPage() {
    job.Title = "销售单";
    job.AccountSet = 1;
  }
  std::filesystem::path NotePath(const std::string& title) const {
    return NoteFile::PathFor(install.folder(), 1, title);
  }
  void WriteNotes(const std::string& title, const std::vector<NoteLine>& lines) {
    std::filesystem::create_directories(NotePath(title).parent_path());
    ASSERT_TRUE(NoteFile::Write(NotePath(title), lines));
  }
  // The page opened as the operator opens it: 打印风格设置 shown on its first page, and the
  // page's tab clicked.
  void Open() {
    host.AddPage(&first, "表页风格设置");
    host.AddPage(&page, "底部附加注释设置");
    input::ShowOnDesktop(host);
    input::ChooseTab(*host.Tabs(), QStringLiteral("底部附加注释设置"));
    ASSERT_EQ(host.Tabs()->currentWidget(), &page);
  }
  ui::FlexGrid& Grid() { return page.Grid(); }
  std::vector<QString> Row(int row) {
    std::vector<QString> cells;
    for (int c = 1; c <= 4; ++c) cells.push_back(Grid().TextMatrix(row, c));
    return cells;
  }
  // Every note as the grid shows it, for a failure's message.
  std::string Notes() {
    std::string notes;
    for (int r = 1; r < Grid().Rows(); ++r)
      notes += (Row(r)[1] + "|" + Row(r)[2] + "|" + Row(r)[3]).toStdString() + "\n";
    return notes;
  }
  void Click(int id) { input::Click(page.Control(id)); }
  QWidget* Editor(int id) { return page.Control(id); }
  void Select(int row, int col) {
    input::ClickCell(Grid(), row, col);
    ASSERT_EQ(Grid().Row(), row);
  }
  // A cell filled in: clicked, its text typed over or its list's entry chosen, and Enter.
  void Fill(int row, int col, const QString& text, bool enter = true) {
    // A cell whose editor is open already is typed into as it stands.
    QWidget* editor = Editor(col == 2   ? CPropertyPage3::kTextEditor
                             : col == 3 ? CPropertyPage3::kPositionEditor
                                        : CPropertyPage3::kShowEditor);
    if (!(editor->isVisible() && Grid().Row() == row && Grid().Col() == col)) Select(row, col);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }))
        << "the cell's editor has no focus";
    // Enter on the last cell of the last note would add a note: that cell is left by Tab.
    const Qt::Key leave = enter ? Qt::Key_Return : Qt::Key_Tab;
    if (col == 2) {
      input::Type(text);
      input::Press(leave);
    } else {
      ChooseInList(*static_cast<QComboBox*>(editor), text, leave);
    }
  }
  // A list chosen from by the keyboard: the arrows go to the entry and `leave` takes it (in a
  // cell's list Enter and Tab take it and leave the cell).
  static void ChooseInList(QComboBox& list, const QString& text, Qt::Key leave = Qt::Key_Return) {
    const int entry = list.findText(text);
    ASSERT_GE(entry, 0) << text.toStdString();
    // What the step into the cell queued (the editor shown over it) runs before the list opens.
    input::AwaitInputHandled();
    // A list without the focus opens on a click; one in a cell has it and opens on F4.
    if (input::FocusWidget() == &list)
      input::Press(Qt::Key_F4);
    else
      input::Click(&list);
    ASSERT_TRUE(list.view()->isVisible()) << "the list did not open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.view()->window()));
    // Keys reach the list once it has taken the keyboard; before that (a slow machine) an Enter
    // meant for it would go to the cell and step on, past the last note into a new one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return QApplication::activePopupWidget() == list.view()->window();
    })) << "the list never took the keyboard";
    // From no entry at all, the first Down goes to the first entry.
    const int steps = entry - list.view()->currentIndex().row();
    for (int i = 0; i < std::abs(steps); ++i) input::Press(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(QApplication::activePopupWidget(), list.view()->window()) << "the list closed";
    input::Press(leave);
    // The next key goes to the cell once the list has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
  }

  CPropertyPage1 first{job};
  CPropertyPage3 page{job};
  // After the pages: it goes first and hands them back.
  CPrintStyleSheet host;
  const std::vector<NoteLine> sales = {{"货物请当面点清", "居左", "显示"},
                                       {"质量问题七日内退换", "居中", "不显示"},
                                       {"谢谢惠顾", "居右", "显示"}};
};

// Without an install folder the page says so once, shows no notes and saves none: no note
// folder is made anywhere else (the working folder, say).
TEST_F(NotesPage, WithoutAnInstallFolderNothingIsReadOrWritten) {
  input::MessageBoxes boxes;
  ASSERT_TRUE(registry::DeleteValue(registry::kProductKey, "FilePath"));
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(install.folder() / "Pelmarix");
  Open();
  EXPECT_EQ(Grid().Rows(), 1);
  Click(CPropertyPage3::kAdd);
  Fill(1, 2, "注释");
  Fill(1, 3, "居左");
  Fill(1, 4, "显示", false);
  Click(CPropertyPage3::kSave);
  std::filesystem::current_path(working);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                               "找不到客户端的安装目录,附加注释不能读取和保存!", "写文件失败!"}))
      << Notes();
  EXPECT_FALSE(std::filesystem::exists(install.folder() / "Pelmarix" / "Pelmarix"));
}

TEST_F(NotesPage, OpensOnTheTitlesNotesAndListsTheAccountSetsFiles) {
  WriteNotes("销售单", sales);
  WriteNotes("采购单", {{"采购注释", "居中", "显示"}});
  WriteNotes("a.b", {});
  Open();
  ASSERT_EQ(Grid().Rows(), 4);
  EXPECT_EQ(Row(0), (std::vector<QString>{"序号", "辅助信息内容", "位置", "是否显示"}));
  EXPECT_EQ(Row(1), (std::vector<QString>{"1", "货物请当面点清", "居左", "显示"}));
  EXPECT_EQ(Row(3), (std::vector<QString>{"3", "谢谢惠顾", "居右", "显示"}));
  auto* files = static_cast<QComboBox*>(page.Control(CPropertyPage3::kImportList));
  ASSERT_EQ(files->count(), 3);
  EXPECT_EQ(files->itemText(0), "a");
  EXPECT_EQ(files->itemText(1), "采购单");
  EXPECT_EQ(files->itemText(2), "销售单");
  EXPECT_EQ(files->currentIndex(), 0);
}

TEST_F(NotesPage, WithoutANoteFileTheGridIsEmptyAndTheFolderIsMade) {
  Open();
  EXPECT_EQ(Grid().Rows(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(NotePath("销售单").parent_path()));
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(NotesPage, CellEditorsFollowTheKeys) {
  WriteNotes("销售单", sales);
  Open();
  Select(1, 2);
  auto* text = static_cast<QLineEdit*>(Editor(CPropertyPage3::kTextEditor));
  ASSERT_TRUE(text->isVisible());
  EXPECT_EQ(text->text(), "货物请当面点清");
  EXPECT_EQ(text->selectedText(), "货物请当面点清");
  EXPECT_EQ(Grid().TextMatrix(1, 0), "★");
  input::Type("当面点清");
  input::Press(Qt::Key_Return);
  EXPECT_EQ(Grid().TextMatrix(1, 2), "当面点清");
  EXPECT_FALSE(text->isVisible());
  EXPECT_EQ(Grid().Col(), 3);
  auto* position = static_cast<QComboBox*>(Editor(CPropertyPage3::kPositionEditor));
  ASSERT_TRUE(position->isVisible());
  EXPECT_EQ(position->currentText(), "居左");
  // Enter on the entry the list highlights takes it and goes on; Down leaves the next list.
  ChooseInList(*position, "居右");
  EXPECT_EQ(Grid().TextMatrix(1, 3), "居右");
  EXPECT_EQ(input::OpenAt(page.Editor()), std::pair(1, 4));
  input::Press(Qt::Key_Down);
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().TextMatrix(2, 0), "★");
  EXPECT_EQ(Grid().TextMatrix(1, 0), " ");

  // Left at the start of the text goes to the number column, which has no editor.
  Select(2, 2);
  input::Click(text, {1, text->height() / 2});
  ASSERT_EQ(text->cursorPosition(), 0);
  input::Press(Qt::Key_Left);
  EXPECT_EQ(Grid().Col(), 1);
  EXPECT_FALSE(text->isVisible());

  // Enter on the last cell of the last note adds a note and edits its text.
  Select(3, 4);
  input::Press(Qt::Key_Return);
  ASSERT_EQ(Grid().Rows(), 5);
  EXPECT_EQ(Grid().TextMatrix(4, 1), "4");
  EXPECT_EQ(Grid().Row(), 4);
  EXPECT_EQ(Grid().Col(), 2);
  EXPECT_TRUE(text->isVisible());
}

// The notes grid leaves a cell by the grids' one rule (tests/support/client/EditorKeys.h): Tab
// keeps what was typed and opens the next cell that has an editor, Escape gives back what the
// cell held and, with nothing changed, is the sheet's own.
TEST_F(NotesPage, TheCellsFollowTheGridsOneRule) {
  WriteNotes("销售单", sales);
  Open();
  input::RunEditorKeys(
      Grid(), page.Editor(),
      {{"Tab", {1, 2}, "当面点清", input::Key(Qt::Key_Tab), "当面点清", {1, 3}},
       {"Tab from a list", {1, 3}, "", input::Key(Qt::Key_Tab), "居左", {1, 4}},
       {"Tab on to the next note", {1, 4}, "", input::Key(Qt::Key_Tab), "显示", {2, 2}},
       {"Shift+Tab",
        {2, 2},
        "七日内退换",
        input::Key(Qt::Key_Tab, Qt::ShiftModifier),
        "七日内退换",
        {1, 4}},
       {"Escape", {2, 2}, "乙", input::Key(Qt::Key_Escape), "七日内退换", {2, 2}, "七日内退换"},
       {"a click on another cell",
        {2, 2},
        "质量问题",
        input::ClickOn(Grid(), 3, 3),
        "质量问题",
        {3, 3}}});
  ChooseInList(*static_cast<QComboBox*>(Editor(CPropertyPage3::kPositionEditor)), "居中",
               Qt::Key_Tab);
  EXPECT_EQ(Grid().TextMatrix(3, 3), "居中");
  EXPECT_EQ(input::OpenAt(page.Editor()), std::pair(3, 4));
  input::GrabScreen(host, "NotesPage_keys");
  // The first Escape closes the open cell and keeps the page; only the next one is the page's.
  input::Press(Qt::Key_Escape);
  EXPECT_FALSE(page.Editor().IsOpen());
  EXPECT_TRUE(host.isVisible());
  input::Press(Qt::Key_Escape);
  EXPECT_FALSE(host.isVisible());
}

TEST_F(NotesPage, AListTextThatIsNoItemOpensWithoutSelection) {
  WriteNotes("销售单", {{"注", "靠左", "显示"}});
  Open();
  Select(1, 3);
  auto* position = static_cast<QComboBox*>(Editor(CPropertyPage3::kPositionEditor));
  EXPECT_EQ(position->currentIndex(), -1);
  input::ClickCell(Grid(), 1, 1);
  EXPECT_EQ(Grid().TextMatrix(1, 3), "靠左");
}

TEST_F(NotesPage, DeletingKeepsTheNumbersInOrder) {
  WriteNotes("销售单", sales);
  Open();
  Select(2, 2);
  Click(CPropertyPage3::kDelete);
  ASSERT_EQ(Grid().Rows(), 3);
  EXPECT_EQ(Row(1)[1], "货物请当面点清");
  EXPECT_EQ(Row(2), (std::vector<QString>{"2", "谢谢惠顾", "居右", "显示"}));
  EXPECT_EQ(Grid().Row(), 2);
  Click(CPropertyPage3::kDelete);  // the last note: the one above becomes current
  ASSERT_EQ(Grid().Rows(), 2);
  EXPECT_EQ(Grid().Row(), 1);
  Click(CPropertyPage3::kDelete);
  EXPECT_EQ(Grid().Rows(), 1);
  Click(CPropertyPage3::kDelete);
  EXPECT_EQ(Grid().Rows(), 1);
}

TEST_F(NotesPage, SavingRefusesIncompleteNotesAndWritesTheFileWhole) {
  input::MessageBoxes boxes;
  WriteNotes("销售单", sales);
  Open();
  const std::string before = FileBytes(NotePath("销售单"));
  Click(CPropertyPage3::kAdd);
  ASSERT_EQ(Grid().Rows(), 5);
  Fill(4, 2, "  ");
  Click(CPropertyPage3::kSave);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"注释内容不完整,请填写完全!"});
  EXPECT_EQ((std::pair{Grid().Row(), Grid().Col()}), (std::pair{4, 2}));
  EXPECT_TRUE(Editor(CPropertyPage3::kTextEditor)->isVisible());
  EXPECT_EQ(FileBytes(NotePath("销售单")), before);

  Fill(4, 2, " 新注释 ");
  Fill(4, 3, "居中");
  Fill(4, 4, "显示", false);
  Select(2, 1);
  Click(CPropertyPage3::kDelete);
  Click(CPropertyPage3::kSave);
  EXPECT_EQ(boxes.Texts().back(), "保存成功!") << Notes();
  EXPECT_EQ(FileBytes(NotePath("销售单")),
            text::Utf8ToGbk("货物请当面点清\t居左\t显示\r\n谢谢惠顾\t居右\t显示\r\n"
                            " 新注释 \t居中\t显示\r\n"));

  // No notes at all give an empty file.
  for (int i = 0; i < 3; ++i) Click(CPropertyPage3::kDelete);
  ASSERT_EQ(Grid().Rows(), 1);
  Click(CPropertyPage3::kSave);
  EXPECT_TRUE(std::filesystem::exists(NotePath("销售单")));
  EXPECT_EQ(FileBytes(NotePath("销售单")), "");
}

TEST_F(NotesPage, BringingInIsLeftWhenNotConfirmed) {
  WriteNotes("销售单", sales);
  WriteNotes("采购单", {{"采购注释", "居中", "显示"}});
  input::MessageBoxes boxes;
  Open();
  ChooseInList(*static_cast<QComboBox*>(page.Control(CPropertyPage3::kImportList)), "采购单");
  boxes.Answer(QMessageBox::No);
  Click(CPropertyPage3::kImport);
  EXPECT_EQ(Grid().Rows(), 4);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"您真的要引入吗?"});
}

TEST_F(NotesPage, BringingInReplacesTheNotesOnceConfirmed) {
  WriteNotes("销售单", sales);
  WriteNotes("采购单", {{"采购注释", "居中", "显示"}});
  input::MessageBoxes boxes;
  Open();
  ChooseInList(*static_cast<QComboBox*>(page.Control(CPropertyPage3::kImportList)), "采购单");
  boxes.Answer(QMessageBox::Yes);
  Click(CPropertyPage3::kImport);
  ASSERT_EQ(Grid().Rows(), 2);
  EXPECT_EQ(Row(1), (std::vector<QString>{"1", "采购注释", "居中", "显示"}));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"您真的要引入吗?"});
  // Only a save makes them the title's notes.
  EXPECT_EQ(NoteFile::Read(NotePath("销售单")), sales);
}

TEST_F(NotesPage, NothingToBringIn) {
  input::MessageBoxes boxes;
  Open();
  Click(CPropertyPage3::kImport);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"没有引入的文件"});
}

}  // namespace
}  // namespace koval::pressroom::test
