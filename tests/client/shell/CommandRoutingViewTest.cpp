// Commands reaching the window on display through the view: toolbar, menus, context menus; the
// enabling of the toolbar; exit, other programs and the cost-to-voucher commands.
#include <QAction>
#include <QMenu>
#include <functional>

#include "client/bill/CBillDlg.h"
#include "client/shell/CommandIds.h"
#include "client/shell/CostVoucherDialog.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/client/shell/RoutingTable.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using ui::MessageResult;
namespace cmd = command;

class RoutingTest : public ConsoleTest {
 protected:
  TestWindow* Open(int kind) {
    EXPECT_EQ(view_->OnOpenModule(CommandOf(kind)), 1) << kind;
    return Displayed();
  }
  void Trigger(int commandId) { frame_->CommandAction(commandId)->trigger(); }
  bool Enabled(int commandId) const { return frame_->CommandAction(commandId)->isEnabled(); }
  // The item of a context popup (1 to 18) with that command id.
  QAction* PopupItem(int popup, int commandId) const {
    for (QAction* action : view_->ContextMenu[popup - 1]->actions())
      if (action->data().toInt() == commandId) return action;
    ADD_FAILURE() << "no " << commandId << " in popup " << popup;
    return nullptr;
  }
};

TEST_F(RoutingTest, ToolbarCommandsReachTheWindowOnDisplayWhenItHasThem) {
  struct Case {
    int kind;
    int command;
    bool reaches;
  } cases[] = {
      {4, cmd::kPrint, true},         {4, cmd::kSave, true},           {4, cmd::kAudit, true},
      {4, cmd::kShowQuery, false},    {6, cmd::kShowQuery, true},      {6, cmd::kSave, false},
      {6, cmd::kFilterColumns, true}, {8, cmd::kFilterColumns, false}, {1, cmd::kAddRecord, true},
      {1, cmd::kRefresh, true},       {2, cmd::kAddRecord, false},     {13, cmd::kExport, true},
      {10, cmd::kDelete, false},      {10, cmd::kPreview, true},
  };
  for (const Case& c : cases) {
    TestWindow* window = Open(c.kind);
    window->handled.clear();
    view_->OnCommand(c.command);
    EXPECT_EQ(window->handled, c.reaches ? std::vector<int>{c.command} : std::vector<int>{})
        << c.kind << " " << c.command;
  }
}

TEST_F(RoutingTest, EachCommandReachesTheWindowsOfEveryKindItsRowNames) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  UseTestModules();
  struct Window {
    std::function<int()> open;
    ViewSlot slot;
  };
  std::vector<Window> windows;
  const std::pair<int, ViewSlot> kinds[] = {{1, ViewSlot::CodeTable}, {2, ViewSlot::Product},
                                            {4, ViewSlot::Bill},      {6, ViewSlot::BillQuery},
                                            {7, ViewSlot::Product},   {8, ViewSlot::TreeQuery},
                                            {9, ViewSlot::TreeQuery}, {10, ViewSlot::AccountDetail},
                                            {11, ViewSlot::Bill},     {13, ViewSlot::Bom}};
  for (const auto& [kind, slot] : kinds)
    windows.push_back({[this, kind] { return view_->OnOpenModule(CommandOf(kind)); }, slot});
  const std::pair<int (CTradedeskView::*)(), ViewSlot> systems[] = {
      {&CTradedeskView::OnOperationLog, ViewSlot::Log},
      {&CTradedeskView::OnAccountSets, ViewSlot::AccountSets},
      {&CTradedeskView::OnRightsSetup, ViewSlot::Rights},
      {&CTradedeskView::OnAccountWizard, ViewSlot::Wizard},
      {&CTradedeskView::OnBackup, ViewSlot::Backup},
      {&CTradedeskView::OnMonthSettle, ViewSlot::Settle}};
  for (const auto& [open, slot] : systems)
    windows.push_back({[this, open] { return (view_->*open)(); }, slot});

  for (const Window& w : windows) {
    ASSERT_EQ(w.open(), 1) << static_cast<int>(w.slot);
    TestWindow* window = Displayed();
    ASSERT_TRUE(window);
    ASSERT_EQ(view_->DisplayedSlot(), w.slot);
    for (const routing::Row& row : routing::Table())
      for (int command : row.commands) {
        window->handled.clear();
        view_->OnCommand(command);
        const bool expected =
            row.present == w.slot ||
            std::find(row.displayed.begin(), row.displayed.end(), w.slot) != row.displayed.end();
        EXPECT_EQ(window->handled, expected ? std::vector<int>{command} : std::vector<int>{})
            << command << " on slot " << static_cast<int>(w.slot);
      }
    // Only one window exists at a time, so the commands for a present window find it alone.
    view_->OnCloseModule();
    DeleteClosedWindows();
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(RoutingTest, OnTheHomeScreenCommandsDoNothingAndTheToolbarIsDisabled) {
  TestWindow* bill = Open(4);
  view_->OnCloseModule();
  EXPECT_FALSE(view_->CurrentWindow);
  for (int id : RuledCommands()) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(cmd::kCalculator));
  EXPECT_TRUE(Enabled(cmd::kCloseModule));
  Open(6);
  view_->OnCloseModule();
  Trigger(cmd::kPrint);
  Trigger(cmd::kRefresh);
  for (const QPointer<TestWindow>& window : TestWindows::Made()) {
    if (window) {
      EXPECT_TRUE(window->handled.empty());
    }
  }
  (void)bill;
}

