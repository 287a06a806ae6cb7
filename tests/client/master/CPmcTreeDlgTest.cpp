// The product picker offscreen on the delivered product tree: a branch made when it opens,
// single and multiple choice from the tree and from the filtered list, the components of one
// product, the entry other windows call, and a picture of it in screens/.
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "client/master/CPmcTreeDlg.h"
#include "client/master/ProductPicker.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMyListCtrl.h"
#include "client/shell/CMytree.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ItemPicker.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/client/ModalDriver.h"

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

  // The operator opens a branch of the tree.
  static void Open(const CPmcTreeDlg& picker, const std::string& start) {
    if (QTreeWidgetItem* item = Find(picker, start)) item->setExpanded(true);
  }

  static QTreeWidgetItem* Find(const CPmcTreeDlg& picker, const std::string& start) {
    const QList<QTreeWidgetItem*> found = picker.m_tree->findItems(
        QString::fromStdString(start), Qt::MatchStartsWith | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << start;
    return found.isEmpty() ? nullptr : found.front();
  }

  // A click on the tick picture in front of the item's text.
  static void Tick(CPmcTreeDlg& picker, QTreeWidgetItem* item) {
    picker.m_tree->setCurrentItem(item);
    const QRect line = picker.m_tree->visualItemRect(item);
    picker.OnTreeLButtonUp(QPoint(line.left() + 4, line.center().y()));
  }
};

TEST_F(CPmcTreeDlgTest, LoadsTheTreeNamesTheFiltersAndStartsWithAnEmptyList) {
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  picker.OnInitDialog();
  EXPECT_EQ(picker.windowTitle(), "产品资料");
  EXPECT_EQ(picker.m_tree->topLevelItem(0)->text(0), "产品资料");
  // The first level is made at once; a branch's items when it is opened.
  EXPECT_EQ(picker.m_tree->topLevelItem(0)->childCount(), 5);
  EXPECT_EQ(picker.TreeItem(picker.Model().Items().size() - 1), nullptr);
  Open(picker, "005 称重产品");
  ASSERT_NE(Find(picker, "005002 螺丝"), nullptr);
  EXPECT_EQ(Find(picker, "005002 螺丝")->parent()->text(0), "005 称重产品");
  EXPECT_EQ(picker.FilterLabels[1]->text(), "品名：");
  EXPECT_TRUE(picker.FilterEdits[2]->isHidden());
  EXPECT_FALSE(picker.FilterEdits[4]->isHidden());
  EXPECT_TRUE(picker.CompoundCheck->isChecked());
  EXPECT_TRUE(picker.CompositionButton->isHidden());
  EXPECT_EQ(picker.m_list->columnCount(), 3);
  EXPECT_EQ(picker.m_list->headerItem()->text(2), "库    存");
  EXPECT_EQ(picker.m_list->GetItemCount(), 0);
}

TEST_F(CPmcTreeDlgTest, ASingleChoiceFromTheTreeWantsADetailInTheBillWindows) {
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  test::WhenModal<CPmcTreeDlg>([this](CPmcTreeDlg& dialog) {
    dialog.m_tree->setCurrentItem(Find(dialog, "002 原材料"));
    dialog.ChooseTreeButton->click();
    EXPECT_EQ(dialog.result(), 0);
    Open(dialog, "005 称重产品");
    dialog.m_tree->setCurrentItem(Find(dialog, "005001 称重商品"));
    dialog.ChooseTreeButton->click();
  });
  ASSERT_EQ(picker.exec(), QDialog::Accepted);
  EXPECT_EQ(Shown(), (Lines{"请选择明细!"}));
  EXPECT_EQ(picker.m_nID, 50004);
  EXPECT_EQ(picker.m_bDetail, 1);
  EXPECT_EQ(picker.m_strName, "称重商品    ");
}

