// What the master-data grids did with typed text before they shared one in-place editor, driven
// as the operator met it: Tab from a product's name that opened nothing on the next column, a
// refused name that vanished from the code table, a list of components too narrow to read.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/master/CBankDlg.h"
#include "client/master/CBomDlg.h"
#include "client/master/CCpDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client::master {
namespace {

constexpr int32_t kUnits = 1;
constexpr int32_t kComposition = 173;

int HeadingColumn(const ui::FlexGrid& grid, const QString& heading) {
  for (int c = 0; c < grid.Cols(); ++c)
    if (grid.TextMatrix(0, c) == heading) return c;
  ADD_FAILURE() << "no column " << heading.toStdString();
  return 0;
}

class MasterEditingTest : public ProductTest {
 protected:
  // The bill-of-materials window from the menu, showing the composition of 称重商品.
  CBomDlg* OpenComposition() {
    theApp.CurrentModuleKind = 13;
    LogInWithAllRights({kComposition});
    CBomDlg* window = OpenFromMenu<CBomDlg>(QStringLiteral("物料组成"));
    if (!window) return nullptr;
    // The test's install has no cell-report library: the main view says so once, as it starts.
    boxes_.Clear();
    const QList<QTreeWidgetItem*> product = window->m_tree->findItems(
        QStringLiteral("005 称重商品"), Qt::MatchStartsWith | Qt::MatchRecursive);
    EXPECT_EQ(product.size(), 1);
    if (product.size() != 1) return nullptr;
    test::OpenBranches(*window->m_tree, window->m_tree->indexFromItem(product.front()));
    test::ClickItem(*window->m_tree, window->m_tree->indexFromItem(product.front()));
    return window;
  }

  test::MessageBoxes boxes_;
};

// 品名, Tab, 规格: each text is stored in its own column.
TEST_F(MasterEditingTest, TabFromAProductsNameOpensTheNextColumn) {
  LogInWithAllRights({kProducts});
  auto window = Open<CCpDlg>(2, kProducts);
  const QList<QTreeWidgetItem*> node =
      window->m_tree->findItems(QStringLiteral("005 称重产品"), Qt::MatchRecursive);
  ASSERT_EQ(node.size(), 1);
  test::OpenBranches(*window->m_tree, window->m_tree->indexFromItem(node.front()));
  test::ClickItem(*window->m_tree, window->m_tree->indexFromItem(node.front()));
  test::Click(window->m_btnDetail);
  const int name = HeadingColumn(*window->m_grid, QStringLiteral("品名"));
  ASSERT_EQ(window->m_grid->TextMatrix(0, name + 1), "规格");
  Click(*window->m_grid, 2, name);
  boxes_.Answer(QMessageBox::Yes);
  boxes_.Answer(QMessageBox::Yes);
  test::Type(QStringLiteral("螺钉"));
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(test::CellUnder(*window->m_grid, *window->m_edit), std::pair(2, name + 1));
  test::Type(QStringLiteral("M6"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Query("select l_20, l_21 from ta_9 where l_id = 50005"), (Lines{"螺钉|M6"}));
}

// A repeated name is told, with no question before it, and stays in the editor over its cell,
// to be changed.
TEST_F(MasterEditingTest, ARefusedCodeTableNameStaysInItsCell) {
  theApp.CurrentModuleKind = 1;
  LogInWithAllRights({kUnits});
  auto window = Open<CBankDlg>(1, kUnits);
  Click(*window->m_grid, 2, 2);
  test::Type(QStringLiteral("个"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_.Texts(), Lines{"重复,请重新输入!"});
  EXPECT_EQ(test::CellUnder(*window->m_grid, *window->m_edit), std::pair(2, 2));
  EXPECT_EQ(window->m_edit->text(), "个");
  EXPECT_EQ(test::FocusWidget(), window->m_edit);
}

// A text a master grid refuses holds every path that leaves its window: another module chosen in
// the menu, 退出 on the toolbar and the main window's close each tell the refusal again and stop
// there, the window staying with the editor over its cell, the text as typed and the keys in it.
// So in a code table's repeated name and a composition's quantity that is no number.
TEST_F(MasterEditingTest, ARefusedTextHoldsEveryPathThatLeavesItsWindow) {
  LogInWithAllRights({kUnits, kComposition});
  const struct {
    const char* window;
    std::pair<int, int> cell;
    const char* typed;
    std::vector<std::string> told;  // at each commit of the text
    const char* other;              // another module of the menu
    const char* picture;
  } refusals[] = {
      {"计量单位",
       {2, 2},
       "个",
       {"重复,请重新输入!"},
       "物料组成",
       "code_table_refused_on_exits"},
      {"物料组成", {1, 3}, "abc", {"数据格式错误!"}, "计量单位", "composition_refused_on_exits"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.window);
    // One main window: the operator goes on from one window to the next by the menu.
    if (!desk_) desk_ = std::make_unique<test::MainWindowHost>();
    QWidget* window = desk_->OpenModule(QString::fromUtf8(r.window));
    ASSERT_TRUE(window);
    auto* grid = window->findChild<CTamselGrid*>();
    ASSERT_TRUE(grid);
    if (auto* composition = dynamic_cast<CBomDlg*>(window)) {
      const QList<QTreeWidgetItem*> product = composition->m_tree->findItems(
          QStringLiteral("005 称重商品"), Qt::MatchStartsWith | Qt::MatchRecursive);
      ASSERT_EQ(product.size(), 1);
      test::OpenBranches(*composition->m_tree, composition->m_tree->indexFromItem(product.front()));
      test::ClickItem(*composition->m_tree, composition->m_tree->indexFromItem(product.front()));
      // Its first line, to type into.
      test::Click(composition->m_btnAdd);
    }
    // Any question told before the refusal is answered Yes (none, where the check comes first).
    const auto answerQuestions = [&] {
      for (size_t asked = 1; asked < r.told.size(); ++asked) boxes_.Answer(QMessageBox::Yes);
    };
    Click(*grid, r.cell.first, r.cell.second);
    test::Type(QString::fromUtf8(r.typed));
    boxes_.Clear();
    answerQuestions();
    test::Press(Qt::Key_Return);
    ASSERT_EQ(boxes_.Texts(), r.told);
    const std::pair<const char*, std::function<void()>> exits[] = {
        {"another module", [&] { desk_->OpenModule(QString::fromUtf8(r.other)); }},
        {"toolbar 退出", [&] { desk_->ClickTool(QStringLiteral("退出")); }},
        {"the main window's close", [&] { desk_->Frame().close(); }},
    };
    for (const auto& [path, leave] : exits) {
      SCOPED_TRACE(path);
      boxes_.Clear();
      answerQuestions();
      leave();
      EXPECT_EQ(boxes_.Texts(), r.told);
      EXPECT_EQ(desk_->View().CurrentWindow.data(), window);
      EXPECT_TRUE(desk_->Frame().isVisible());
      auto* edit = qobject_cast<QLineEdit*>(test::FocusWidget());
      ASSERT_TRUE(edit) << "the keys are not in the cell's editor";
      EXPECT_EQ(test::CellUnder(*grid, *edit), r.cell);
      EXPECT_EQ(edit->text().toStdString(), r.typed);
    }
    EXPECT_TRUE(SaveScreen(desk_->Frame(), r.picture));
    // The typing thrown away, the window is let go.
    test::Press(Qt::Key_Escape);
    test::Press(Qt::Key_Escape);
  }
}

// The list of a component cell shows its entries whole, however narrow the cell.
TEST_F(MasterEditingTest, AComponentsListIsAsWideAsItsEntries) {
  const QString longest = QStringLiteral("美式六角法兰面螺栓套装");
  Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
      " (50007, 50000, 8, 3, $1)",
      {longest.toStdString()});
  Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (50007, 9, 2)");
  CBomDlg* window = OpenComposition();
  ASSERT_TRUE(window);
  test::Click(window->m_btnAdd);
  ASSERT_FALSE(window->m_combo->isHidden());
  QAbstractItemView* list = test::OpenList(*window->m_combo);
  ASSERT_TRUE(list);
  EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest));
  EXPECT_TRUE(SaveScreen(*list->window(), "bill_of_materials_list"));
  test::Press(Qt::Key_Escape);
}

