/*
 * Drives the cell control as its host program and its operator do, through its calls and through
 * real key, mouse and header events on its grid. Each test loads a two-sheet document from a file
 * or with SetBook, then compares what the grid and tabs show with what the book holds. Changes by
 * the operator obey the edit lock and mark the document modified; changes by code do neither of
 * the two in these tests.
 */
#include "standins/cellcontrol/CellControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace koval::cellcontrol {
namespace {

class CellControlTest : public ::testing::Test {
 protected:
  CellControlTest() {
    // Qt reports a child widget as visible only when its parents are shown, and Type relies on the
    // editor's visibility.
    control_.resize(600, 400);
    control_.show();
  }

  // Two sheets; the first with a wide column and a merge.
  static CellBook Document() {
    CellBook book;
    Sheet& first = book.GetSheet(0);
    first.SetName("单据");
    first.SetText(0, 0, "单据标题");
    first.SetText(2, 1, "数量");
    first.SetColWidth(1, 140);
    first.AddMerge({0, 0, 1, 3});
    book.AddSheet("附页", 4, 4).SetText(3, 3, "附");
    return book;
  }
  std::filesystem::path Write(const CellBook& book, const std::string& name) {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(book.SaveTo(folder_ / name));
    return folder_ / name;
  }
  QString Shown(int row, int col) const {
    return control_.Grid->model()->index(row, col).data().toString();
  }
  // Types a text into a cell as an operator would: opens its editor, types, presses Enter.
  bool Type(int row, int col, const QString& text) {
    const QModelIndex index = control_.Grid->model()->index(row, col);
    control_.Grid->setCurrentIndex(index);
    control_.Grid->edit(index);
    auto* editor = control_.Grid->findChild<QLineEdit*>();
    // No visible editor means the grid refused to edit, as it does when locked. A closed editor
    // may still be among the grid's children, so finding one is not enough.
    if (!editor || !editor->isVisible()) return false;
    // With the old text selected, the first key replaces it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Becomes null when the grid deletes the editor, so the wait below never reads a dead pointer.
    const QPointer<QLineEdit> open(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid commits what was typed and closes the editor once its event loop comes round.
    return QTest::qWaitFor([&] { return !open || !open->isVisible(); });
  }

  test::TempFolder folder_;
  CellControl control_;
};

TEST_F(CellControlTest, ADocumentOpensOnItsFirstSheetAndSavesUnchanged) {
  const auto file = Write(Document(), "doc.vrd");
  ASSERT_EQ(control_.OpenFile(QString::fromStdString(file.string()), ""), 1);
  EXPECT_EQ(control_.GetCurSheet(), 0);
  EXPECT_EQ(Shown(0, 0), "单据标题");
  EXPECT_EQ(control_.Grid->columnWidth(1), 140);
  EXPECT_EQ(control_.Grid->columnWidth(2), Sheet::kDefaultColWidth);
  EXPECT_EQ(control_.Grid->columnSpan(0, 0), 3);
  ASSERT_EQ(control_.SheetTabs->count(), 2);
  EXPECT_EQ(control_.SheetTabs->tabText(1), "附页");

  ASSERT_EQ(control_.SaveFile(QString::fromStdString((folder_ / "copy.vrd").string())), 1);
  // Equal bytes show that opening and showing a document neither loses nor adds anything.
  EXPECT_EQ(test::FileBytes(folder_ / "copy.vrd"), test::FileBytes(file));
  EXPECT_EQ(control_.SaveFile(QString::fromStdString((folder_ / "none" / "x.vrd").string())), 0);
}

TEST_F(CellControlTest, AFileThatIsNoDocumentLeavesTheDocumentOnScreen) {
  ASSERT_EQ(control_.OpenFile(QString::fromStdString(Write(Document(), "doc.vrd").string()), ""),
            1);
  // The unnamed stream closes at the end of this statement, so the bytes are on file before
  // OpenFile reads them.
  std::ofstream(folder_ / "bad.vrd") << "KOVALCELL\t1\nsheet\tS\t2\t2\n";  // no end line
  EXPECT_EQ(control_.OpenFile(QString::fromStdString((folder_ / "bad.vrd").string()), ""), 0);
  EXPECT_EQ(control_.OpenFile(QString::fromStdString((folder_ / "missing.vrd").string()), ""), 0);
  EXPECT_EQ(Shown(0, 0), "单据标题");
  EXPECT_EQ(control_.Book(), Document());
}

TEST_F(CellControlTest, TheLockDecidesWhetherTheOperatorCanChangeTheSheet) {
  control_.SetBook(Document());
  control_.SetEditLocked(true);
  EXPECT_FALSE(Type(2, 1, "改"));
  // The lock holds in the model too, not just in the refusal to open an editor.
  EXPECT_FALSE(control_.Grid->model()->setData(control_.Grid->model()->index(2, 1), "改"));
  EXPECT_EQ(control_.CellText(0, 2, 1), "数量");
  EXPECT_FALSE(control_.Modified());

  control_.SetEditLocked(false);
  ASSERT_TRUE(Type(2, 1, "12"));
  EXPECT_EQ(control_.CellText(0, 2, 1), "12");
  EXPECT_TRUE(control_.Modified());
  // Cleared so that the flag seen below can come only from the column resize.
  control_.SetModified(false);
  control_.Grid->horizontalHeader()->resizeSection(3, 99);
  EXPECT_EQ(control_.Book().GetSheet(0).ColWidth(3), 99);
  EXPECT_TRUE(control_.Modified());
}

TEST_F(CellControlTest, TheSheetShownCanBeChosenByIndex) {
  control_.SetBook(Document());
  control_.SetCurSheet(1);
  EXPECT_EQ(control_.GetCurSheet(), 1);
  EXPECT_EQ(control_.SheetTabs->currentIndex(), 1);
  EXPECT_EQ(control_.Grid->model()->rowCount(), 4);
  EXPECT_EQ(Shown(3, 3), "附");
  // The first sheet's width of 140 and its three-column merge must not stay on the grid when
  // another sheet is shown.
  EXPECT_EQ(control_.Grid->columnWidth(1), Sheet::kDefaultColWidth);
  EXPECT_EQ(control_.Grid->columnSpan(0, 0), 1);
  // With two sheets the valid indexes are 0 and 1; anything else leaves the sheet shown as it is.
  control_.SetCurSheet(2);
  control_.SetCurSheet(-1);
  EXPECT_EQ(control_.GetCurSheet(), 1);
  // The tabs choose too.
  control_.SheetTabs->setCurrentIndex(0);
  EXPECT_EQ(Shown(0, 0), "单据标题");
  // Code writes any sheet; the sheet shown shows it at once.
  EXPECT_TRUE(control_.SetCellText(0, 5, 5, "新"));
  EXPECT_EQ(Shown(5, 5), "新");
  EXPECT_FALSE(control_.SetCellText(2, 0, 0, "x"));
  // SetCellText has changed the book, yet a write by code does not count as an operator's change.
  EXPECT_FALSE(control_.Modified());
}

TEST_F(CellControlTest, ARightClickNamesTheCellUnderTheMouse) {
  control_.SetBook(Document());
  QSignalSpy clicks(&control_, &CellControl::MouseRClick);
  // visualRect answers in viewport coordinates, so the event goes to the viewport and not to the
  // grid itself.
  const QRect cell = control_.Grid->visualRect(control_.Grid->model()->index(2, 1));
  QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                          control_.Grid->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(control_.Grid->viewport(), &event);
  ASSERT_EQ(clicks.count(), 1);
  // The signal gives the column first, then the row: cell row 2, column 1 arrives as 1, 2.
  EXPECT_EQ(clicks[0][0].toInt(), 1);
  EXPECT_EQ(clicks[0][1].toInt(), 2);
}

TEST_F(CellControlTest, ExportAndPrintWorkOnTheDocumentShown) {
  control_.SetBook(Document());
  const QString excel = QString::fromStdString((folder_ / "out.xls").string());
  EXPECT_NE(control_.ExportExcelFile(excel, 0), 0);
  EXPECT_EQ(test::FileBytes(folder_ / "out.xls"), Document().ExcelXml());
  EXPECT_EQ(
      control_.ExportExcelFile(QString::fromStdString((folder_ / "no" / "x.xls").string()), 0), 0);

  QPdfWriter pdf(QString::fromStdString((folder_ / "print.pdf").string()));
  // The book has two sheets but one page comes out: the first sheet's used range, 3 rows by 3
  // columns, fits on it.
  EXPECT_EQ(control_.PrintPages(pdf), 1);
}

}  // namespace
}  // namespace koval::cellcontrol
