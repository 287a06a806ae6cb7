// The product picker on the delivered product tree, driven as the operator drives it: branches
// opened by their signs, items clicked and ticked on their pictures, filters typed, the buttons
// clicked, messages answered; single and multiple choice from the tree and from the filtered list,
// the components of one product, the entry other windows call, and pictures of it in screens/.
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "client/master/CPmcTreeDlg.h"
#include "client/master/ProductPicker.h"
#include "client/shell/ItemPicker.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMytree.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client::master {
namespace {

constexpr int32_t kProductRows = kProducts + 1;

class CPmcTreeDlgTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    theApp.CurrentModuleKind = 4;
    LogInWithAllRights({kProducts});
  }

  // The picker made as its entry makes it, opened and shown.
  static void Show(CPmcTreeDlg& picker) {
    picker.OnInitDialog();
    test::ShowOnDesktop(picker);
  }

  static QTreeWidgetItem* Find(const CPmcTreeDlg& picker, const std::string& start) {
    const QList<QTreeWidgetItem*> found = picker.m_tree->findItems(
        QString::fromStdString(start), Qt::MatchStartsWith | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << start;
    return found.isEmpty() ? nullptr : found.front();
  }
  static QModelIndex IndexOf(const CPmcTreeDlg& picker, const std::string& start) {
    QTreeWidgetItem* item = Find(picker, start);
    return item ? picker.m_tree->indexFromItem(item) : QModelIndex();
  }

  // The operator opens a branch of the tree by its sign.
  static void Open(CPmcTreeDlg& picker, const std::string& start) {
    const QModelIndex branch = IndexOf(picker, start);
    test::OpenBranches(*picker.m_tree, branch);
    test::OpenBranch(*picker.m_tree, branch);
  }
  // A click on an item of the tree (its text).
  static void ClickItem(CPmcTreeDlg& picker, const std::string& start) {
    const QModelIndex index = IndexOf(picker, start);
    test::OpenBranches(*picker.m_tree, index);
    test::ClickItem(*picker.m_tree, index);
  }
  // A click on the tick picture in front of the item's text.
  static void Tick(CPmcTreeDlg& picker, const std::string& start) {
    const QModelIndex index = IndexOf(picker, start);
    test::OpenBranches(*picker.m_tree, index);
    const QRect line = picker.m_tree->visualRect(index);
    test::Click(picker.m_tree->viewport(), QPoint(line.left() + 4, line.center().y()));
  }
  static void TypeFilter(CPmcTreeDlg& picker, int kind, const QString& text) {
    test::Click(picker.FilterEdits[kind]);
    test::Type(text);
  }
  static void ClickRow(CPmcTreeDlg& picker, int row) {
    test::ClickItem(*picker.m_list, picker.m_list->model()->index(row, 0));
  }
};

TEST_F(CPmcTreeDlgTest, LoadsTheTreeNamesTheFiltersAndStartsWithAnEmptyList) {
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  Show(picker);
  EXPECT_EQ(picker.windowTitle(), "产品资料");
  EXPECT_EQ(picker.m_tree->topLevelItem(0)->text(0), "产品资料");
  // The first level is read and made at once; a branch's items when it is opened, and no other
  // branch's.
  EXPECT_EQ(picker.m_tree->topLevelItem(0)->childCount(), 5);
  EXPECT_FALSE(picker.Model().Whole());
  EXPECT_EQ(picker.Model().Items().size(), 6u);
  Open(picker, "005 称重产品");
  ASSERT_NE(Find(picker, "005002 螺丝"), nullptr);
  EXPECT_EQ(Find(picker, "005002 螺丝")->parent()->text(0), "005 称重产品");
  const int opened = picker.ItemIndex(Find(picker, "005 称重产品"));
  for (size_t i = 0; i < picker.Model().Items().size(); ++i) {
    const int parent = picker.Model().Items()[i].parent;
    EXPECT_EQ(picker.TreeItem(static_cast<int>(i)) != nullptr,
              parent == -1 || parent == PickerModel::kRoot || parent == opened)
        << picker.Model().ItemText(static_cast<int>(i));
  }
  EXPECT_EQ(picker.FilterLabels[1]->text(), "品名：");
  EXPECT_TRUE(picker.FilterEdits[2]->isHidden());
  EXPECT_FALSE(picker.FilterEdits[4]->isHidden());
  EXPECT_TRUE(picker.CompoundCheck->isChecked());
  EXPECT_TRUE(picker.CompositionButton->isHidden());
  EXPECT_EQ(picker.m_list->columnCount(), 3);
  EXPECT_EQ(picker.m_list->headerItem()->text(2), "库    存");
  EXPECT_EQ(picker.m_list->GetItemCount(), 0);
  test::GrabFitting(picker, "product_picker");
}

