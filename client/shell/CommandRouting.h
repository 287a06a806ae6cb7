#pragma once
// How the main view routes the frame's, the context menus' and the console's commands to the
// window on display, computed without widgets: which window slots receive each command, the
// cell report's action code, the guards and extra steps of a command, the rules that enable the
// toolbar buttons, and the choice of a module window's context menu.
#include <functional>
#include <optional>
#include <vector>

namespace koval::client {

// The view's window slots: the module windows by kind, the cell report, the system windows.
enum class ViewSlot {
  None,
  CodeTable,
  Product,
  Bill,
  BillQuery,
  TreeQuery,
  AccountDetail,
  Bom,
  CellReport,
  Log,
  AccountSets,
  Rights,
  Wizard,
  Backup,
  Settle,
  kLast = Settle,
};

// The cell report's actions (IShowCellDll::UseCellFun).
enum class CellFun {
  Print = 0,
  Preview = 1,
  Refresh = 2,
  Export = 3,
  NewBill = 4,
  Save = 5,
  First = 6,
  Previous = 7,
  Next = 8,
  Last = 9,
  Delete = 10,
};

struct CommandRoute {
  // The command ids of the row.
  std::vector<int> ids;
  // Other ids naming the same handler of the window (the toolbar's and the menus' print, the
  // three sets of navigation ids): a window that has no handler for the id it gets is offered
  // these in turn.
  std::vector<int> aliases;
  // The windows that receive the command while on display.
  std::vector<ViewSlot> windows;
  // The cell report's action while it is on display.
  std::optional<CellFun> cellFun;
  // Set: the command goes to the window of this slot whenever it exists, on display or not.
  ViewSlot presentWindow = ViewSlot::None;
  bool focusFirst = false;
  // The save question's first step before anything else.
  bool saveQuestion = false;
  bool waitCursor = false;
};

// The route of a command the view hands to its windows, kept for the program's life (the
// enabling pass asks for every toolbar and menu command); null for another id.
const CommandRoute* RouteOf(int commandId);

// Whether the toolbar button of `commandId` is enabled while `displayed` is on display. Ids
// without an enabling rule are always enabled.
bool CommandEnabled(int commandId, ViewSlot displayed);
// The toolbar ids that have an enabling rule.
const std::vector<int>& RuledCommands();

// The window on display's answer on whether it can carry out a command now; nullopt leaves the
// command to the table.
using CommandAnswer = std::function<std::optional<bool>(int commandId)>;
// Whether a toolbar or menu command is enabled: the table's rule above, narrowed by the answer of
// the window on display for the commands its route hands to that window. The window is asked for
// the id itself, then for the other ids of the same handler, as the command would be offered.
bool CommandEnabled(int commandId, ViewSlot displayed, const CommandAnswer& answer);

// The context popup (1 to 18) for the window on display, 0 for none. `billChoice` is the bill
// window's own choice (7, or 8 for a provisional stock-in bill; -1 when it leaves it to the
// view) and counts only while a bill window exists. `costQuery`: the tree-query window on display
// shows the stock-cost query, whose popup (11) carries the cost-to-voucher commands.
int ContextPopupFor(ViewSlot displayed, int currentModuleKind, bool billWindowExists,
                    int billChoice, bool costQuery = false);

}  // namespace koval::client
