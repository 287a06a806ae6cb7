#include "designer/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "client/bill/CBillDlg.h"
#include "client/master/CBankDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "designer/preview/PreviewWindow.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CMyDlg.h"
#include "designer/shell/CREATEDD.h"
#include "designer/shell/CreateBill.h"
#include "designer/shell/CreateJBTable.h"
#include "designer/shell/CreateQueryBill.h"
#include "designer/shell/CreateTreeTable.h"
#include "designer/shell/Dialog1.h"
#include "designer/shell/ModifyTreeDlg.h"
#include "platform/ipc/NamedMutex.h"
#include "server/bills/ICreateDD.h"
#include "tests/designer/shell/FormsmithFixture.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {
namespace {

bool DesignMutexFree() {
  return ipc::NamedMutex(client::kDesignerMutexName).owned();
}

class CMainFrameTest : public FormsmithTest {
 protected:
  QTreeWidgetItem* NavItem(const QString& text) const {
    QTreeWidgetItem* root = frame_->NavTree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0) == text) return root->child(i);
    return root;
  }
  template <class Tree>
  Tree& TreePage() const {
    for (int i = 0; i < frame_->TabCtrl->count(); ++i)
      if (auto* tree = qobject_cast<Tree*>(frame_->TabCtrl->widget(i))) return *tree;
    throw std::runtime_error("no such page");
  }
  void Menu(const QString& menu, const QString& item) {
    test::ChooseInMenuBar(*frame_->menuBar(), menu, item);
  }
};

TEST_F(CMainFrameTest, StartUpShowsTheFrameWithTheBasicTableDesignerAndHoldsTheMutex) {
  ASSERT_TRUE(theApp.InitInstance()) << ::testing::PrintToString(Texts());
  frame_ = theApp.m_pMainWnd;
  CMainFrame& frame = *frame_;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // Without a window manager to maximise it, the frame takes the screen itself.
  ASSERT_TRUE(frame.screen());
  EXPECT_EQ(frame.size(), frame.screen()->availableGeometry().size());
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
  test::GrabScreen(frame, "formsmith_start");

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
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, "创建中间层组件失败!");
  EXPECT_EQ(boxes_.Boxes()[0].caption, "提示");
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
  // A click alone opens nothing; nor does a double click on the root (which closes and opens it).
  test::ClickItem(*frame_->NavTree, frame_->NavTree->indexFromItem(NavItem("创建单据")));
  EXPECT_EQ(Current(), tree.data());
  for (int twice = 0; twice < 2; ++twice)
    DoubleClickTreeItem(*frame_->NavTree, frame_->NavTree->topLevelItem(0));
  EXPECT_EQ(Current(), tree.data());

  // A preview, then back to 创建表: the next double click first closes every window.
  Open("预览视图", "基础资料", "计量单位");
  EXPECT_EQ(DesignMode, 2);
  ShowPage("创建表");
  EXPECT_EQ(PageSwitched, 1);
  Navigate("创建树");
  EXPECT_FALSE(tree);
  EXPECT_EQ(DesignMode, 0);
  EXPECT_EQ(PageSwitched, 0);
  ASSERT_TRUE(qobject_cast<CreateTreeTable*>(Current()));
  QPointer<DesignWindow> fresh = Current();
  Navigate("创建树");
  EXPECT_EQ(Current(), fresh.data());
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(CMainFrameTest, AMenuCommandInPreviewModeShowsTheLastPreviewedTableAfresh) {
  Start();
  Open("预览视图", "基础资料", "计量单位");
  auto* first = dynamic_cast<PreviewWindow*>(Current());
  ASSERT_TRUE(first);
  ASSERT_TRUE(qobject_cast<client::CBankDlg*>(first->Hosted()));
  const int32_t table = qobject_cast<client::CBankDlg*>(first->Hosted())->Model().TableId();
  QPointer<DesignWindow> before = first;
  Menu("创建模块", "创建基本表");
  EXPECT_FALSE(before);
  auto* again = dynamic_cast<PreviewWindow*>(Current());
  ASSERT_TRUE(again);
  auto* bank = qobject_cast<client::CBankDlg*>(again->Hosted());
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Model().TableId(), table);
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(CMainFrameTest, WhileADesignerEditsNavigationMenusClosingAndExitAreRefused) {
  CMainFrame& frame = Start();
  auto* basic = Current<CreateJBTable>();
  ASSERT_TRUE(basic);
  test::Click(basic->NewButton);
  EXPECT_EQ(frame.windowTitle(), "当前状态---创建基本表");
  const std::string refusal(kEditInProgressText);

  Navigate("创建树");
  Menu("创建模块", "创建单据");
  Open("修改表", "基础资料", "计量单位");
  // The window system's close request.
  EXPECT_FALSE(frame.close());
  // 退出 does not lose the edit either.
  Menu("文件", "退出");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TakeTexts(), Lines(5, refusal));
  EXPECT_EQ(Current(), basic);
  EXPECT_EQ(DesignMode, 0);
  EXPECT_TRUE(frame_);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_FALSE(DesignMutexFree());

  // Once the edit is abandoned 退出 ends the program, and the mutex with it.
  ShowPage("创建表");
  boxes_.Answer(QMessageBox::Ok);
  test::Click(basic->AbandonButton);
  EXPECT_EQ(TakeTexts(), Lines{"您真的要放弃吗，如果放弃您这次增加的基本表将不予保存!"});
  EXPECT_EQ(EditInProgress, 0);
  Menu("文件", "退出");
  EXPECT_TRUE(DesignMutexFree());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(theApp.m_pMainWnd);
}

