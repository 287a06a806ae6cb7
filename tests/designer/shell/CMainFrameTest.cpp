#include "designer/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "client/bill/CBillDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "designer/preview/PreviewWindow.h"
#include "designer/shell/CCoolTabCtrl.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CMyDlg.h"
#include "designer/shell/CREATEDD.h"
#include "designer/shell/ChildView.h"
#include "designer/shell/CreateBill.h"
#include "designer/shell/CreateJBTable.h"
#include "designer/shell/CreateQueryBill.h"
#include "designer/shell/CreateTreeTable.h"
#include "designer/shell/Dialog1.h"
#include "designer/shell/ModifyTreeDlg.h"
#include "platform/ipc/NamedMutex.h"
#include "server/bills/ICreateDD.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {
namespace {

bool DesignMutexFree() {
  return ipc::NamedMutex(client::kDesignerMutexName).owned();
}

class CMainFrameTest : public DesignerTest {
 protected:
  CMainFrame& Start() {
    EXPECT_TRUE(theApp.InitInstance()) << ::testing::PrintToString(Texts());
    frame_ = theApp.m_pMainWnd;
    QApplication::setActiveWindow(frame_);
    return *frame_;
  }
  QTreeWidgetItem* NavItem(const QString& text) const {
    QTreeWidgetItem* root = frame_->NavTree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0) == text) return root->child(i);
    return root;
  }
  // A double click on an item of the navigation tree.
  void Navigate(const QString& text) {
    frame_->NavTree->setCurrentItem(NavItem(text));
    frame_->TabCtrl->OnNavTreeDblClk();
  }
  // A double click on a definition (or group) item of a definition tree.
  static void Open(DefinitionTreeDlg& tree, const QString& group, const QString& definition) {
    QTreeWidgetItem* root = tree.Tree->topLevelItem(0);
    for (int g = 0; g < root->childCount(); ++g) {
      QTreeWidgetItem* groupItem = root->child(g);
      if (groupItem->text(0) != group) continue;
      QTreeWidgetItem* chosen = groupItem;
      for (int i = 0; i < groupItem->childCount(); ++i)
        if (groupItem->child(i)->text(0) == definition) chosen = groupItem->child(i);
      tree.Tree->setCurrentItem(chosen);
      tree.OnTreeDblClk();
      return;
    }
    ADD_FAILURE() << group.toStdString() << " is not in the tree";
  }
  template <class Tree>
  Tree& TreePage() const {
    for (int i = 0; i < frame_->TabCtrl->count(); ++i)
      if (auto* tree = qobject_cast<Tree*>(frame_->TabCtrl->widget(i))) return *tree;
    throw std::runtime_error("no such page");
  }
  DesignWindow* Current() const { return frame_->View()->CurrentWindow(); }

  QPointer<CMainFrame> frame_;
};

TEST_F(CMainFrameTest, StartUpShowsTheFrameWithTheBasicTableDesignerAndHoldsTheMutex) {
  CMainFrame& frame = Start();
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.windowTitle(), "Koval设计平台");
  EXPECT_TRUE(qobject_cast<CreateJBTable*>(Current()));
  EXPECT_TRUE(Current()->isVisible());
  // Only the window the first selection made exists: the designers made once are gone.
  for (DesignSlot slot : {DesignSlot::BillDesigner, DesignSlot::TreeDesigner,
                          DesignSlot::OrderDesigner, DesignSlot::DeleteTable})
    EXPECT_FALSE(frame.View()->Window(slot)) << static_cast<int>(slot);
  EXPECT_EQ(DesignMode, 0);
  EXPECT_EQ(PageSwitched, 0);
  EXPECT_EQ(NavSelectionHandled, 1);
  EXPECT_FALSE(theApp.SplashProcess);
  EXPECT_TRUE(frame.LeftBar->isVisible());
  EXPECT_FALSE(frame.BottomBar->isVisible());
  EXPECT_FALSE(frame.ToolBar->isVisible());
  ASSERT_EQ(frame.TabCtrl->count(), 3);
  EXPECT_EQ(frame.TabCtrl->tabText(0), "创建表");
  EXPECT_EQ(frame.TabCtrl->tabText(1), "修改表");
  EXPECT_EQ(frame.TabCtrl->tabText(2), "预览视图");
  QTreeWidgetItem* root = frame.NavTree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "创建表");
  ASSERT_EQ(root->childCount(), 9);
  EXPECT_EQ(root->child(3)->text(0), "创建单据订单");
  EXPECT_EQ(root->child(8)->text(0), "删除表");
  // The query and ledger designers come from a library this program does not link: their
  // commands are disabled, the others enabled.
  for (int i = 0; i < root->childCount(); ++i) {
    const QString text = root->child(i)->text(0);
    const bool offered =
        text != "创建树查询" && text != "创建明细账" && text != "创建不带明细的树的查询";
    EXPECT_EQ(!root->child(i)->isDisabled(), offered) << text.toStdString();
  }
  for (int id : {command::kTreeQuery, command::kDetail, command::kEasyTreeQuery})
    EXPECT_FALSE(frame.CommandAction(id)->isEnabled()) << id;
  for (int id : {command::kBasicTable, command::kTree, command::kBill, command::kQueryBill,
                 command::kDeleteTable})
    EXPECT_TRUE(frame.CommandAction(id)->isEnabled()) << id;

  // A second start is refused; the first keeps the mutex.
  EXPECT_FALSE(DesignMutexFree());
  {
    CFormsmithApp second;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_FALSE(second.m_pMainWnd);
  }
  EXPECT_EQ(TakeTexts(), Lines{"Koval设计平台已经开启!"});
  EXPECT_FALSE(DesignMutexFree());
  EXPECT_EQ(client::ProbeDesigner(), client::DesignerState::Running);
}