// Enter on the last cell offers a row; it is stored once a name is typed into it, and Enter on it
// while it is empty offers no second one. A refused name offers nothing either.
TEST_F(MasterEditingTest, ACodeTableStoresNoRowNobodyFilled) {
  theApp.CurrentModuleKind = 1;
  LogInWithAllRights({kUnits});
  auto window = Open<CBankDlg>(1, kUnits);
  Click(*window->m_grid, 2, 2);
  for (int enter = 0; enter < 3; ++enter) test::Press(Qt::Key_Return);
  EXPECT_EQ(window->m_grid->Rows(), 4);
  EXPECT_EQ(Query("select count(*) from ta_1"), Lines{"2"});
  test::Type(QStringLiteral("个"));
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_.Texts(), (Lines{"重复,请重新输入!", "重复,请重新输入!"}));
  EXPECT_EQ(Query("select count(*) from ta_1"), Lines{"2"});
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Type(QStringLiteral("箱"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Query("select l_1 from ta_1 order by l_id"), (Lines{"个", "米", "箱"}));
  EXPECT_EQ(window->m_grid->RowData(3), std::stoll(Query("select max(l_id) from ta_1").at(0)));
  EXPECT_EQ(window->m_grid->Rows(), 5);
  EXPECT_EQ(Query("select count(*) from ta_1"), Lines{"3"});
}

// A composition is saved without the rows nobody filled; a row with a figure and no component is
// refused with its number, as a bill's row without its product is.
TEST_F(MasterEditingTest, ACompositionStoresNoRowWithoutItsComponent) {
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694,"
      " l_695) values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
  CBomDlg* window = OpenComposition();
  ASSERT_TRUE(window);
  test::Click(window->m_btnAdd);
  test::Click(window->m_btnSave);
  EXPECT_EQ(boxes_.Texts(), Lines{"保存成功!"});
  EXPECT_EQ(Query("select l_ID from ta_173 where l_Fatherid = 50004"), Lines{"50005"});
  boxes_.Clear();
  test::Click(window->m_btnAdd);
  Click(*window->m_grid, 2, 3);
  test::Type(QStringLiteral("2"));
  test::Click(window->m_btnSave);
  EXPECT_EQ(boxes_.Texts(), Lines{"第2行的子件不允许为空,不能保存!"});
  EXPECT_EQ(Query("select l_ID from ta_173 where l_Fatherid = 50004"), Lines{"50005"});
}

}  // namespace
}  // namespace koval::client::master