// Formsmith started and closed again without a change moves no definition's version: a clerk
// with a receipt open is told of no modification.
TEST_F(CMainFrameTest, StartingAndClosingWithoutAChangeMovesNoDefinitionsVersion) {
  const std::string versions =
      "select l_tableid || ':' || l_version from ta_DefinitionVersion order by l_tableid";
  const Lines before = Query(versions);
  ASSERT_FALSE(before.empty());
  Start();
  // The trees and designers it opens at the start, looked at as an implementer looks at them.
  ShowPage("修改表");
  ShowPage("预览视图");
  ShowPage("创建表");
  Navigate("创建单据");
  Menu("文件", "退出");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(theApp.m_pMainWnd);
  EXPECT_EQ(Query(versions), before);
  EXPECT_EQ(TakeTexts(), Lines{});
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
  Open("修改表", "采购管理", "进货单");
  EXPECT_EQ(DesignMode, 1);
  EXPECT_EQ(CurTableID, bill);
  EXPECT_EQ(PageSwitched, 0);
  auto* designer = Current<CreateBill>();
  ASSERT_TRUE(designer);
  EXPECT_EQ(designer->NameEdit->text(), "进货单");
  EXPECT_EQ(designer->DetailGrid->Rows(), 3);
  EXPECT_TRUE(designer->ConfirmNewButton->isVisible());

  // A group with definitions opens nothing.
  Open("修改表", "采购管理", "");
  EXPECT_EQ(Current(), designer);
  EXPECT_EQ(CurTableID, bill);

  // An order opens its designer, loaded.
  Open("修改表", "采购管理", "进货订单");
  auto* order = Current<CREATEDD>();
  ASSERT_TRUE(order);
  EXPECT_EQ(CurTableID, IdOf("进货订单", 11));
  EXPECT_EQ(order->BillCombo->currentText(), "进货单");
  EXPECT_EQ(order->ComputedCombo->currentText(), "数量");
  test::GrabScreen(*frame_, "formsmith_modify_order");

  // In the preview tree a bill opens its preview; an order has none: the mode and table are
  // taken, nothing opens.
  Open("预览视图", "采购管理", "进货单");
  EXPECT_EQ(DesignMode, 2);
  EXPECT_EQ(CurTableID, bill);
  auto* preview = dynamic_cast<PreviewWindow*>(Current());
  ASSERT_TRUE(preview);
  EXPECT_TRUE(qobject_cast<client::CBillDlg*>(preview->Hosted()));
  Open("预览视图", "采购管理", "进货订单");
  EXPECT_EQ(CurTableID, IdOf("进货订单", 11));
  EXPECT_EQ(Current(), preview);
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

using CMainFrameDeathTest = CMainFrameTest;

TEST_F(CMainFrameDeathTest, WithoutALoggedInClientStartUpEndsAfterTellingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  client_.ExecSystem("delete from l_CurrUser where l_ComputerName = $1", {client_.computerName()});
  // The fixture's own calls found the row; they must see it gone, as a Formsmith started after
  // the client's exit does.
  ASSERT_TRUE(test::AwaitNoLogin());
  EXPECT_EXIT(
      {
        ui::SetMessageHandler(nullptr);
        theApp.InitInstance();
      },
      ::testing::ExitedWithCode(kFailedStartExitCode), "请先登录Koval运行平台");
  EXPECT_TRUE(DesignMutexFree());
}

TEST_F(CMainFrameTest, ClosingReleasesTheMutexAndARestoreIsTakenBack) {
  CMainFrame& frame = Start(QSize());
  EXPECT_TRUE(frame.isMaximized());
  // The window system's restore request.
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
  auto* basic = Current<CreateJBTable>();
  ASSERT_TRUE(basic);
  test::Click(basic->NewButton);
  test::ReplaceText(*basic->NameEdit, "新单位表");
  AddFieldRow(basic->AddButton, *basic->FieldGrid, "名称", "字符型", "20", "居左");
  test::Click(basic->ConfirmButton);
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建基本表成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  EXPECT_EQ(frame.windowTitle(), "Koval设计平台");
  for (DefinitionTreeDlg* tree : {static_cast<DefinitionTreeDlg*>(&TreePage<ModifyTreeDlg>()),
                                  static_cast<DefinitionTreeDlg*>(&TreePage<CMyDlg>())})
    EXPECT_TRUE(std::any_of(
        tree->Model().Items.begin(), tree->Model().Items.end(), [](const TreeItemRecord& r) {
          return r.definitionName == "新单位表" && r.groupName == "基础资料" && r.kind == 1;
        }));
  // The new table opens from the modify tree.
  Open("修改表", "基础资料", "新单位表");
  EXPECT_EQ(CurTableID, IdOf("新单位表", 1));

  QAction* workspace = frame.CommandAction(command::kShowWorkspace);
  EXPECT_TRUE(workspace->isChecked());
  Menu("窗口", "显示工作区");
  EXPECT_FALSE(frame.LeftBar->isVisible());
  EXPECT_FALSE(workspace->isChecked());
  Menu("窗口", "显示工作区");
  EXPECT_TRUE(frame.LeftBar->isVisible());
  EXPECT_TRUE(workspace->isChecked());
}

}  // namespace
}  // namespace koval::designer