TEST_F(CMainFrameTest, WithoutSitecardStartUpEndsBeforeTakingTheMutex) {
  test::TempInstall bare(test::TempInstall::Options{.libraries = {"Billcore", "Gatehouse"}});
  EXPECT_FALSE(theApp.InitInstance());
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "创建中间层组件失败!");
  EXPECT_EQ(messages_.Messages()[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(DesignMutexFree());
  EXPECT_FALSE(theApp.m_pMainWnd);
}

TEST_F(CMainFrameTest, TheNavigationTreeOpensEachDesignerAndThePageSwitchReturnsToCreateMode) {
  Start();
  Navigate("创建树");
  EXPECT_TRUE(qobject_cast<CreateTreeTable*>(Current()));
  Navigate("创建单据");
  EXPECT_TRUE(qobject_cast<CreateBill*>(Current()));
  Navigate("创建单据订单");
  EXPECT_TRUE(qobject_cast<CREATEDD*>(Current()));
  Navigate("创建单据查询");
  EXPECT_TRUE(qobject_cast<CreateQueryBill*>(Current()));
  Navigate("删除表");
  EXPECT_TRUE(qobject_cast<Dialog1*>(Current()));
  // A designer made before is shown again, as it was left.
  QPointer<DesignWindow> tree = frame_->View()->Window(DesignSlot::TreeDesigner);
  Navigate("创建树");
  EXPECT_EQ(Current(), tree.data());
  EXPECT_FALSE(frame_->View()->Window(DesignSlot::BillDesigner)->isVisible());
  // A selection alone opens nothing; nor does the root.
  frame_->NavTree->setCurrentItem(NavItem("创建单据"));
  EXPECT_EQ(Current(), tree.data());
  frame_->NavTree->setCurrentItem(frame_->NavTree->topLevelItem(0));
  frame_->TabCtrl->OnNavTreeDblClk();
  EXPECT_EQ(Current(), tree.data());

  // Away to 修改表 and back: the next double click first closes every window.
  frame_->TabCtrl->setCurrentIndex(1);
  frame_->TabCtrl->setCurrentIndex(0);
  EXPECT_EQ(PageSwitched, 1);
  DesignMode = 2;
  Navigate("创建树");
  EXPECT_FALSE(tree);
  EXPECT_EQ(DesignMode, 0);
  EXPECT_EQ(PageSwitched, 0);
  ASSERT_TRUE(qobject_cast<CreateTreeTable*>(Current()));
  QPointer<DesignWindow> fresh = Current();
  Navigate("创建树");
  EXPECT_EQ(Current(), fresh.data());
}

TEST_F(CMainFrameTest, WhileADesignerEditsNavigationMenusClosingAndExitAreRefused) {
  CMainFrame& frame = Start();
  auto* basic = qobject_cast<CreateJBTable*>(Current());
  ASSERT_TRUE(basic);
  basic->NewButton->click();
  EXPECT_EQ(frame.windowTitle(), "当前状态---创建基本表");
  const QString refusal = QString::fromUtf8(kEditInProgressText.data());

  Navigate("创建树");
  frame.CommandAction(command::kBill)->trigger();
  Open(TreePage<ModifyTreeDlg>(), "基础资料", "计量单位");
  EXPECT_FALSE(frame.close());
  // 退出 does not lose the edit either.
  frame.CommandAction(command::kExit)->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TakeTexts(), Lines(5, refusal.toStdString()));
  EXPECT_EQ(Current(), basic);
  EXPECT_EQ(DesignMode, 0);
  EXPECT_TRUE(frame_);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_FALSE(DesignMutexFree());

  // Once the edit is abandoned 退出 ends the program, and the mutex with it.
  basic->AbandonButton->click();
  EXPECT_EQ(EditInProgress, 0);
  frame.CommandAction(command::kExit)->trigger();
  EXPECT_TRUE(DesignMutexFree());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(theApp.m_pMainWnd);
}

