/*
 * Checks that a definition chosen in the designer's preview tree appears in the client's own
 * window for its kind. PreviewModel loads a definition by table id and tells whether a window
 * exists for it; PreviewWindow hosts that window, which the tests reach through Hosted() and
 * examine through its model. The choice reaches the window through the globals DesignMode and
 * CurTableID, so these have to be set before a PreviewWindow is constructed.
 */
#include "designer/preview/PreviewWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "client/bill/CBillDlg.h"
#include "client/master/CBankDlg.h"
#include "client/master/CCpDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "tests/designer/shell/FormsmithFixture.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {
namespace {

class PreviewWindowTest : public FormsmithTest {
 protected:
  // The slots are filled anew for each test, so whichever kind is opened, Current() can be cast to
  // PreviewWindow.
  PreviewWindowTest() {
    // Other tests of this program put their own windows in these slots.
    for (DesignSlot slot :
         {DesignSlot::BasicTablePreview, DesignSlot::TreePreview, DesignSlot::BillPreview,
          DesignSlot::QueryBillPreview, DesignSlot::TreeQueryPreview})
      RegisterDesignWindow(slot, [](QWidget* parent) { return new PreviewWindow(parent); });
  }
  // The application object outlives the test, and a bill preview leaves the kind at 4, so it is
  // set back to 0 for the tests that follow.
  ~PreviewWindowTest() override { client::theApp.CurrentModuleKind = 0; }
  // A double click on the definition in the preview tree: the window it shows.
  template <class Window>
  Window* Preview(const QString& group, const QString& name) {
    Open("预览视图", group, name);
    auto* preview = dynamic_cast<PreviewWindow*>(Current());
    if (!preview) {
      ADD_FAILURE() << name.toStdString() << " shows no preview";
      return nullptr;
    }
    EXPECT_TRUE(preview->isVisible());
    // The cast gives null when the hosted window is of another class, so callers assert the result
    // before they use it.
    return qobject_cast<Window*>(preview->Hosted());
  }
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
  // The failed load also withdraws the window that definition 88 had made available on the same
  // model.
  EXPECT_FALSE(model.WindowAvailable());
  EXPECT_EQ(TakeTexts(), Lines{"读取数据失败!"});
  // The windows take the workstation's session date for today's.
  client_.ExecSystem("update l_CurrUser set l_LoginTime = '2024-02-20' where l_ComputerName = $1",
                     {client_.computerName()});
  EXPECT_EQ(PreviewModel::SessionLoginDate(), "2024-02-20");
}

TEST_F(PreviewWindowTest, EachKindIsShownInTradedesksOwnWindowOfIt) {
  Start({1200, 760});
  auto* bank = Preview<client::CBankDlg>("基础资料", "计量单位");
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Model().TableId(), 1);
  EXPECT_EQ(DesignMode, 2);
  // The callback opens the same preview again, so the picture can be taken at more than one size.
  GrabAtBothSizes("formsmith_preview_basic_table",
                  [&] { Preview<client::CBankDlg>("基础资料", "计量单位"); });

  auto* tree = Preview<client::CCpDlg>("产品资料", "产品资料");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Model().TableId(), 8);
  GrabAtBothSizes("formsmith_preview_tree",
                  [&] { Preview<client::CCpDlg>("产品资料", "产品资料"); });
  // A simple tree has the same window.
  auto* simple = Preview<client::CCpDlg>("基础资料", "往来单位");
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->Model().TableId(), 70);

  auto* bill = Preview<client::CBillDlg>("销售管理", "销售发货单");
  ASSERT_TRUE(bill);
  EXPECT_EQ(bill->Model().bill.type.tableId, 54);
  EXPECT_EQ(client::theApp.CurrentModuleKind, 4);
  // The head's lookup stands beside its label, made when the preview came on screen.
  int labels = 0;
  // Hidden labels are passed over, and startsWith() lets the caption carry a suffix; the full text
  // is then used to find the control beside it.
  for (QLabel* label : bill->findChildren<QLabel*>())
    if (label->isVisible() && label->text().startsWith("购货单位")) {
      ++labels;
      // 购货单位 picks a partner: its control is a list.
      EXPECT_TRUE(qobject_cast<QComboBox*>(test::FieldBeside(*bill, label->text())));
    }
  // Without this count the loop would also pass when no such label was found.
  EXPECT_EQ(labels, 1);
  GrabAtBothSizes("formsmith_preview_bill",
                  [&] { Preview<client::CBillDlg>("销售管理", "销售发货单"); });

  auto* queryTree = Preview<client::CQueryTreeDlg>("查询报表", "库存成本表");
  ASSERT_TRUE(queryTree);
  EXPECT_EQ(queryTree->Model().m_nTableID, 82);
  GrabAtBothSizes("formsmith_preview_tree_query",
                  [&] { Preview<client::CQueryTreeDlg>("查询报表", "库存成本表"); });
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(PreviewWindowTest, TheReusedBillQueryPreviewIsToldTheNextQuery) {
  Start({1200, 760});
  auto* first = Preview<client::CQueryBillDlg>("查询报表", "销售明细查询");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Model().m_nSourceTableID, 55);
  GrabAtBothSizes("formsmith_preview_bill_query",
                  [&] { Preview<client::CQueryBillDlg>("查询报表", "销售明细查询"); });
  auto* second = Preview<client::CQueryBillDlg>("查询报表", "退货明细查询");
  // The same pointer comes back, so the checks below read the reused window through `first`: its
  // source table must have moved from 55 to 57 and its title must be the new query's.
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->Model().m_nQueryTableID, 89);
  EXPECT_EQ(first->Model().m_nSourceTableID, 57);
  EXPECT_EQ(first->Model().m_strTitle, "退货明细查询");
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(PreviewWindowTest, ADefinitionWithoutAModuleShowsNothingAndSaysSo) {
  // Both globals are set before construction because the constructor itself loads the definition:
  // the message is there without a show(). Table 55 is a body table, so nothing is hosted.
  DesignMode = 2;
  CurTableID = 55;
  PreviewWindow preview;
  EXPECT_FALSE(preview.Hosted());
  EXPECT_EQ(TakeTexts(), Lines{"读取数据失败!"});
}

}  // namespace
}  // namespace koval::designer