// 002001001 型材, a third level under 002001 钢材, with its product 角钢.
class DeepProductTest : public CPmcTreeDlgTest {
 protected:
  void SetUp() override {
    CPmcTreeDlgTest::SetUp();
    Exec(
        "insert into ta_8 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
        " l_Struct, l_IsDetail, l_type, l_code, l_3002) values"
        " (70000, 3, 2, 1, 1, 0, 0, 0, '333333', 1, 1, '002001001', '型材')");
    Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values"
        " (70000, 8, 2, '002001001')");
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
        " (70001, 70000, 8, 1, '角钢')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (70001, 9, 2)");
  }

  static Lines Children(const CPmcTreeDlg& picker, const std::string& start) {
    Lines texts;
    if (QTreeWidgetItem* item = Find(picker, start))
      for (int i = 0; i < item->childCount(); ++i)
        texts.push_back(item->child(i)->text(0).toStdString());
    return texts;
  }
};

// The window opens on the first level alone; the search still finds a product three levels down
// in a branch never opened, shows it in the tree and chooses it.
TEST_F(DeepProductTest, TheSearchFindsAndChoosesAProductUnderABranchNeverOpened) {
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  Show(picker);
  EXPECT_FALSE(picker.Model().Whole());
  TypeFilter(picker, 1, "角钢");
  ASSERT_EQ(picker.m_list->GetItemCount(), 1);
  EXPECT_EQ(picker.m_list->GetItemText(0, 0), "002001001001");
  ASSERT_NE(picker.m_tree->currentItem(), nullptr);
  EXPECT_EQ(picker.m_tree->currentItem()->text(0).toStdString().substr(0, 12), "002001001001");
  EXPECT_EQ(picker.m_tree->currentItem()->parent()->text(0), "002001001 型材");
  EXPECT_TRUE(picker.m_tree->currentItem()->parent()->isExpanded());
  ClickRow(picker, 0);
  test::Click(picker.ChooseListButton);
  ASSERT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.m_nID, 70001);
  EXPECT_EQ(picker.m_bDetail, 1);
}

// Opening a branch by its sign shows its children, level after level; a first-level node without
// children keeps no sign once the rest is read.
TEST_F(DeepProductTest, OpeningABranchShowsItsChildren) {
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  Show(picker);
  EXPECT_EQ(Find(picker, "004 其他")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  Open(picker, "002 原材料");
  EXPECT_EQ(Children(picker, "002 原材料"), (Lines{"002001 钢材"}));
  Open(picker, "002001 钢材");
  EXPECT_EQ(Children(picker, "002001 钢材"), (Lines{"002001001 型材"}));
  Open(picker, "002001001 型材");
  ASSERT_EQ(Children(picker, "002001001 型材").size(), 1u);
  EXPECT_EQ(Children(picker, "002001001 型材")[0].substr(0, 19), "002001001001 角钢");
  EXPECT_EQ(Find(picker, "004 其他")->childIndicatorPolicy(),
            QTreeWidgetItem::DontShowIndicatorWhenChildless);
  test::GrabFitting(picker, "product_picker_opened");
}

TEST_F(CPmcTreeDlgTest, ASingleChoiceFromTheTreeWantsADetailInTheBillWindows) {
  test::MessageBoxes boxes;
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ClickItem(dialog, "002 原材料");
    test::Click(dialog.ChooseTreeButton);
    EXPECT_EQ(dialog.result(), 0);
    Open(dialog, "005 称重产品");
    ClickItem(dialog, "005001 称重商品");
    test::Click(dialog.ChooseTreeButton);
  });
  ASSERT_EQ(picker.exec(), QDialog::Accepted);
  EXPECT_EQ(boxes.Texts(), (Lines{"请选择明细!"}));
  EXPECT_EQ(picker.m_nID, 50004);
  EXPECT_EQ(picker.m_bDetail, 1);
  EXPECT_EQ(picker.m_strName, "称重商品    ");
}