TEST_F(CMainFrameTest, TheModifyTreeOpensADesignerLoadedWithTheChosenDefinition) {
  const int32_t bill = StoredBill("进货单");
  const Lines fields = FieldIds(bill + 1);
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  ASSERT_TRUE(orders
                  ->CreateDD("进货订单", "采购管理", 11, bill, std::stoi(fields[0]),
                             std::stoi(fields[1]), 0)
                  .isEmpty());
  Start();
  auto& modify = TreePage<ModifyTreeDlg>();
  frame_->TabCtrl->setCurrentIndex(1);

  Open(modify, "采购管理", "进货单");
  EXPECT_EQ(DesignMode, 1);
  EXPECT_EQ(CurTableID, bill);
  EXPECT_EQ(PageSwitched, 0);
  auto* designer = qobject_cast<CreateBill*>(Current());
  ASSERT_TRUE(designer);
  EXPECT_EQ(designer->NameEdit->text(), "进货单");
  EXPECT_EQ(designer->DetailGrid->Rows(), 3);
  EXPECT_TRUE(designer->ConfirmNewButton->isVisible());

  // A group with definitions opens nothing.
  Open(modify, "采购管理", "");
  EXPECT_EQ(Current(), designer);
  EXPECT_EQ(CurTableID, bill);

  // An order opens its designer, loaded.
  Open(modify, "采购管理", "进货订单");
  auto* order = qobject_cast<CREATEDD*>(Current());
  ASSERT_TRUE(order);
  EXPECT_EQ(CurTableID, IdOf("进货订单", 11));
  EXPECT_EQ(order->BillCombo->currentText(), "进货单");
  EXPECT_EQ(order->ComputedCombo->currentText(), "数量");
  test::GrabScreen(*frame_, "formsmith_modify_order");

  // In the preview tree a bill opens its preview; an order has none: the mode and table are
  // taken, nothing opens.
  Open(TreePage<CMyDlg>(), "采购管理", "进货单");
  EXPECT_EQ(DesignMode, 2);
  EXPECT_EQ(CurTableID, bill);
  auto* preview = dynamic_cast<PreviewWindow*>(Current());
  ASSERT_TRUE(preview);
  EXPECT_TRUE(qobject_cast<client::CBillDlg*>(preview->Hosted()));
  Open(TreePage<CMyDlg>(), "采购管理", "进货订单");
  EXPECT_EQ(CurTableID, IdOf("进货订单", 11));
  EXPECT_EQ(Current(), preview);
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

using CMainFrameDeathTest = CMainFrameTest;

TEST_F(CMainFrameDeathTest, WithoutALoggedInClientStartUpEndsAfterTellingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  client_.ExecSystem("delete from l_CurrUser where l_ComputerName = $1", {client_.computerName()});
  EXPECT_EXIT(
      {
        ui::SetMessageHandler(nullptr);
        theApp.InitInstance();
      },
      ::testing::ExitedWithCode(kFailedStartExitCode), "请先登录Koval运行平台");
  EXPECT_TRUE(DesignMutexFree());
}

TEST_F(CMainFrameTest, ClosingReleasesTheMutexAndARestoreIsTakenBack) {
  CMainFrame& frame = Start();
  EXPECT_TRUE(frame.isMaximized());
  frame.showNormal();
  EXPECT_TRUE(frame.isMaximized());
  // Hidden first, so the closing animation has nothing to show.
  frame.hide();
  EXPECT_TRUE(frame.close());
  EXPECT_TRUE(DesignMutexFree());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(CMainFrameTest, ASavedDefinitionAppearsInBothTreesAndTheWorkspaceToggles) {
  CMainFrame& frame = Start();
  auto* basic = qobject_cast<CreateJBTable*>(Current());
  basic->NewButton->click();
  basic->Model().SetName("新单位表");
  AddField(basic->Model(), 1, "名称", "字符型", "20", "居左");
  basic->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建基本表成功!"});
  EXPECT_EQ(frame.windowTitle(), "Koval设计平台");
  for (DefinitionTreeDlg* tree : {static_cast<DefinitionTreeDlg*>(&TreePage<ModifyTreeDlg>()),
                                  static_cast<DefinitionTreeDlg*>(&TreePage<CMyDlg>())})
    EXPECT_TRUE(std::any_of(
        tree->Model().Items.begin(), tree->Model().Items.end(), [](const TreeItemRecord& r) {
          return r.definitionName == "新单位表" && r.groupName == "基础资料" && r.kind == 1;
        }));

  QAction* workspace = frame.CommandAction(command::kShowWorkspace);
  EXPECT_TRUE(workspace->isChecked());
  workspace->trigger();
  EXPECT_FALSE(frame.LeftBar->isVisible());
  EXPECT_FALSE(workspace->isChecked());
  workspace->trigger();
  EXPECT_TRUE(frame.LeftBar->isVisible());
  EXPECT_TRUE(workspace->isChecked());
}

TEST_F(CMainFrameTest, EachDesignerEditsThroughItsWindowAndIsPictured) {
  StoredBill("进货单");
  CMainFrame& frame = Start();
  frame.resize(1100, 720);

  auto* basic = qobject_cast<CreateJBTable*>(Current());
  ASSERT_TRUE(basic);
  basic->NewButton->click();
  EXPECT_TRUE(basic->NameEdit->isEnabled());
  basic->NameEdit->setText("新单位表");
  AddField(basic->Model(), 1, "名称", "字符型", "20", "居左");
  basic->Show();
  EXPECT_EQ(basic->GridControl(1)->TextMatrix(1, 2), "名称");
  test::GrabScreen(frame, "formsmith_basic_table");
  basic->AbandonButton->click();

  Navigate("创建树");
  auto* tree = qobject_cast<CreateTreeTable*>(Current());
  ASSERT_TRUE(tree);
  tree->NewButton->click();
  test::GrabScreen(frame, "formsmith_tree");
  tree->AbandonButton->click();

  Navigate("创建单据");
  auto* bill = qobject_cast<CreateBill*>(Current());
  ASSERT_TRUE(bill);
  bill->NewButton->click();
  AddField(bill->Model(), 2, "数量", "浮点型", "12", "居右");
  bill->Show();
  EXPECT_EQ(bill->GridControl(1)->TextMatrix(1, 2), "上左");
  EXPECT_EQ(bill->GridControl(2)->TextMatrix(1, 2), "数量");
  test::GrabScreen(frame, "formsmith_bill");
  bill->AbandonButton->click();

  // The order designer's source list fills both column lists.
  Navigate("创建单据订单");
  auto* order = qobject_cast<CREATEDD*>(Current());
  ASSERT_TRUE(order);
  order->NewButton->click();
  EXPECT_TRUE(order->MatchedCombo->isEnabled());
  const int source = order->BillCombo->findText("进货单");
  ASSERT_GE(source, 0);
  order->BillCombo->setCurrentIndex(source);
  emit order->BillCombo->activated(source);
  ASSERT_EQ(order->MatchedCombo->count(), 2);
  EXPECT_EQ(order->ComputedCombo->itemText(1), "数量");
  emit order->ComputedCombo->activated(1);
  order->CheckBox->setChecked(true);
  EXPECT_EQ(order->Model().ComputedSelected(), 1);
  EXPECT_EQ(order->Model().CheckFlag, 1);
  test::GrabScreen(frame, "formsmith_order");
  order->AbandonButton->click();

  Navigate("创建单据查询");
  auto* query = qobject_cast<CreateQueryBill*>(Current());
  ASSERT_TRUE(query);
  query->NewButton->click();
  query->NameEdit->setText("进货查询");
  test::GrabScreen(frame, "formsmith_query_bill");
  query->AbandonButton->click();

  Navigate("删除表");
  auto* deletion = qobject_cast<Dialog1*>(Current());
  ASSERT_TRUE(deletion);
  const int rows = deletion->Grid->Rows();
  EXPECT_EQ(rows, deletion->Model().Grid.Rows());
  int row = 1;
  while (row < rows && deletion->Grid->TextMatrix(row, 2) != "进货单") ++row;
  ASSERT_LT(row, rows);
  deletion->Grid->setCurrentCell(row, 2);
  EXPECT_EQ(deletion->Grid->TextMatrix(row, 3), "单据");
  EXPECT_EQ(deletion->Model().Grid.Row(), row);
  test::GrabScreen(frame, "formsmith_delete_table");
  // 删除此表 deletes the chosen row's definition after the question; the list is filled again.
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  deletion->DeleteButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"您确认要删除第" + std::to_string(row) + "行的表吗?"});
  EXPECT_EQ(IdOf("进货单", 4), 0);
  EXPECT_EQ(deletion->Grid->Rows(), rows - 1);
  EXPECT_EQ(EditInProgress, 0);
}

}  // namespace
}  // namespace koval::designer
