// Commands reaching the window on display through the view: toolbar, menus, context menus; the
// enabling of the toolbar; exit, other programs and the cost-to-voucher commands.
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <functional>
#include <optional>

#include "client/bill/CBillDlg.h"
#include "client/shell/CommandIds.h"
#include "client/shell/CostVoucherDialog.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/client/shell/RoutingTable.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using ui::MessageResult;
namespace cmd = command;

class RoutingTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    boxes_.emplace();
  }
  void TearDown() override { boxes_.reset(); }
  // The module of a kind, chosen in the 测试模块 menu.
  TestWindow* Open(int kind) {
    OpenFromMenu(kind);
    return Displayed();
  }
  // The toolbar's button of the command clicked (a greyed one takes no click).
  void Click(int commandId) {
    QAction* action = frame_->CommandAction(commandId);
    ASSERT_TRUE(action) << commandId;
    QWidget* button = nullptr;
    for (QToolBar* bar : {frame_->MainToolBar, frame_->NavigationToolBar})
      if (QWidget* shown = bar->widgetForAction(action)) button = shown;
    ASSERT_TRUE(button) << commandId << " has no toolbar button";
    test::Click(button);
    test::AwaitInputHandled();
  }
  // How a command was given: by no control, by a greyed one (which does nothing), or chosen.
  enum class Given { Nothing, Greyed, Chosen };
  // The item of the view's context menu with that command id, its 更多 submenu included, chosen
  // by its text after a right click on the window on display; an item that is greyed is not
  // chosen. Nothing where no menu or item offers it (a failure where `offered`).
  Given ChooseFromContextMenu(int commandId, bool offered = true) {
    test::RightClick(view_, view_->rect().center());
    QMenu* menu = test::OpenMenu();
    if (!menu) {
      if (offered) ADD_FAILURE() << "no context menu";
      return Given::Nothing;
    }
    for (QAction* action : menu->actions()) {
      QMenu* within = action->menu();
      QAction* item = action->data().toInt() == commandId ? action : nullptr;
      for (QAction* inner : within ? within->actions() : QList<QAction*>{})
        if (inner->data().toInt() == commandId) item = inner;
      if (!item || item->isSeparator()) continue;
      if (!item->isEnabled()) {
        menu->close();
        return Given::Greyed;
      }
      if (within) test::ChooseInMenu(*menu, action->text());
      test::ChooseInMenu(within ? *within : *menu, item->text());
      return Given::Chosen;
    }
    menu->close();
    if (offered) ADD_FAILURE() << "the context menu has no " << commandId;
    return Given::Nothing;
  }
  // The command given by the control that offers it for the window on display: its toolbar
  // button where it is enabled, else its item of the context menu, else its greyed button.
  Given Give(int commandId) {
    QAction* action = frame_->CommandAction(commandId);
    QWidget* button = nullptr;
    for (QToolBar* bar : {frame_->MainToolBar, frame_->NavigationToolBar})
      if (QWidget* shown = action ? bar->widgetForAction(action) : nullptr;
          shown && shown->isVisible())
        button = shown;
    if (button && button->isEnabled()) {
      Click(commandId);
      return Given::Chosen;
    }
    if (const Given fromMenu = ChooseFromContextMenu(commandId, false); fromMenu != Given::Nothing)
      return fromMenu;
    if (!button) return Given::Nothing;
    Click(commandId);
    return Given::Greyed;
  }
  bool Enabled(int commandId) const { return frame_->CommandAction(commandId)->isEnabled(); }
  std::vector<std::string> Shown() const { return boxes_->Texts(); }

  // Made once the view has told, as it started, that there is no cell-report library.
  std::optional<test::MessageBoxes> boxes_;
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
    ASSERT_TRUE(window) << c.kind;
    window->handled.clear();
    Click(c.command);
    EXPECT_EQ(window->handled, c.reaches ? std::vector<int>{c.command} : std::vector<int>{})
        << c.kind << " " << c.command;
  }
}