TEST_F(CPmcTreeDlgTest, TheNameFilterListsProductsAndOneTickedRowIsChosen) {
  test::MessageBoxes boxes;
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  Show(picker);
  // An emptied filter empties the list.
  TypeFilter(picker, 1, "螺");
  ASSERT_EQ(picker.m_list->GetItemCount(), 1);
  test::Press(Qt::Key_Backspace);
  EXPECT_EQ(picker.m_list->GetItemCount(), 0);
  test::Type("螺");
  ASSERT_EQ(picker.m_list->GetItemCount(), 1);
  EXPECT_EQ(picker.m_list->GetItemText(0, 0), "005002");
  EXPECT_EQ(picker.m_list->GetItemText(0, 1), "螺丝");
  // The item found is shown in the tree: its branch opened, the item selected.
  EXPECT_EQ(picker.m_tree->currentItem()->text(0).toStdString().substr(0, 6), "005002");
  EXPECT_TRUE(picker.m_tree->currentItem()->parent()->isExpanded());
  test::Click(picker.ChooseListButton);
  EXPECT_EQ(boxes.Texts(), (Lines{"请选择一个条目!"}));
  ClickRow(picker, 0);
  EXPECT_EQ(picker.m_list->GetItemImage(0), 1);
  EXPECT_TRUE(SaveScreen(picker, "product_picker_filtered"));
  test::Click(picker.ChooseListButton);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.m_nID, 50005);
  EXPECT_EQ(picker.m_bDetail, 1);
}

// Eleven products whose names differ only at their ends are told apart: the list's name column
// widens to them (the empty 库存 column takes no more than its heading), and the tree shows each
// deep label whole.
TEST_F(CPmcTreeDlgTest, NamesThatDifferAtTheirEndsShowWholeInTheListAndTheTree) {
  for (int k = 0; k < 11; ++k) {
    const std::string id = std::to_string(50100 + k);
    Exec("insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values (" + id +
         ", 60000, 8, " + std::to_string(k + 1) + ", '原料50号1" + std::to_string(k) +
         " 冷轧钢板一级品')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (" + id + ", 9, 2)");
  }
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  Show(picker);
  TypeFilter(picker, 1, "原料50号");
  ASSERT_EQ(picker.m_list->GetItemCount(), 11);
  EXPECT_EQ(test::CutItems(*picker.m_list), Lines{});
  const int stock = 2;
  ASSERT_EQ(picker.m_list->headerItem()->text(stock), "库    存");
  EXPECT_LT(picker.m_list->columnWidth(stock), picker.m_list->columnWidth(1));
  Open(picker, "002 原材料");
  Open(picker, "002001 钢材");
  EXPECT_EQ(test::CutItems(*picker.m_tree), Lines{});
  test::GrabFitting(picker, "product_picker_names");
}

TEST_F(CPmcTreeDlgTest, TheListShowsAPageAndTheNextOneAsItIsScrolled) {
  for (int i = 0; i < CPmcTreeDlg::kListPage + 50; ++i)
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
        " ($1, 50000, 8, $2, $3)",
        {51000 + i, 10 + i, "钉" + std::to_string(1000 + i)});
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  picker.m_bMulti = 1;
  Show(picker);
  TypeFilter(picker, 1, "钉");
  EXPECT_EQ(picker.Model().ListCount(), CPmcTreeDlg::kListPage + 50);
  EXPECT_EQ(picker.m_list->GetItemCount(), CPmcTreeDlg::kListPage);
  // All is all: the rows not shown yet are ticked too.
  test::Click(picker.SelectAllButton);
  test::ScrollToEnd(*picker.m_list, Qt::Vertical);
  EXPECT_EQ(picker.m_list->GetItemCount(), CPmcTreeDlg::kListPage + 50);
  EXPECT_EQ(picker.m_list->GetItemImage(CPmcTreeDlg::kListPage + 49), 1);
  test::Click(picker.ChooseListButton);
  EXPECT_EQ(picker.m_arrIDs.size(), static_cast<size_t>(CPmcTreeDlg::kListPage + 50));
}

