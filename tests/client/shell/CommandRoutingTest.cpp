// The routing table's enabling rules, context popups and routes, without widgets.
#include <gtest/gtest.h>

#include <map>

#include "client/shell/CommandIds.h"
#include "client/shell/CommandRouting.h"
#include "tests/client/shell/RoutingTable.h"

namespace koval::client {
namespace {

using enum ViewSlot;
namespace cmd = command;

// The tests below loop over this list to check the slots a rule leaves out as well as those it
// names. It is kept by hand: a slot added to the enum but not here goes unchecked. None stands for
// the home screen, with no window on display.
const ViewSlot kAllSlots[] = {None,        CodeTable,     Product, Bill,       BillQuery,
                              TreeQuery,   AccountDetail, Bom,     CellReport, Log,
                              AccountSets, Rights,        Wizard,  Backup,     Settle};

// Each list is complete: a slot it leaves out must disable the command. kInsertRecord, for one, is
// enabled for Bill and must be disabled for the other fourteen slots.
TEST(CommandRouting, ToolbarButtonsAreEnabledForTheirWindowsOnly) {
  struct Case {
    int command;
    std::vector<ViewSlot> enabledFor;
  } cases[] = {
      {cmd::kPrint,
       {CodeTable, Product, Bill, BillQuery, TreeQuery, AccountDetail, Bom, CellReport, Log}},
      {cmd::kPreview,
       {CodeTable, Product, Bill, BillQuery, TreeQuery, AccountDetail, Bom, CellReport, Log}},
      // A window that shows a 刷新(&X) button of its own keeps Alt+X for it.
      {cmd::kRefresh,
       {CodeTable, Bill, BillQuery, TreeQuery, AccountDetail, CellReport, Log, Rights, Backup,
        Settle}},
      {cmd::kExport,
       {CodeTable, Product, Bill, BillQuery, TreeQuery, AccountDetail, Bom, CellReport, Log,
        AccountSets}},
      {cmd::kNew, {Bill, CellReport}},
      {cmd::kSave, {Bill, CellReport}},
      {cmd::kFirstBill, {Bill, CellReport}},
      {cmd::kLastBill, {Bill, CellReport}},
      {cmd::kAddRecord, {CodeTable, Bill}},
      {cmd::kInsertRecord, {Bill}},
      {cmd::kAudit, {Bill}},
      {cmd::kDelete, {CodeTable, Bill, CellReport}},
      {cmd::kShowQuery, {BillQuery, TreeQuery, AccountDetail, CellReport}},
      {cmd::kFilterColumns, {BillQuery}},
  };
  for (const Case& c : cases)
    for (ViewSlot slot : kAllSlots) {
      const bool expected =
          std::find(c.enabledFor.begin(), c.enabledFor.end(), slot) != c.enabledFor.end();
      // Called without a window's answer, so the table alone decides.
      EXPECT_EQ(CommandEnabled(c.command, slot), expected)
          << c.command << " with slot " << static_cast<int>(slot);
    }
  // Without an enabling rule a button stays enabled, on the home screen too.
  for (int command : {cmd::kCalculator, cmd::kCloseModule})
    for (ViewSlot slot : kAllSlots) EXPECT_TRUE(CommandEnabled(command, slot));
}

// The table decides first, and the window on display can only take away from its result. It is
// asked only about commands routed to it, by the command's own id first and then by the other ids
// of the same handler.
TEST(CommandRouting, TheWindowOnDisplayNarrowsTheCommandsRoutedToIt) {
  // The window's answers by id; a missing id is not answered.
  using Answers = std::map<int, bool>;
  // The expected value is often the same with and without an answer, so a row is best read against
  // its neighbours: kPrint answered false disables the command for Bill but not for CellReport.
  struct Case {
    int command;
    ViewSlot displayed;
    Answers answers;
    bool enabled;
  } cases[] = {
      {cmd::kPrint, Bill, {{cmd::kPrint, false}}, false},
      {cmd::kPreview, BillQuery, {{cmd::kPreview, false}}, false},
      {cmd::kPrint, Bill, {{cmd::kPrint, true}}, true},
      // The context menu's id of the same handler answers for the toolbar's, and back.
      {cmd::kPrint, TreeQuery, {{cmd::kMenuPrint, false}}, false},
      {cmd::kMenuPreview, AccountDetail, {{cmd::kPreview, false}}, false},
      {cmd::kMenuFirst, Bill, {{cmd::kFirstBill, false}}, false},
      // The id itself comes first.
      {cmd::kPrint, Bill, {{cmd::kPrint, true}, {cmd::kMenuPrint, false}}, true},
      // An answer never enables what the table disables.
      {cmd::kPrint, Backup, {{cmd::kPrint, true}}, false},
      {cmd::kSave, BillQuery, {{cmd::kSave, true}}, false},
      // Commands not routed to the window on display are not its to answer.
      {cmd::kMenuSave, BillQuery, {{cmd::kMenuSave, false}}, true},
      {cmd::kImportOrder, BillQuery, {{cmd::kImportOrder, false}}, true},
      // A command for the bill window whenever it exists is its to answer while it is on display.
      {cmd::kTurnVoucher, Bill, {{cmd::kTurnVoucher, false}}, false},
      {cmd::kPrint, CellReport, {{cmd::kPrint, false}}, true},
      {cmd::kCalculator, Bill, {{cmd::kCalculator, false}}, true},
      // Another command's answer leaves this one to the table.
      {cmd::kPrint, Bill, {{cmd::kSave, false}}, true},
  };
  for (const Case& c : cases) {
    // nullopt means "not answered", which differs from false: it lets the search go on to the next
    // id. For kPrint on TreeQuery with only kMenuPrint answered, the first lookup gives nullopt,
    // the second gives false, and the command is disabled.
    const CommandAnswer answer = [&c](int id) -> std::optional<bool> {
      auto found = c.answers.find(id);
      return found == c.answers.end() ? std::nullopt : std::optional<bool>(found->second);
    };
    EXPECT_EQ(CommandEnabled(c.command, c.displayed, answer), c.enabled)
        << c.command << " with slot " << static_cast<int>(c.displayed);
  }
  // A window that does not answer, or no window, keeps the table's result.
  const CommandAnswer silent = [](int) { return std::optional<bool>(); };
  // Goes through every command of the routing table in every slot, so a default that treats
  // silence as a refusal, or calls an empty function, shows up whichever command it affects.
  for (const routing::Row& row : routing::Table())
    for (int command : row.commands)
      for (ViewSlot slot : kAllSlots) {
        EXPECT_EQ(CommandEnabled(command, slot, silent), CommandEnabled(command, slot)) << command;
        EXPECT_EQ(CommandEnabled(command, slot, {}), CommandEnabled(command, slot)) << command;
      }
}

// The window on display chooses the popup, and the other arguments matter only for some windows.
// For Bill of kind 4 the bill window must exist: the choice 8 then gives popup 8, and -1 falls
// back to 7. Kind 11 gives 4 even with the choice 8.
TEST(CommandRouting, TheContextMenuFollowsTheWindowAndTheModuleKind) {
  // The rows for None, AccountSets and Log carry a bill window and the choice 7 on purpose: a bill
  // window that exists but is not on display must not lend them its popup. In the same way
  // costQuery turns 6 into 11 for TreeQuery alone, while AccountDetail and Bill keep theirs.
  struct Case {
    ViewSlot displayed;
    int kind;
    bool billWindow;
    int billChoice;
    int popup;
    bool costQuery = false;  // the tree query on display is the stock-cost query
  } cases[] = {
      {None, 4, true, 7, 0},
      {AccountSets, 4, true, 7, 0},
      {Rights, 6, false, -1, 0},
      {Wizard, 6, false, -1, 0},
      {Backup, 6, false, -1, 0},
      {Settle, 6, false, -1, 0},
      {Log, 4, true, 7, 1},
      {CodeTable, 1, false, -1, 2},
      {Product, 2, false, -1, 1},
      {Bom, 13, false, -1, 1},
      {Bill, 4, true, -1, 7},
      {Bill, 4, true, 8, 8},
      {Bill, 4, true, 7, 7},
      {Bill, 4, false, 8, 0},
      {Bill, 11, true, 8, 4},
      {BillQuery, 6, false, -1, 5},
      {TreeQuery, 8, false, -1, 6},
      {TreeQuery, 9, false, -1, 6},
      {AccountDetail, 10, false, -1, 6},
      {TreeQuery, 8, false, -1, 11, true},
      {TreeQuery, 9, false, -1, 11, true},
      {AccountDetail, 10, false, -1, 6, true},
      {Bill, 4, true, -1, 7, true},
      {CellReport, 15, false, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContextPopupFor(c.displayed, c.kind, c.billWindow, c.billChoice, c.costQuery),
              c.popup)
        << static_cast<int>(c.displayed) << " kind " << c.kind;
}

// Compares the routes with the rows in both directions, so a window too many fails just like a
// missing one.
TEST(CommandRouting, EveryCommandReachesTheWindowsOfItsRowAndNoOther) {
  for (const routing::Row& row : routing::Table())
    for (int command : row.commands) {
      // Null when the command has no route.
      const CommandRoute* route = RouteOf(command);
      // A row that names no window at all allows either no route or one that leads nowhere, with
      // no windows and no cell action.
      if (row.displayed.empty() && row.present == None) {
        EXPECT_FALSE(route && (!route->windows.empty() || route->cellFun)) << command;
        continue;
      }
      ASSERT_TRUE(route) << command;
      EXPECT_EQ(route->presentWindow, row.present) << command;
      for (ViewSlot slot : kAllSlots) {
        // The cell report is never looked for among the route's windows: it is reached through
        // cellFun, and a route without that action does not reach it.
        const bool reaches = slot == CellReport
                                 ? route->cellFun.has_value()
                                 : std::find(route->windows.begin(), route->windows.end(), slot) !=
                                       route->windows.end();
        const bool expected =
            std::find(row.displayed.begin(), row.displayed.end(), slot) != row.displayed.end();
        EXPECT_EQ(reaches, expected) << command << " with slot " << static_cast<int>(slot);
      }
    }
  // What the cell report is asked to do.
  const std::pair<int, CellFun> actions[] = {
      {cmd::kPrint, CellFun::Print},       {cmd::kMenuPrint, CellFun::Print},
      {cmd::kPreview, CellFun::Preview},   {cmd::kMenuPreview, CellFun::Preview},
      {cmd::kRefresh, CellFun::Refresh},   {cmd::kMenuRefresh, CellFun::Refresh},
      {cmd::kShowQuery, CellFun::Refresh}, {cmd::kMenuShow, CellFun::Refresh},
      {cmd::kExport, CellFun::Export},     {cmd::kNew, CellFun::NewBill},
      {cmd::kSave, CellFun::Save},         {cmd::kMenuSave, CellFun::Save},
      {cmd::kFirstBill, CellFun::First},   {cmd::kPreviousBill, CellFun::Previous},
      {cmd::kNextBill, CellFun::Next},     {cmd::kLastBill, CellFun::Last},
      {cmd::kDelete, CellFun::Delete},     {cmd::kMenuDelete, CellFun::Delete},
  };
  // The toolbar's and the menu's ids of one action must agree, and showing the query counts as a
  // refresh here. An empty cellFun equals no action, so a lost one fails as well.
  for (const auto& [command, action] : actions) EXPECT_EQ(RouteOf(command)->cellFun, action);
}

// Pins the details the table walk above does not look at: the guards run around a command, its
// aliases, and which ids share a route.
TEST(CommandRouting, EachCommandKnowsItsWindowsCellActionAndGuards) {
  const auto print = RouteOf(cmd::kMenuPrint);
  ASSERT_TRUE(print);
  EXPECT_EQ(print->cellFun, CellFun::Print);
  // Printing is enabled for nine slots in the toolbar test; the ninth, CellReport, is served by
  // cellFun, which leaves eight windows.
  EXPECT_EQ(print->windows.size(), 8u);
  // Compares pointers: both ids must lead to the same route object, not merely to equal ones.
  EXPECT_EQ(RouteOf(cmd::kPrint), print) << "the toolbar's and the menu's print share one route";

  const auto toolbarFirst = RouteOf(cmd::kFirstBill);
  ASSERT_TRUE(toolbarFirst);
  EXPECT_TRUE(toolbarFirst->focusFirst && toolbarFirst->saveQuestion && toolbarFirst->waitCursor);
  EXPECT_EQ(toolbarFirst->cellFun, CellFun::First);
  // Unlike print, the menu's first-bill command has a route of its own, with the save question but
  // no focus change, wait cursor or cell action. The two ids still answer for each other when
  // enabling, as the kMenuFirst row of the narrowing test shows, so merging the routes would
  // change what the menu command does.
  const auto menuFirst = RouteOf(cmd::kMenuFirst);
  EXPECT_TRUE(menuFirst->saveQuestion);
  EXPECT_FALSE(menuFirst->waitCursor || menuFirst->focusFirst || menuFirst->cellFun);
  // The order of the aliases is compared too.
  EXPECT_EQ(RouteOf(cmd::kPreviousRecord)->aliases,
            (std::vector<int>{cmd::kPreviousBill, cmd::kMenuPrevious}));

  // The two audit ids differ in their guard: the menu's asks about saving, the toolbar's does not.
  EXPECT_TRUE(RouteOf(cmd::kMenuAudit)->saveQuestion);
  EXPECT_FALSE(RouteOf(cmd::kAudit)->saveQuestion);
  // These go to the bill window whenever it exists, on display or not. That is why a BillQuery on
  // display that answers false for kImportOrder leaves it enabled in the narrowing test.
  for (int id : {cmd::kImportOrder, cmd::kDiscountRate, cmd::kTurnCashier, cmd::kConfirm})
    EXPECT_EQ(RouteOf(id)->presentWindow, Bill) << id;
  EXPECT_EQ(RouteOf(cmd::kExtraFilter)->presentWindow, BillQuery);
  EXPECT_EQ(RouteOf(cmd::kStockDetail)->presentWindow, TreeQuery);
  EXPECT_EQ(RouteOf(cmd::kShowQuery)->cellFun, CellFun::Refresh);
  // No route at all, so no window is asked: kCalculator stays enabled even when Bill answers false
  // for it.
  EXPECT_FALSE(RouteOf(cmd::kScaleImportChosen));
  EXPECT_FALSE(RouteOf(cmd::kCalculator));
}

}  // namespace
}  // namespace koval::client