TEST_F(RoutingTest, TheToolbarFollowsTheWindowOnDisplay) {
  Open(4);
  for (int id : {cmd::kNew, cmd::kSave, cmd::kAudit, cmd::kInsertRecord, cmd::kFirstBill})
    EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(cmd::kShowQuery));
  Open(6);
  EXPECT_TRUE(Enabled(cmd::kShowQuery));
  EXPECT_TRUE(Enabled(cmd::kFilterColumns));
  EXPECT_FALSE(Enabled(cmd::kSave));

  ASSERT_TRUE(client_.LogIn(0, ""));
  ASSERT_EQ(view_->OnBackup(), 1);
  EXPECT_FALSE(Enabled(cmd::kPrint));
  EXPECT_FALSE(Enabled(cmd::kPreview));
  EXPECT_FALSE(Enabled(cmd::kExport));
  EXPECT_TRUE(Enabled(cmd::kRefresh));
  ASSERT_EQ(view_->OnAccountSets(), 1);
  EXPECT_TRUE(Enabled(cmd::kExport));
  EXPECT_TRUE(Enabled(cmd::kRefresh));
  EXPECT_FALSE(Enabled(cmd::kPrint));
}

TEST_F(RoutingTest, TheToolbarAndMenusFollowTheAnswersOfTheWindowOnDisplay) {
  TestWindow* bill = Open(4);
  bill->available = {{cmd::kPrint, false}, {cmd::kMenuPreview, false}};
  bill->CommandStatesChanged();
  QAction* menuPrint = PopupItem(7, cmd::kMenuPrint);
  QAction* menuPreview = PopupItem(7, cmd::kMenuPreview);
  ASSERT_TRUE(menuPrint && menuPreview);
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(menuPrint->isEnabled());
  EXPECT_FALSE(menuPreview->isEnabled());
  EXPECT_TRUE(Enabled(cmd::kSave));
  EXPECT_TRUE(PopupItem(7, cmd::kMenuSave)->isEnabled());
  // Greyed, the commands reach nothing.
  bill->handled.clear();
  Trigger(cmd::kPrint);
  menuPreview->trigger();
  EXPECT_TRUE(bill->handled.empty());

  // Another window on display answers for itself; the bill window again brings its answers.
  Open(6);
  EXPECT_TRUE(Enabled(cmd::kPrint));
  EXPECT_TRUE(Enabled(cmd::kPreview));
  EXPECT_EQ(Open(4), bill);
  EXPECT_FALSE(Enabled(cmd::kPrint));
  bill->available[cmd::kPrint] = true;
  bill->CommandStatesChanged();
  EXPECT_TRUE(Enabled(cmd::kPrint));
  EXPECT_TRUE(menuPrint->isEnabled());
  EXPECT_FALSE(Enabled(cmd::kPreview));
  Trigger(cmd::kPrint);
  EXPECT_EQ(bill->handled, std::vector<int>{cmd::kPrint});
}

TEST_F(RoutingTest, AWindowThatDoesNotAnswerKeepsTheRoutingTablesEnabling) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  UseTestModules();
  for (int kind : {1, 2, 4, 6, 8, 10, 13}) {
    ASSERT_EQ(view_->OnOpenModule(CommandOf(kind)), 1) << kind;
    const ViewSlot slot = view_->DisplayedSlot();
    for (int id : RuledCommands()) EXPECT_EQ(Enabled(id), CommandEnabled(id, slot)) << id;
    // The context menus' items stay enabled as before for every window kind.
    for (QMenu* popup : view_->ContextMenu)
      for (QAction* action : popup->actions())
        if (!action->isSeparator() && action->data().toInt() != cmd::kNew)
          EXPECT_TRUE(action->isEnabled()) << action->data().toInt() << " with kind " << kind;
  }
  for (int (CTradedeskView::*open)() : {&CTradedeskView::OnBackup, &CTradedeskView::OnAccountSets,
                                        &CTradedeskView::OnOperationLog}) {
    ASSERT_EQ((view_->*open)(), 1);
    const ViewSlot slot = view_->DisplayedSlot();
    for (int id : RuledCommands()) EXPECT_EQ(Enabled(id), CommandEnabled(id, slot)) << id;
  }
}

