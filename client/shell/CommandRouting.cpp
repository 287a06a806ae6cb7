/*
 * Decides, from tables and slot rules alone, where a command goes, whether it is enabled and which
 * context popup a window gets. MakeRoutes builds the route table once, on the first RouteOf call,
 * and later lookups return pointers into it. The short CommandEnabled applies fixed rules per
 * toolbar id; the long one starts from that result and then uses the route to find out whether the
 * displayed window may be asked. ContextPopupFor stands apart from the routes and works from the
 * slot and the module kind.
 */
#include "client/shell/CommandRouting.h"

#include <algorithm>

#include "client/shell/CommandIds.h"

namespace koval::client {
namespace {

using enum ViewSlot;
namespace cmd = command;

bool In(ViewSlot slot, std::initializer_list<ViewSlot> held) {
  return std::find(held.begin(), held.end(), slot) != held.end();
}

// Leaves the windows list empty: such a command finds its window through presentWindow alone,
// whatever is on display.
CommandRoute Present(int id, ViewSlot slot) {
  return {.ids = {id}, .presentWindow = slot};
}

CommandRoute ProductCommand(int id) {
  return {.ids = {id}, .windows = {Product}};
}

// The navigations come from the navigation toolbar, the bill window's menu and ids no control
// sends; each set runs the same four handlers.
std::vector<CommandRoute> NavigationRoutes() {
  const int toolbar[] = {cmd::kFirstBill, cmd::kPreviousBill, cmd::kNextBill, cmd::kLastBill};
  const int menu[] = {cmd::kMenuFirst, cmd::kMenuPrevious, cmd::kMenuNext, cmd::kMenuLast};
  const int records[] = {cmd::kFirstRecord, cmd::kPreviousRecord, cmd::kNextRecord,
                         cmd::kLastRecord};
  const CellFun cellFuns[] = {CellFun::First, CellFun::Previous, CellFun::Next, CellFun::Last};
  std::vector<CommandRoute> routes;
  // The arrays run in step, index 0 being the first bill in each. Every step gives three rows with
  // the same window but different extras: the toolbar id has the cell report action, focus, save
  // question and wait cursor, the menu id only the save question, the record id none of them. So
  // the ids cannot share one row, and name each other as aliases instead.
  for (int i = 0; i < 4; ++i) {
    routes.push_back({.ids = {toolbar[i]},
                      .aliases = {menu[i], records[i]},
                      .windows = {Bill},
                      .cellFun = cellFuns[i],
                      .focusFirst = true,
                      .saveQuestion = true,
                      .waitCursor = true});
    routes.push_back({.ids = {menu[i]},
                      .aliases = {toolbar[i], records[i]},
                      .windows = {Bill},
                      .saveQuestion = true});
    routes.push_back({.ids = {records[i]}, .aliases = {toolbar[i], menu[i]}, .windows = {Bill}});
  }
  return routes;
}

std::vector<CommandRoute> MakeRoutes() {
  const std::vector<ViewSlot> printable = {Bill, BillQuery, TreeQuery,     Product,
                                           Bom,  CodeTable, AccountDetail, Log};
  // An id stands in the ids of one row only, as RouteOf stops at the first match. The two audit
  // ids have separate rows because the menu's asks the save question and the toolbar's does not.
  std::vector<CommandRoute> routes = {
      {.ids = {cmd::kPrint, cmd::kMenuPrint}, .windows = printable, .cellFun = CellFun::Print},
      {.ids = {cmd::kPreview, cmd::kMenuPreview},
       .windows = printable,
       .cellFun = CellFun::Preview},
      {.ids = {cmd::kRefresh, cmd::kMenuRefresh},
       .windows = {CodeTable, Product, Bom, AccountSets, Rights, Log, Backup, Bill, BillQuery,
                   AccountDetail, TreeQuery, Settle},
       .cellFun = CellFun::Refresh},
      {.ids = {cmd::kExport},
       .windows = {BillQuery, TreeQuery, AccountDetail, Bill, Product, Bom, CodeTable, AccountSets,
                   Log},
       .cellFun = CellFun::Export},
      {.ids = {cmd::kNew}, .windows = {Bill}, .cellFun = CellFun::NewBill, .focusFirst = true},
      {.ids = {cmd::kAddRecord, cmd::kMenuAdd}, .windows = {Bill, CodeTable}},
      {.ids = {cmd::kInsertRecord, cmd::kMenuInsert}, .windows = {Bill}},
      {.ids = {cmd::kSave, cmd::kMenuSave}, .windows = {Bill}, .cellFun = CellFun::Save},
      {.ids = {cmd::kDelete, cmd::kMenuDelete},
       .windows = {Bill, CodeTable},
       .cellFun = CellFun::Delete},
      {.ids = {cmd::kShowQuery, cmd::kMenuShow},
       .windows = {BillQuery, TreeQuery, AccountDetail},
       .cellFun = CellFun::Refresh},
      {.ids = {cmd::kAudit}, .aliases = {cmd::kMenuAudit}, .windows = {Bill}},
      {.ids = {cmd::kMenuAudit}, .aliases = {cmd::kAudit}, .windows = {Bill}, .saveQuestion = true},
      {.ids = {cmd::kMenuSelectTemplate}, .windows = {Bill}},
      {.ids = {cmd::kMenuSaveTemplate}, .windows = {Bill}},
      {.ids = {cmd::kFilterColumns}, .windows = {BillQuery}},
      {.ids = {cmd::kSetFixedColumns}, .windows = {BillQuery, TreeQuery}},
      {.ids = {cmd::kCopyData}, .windows = {BillQuery}},
      ProductCommand(cmd::kScaleExport),
      ProductCommand(cmd::kScaleBasicData),
      ProductCommand(cmd::kTerminalImport),
      ProductCommand(cmd::kCustomerScaleData),
      ProductCommand(cmd::kRetailScaleData),
  };
  for (int id :
       {cmd::kImportOrder, cmd::kDeleteBill, cmd::kStopOrder, cmd::kDiscountRate, cmd::kFreeBill,
        cmd::kScaleImportToday, cmd::kImportStocktaking, cmd::kPasteData, cmd::kUnifyUnit,
        cmd::kUnifyPrice, cmd::kTurnVoucher, cmd::kImportDelivery, cmd::kTurnCashier,
        cmd::kImportSourceBills, cmd::kImportSourceBillsToo, cmd::kConfirm})
    routes.push_back(Present(id, Bill));
  routes.push_back(Present(cmd::kExtraFilter, BillQuery));
  routes.push_back(Present(cmd::kStockDetail, TreeQuery));
  // The loop keeps the returned vector alive until it ends, so its rows can be moved out instead
  // of copied.
  for (CommandRoute& route : NavigationRoutes()) routes.push_back(std::move(route));
  return routes;
}

}  // namespace

// Searches ids and not aliases: an id that stood only among the aliases of a row would get null.
// The table is not changed after it is built, so the pointers stay valid.
const CommandRoute* RouteOf(int commandId) {
  static const std::vector<CommandRoute> routes = MakeRoutes();
  for (const CommandRoute& route : routes)
    if (std::find(route.ids.begin(), route.ids.end(), commandId) != route.ids.end()) return &route;
  return nullptr;
}

// Goes together with the switch in CommandEnabled: an id with a case there but missing here is
// enabled before the switch is reached.
const std::vector<int>& RuledCommands() {
  static const std::vector<int> ids = {
      cmd::kPrint,    cmd::kPreview,  cmd::kRefresh,   cmd::kExport,
      cmd::kNew,      cmd::kSave,     cmd::kFirstBill, cmd::kPreviousBill,
      cmd::kNextBill, cmd::kLastBill, cmd::kAddRecord, cmd::kInsertRecord,
      cmd::kAudit,    cmd::kDelete,   cmd::kShowQuery, cmd::kFilterColumns};
  return ids;
}

bool CommandEnabled(int commandId, ViewSlot displayed) {
  const std::vector<int>& ruled = RuledCommands();
  if (std::find(ruled.begin(), ruled.end(), commandId) == ruled.end()) return true;
  // Tested after the ruled list, so ids without a rule stay enabled even with no window on
  // display.
  if (displayed == None) return false;
  // Print, preview, refresh and export name the slots that refuse them; the other commands name
  // the slots that accept them. A slot added to ViewSlot therefore starts with the first group
  // enabled and the second disabled.
  switch (commandId) {
    case cmd::kPrint:
    case cmd::kPreview:
      return !In(displayed, {Backup, Settle, Wizard, AccountSets, Rights});
    case cmd::kRefresh:
      // A window that shows a 刷新(&X) button of its own keeps Alt+X for that one control.
      return !In(displayed, {Wizard, Product, Bom, AccountSets});
    case cmd::kExport:
      return !In(displayed, {Backup, Wizard, Rights, Settle});
    case cmd::kNew:
    case cmd::kSave:
    case cmd::kFirstBill:
    case cmd::kPreviousBill:
    case cmd::kNextBill:
    case cmd::kLastBill:
      return In(displayed, {Bill, CellReport});
    // The cell report is left out here, as the route of this command carries no cellFun for it to
    // run.
    case cmd::kAddRecord:
      return In(displayed, {Bill, CodeTable});
    case cmd::kInsertRecord:
    case cmd::kAudit:
      return displayed == Bill;
    case cmd::kDelete:
      return In(displayed, {CodeTable, Bill, CellReport});
    case cmd::kShowQuery:
      return In(displayed, {BillQuery, TreeQuery, AccountDetail, CellReport});
    case cmd::kFilterColumns:
      return displayed == BillQuery;
    default:
      return true;
  }
}

// The answer can only take away: a command the table disables stays disabled without the window
// being asked.
bool CommandEnabled(int commandId, ViewSlot displayed, const CommandAnswer& answer) {
  if (!CommandEnabled(commandId, displayed)) return false;
  const CommandRoute* route = RouteOf(commandId);
  if (!route || !answer) return true;
  // A command for the window of a slot whenever it exists is that window's to answer while it
  // is the one on display (the bill window's hand-offs without their finance windows).
  const bool taker = route->presentWindow != None
                         ? route->presentWindow == displayed
                         : std::find(route->windows.begin(), route->windows.end(), displayed) !=
                               route->windows.end();
  // With a tree query on display, kConfirm, which belongs to the bill slot, stays enabled unasked.
  // The same holds for the cell report, which is in no route's windows.
  if (!taker) return true;
  if (const std::optional<bool> own = answer(commandId)) return *own;
  // The first id with an answer decides. For kAudit the bill window is asked about 32820 and, if
  // it leaves that open, about the alias 32838; the id already asked is skipped.
  for (const std::vector<int>* ids : {&route->ids, &route->aliases})
    for (int other : *ids)
      if (other != commandId)
        if (const std::optional<bool> own = answer(other)) return *own;
  return true;
}

int ContextPopupFor(ViewSlot displayed, int currentModuleKind, bool billWindowExists,
                    int billChoice, bool costQuery) {
  if (In(displayed, {None, AccountSets, Rights, Wizard, Backup, Settle})) return 0;
  // Must come before the module kind: with kind 8 a cost query gets 11 here, while another tree
  // query falls through to 6.
  if (displayed == TreeQuery && costQuery) return 11;
  if (In(displayed, {Log, Product, Bom})) return 1;
  if (displayed == CodeTable) return 2;
  // Only bill, bill query, tree query, account detail and cell report get this far, and for them
  // the module kind decides, not the slot.
  switch (currentModuleKind) {
    case 4:
      if (!billWindowExists) return 0;
      // A choice of 8 is taken as it is, -1 becomes 7, and 0 passes through as no popup.
      return billChoice >= 0 ? billChoice : 7;
    case 11:
      return 4;
    case 6:
      return 5;
    case 8:
    case 9:
    case 10:
      return 6;
    default:
      return 0;
  }
}

}  // namespace koval::client