TEST_F(CPmcTreeDlgTest, TheNameFilterListsProductsAndOneTickedRowIsChosen) {
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  picker.OnInitDialog();
  picker.FilterEdits[1]->setText("螺");
  ASSERT_EQ(picker.m_list->GetItemCount(), 1);
  EXPECT_EQ(picker.m_list->GetItemText(0, 0), "005002");
  EXPECT_EQ(picker.m_list->GetItemText(0, 1), "螺丝");
  // The item found is shown in the tree: its branch opened, the item selected.
  EXPECT_EQ(picker.m_tree->currentItem()->text(0).toStdString().substr(0, 6), "005002");
  EXPECT_TRUE(picker.m_tree->currentItem()->parent()->isExpanded());
  picker.show();
  EXPECT_TRUE(SaveScreen(picker, "product_picker_filtered"));
  picker.OnChooseList();
  EXPECT_EQ(Shown(), (Lines{"请选择一个条目!"}));
  picker.OnListClick();
  EXPECT_EQ(picker.m_list->GetItemImage(0), 1);
  picker.OnChooseList();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.m_nID, 50005);
  EXPECT_EQ(picker.m_bDetail, 1);
  // An emptied filter empties the list.
  picker.FilterEdits[1]->clear();
  EXPECT_EQ(picker.m_list->GetItemCount(), 0);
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
  picker.OnInitDialog();
  picker.show();
  picker.FilterEdits[1]->setText("钉");
  EXPECT_EQ(picker.Model().ListCount(), CPmcTreeDlg::kListPage + 50);
  EXPECT_EQ(picker.m_list->GetItemCount(), CPmcTreeDlg::kListPage);
  // All is all: the rows not shown yet are ticked too.
  picker.OnSelectAll();
  QScrollBar* bar = picker.m_list->verticalScrollBar();
  bar->setValue(bar->maximum());
  EXPECT_EQ(picker.m_list->GetItemCount(), CPmcTreeDlg::kListPage + 50);
  EXPECT_EQ(picker.m_list->GetItemImage(CPmcTreeDlg::kListPage + 49), 1);
  picker.OnChooseList();
  EXPECT_EQ(picker.m_arrIDs.size(), static_cast<size_t>(CPmcTreeDlg::kListPage + 50));
}

TEST_F(CPmcTreeDlgTest, SeveralTickedProductsOrTheComponentsOfOne) {
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
  CPmcTreeDlg picker;
  picker.m_nTableID = kProductRows;
  picker.m_bMulti = 1;
  picker.m_nBomTableID = 173;
  picker.OnInitDialog();
  picker.show();
  EXPECT_FALSE(picker.CompositionButton->isHidden());
  picker.OnChooseTree();
  picker.OnComposition();
  Open(picker, "005 称重产品");
  // A node cannot be ticked.
  Tick(picker, Find(picker, "005 称重产品"));
  EXPECT_EQ(picker.Model().Items()[picker.ItemIndex(Find(picker, "005 称重产品"))].picture, 0);
  Tick(picker, Find(picker, "005001 称重商品"));
  Tick(picker, Find(picker, "005002 螺丝"));
  picker.OnComposition();
  EXPECT_EQ(Shown(), (Lines{"请选择项目!", "请选择项目!", "只能选择一个项目!"}));
  picker.m_tree->collapseAll();
  picker.OnChooseTree();
  ASSERT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.m_arrIDs, (std::vector<int32_t>{50004, 50005}));
  EXPECT_EQ(picker.m_arrNames, (Lines{"称重商品", "螺丝"}));
  EXPECT_EQ(picker.m_bBom, 0);

  // With 螺丝 unticked again, 称重商品 alone gives its components.
  picker.m_tree->expandAll();
  Tick(picker, Find(picker, "005002 螺丝"));
  picker.setResult(0);
  picker.OnComposition();
  ASSERT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.m_bBom, 1);
  EXPECT_EQ(picker.m_arrIDs, (std::vector<int32_t>{50005}));
  EXPECT_EQ(picker.m_arrNames, (Lines{"螺丝"}));
  EXPECT_EQ(picker.m_arrQuantities, (Lines{"2.50000000"}));
}

TEST_F(CPmcTreeDlgTest, OtherWindowsPickThroughTheEntry) {
  test::WhenModal<CPmcTreeDlg>([this](CPmcTreeDlg& dialog) {
    Open(dialog, "005 称重产品");
    QTreeWidgetItem* screw = Find(dialog, "005002 螺丝");
    // The operator double-clicks what is in view: open its branch first.
    dialog.m_tree->scrollToItem(screw);
    dialog.m_tree->setCurrentItem(screw);
    // A real double click: the view takes the double click only on the item it was pressed on.
    const QPoint at = dialog.m_tree->visualItemRect(screw).center();
    QTest::mouseClick(dialog.m_tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.m_tree->viewport(), Qt::LeftButton, {}, at);
  });
  const std::optional<PickerAnswer> chosen =
      PickProducts(nullptr, {.tableId = kProductRows, .showTableId = 15});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, 50005);
  EXPECT_EQ(chosen->detail, 1);
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& dialog) { dialog.ExitButton->click(); });
  EXPECT_FALSE(PickProducts(nullptr, {.tableId = kProductRows}));

  // The bill window's entry: several products, its bill of materials offering components.
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& dialog) {
    EXPECT_FALSE(dialog.CompositionButton->isHidden());
    dialog.FilterEdits[1]->setText("称重");
    dialog.OnSelectAll();
    dialog.ChooseListButton->click();
  });
  ItemPickResult picked;
  ASSERT_TRUE(RunItemPicker(
      nullptr, {.m_nTableID = kProductRows, .m_bMulti = 1, .m_bBomAllowed = 173}, picked));
  EXPECT_EQ(picked.m_bBomResult, 0);
  EXPECT_EQ(picked.m_arrIDs, (std::vector<int32_t>{50004}));
}

}  // namespace
}  // namespace koval::client::master