TEST_F(CPmcTreeDlgTest, SeveralTickedProductsOrTheComponentsOfOne) {
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
  test::MessageBoxes boxes;
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  picker.m_bMulti = 1;
  picker.m_nBomTableID = 173;
  Show(picker);
  EXPECT_FALSE(picker.CompositionButton->isHidden());
  test::Click(picker.ChooseTreeButton);
  test::Click(picker.CompositionButton);
  Open(picker, "005 称重产品");
  // A node cannot be ticked.
  Tick(picker, "005 称重产品");
  EXPECT_EQ(picker.Model().Items()[picker.ItemIndex(Find(picker, "005 称重产品"))].picture, 0);
  Tick(picker, "005001 称重商品");
  Tick(picker, "005002 螺丝");
  test::Click(picker.CompositionButton);
  EXPECT_EQ(boxes.Texts(), (Lines{"请选择项目!", "请选择项目!", "只能选择一个项目!"}));
  // The ticks stay with a closed tree.
  ClickItem(picker, "产品资料");
  test::Click(picker.CollapseButton);
  EXPECT_FALSE(picker.m_tree->isExpanded(IndexOf(picker, "005 称重产品")));
  test::Click(picker.ChooseTreeButton);
  ASSERT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.m_arrIDs, (std::vector<int32_t>{50004, 50005}));
  EXPECT_EQ(picker.m_arrNames, (Lines{"称重商品", "螺丝"}));
  EXPECT_EQ(picker.m_bBom, 0);

  // 称重商品 alone gives its components.
  CPmcTreeDlg single;
  single.m_nTableID = kProductRows;
  single.m_bMulti = 1;
  single.m_nBomTableID = 173;
  Show(single);
  ClickItem(single, "产品资料");
  test::Click(single.ExpandButton);
  Tick(single, "005001 称重商品");
  test::Click(single.CompositionButton);
  ASSERT_EQ(single.result(), QDialog::Accepted);
  EXPECT_EQ(single.m_bBom, 1);
  EXPECT_EQ(single.m_arrIDs, (std::vector<int32_t>{50005}));
  EXPECT_EQ(single.m_arrNames, (Lines{"螺丝"}));
  EXPECT_EQ(single.m_arrQuantities, (Lines{"2.50000000"}));
}

TEST_F(CPmcTreeDlgTest, OtherWindowsPickThroughTheEntry) {
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The operator double-clicks what is in view: its branch opened first.
    Open(dialog, "005 称重产品");
    ClickItem(dialog, "005002 螺丝");
    test::DoubleClickItem(*dialog.m_tree, IndexOf(dialog, "005002 螺丝"));
  });
  const std::optional<PickerAnswer> chosen =
      PickProducts(nullptr, {.tableId = kProductRows, .showTableId = 15});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, 50005);
  EXPECT_EQ(chosen->detail, 1);
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    test::Click(dialog.ExitButton);
  });
  EXPECT_FALSE(PickProducts(nullptr, {.tableId = kProductRows}));

  // The bill window's entry: several products, its bill of materials offering components.
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_FALSE(dialog.CompositionButton->isHidden());
    TypeFilter(dialog, 1, "称重");
    test::Click(dialog.SelectAllButton);
    test::Click(dialog.ChooseListButton);
  });
  ItemPickResult picked;
  ASSERT_TRUE(RunItemPicker(
      nullptr, {.m_nTableID = kProductRows, .m_bMulti = 1, .m_bBomAllowed = 173}, picked));
  EXPECT_EQ(picked.m_bBomResult, 0);
  EXPECT_EQ(picked.m_arrIDs, (std::vector<int32_t>{50004}));
}

}  // namespace
}  // namespace koval::client::master
