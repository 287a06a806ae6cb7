#include "print/CPropertyPage3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/registry/Registry.h"
#include "platform/text/Gbk.h"
#include "platform/ui/qt/FlexGrid.h"
#include "print/NoteFile.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/TempFolder.h"

namespace koval::pressroom::test {
namespace {

using koval::test::FileBytes;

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
  void Open() {
    page.resize(600, 400);
    page.show();
    QApplication::setActiveWindow(&page);
    page.OnInitDialog();
  }
  ui::FlexGrid& Grid() { return page.Grid(); }
  std::vector<QString> Row(int row) {
    std::vector<QString> cells;
    for (int c = 1; c <= 4; ++c) cells.push_back(Grid().TextMatrix(row, c));
    return cells;
  }
  void Click(int id) { static_cast<QPushButton*>(page.Control(id))->click(); }
  QWidget* Editor(int id) { return page.Control(id); }
  void Select(int row, int col) {
    Grid().SetCurrent(row, col);
    ASSERT_EQ(Grid().Row(), row);
  }

  CPropertyPage3 page{job};
  const std::vector<NoteLine> sales = {{"货物请当面点清", "居左", "显示"},
                                       {"质量问题七日内退换", "居中", "不显示"},
                                       {"谢谢惠顾", "居右", "显示"}};
};

// Without an install folder the page says so once, shows no notes and saves none: no note
// folder is made anywhere else (the working folder, say).
TEST_F(NotesPage, WithoutAnInstallFolderNothingIsReadOrWritten) {
  ASSERT_TRUE(registry::DeleteValue(registry::kProductKey, "FilePath"));
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(install.folder() / "Pelmarix");
  Open();
  EXPECT_EQ(Grid().Rows(), 1);
  Click(CPropertyPage3::kAdd);
  Grid().SetTextMatrix(1, 2, "注释");
  Grid().SetTextMatrix(1, 3, "居左");
  Grid().SetTextMatrix(1, 4, "显示");
  Click(CPropertyPage3::kSave);
  std::filesystem::current_path(working);
  ASSERT_EQ(messages.Count(), 2u);
  EXPECT_EQ(messages.Messages()[0].text, "找不到客户端的安装目录,附加注释不能读取和保存!");
  EXPECT_EQ(messages.Messages()[1].text, "写文件失败!");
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
  text->setText("当面点清");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(Grid().TextMatrix(1, 2), "当面点清");
  EXPECT_FALSE(text->isVisible());
  EXPECT_EQ(Grid().Col(), 3);
  auto* position = static_cast<QComboBox*>(Editor(CPropertyPage3::kPositionEditor));
  ASSERT_TRUE(position->isVisible());
  EXPECT_EQ(position->currentText(), "居左");
  position->setCurrentIndex(2);
  QTest::keyClick(position, Qt::Key_Down);
  EXPECT_EQ(Grid().TextMatrix(1, 3), "居右");
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().TextMatrix(2, 0), "★");
  EXPECT_EQ(Grid().TextMatrix(1, 0), " ");

  // Left at the start of the text goes to the number column, which has no editor.
  Select(2, 2);
  text->setCursorPosition(0);
  QTest::keyClick(text, Qt::Key_Left);
  EXPECT_EQ(Grid().Col(), 1);
  EXPECT_FALSE(text->isVisible());

  // Enter on the last cell of the last note adds a note and edits its text.
  Select(3, 4);
  QTest::keyClick(Editor(CPropertyPage3::kShowEditor), Qt::Key_Return);
  ASSERT_EQ(Grid().Rows(), 5);
  EXPECT_EQ(Grid().TextMatrix(4, 1), "4");
  EXPECT_EQ(Grid().Row(), 4);
  EXPECT_EQ(Grid().Col(), 2);
  EXPECT_TRUE(text->isVisible());
}

TEST_F(NotesPage, AListTextThatIsNoItemOpensWithoutSelection) {
  WriteNotes("销售单", {{"注", "靠左", "显示"}});
  Open();
  Select(1, 3);
  auto* position = static_cast<QComboBox*>(Editor(CPropertyPage3::kPositionEditor));
  EXPECT_EQ(position->currentIndex(), -1);
  Grid().setFocus();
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
  WriteNotes("销售单", sales);
  Open();
  const std::string before = FileBytes(NotePath("销售单"));
  Click(CPropertyPage3::kAdd);
  ASSERT_EQ(Grid().Rows(), 5);
  Grid().SetTextMatrix(4, 2, "  ");
  Click(CPropertyPage3::kSave);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "注释内容不完整,请填写完全!");
  EXPECT_EQ((std::pair{Grid().Row(), Grid().Col()}), (std::pair{4, 2}));
  EXPECT_TRUE(Editor(CPropertyPage3::kTextEditor)->isVisible());
  EXPECT_EQ(FileBytes(NotePath("销售单")), before);

  Grid().SetTextMatrix(4, 2, " 新注释 ");
  Grid().SetTextMatrix(4, 3, "居中");
  Grid().SetTextMatrix(4, 4, "显示");
  Select(2, 1);
  Click(CPropertyPage3::kDelete);
  Click(CPropertyPage3::kSave);
  EXPECT_EQ(messages.Messages().back().text, "保存成功!");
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

TEST_F(NotesPage, BringingInReplacesTheNotesOnlyWhenConfirmed) {
  WriteNotes("销售单", sales);
  WriteNotes("采购单", {{"采购注释", "居中", "显示"}});
  Open();
  auto* files = static_cast<QComboBox*>(page.Control(CPropertyPage3::kImportList));
  files->setCurrentIndex(files->findText("采购单"));
  messages.SetAnswer(ui::MessageResult::No);
  Click(CPropertyPage3::kImport);
  EXPECT_EQ(Grid().Rows(), 4);
  messages.SetAnswer(ui::MessageResult::Yes);
  Click(CPropertyPage3::kImport);
  ASSERT_EQ(Grid().Rows(), 2);
  EXPECT_EQ(Row(1), (std::vector<QString>{"1", "采购注释", "居中", "显示"}));
  EXPECT_EQ(messages.Messages().back().text, "您真的要引入吗?");
  // Only a save makes them the title's notes.
  EXPECT_EQ(NoteFile::Read(NotePath("销售单")), sales);
}

TEST_F(NotesPage, NothingToBringIn) {
  Open();
  Click(CPropertyPage3::kImport);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "没有引入的文件");
}

}  // namespace
}  // namespace koval::pressroom::test