TEST_F(RoutingTest, TheBillWindowsPrintCommandsNeedThePrintingEngine) {
  // The delivered purchase receipt, in the bill window its library makes.
  constexpr int32_t kReceipt = 14;
  RegisterModuleWindow(4, [](QWidget* parent) -> CModuleWindow* { return new CBillDlg(parent); });
  theApp.ModuleTable[3].TableId = kReceipt;
  theApp.RightIdList.push_back(kReceipt);
  ASSERT_EQ(view_->OnOpenModule(CommandOf(4)), 1);
  ASSERT_TRUE(dynamic_cast<CBillDlg*>(view_->CurrentWindow.data()));
  QAction* menuPrint = PopupItem(7, cmd::kMenuPrint);
  ASSERT_TRUE(menuPrint);
  // The workstation has no engine: greyed, never "创建中间层组件失败" on a press.
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(menuPrint->isEnabled());
  EXPECT_TRUE(Enabled(cmd::kRefresh));
  EXPECT_TRUE(Enabled(cmd::kNew));
  messages_.Clear();
  Trigger(cmd::kPrint);
  Trigger(cmd::kPreview);
  menuPrint->trigger();
  EXPECT_EQ(messages_.Count(), 0u);

  // With the engine the window's next change of state enables them.
  test::RegisterPrintEngine();
  Trigger(cmd::kRefresh);
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(menuPrint->isEnabled());

  // Without it again, showing the window anew greys them.
  test::UnregisterPrintEngine();
  Open(6);
  EXPECT_TRUE(Enabled(cmd::kPrint));  // the test's query window does not answer
  ASSERT_EQ(view_->OnOpenModule(CommandOf(4)), 1);
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(RoutingTest, AWindowWithoutAHandlerForTheMenuIdGetsTheToolbarId) {
  TestWindow* bill = Open(4);
  bill->handles = {cmd::kPrint, cmd::kFirstBill};
  view_->OnCommand(cmd::kMenuPrint);
  view_->OnCommand(cmd::kFirstRecord);
  EXPECT_EQ(bill->handled, (std::vector<int>{cmd::kPrint, cmd::kFirstBill}));
}

TEST_F(RoutingTest, BillCommandsWithTheirGuardReachAHiddenBillWindow) {
  TestWindow* bill = Open(4);
  TestWindow* query = Open(6);
  for (int id : {cmd::kImportOrder, cmd::kDiscountRate, cmd::kTurnVoucher, cmd::kConfirm})
    view_->OnCommand(id);
  view_->OnCommand(cmd::kExtraFilter);
  view_->OnCommand(cmd::kStockDetail);  // no tree query window: nothing
  EXPECT_EQ(bill->handled, (std::vector<int>{cmd::kImportOrder, cmd::kDiscountRate,
                                             cmd::kTurnVoucher, cmd::kConfirm}));
  EXPECT_EQ(query->handled, std::vector<int>{cmd::kExtraFilter});
  view_->OnCommand(cmd::kScaleImportChosen);  // routed to nothing
  EXPECT_EQ(bill->handled.size(), 4u);
}

TEST_F(RoutingTest, NavigationAsksTheSaveQuestionFirstExceptForTheRecordIds) {
  TestWindow* bill = Open(4);
  theApp.EditState = 1;
  messages_.SetAnswer(MessageResult::Cancel);
  view_->OnCommand(cmd::kNextBill);
  view_->OnCommand(cmd::kMenuNext);
  view_->OnCommand(cmd::kMenuAudit);
  EXPECT_TRUE(bill->handled.empty());
  EXPECT_EQ(messages_.Count(), 3u);
  view_->OnCommand(cmd::kNextRecord);
  view_->OnCommand(cmd::kAudit);
  EXPECT_EQ(bill->handled, (std::vector<int>{cmd::kNextRecord, cmd::kAudit}));
  messages_.SetAnswer(MessageResult::No);
  view_->OnCommand(cmd::kLastBill);
  EXPECT_EQ(bill->handled.back(), cmd::kLastBill);
  EXPECT_EQ(theApp.EditState, 0);
}

TEST_F(RoutingTest, TheContextMenuIsChosenByWindowAndModuleKind) {
  EXPECT_EQ(view_->ContextPopupNumber(), 0);
  TestWindow* bill = Open(4);
  EXPECT_EQ(view_->ContextPopupNumber(), 7);
  bill->popup = 8;
  EXPECT_EQ(view_->ContextPopupNumber(), 8);
  Open(11);
  EXPECT_EQ(view_->ContextPopupNumber(), 4);
  Open(6);
  EXPECT_EQ(view_->ContextPopupNumber(), 5);
  Open(9);
  EXPECT_EQ(view_->ContextPopupNumber(), 6);
  Open(1);
  EXPECT_EQ(view_->ContextPopupNumber(), 2);
  Open(13);
  EXPECT_EQ(view_->ContextPopupNumber(), 1);

  // A command of a popup goes to the window on display.
  TestWindow* codes = Open(1);
  codes->handled.clear();
  QMenu* popup = view_->ContextMenu[1];
  for (QAction* action : popup->actions())
    if (action->data().toInt() == cmd::kMenuAdd) action->trigger();
  EXPECT_EQ(codes->handled, std::vector<int>{cmd::kMenuAdd});
}

TEST_F(RoutingTest, TheExitAsksThenTheSaveQuestionAndEndsOnlyOnYes) {
  {
    ipc::NamedMutex designer(kDesignerMutexName);
    Trigger(cmd::kExit);
    EXPECT_EQ(Texts(), Lines{"Koval设计平台正在运行,暂时不能关闭当前程序!"});
  }
  Open(4);
  theApp.EditState = 3;
  {
    ScriptedAnswers answers({MessageResult::Yes, MessageResult::Cancel});
    Trigger(cmd::kExit);
    EXPECT_EQ(answers.Texts(), (Lines{"您真的要退出程序吗?", "您正在修改单据,是否保存?"}));
  }
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);
  EXPECT_EQ(theApp.EditState, 3);
  EXPECT_FALSE(theApp.DesignerProbe);
  // Unsaved changes to a bill of materials are asked about too.
  Open(13);
  theApp.EditState = 2;
  {
    ScriptedAnswers answers({MessageResult::Yes, MessageResult::Cancel});
    Trigger(cmd::kExit);
    EXPECT_EQ(answers.Texts(),
              (Lines{"您真的要退出程序吗?", "您正在对物料组成进行改动,是否保存?"}));
  }
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);
  EXPECT_EQ(theApp.EditState, 2);
  theApp.EditState = 3;
  {
    ScriptedAnswers answers({MessageResult::No});
    Trigger(cmd::kExit);
  }
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);
  {
    ScriptedAnswers answers({MessageResult::Yes, MessageResult::No});
    Trigger(cmd::kExit);
    EXPECT_EQ(answers.Texts().size(), 2u);
  }
  DeleteClosedWindows();
  EXPECT_FALSE(frame_);
  EXPECT_FALSE(theApp.RunMutex);
  EXPECT_TRUE(ipc::NamedMutex(kRunMutexName).owned());
}