TEST_F(RoutingTest, EachCommandReachesTheWindowsOfEveryKindItsRowNames) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  UseTestModules();
  struct Window {
    std::function<void()> open;
    ViewSlot slot;
  };
  std::vector<Window> windows;
  const std::pair<int, ViewSlot> kinds[] = {{1, ViewSlot::CodeTable}, {2, ViewSlot::Product},
                                            {4, ViewSlot::Bill},      {6, ViewSlot::BillQuery},
                                            {7, ViewSlot::Product},   {8, ViewSlot::TreeQuery},
                                            {9, ViewSlot::TreeQuery}, {10, ViewSlot::AccountDetail},
                                            {11, ViewSlot::Bill},     {13, ViewSlot::Bom}};
  for (const auto& [kind, slot] : kinds) windows.push_back({[this, kind = kind] { Open(kind); }, slot});
  const std::pair<const char*, ViewSlot> systems[] = {
      {"操作日志(&O)...", ViewSlot::Log},      {"账套管理(&M)...", ViewSlot::AccountSets},
      {"权限设置(&P)...", ViewSlot::Rights},   {"建账向导(&C)...", ViewSlot::Wizard},
      {"数据备份(&B)...", ViewSlot::Backup},   {"月末结账(&S)...", ViewSlot::Settle}};
  for (const auto& [item, slot] : systems)
    windows.push_back({[this, item = item] { ChooseSystem(item); }, slot});

  // Every command of the routing table given by the control that offers it while this window is
  // on display (its toolbar button, its item of the context menu): what the view routes, and
  // where. A command nothing offers on a window cannot be given there; a greyed one gives nothing.
  size_t given = 0;
  for (const Window& w : windows) {
    w.open();
    TestWindow* window = Displayed();
    ASSERT_TRUE(window);
    ASSERT_EQ(view_->DisplayedSlot(), w.slot);
    for (const routing::Row& row : routing::Table())
      for (int command : row.commands) {
        window->handled.clear();
        const Given how = Give(command);
        if (how == Given::Nothing) continue;
        ++given;
        // A greyed control gives nothing.
        const bool expected =
            how == Given::Chosen &&
            (row.present == w.slot ||
             std::find(row.displayed.begin(), row.displayed.end(), w.slot) != row.displayed.end());
        EXPECT_EQ(window->handled, expected ? std::vector<int>{command} : std::vector<int>{})
            << command << " on slot " << static_cast<int>(w.slot);
      }
    // Only one window exists at a time, so the commands for a present window find it alone.
    ClickClose();
    DeleteClosedWindows();
  }
  EXPECT_GT(given, windows.size() * 10);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RoutingTest, OnTheHomeScreenCommandsDoNothingAndTheToolbarIsDisabled) {
  TestWindow* bill = Open(4);
  ClickClose();
  EXPECT_FALSE(view_->CurrentWindow);
  for (int id : RuledCommands()) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(cmd::kCalculator));
  EXPECT_TRUE(Enabled(cmd::kCloseModule));
  Open(6);
  ClickClose();
  Click(cmd::kPrint);
  Click(cmd::kRefresh);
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
  ChooseSystem("数据备份(&B)...");
  ASSERT_EQ(Displayed(), view_->BackupWindow.data());
  EXPECT_FALSE(Enabled(cmd::kPrint));
  EXPECT_FALSE(Enabled(cmd::kPreview));
  EXPECT_FALSE(Enabled(cmd::kExport));
  EXPECT_TRUE(Enabled(cmd::kRefresh));
  ChooseSystem("账套管理(&M)...");
  ASSERT_EQ(Displayed(), view_->AccountSetsWindow.data());
  EXPECT_TRUE(Enabled(cmd::kExport));
  // Its own 刷新(&X) refreshes: the toolbar's, on the same key, is greyed.
  EXPECT_FALSE(Enabled(cmd::kRefresh));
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
  Click(cmd::kPrint);
  ChooseFromContextMenu(cmd::kMenuPreview);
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
  Click(cmd::kPrint);
  EXPECT_EQ(bill->handled, std::vector<int>{cmd::kPrint});
}

TEST_F(RoutingTest, AWindowThatDoesNotAnswerKeepsTheRoutingTablesEnabling) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  UseTestModules();
  for (int kind : {1, 2, 4, 6, 8, 10, 13}) {
    ASSERT_TRUE(Open(kind)) << kind;
    const ViewSlot slot = view_->DisplayedSlot();
    for (int id : RuledCommands()) EXPECT_EQ(Enabled(id), CommandEnabled(id, slot)) << id;
    // The context menus' items stay enabled as before for every window kind.
    for (QMenu* popup : view_->ContextMenu)
      for (QAction* action : popup->actions())
        if (!action->isSeparator() && action->data().toInt() != cmd::kNew)
          EXPECT_TRUE(action->isEnabled()) << action->data().toInt() << " with kind " << kind;
  }
  for (const char* item : {"数据备份(&B)...", "账套管理(&M)...", "操作日志(&O)..."}) {
    ChooseSystem(item);
    ASSERT_TRUE(Displayed()) << item;
    const ViewSlot slot = view_->DisplayedSlot();
    for (int id : RuledCommands()) EXPECT_EQ(Enabled(id), CommandEnabled(id, slot)) << id;
  }
}

