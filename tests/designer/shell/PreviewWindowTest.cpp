#include "designer/preview/PreviewWindow.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "client/bill/CBillDlg.h"
#include "client/master/CBankDlg.h"
#include "client/master/CCpDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "designer/shell/ChildView.h"
#include "designer/shell/DesignMessages.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {
namespace {

class PreviewWindowTest : public DesignerTest {
 protected:
  PreviewWindowTest() {
    // Other tests of this program put their own windows in these slots.
    for (DesignSlot slot :
         {DesignSlot::BasicTablePreview, DesignSlot::TreePreview, DesignSlot::BillPreview,
          DesignSlot::QueryBillPreview, DesignSlot::TreeQueryPreview})
      RegisterDesignWindow(slot, [](QWidget* parent) { return new PreviewWindow(parent); });
    DesignMode = 2;
    view_.resize(1000, 680);
    view_.show();
  }
  ~PreviewWindowTest() override {
    view_.OnClosePreviews();
    client::theApp.CurrentModuleKind = 0;
  }
  // The preview tree's double click on a definition of that message's kind.
  template <class Window>
  Window* Preview(int message, int32_t tableId) {
    CurTableID = tableId;
    SendDesignMessage(&view_, message);
    auto* preview = dynamic_cast<PreviewWindow*>(view_.CurrentWindow());
    if (!preview) return nullptr;
    EXPECT_TRUE(preview->isVisible());
    return qobject_cast<Window*>(preview->Hosted());
  }

  ChildView view_;
};

TEST_F(PreviewWindowTest, TheModelReadsTheModuleTradedeskMakesOfADefinition) {
  PreviewModel model;
  ASSERT_TRUE(model.Load(88));
  EXPECT_EQ(model.Record().Kind, 6);
  EXPECT_EQ(model.Record().Name, "销售明细查询");
  EXPECT_EQ(model.Record().SourceTableId, 55);
  EXPECT_TRUE(model.WindowAvailable());
  // A body table is no module of its own.
  EXPECT_FALSE(model.Load(55));
  EXPECT_FALSE(model.WindowAvailable());
  EXPECT_EQ(TakeTexts(), Lines{"读取数据失败!"});
  // The windows take the workstation's session date for today's.
  client_.ExecSystem("update l_CurrUser set l_LoginTime = '2024-02-20' where l_ComputerName = $1",
                     {client_.computerName()});
  EXPECT_EQ(PreviewModel::SessionLoginDate(), "2024-02-20");
}

TEST_F(PreviewWindowTest, EachKindIsShownInTradedesksOwnWindowOfIt) {
  auto* bank = Preview<client::CBankDlg>(VM_BASICTABLE, 1);
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Model().TableId(), 1);
  test::GrabScreen(view_, "formsmith_preview_basic_table");

  auto* tree = Preview<client::CCpDlg>(VM_TREE, 8);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Model().TableId(), 8);
  test::GrabScreen(view_, "formsmith_preview_tree");
  // A simple tree has the same window.
  auto* simple = Preview<client::CCpDlg>(VM_TREE, 70);
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->Model().TableId(), 70);

  auto* bill = Preview<client::CBillDlg>(VM_BILL, 54);
  ASSERT_TRUE(bill);
  EXPECT_EQ(bill->Model().m_nTableID, 54);
  EXPECT_EQ(client::theApp.CurrentModuleKind, 4);
  test::GrabScreen(view_, "formsmith_preview_bill");

  auto* queryTree = Preview<client::CQueryTreeDlg>(VM_TREEQUERY, 82);
  ASSERT_TRUE(queryTree);
  EXPECT_EQ(queryTree->Model().m_nTableID, 82);
  test::GrabScreen(view_, "formsmith_preview_tree_query");
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(PreviewWindowTest, TheReusedBillQueryPreviewIsToldTheNextQuery) {
  auto* first = Preview<client::CQueryBillDlg>(VM_QUERYBILL, 88);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Model().m_nSourceTableID, 55);
  test::GrabScreen(view_, "formsmith_preview_bill_query");
  auto* second = Preview<client::CQueryBillDlg>(VM_QUERYBILL, 89);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->Model().m_nQueryTableID, 89);
  EXPECT_EQ(first->Model().m_nSourceTableID, 57);
  EXPECT_EQ(first->Model().m_strTitle, "退货明细查询");
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(PreviewWindowTest, ADefinitionWithoutAModuleShowsNothingAndSaysSo) {
  CurTableID = 55;
  SendDesignMessage(&view_, VM_BILL);
  auto* preview = dynamic_cast<PreviewWindow*>(view_.CurrentWindow());
  ASSERT_TRUE(preview);
  EXPECT_FALSE(preview->Hosted());
  EXPECT_EQ(TakeTexts(), Lines{"读取数据失败!"});
}

}  // namespace
}  // namespace koval::designer