TEST_F(RoutingTest, OtherProgramsNeedTheirRightAndOpenNothing) {
  Trigger(cmd::kOtherPrograms);
  EXPECT_EQ(Texts(), Lines{"您没有进入此模块的权限"});
  theApp.RightIdList.push_back(10006);
  messages_.Clear();
  Trigger(cmd::kOtherPrograms);
  EXPECT_EQ(Texts(), Lines{"当前系统内并未引入其他程序!"});
  EXPECT_EQ(LogLines(), Lines{"进入其他程序接口"});
  EXPECT_FALSE(view_->CurrentWindow);
}

TEST_F(RoutingTest, CostToVoucherReadsTheTotalsRowOfTheStockCostQuery) {
  std::vector<CostVoucherRequest> requests;
  RegisterCostVoucherDialog(
      [&requests](const CostVoucherRequest& request, QWidget*) { requests.push_back(request); });
  theApp.ModuleTable[7].TableId = 82;  // kind 8
  theApp.RightIdList.push_back(82);
  TestWindow* query = Open(8);
  query->grid->SetRows(3);
  query->grid->SetCols(17);
  query->grid->SetTextMatrix(2, 12, "1,234.50");
  query->grid->SetTextMatrix(2, 14, "12,000.75");
  query->grid->SetTextMatrix(2, 16, "1,000.25");
  Open(4);  // the tree query window need not be on display
  view_->OnCommand(cmd::kStockCostVoucher);
  view_->OnCommand(cmd::kSalesCostVoucher);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, 0);
  EXPECT_EQ(requests[0].title, "库存成本转凭证");
  EXPECT_EQ(requests[0].amount, "1,234.50");
  EXPECT_EQ(requests[1].kind, 1);
  EXPECT_EQ(requests[1].title, "销售成本转凭证");
  EXPECT_EQ(requests[1].amount, "11,000.50");

  theApp.ModuleTable[8].TableId = 83;  // kind 9, the same slot
  theApp.RightIdList.push_back(83);
  Open(9);
  view_->OnCommand(cmd::kStockCostVoucher);
  EXPECT_EQ(requests.size(), 2u);
  RegisterCostVoucherDialog({});
}

}  // namespace
}  // namespace koval::client