TEST_F(RoutingTest, TheBillWindowsPrintCommandsNeedThePrintingEngine) {
  // The delivered purchase receipt, in the bill window its library makes.
  constexpr int32_t kReceipt = 14;
  RegisterModuleWindow(4, [](QWidget* parent) -> CModuleWindow* { return new CBillDlg(parent); });
  ModuleRecord receipt = TestModule(4);
  receipt.TableId = kReceipt;
  receipt.CommandId = 10400;
  receipt.Name = "采购入库单";
  UseTestModules({receipt});
  OpenFromMenu("采购入库单");
  ASSERT_TRUE(dynamic_cast<CBillDlg*>(view_->CurrentWindow.data()));
  QAction* menuPrint = PopupItem(7, cmd::kMenuPrint);
  ASSERT_TRUE(menuPrint);
  // The workstation has no engine: greyed, never "创建中间层组件失败" on a press.
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(menuPrint->isEnabled());
  EXPECT_TRUE(Enabled(cmd::kRefresh));
  EXPECT_TRUE(Enabled(cmd::kNew));
  boxes_->Clear();
  Click(cmd::kPrint);
  Click(cmd::kPreview);
  ChooseFromContextMenu(cmd::kMenuPrint);
  EXPECT_TRUE(Shown().empty());

  // With the engine the window's next change of state enables them.
  test::RegisterPrintEngine();
  Click(cmd::kRefresh);
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(menuPrint->isEnabled());

  // Without it again, showing the window anew greys them.
  test::UnregisterPrintEngine();
  Open(6);
  EXPECT_TRUE(Enabled(cmd::kPrint));  // the test's query window does not answer
  OpenFromMenu("采购入库单");
  for (int id : {cmd::kPrint, cmd::kPreview}) EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(RoutingTest, AWindowWithoutAHandlerForTheMenuIdGetsTheToolbarId) {
  TestWindow* bill = Open(4);
  bill->handles = {cmd::kPrint, cmd::kFirstBill};
  ChooseFromContextMenu(cmd::kMenuPrint);
  ChooseFromContextMenu(cmd::kMenuFirst);
  EXPECT_EQ(bill->handled, (std::vector<int>{cmd::kPrint, cmd::kFirstBill}));
}

// The commands of the bill window's popup, its 更多 included, reach the bill window, and the
// query's 金额过滤 the query window, each chosen from the popup of the window on display (no
// control gives them while another window is on display: the popup is the displayed window's).
// A bill window showing the tree query's or the scales' popup gives 库存明细 with no tree query
// window, and 选择电子称文件导入, to nothing.
TEST_F(RoutingTest, BillCommandsWithTheirGuardReachTheBillWindow) {
  TestWindow* query = Open(6);
  ChooseFromContextMenu(cmd::kExtraFilter);
  TestWindow* bill = Open(4);
  for (int id : {cmd::kImportOrder, cmd::kDiscountRate, cmd::kTurnVoucher, cmd::kConfirm})
    ChooseFromContextMenu(id);
  bill->popup = 6;
  ChooseFromContextMenu(cmd::kStockDetail);
  bill->popup = 9;
  ChooseFromContextMenu(cmd::kScaleImportChosen);
  EXPECT_EQ(bill->handled, (std::vector<int>{cmd::kImportOrder, cmd::kDiscountRate,
                                             cmd::kTurnVoucher, cmd::kConfirm}));
  EXPECT_EQ(query->handled, std::vector<int>{cmd::kExtraFilter});
}

TEST_F(RoutingTest, NavigationAsksTheSaveQuestionFirstExceptForTheRecordIds) {
  TestWindow* bill = Open(4);
  theApp.EditState = 1;
  for (int i = 0; i < 3; ++i) boxes_->Answer(QMessageBox::Cancel);
  Click(cmd::kNextBill);
  ChooseFromContextMenu(cmd::kMenuNext);
  ChooseFromContextMenu(cmd::kMenuAudit);
  EXPECT_TRUE(bill->handled.empty());
  EXPECT_EQ(Shown().size(), 3u);
  Click(cmd::kAudit);
  EXPECT_EQ(bill->handled, (std::vector<int>{cmd::kAudit}));
  boxes_->Answer(QMessageBox::No);
  Click(cmd::kLastBill);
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
  ChooseFromContextMenu(cmd::kMenuAdd);
  EXPECT_EQ(codes->handled, std::vector<int>{cmd::kMenuAdd});
}

TEST_F(RoutingTest, TheExitAsksThenTheSaveQuestionAndEndsOnlyOnYes) {
  {
    ipc::NamedMutex designer(kDesignerMutexName);
    ChooseSystem("退出(&X)");
    EXPECT_EQ(Shown(), Lines{"Koval设计平台正在运行,暂时不能关闭当前程序!"});
  }
  Open(4);
  theApp.EditState = 3;
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  boxes_->Answer(QMessageBox::Cancel);
  ChooseSystem("退出(&X)");
  EXPECT_EQ(Shown(), (Lines{"您真的要退出程序吗?", "您正在修改单据,是否保存?"}));
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);
  EXPECT_EQ(theApp.EditState, 3);
  EXPECT_FALSE(theApp.DesignerProbe);
  // Unsaved changes to a bill of materials are asked about too.
  theApp.EditState = 0;
  Open(13);
  theApp.EditState = 2;
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  boxes_->Answer(QMessageBox::Cancel);
  ChooseSystem("退出(&X)");
  EXPECT_EQ(Shown(), (Lines{"您真的要退出程序吗?", "您正在对物料组成进行改动,是否保存?"}));
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);
  EXPECT_EQ(theApp.EditState, 2);
  theApp.EditState = 3;
  boxes_->Answer(QMessageBox::No);
  ChooseSystem("退出(&X)");
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  boxes_->Answer(QMessageBox::No);
  ChooseSystem("退出(&X)");
  EXPECT_EQ(Shown().size(), 2u);
  DeleteClosedWindows();
  EXPECT_FALSE(frame_);
  EXPECT_FALSE(theApp.RunMutex);
  EXPECT_TRUE(ipc::NamedMutex(kRunMutexName).owned());
}

