#pragma once
// The windows the main view hosts: module windows (code tables, master data, bills, queries,
// account books, bills of material) and the system windows of the "系统" menu (operation log,
// account sets, rights, wizard, backup, month end). The view keeps one per table id (one per
// system slot), shows one at a time maximised in itself, and routes the frame's commands to the
// one on display. Each window's library registers how it is made, so the shell depends on no
// module library and every module library builds on its own.
#include <QWidget>

class QAction;
class QMenu;

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/qt/FlexGrid.h"

#include "client/shell/ModuleRecord.h"
#include "client/shell/SystemItems.h"

namespace koval::client {

// The view makes a module window in this order: the registered maker constructs it as a child of
// the view; ApplyModule(EveryTime), ApplyModule(BeforeCreation); HasGrid() (a window without its
// grid is discarded); ApplyModule(AfterCreation); the window is shown filling the view;
// FirstShown(). A kept window shown again for its module gets ApplyModule(EveryTime) and
// Reused(). System windows are made by their maker and, for the account-set and backup windows,
// tested with HasGrid().
class CModuleWindow : public QWidget {
 public:
  using QWidget::QWidget;

  // When the view sets a module record's values on the window.
  enum class Moment { EveryTime, BeforeCreation, AfterCreation };
  virtual void ApplyModule(const ModuleRecord& record, Moment moment) {
    (void)record, (void)moment;
  }

  // A routed command (the ids of client/shell/CommandIds.h): runs the window's handler for it and
  // answers whether the window has one.
  virtual bool HandleCommand(int commandId) {
    (void)commandId;
    return false;
  }

  // Whether the window can carry out a routed command now (the main toolbar and menus grey it
  // otherwise); nullopt leaves it to the view's routing table.
  virtual std::optional<bool> CommandAvailable(int commandId) const {
    (void)commandId;
    return std::nullopt;
  }
  // Called by a window whose answers above changed, so the main toolbar and menus follow.
  void CommandStatesChanged();
  // The context menu of a control that has items of its own (`own`, which the control answers):
  // the items of the menu the main view shows over this window (enabled as there, carried out by
  // the view), then the control's. Shown at `globalPos` without waiting for the choice; a right
  // click beside it while it is open goes where it was aimed, as if the menu had not been open.
  void PopUpHostMenu(const QPoint& globalPos, const QList<QAction*>& own);

  // The save question's "Yes" on this window: false stops the command that asked.
  virtual bool SaveForQuestion() { return true; }
  // Before the view leaves or replaces the window (after its open editors are settled): a new row
  // the window offers but has not stored, holding typed cells, is asked about. False when the
  // operator stays on it: the command that leaves stops.
  virtual bool SettleOfferedRow() { return true; }
  // Before a command of the window or the view's leaving it (after its open editors are
  // settled): a field that takes its typing only as the focus leaves it (a head field, a count)
  // takes it now, toolbars and menus taking no focus. False when it refused the typing (the
  // operator has been told why): the command stops and the field keeps the focus.
  virtual bool SettleFocusedField() { return true; }

  // What the operator typed on a window and has not saved, as the window's kind keeps it.
  struct Typing {
    virtual ~Typing() = default;
  };
  // Whether this window's typing can be carried into a window of its module made again from a
  // definition Formsmith changed since (windows that cannot refuse the save instead).
  virtual bool CarriesTyping() const { return false; }
  // The typing on this window; null when the open cell's text was refused (the operator has been
  // told why).
  virtual std::unique_ptr<Typing> TakeTyping() { return nullptr; }
  // Typing taken from the window this one replaces, shown on it unsaved; what the operator is to
  // be told of it.
  virtual std::string ShowTyping(const Typing& typing) {
    (void)typing;
    return {};
  }
  // The window is shown again for its module (a bill window reloads the bill it shows).
  virtual void Reused() {}
  // Whether the window holds nothing worth showing again, but what the operator let go unsaved
  // (a new bill answered No): the view makes it afresh instead of reusing it.
  virtual bool OnlyDiscardedTyping() const { return false; }
  // The window is shown for the first time.
  virtual void FirstShown() {}
  // The number (1 to 18) of the context-menu popup this window asks for; 0 for none, -1 to leave
  // the choice to the view's rules.
  virtual int ContextPopup() const { return -1; }
  // Whether the window's grid could be made (the view discards a window without one).
  virtual bool HasGrid() const { return true; }
  // The close command saves the column widths of the bill, query and account-book windows
  // while their grid exists.
  virtual void SaveColumnWidths() {}
  // The window's main grid (control 1007), or null.
  virtual const ui::FlexGrid* MainGrid() const { return nullptr; }
  // The text the totals row shows under the field of that name, as the window's definition
  // places it; nullopt when no column shows such a field. The view reads the stock-cost query's
  // costs by it for the cost-to-voucher commands.
  virtual std::optional<std::string> TotalOfField(std::string_view fieldName) const {
    (void)fieldName;
    return std::nullopt;
  }

  // What the view made the window from: its module, and the definition as it stood then
  // (ReadDefinitionStamp), so that a window Formsmith has changed the definition of since is
  // made again, and saves nothing in the shape it no longer has.
  ModuleRecord Module;
  std::string DefinitionStamp;

 private:
  QMenu* hostMenu_ = nullptr;  // PopUpHostMenu's
};

using ModuleWindowMaker = std::function<CModuleWindow*(QWidget* parent)>;

// Registered by each window's library (through a ModuleWindowRegistration object in one of its
// sources); the view asks for a window by module kind or system slot. An empty maker takes a
// registration back.
void RegisterModuleWindow(int kind, ModuleWindowMaker maker);
void RegisterSystemWindow(SystemWindow slot, ModuleWindowMaker maker);
// nullptr when no library registered a window for it.
CModuleWindow* MakeModuleWindow(int kind, QWidget* parent);
CModuleWindow* MakeSystemWindow(SystemWindow slot, QWidget* parent);
bool HasModuleWindow(int kind);
bool HasSystemWindow(SystemWindow slot);

// What the operator is told when a module or system window that no library offers yet is chosen:
// "<name>的窗口尚未提供,暂时不能打开!".
std::string WindowNotBuiltText(const std::string& name);

struct ModuleWindowRegistration {
  ModuleWindowRegistration(std::initializer_list<int> kinds, const ModuleWindowMaker& maker);
  ModuleWindowRegistration(SystemWindow slot, const ModuleWindowMaker& maker);
};

}  // namespace koval::client
