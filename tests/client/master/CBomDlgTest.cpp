// The bill-of-materials editor's window offscreen: the tree, the grid and its editors bound to
// the model, the product picker run from the picker button, and a picture of it in screens/.
#include <QTreeWidget>

#include "client/master/CBomDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CMytree.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client::master {
namespace {

constexpr int32_t kComposition = 173;

class CBomDlgTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    theApp.CurrentModuleKind = 13;
    Exec(
        "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694,"
        " l_695) values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
    LogInWithAllRights({kComposition});
  }

  static QTreeWidgetItem* Item(const CBomDlg& window, const std::string& start) {
    const QList<QTreeWidgetItem*> found = window.m_tree->findItems(
        QString::fromStdString(start), Qt::MatchStartsWith | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << start;
    return found.isEmpty() ? nullptr : found.front();
  }
};

TEST_F(CBomDlgTest, ChoosingAProductShowsItsCompositionAndTheCommandsOpen) {
  auto window = Open<CBomDlg>(13, kComposition, kProducts);
  EXPECT_EQ(window->m_tree->topLevelItem(0)->text(0), "产品及原材料");
  EXPECT_FALSE(window->m_btnSave->isEnabled());
  window->m_tree->setCurrentItem(Item(*window, "005 称重商品"));
  EXPECT_TRUE(window->m_btnSave->isEnabled());
  EXPECT_EQ(window->m_grid->Rows(), 3);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "子件");
  EXPECT_EQ(window->m_grid->TextMatrix(1, 2), "螺丝");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "合    计");
  Click(*window->m_grid, 1, 3);
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "2.50");
  window->m_edit->setText("4");
  Click(*window->m_grid, 1, 2);
  EXPECT_EQ(window->m_grid->TextMatrix(1, 3), "4.00");
  EXPECT_EQ(theApp.EditState, 2);
  ASSERT_FALSE(window->m_combo->isHidden());
  EXPECT_TRUE(SaveScreen(*window, "bill_of_materials_editing"));
  window->m_btnSave->click();
  EXPECT_EQ(Shown(), (Lines{"保存成功!"}));
  EXPECT_EQ(Query("select l_694 from ta_173 where l_Fatherid = 50004"), (Lines{"4"}));
}

TEST_F(CBomDlgTest, ThePickerButtonOfATreeColumnPutsThePickedProductsIntoTheComposition) {
  Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
      " (50006, 50000, 8, 3, '螺母')");
  Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (50006, 9, 2)");
  auto window = Open<CBomDlg>(13, kComposition, kProducts);
  window->m_tree->setCurrentItem(Item(*window, "005 螺丝"));
  window->m_btnAdd->click();
  ASSERT_FALSE(window->m_combo->isHidden());
  ASSERT_FALSE(window->m_btnProduct->isHidden());
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& picker) {
    picker.FilterEdits[1]->setText("螺");
    picker.OnSelectAll();
    picker.ChooseListButton->click();
  });
  window->m_btnProduct->click();
  EXPECT_EQ(window->m_grid->Rows(), 4);
  EXPECT_EQ(window->m_grid->TextMatrix(1, 2), "螺丝");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "螺母");
  EXPECT_EQ(window->Model().LookupId(2, 2), 50006);
}

}  // namespace
}  // namespace koval::client::master