TEST_F(RoutingTest, OtherProgramsNeedTheirRightAndOpenNothing) {
  ChooseSystem("其他程序接口(&D)...");
  EXPECT_EQ(Shown(), Lines{"您没有进入此模块的权限"});
  theApp.RightIdList.push_back(10006);
  boxes_->Clear();
  // The command only says so: the other-programs dialog is opened by no command.
  ChooseSystem("其他程序接口(&D)...");
  EXPECT_EQ(Shown(), Lines{"当前系统内并未引入其他程序!"});
  EXPECT_EQ(LogLines(), Lines{"进入其他程序接口"});
  EXPECT_FALSE(view_->CurrentWindow);
}

// The cost-to-voucher commands of the stock-cost query's popup, chosen from it. The window
// answers its totals by field name, as its definition places the fields; the grid's delivered
// places hold other figures, which no command may read.
TEST_F(RoutingTest, CostToVoucherReadsTheTotalsOfTheStockCostQuerysFieldsByName) {
  std::vector<CostVoucherRequest> requests;
  RegisterCostVoucherDialog(
      [&requests](const CostVoucherRequest& request, QWidget*) { requests.push_back(request); });
  theApp.ModuleTable[7].TableId = 82;  // kind 8
  theApp.RightIdList.push_back(82);
  TestWindow* query = Open(8);
  query->grid->SetRows(3);
  query->grid->SetCols(17);
  for (int col : {12, 14, 16}) query->grid->SetTextMatrix(2, col, "9.99");
  query->totals = {{"期末金额", "1,234.50"}, {"销售成本", "12,000.75"}, {"退货成本", "1,000.25"}};
  ChooseFromContextMenu(cmd::kStockCostVoucher);
  ChooseFromContextMenu(cmd::kSalesCostVoucher);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, 0);
  EXPECT_EQ(requests[0].title, "库存成本转凭证");
  EXPECT_EQ(requests[0].amount, "1,234.50");
  EXPECT_EQ(requests[1].kind, 1);
  EXPECT_EQ(requests[1].title, "销售成本转凭证");
  EXPECT_EQ(requests[1].amount, "11,000.50");

  // A query a designer left without a figure a voucher is made of says which, and opens none.
  query->totals.erase("退货成本");
  boxes_->Clear();
  ChooseFromContextMenu(cmd::kSalesCostVoucher);
  EXPECT_EQ(Shown(), Lines{"库存成本表中没有退货成本列!"});
  query->totals.erase("期末金额");
  boxes_->Clear();
  ChooseFromContextMenu(cmd::kStockCostVoucher);
  EXPECT_EQ(Shown(), Lines{"库存成本表中没有期末金额列!"});
  EXPECT_EQ(requests.size(), 2u);

  theApp.ModuleTable[8].TableId = 83;  // kind 9, the same slot
  theApp.RightIdList.push_back(83);
  // A definition row alone, which no designer makes: the view reads only its kind.
  client_.accountSet().Exec("insert into ta_tablename (l_id, l_type, l_IsShow) values (83, 9, 1)");
  Open(9);
  EXPECT_NE(ChooseFromContextMenu(cmd::kStockCostVoucher, false), Given::Chosen);
  EXPECT_EQ(requests.size(), 2u);
  RegisterCostVoucherDialog({});
}

}  // namespace
}  // namespace koval::client
