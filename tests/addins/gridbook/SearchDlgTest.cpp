/*
 * Tests the search list at two levels: the model that loads a table's documents and turns a row
 * into a number, and the dialog that shows those rows and closes with the chosen number. Documents
 * are stored before the model is loaded or the dialog built, and refusals are read from the
 * recorded messages.
 */
#include "addins/gridbook/SearchDlg.h"

#include <QTest>
#include <QTreeWidget>

#include "client/widgets/CXPButton.h"
#include "tests/addins/gridbook/GridbookFixture.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::gridbook {
namespace {

using SearchDlgTest = GridbookFixture;

// Joins the number, date and maker columns of each row in display order, so that one comparison
// covers both content and sorting.
std::vector<std::string> Rows(const QTreeWidget& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    rows.push_back((item->text(0) + "|" + item->text(1) + "|" + item->text(2)).toStdString());
  }
  return rows;
}

TEST_F(SearchDlgTest, TheModelListsTheTablesDocumentsAndGivesTheChosenNumber) {
  StoreDocument(12, "2024-02-03", kOther, "十二");
  StoreDocument(1, "2024-01-02", kClerk, "一");
  SearchModel model;
  model.Load(kTable);
  ASSERT_EQ(model.Rows().size(), 2u);
  // Document 12 was stored first but comes second, so the rows are ordered by number and not by
  // insertion.
  EXPECT_EQ(model.Rows()[1].number, "12");
  EXPECT_EQ(model.Rows()[1].maker, "李四");
  // With two rows the valid indexes are 0 and 1; -1 and 2 lie just outside on either side and give
  // no number but a message.
  const struct Case {
    int row;
    std::optional<int32_t> number;
    std::vector<std::string> told;
  } cases[] = {{1, 12, {}},
               {0, 1, {}},
               {-1, std::nullopt, {"请选择一个条目!"}},
               {2, std::nullopt, {"请选择一个条目!"}}};
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(model.Choose(c.row), c.number) << c.row;
    EXPECT_EQ(Texts(), c.told) << c.row;
  }
  // A list that cannot be read is empty, and the operator is told.
  ServerOutage outage(*this);
  messages_.Clear();
  model.Load(kTable);
  EXPECT_TRUE(model.Rows().empty());
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back(), "读取单据失败!");
}

TEST_F(SearchDlgTest, TheListShowsTheTablesDocumentsAndGivesTheChosenNumber) {
  StoreDocument(3, "2024-02-03", kOther, "三");
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocument(2, "2024-01-01", kClerk, "别的表", kTable + 1);
  SearchDlg list(kTable);
  EXPECT_EQ(list.windowTitle(), "查找");
  EXPECT_EQ(list.List->headerItem()->text(0), "单据号");
  EXPECT_EQ(list.List->headerItem()->text(2), "制单人");
  EXPECT_EQ(Rows(*list.List), (std::vector<std::string>{"1|2024-01-02|张三", "3|2024-02-03|李四"}));

  list.show();
  test::GrabFitting(list, "SearchDlg");
  // Nothing is chosen yet, so OK tells the operator and leaves the dialog open.
  QTest::mouseClick(list.OkButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{"请选择一个条目!"});
  EXPECT_TRUE(list.isVisible());

  // Row 1 is document 3, because document 2 belongs to another table and is not listed.
  list.List->setCurrentItem(list.List->topLevelItem(1));
  QTest::mouseClick(list.OkButton, Qt::LeftButton);
  EXPECT_EQ(list.result(), QDialog::Accepted);
  EXPECT_EQ(list.SelectedNumber, 3);
}

TEST_F(SearchDlgTest, ADoubleClickChoosesTheRow) {
  StoreDocument(12, "2024-02-03", kOther, "十二");
  SearchDlg list(kTable);
  list.show();
  QTreeWidgetItem* item = list.List->topLevelItem(0);
  // The item's rectangle is in viewport coordinates, so the clicks must go to the viewport and not
  // to the list itself.
  const QPoint at = list.List->visualItemRect(item).center();
  // The operator's double click: a click, then the second press.
  QTest::mouseClick(list.List->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.List->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(list.SelectedNumber, 12);
  EXPECT_EQ(list.result(), QDialog::Accepted);
}

TEST_F(SearchDlgTest, AnEmptyListLetsOkDoNothing) {
  SearchDlg list(kTable);
  list.show();
  // With no rows at all there is nothing to ask for: OK stays silent, unlike the case of rows with
  // none chosen.
  QTest::mouseClick(list.OkButton, Qt::LeftButton);
  EXPECT_EQ(list.List->topLevelItemCount(), 0);
  EXPECT_TRUE(list.isVisible());
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace koval::gridbook
