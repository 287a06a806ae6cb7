#pragma once
// The six system items: the windows of the "系统" menu and of the console's fixed group, in the
// order both show them.
#include <cstdint>

#include "client/shell/CommandIds.h"
#include "client/shell/CommandRouting.h"

namespace koval::client {

// The system windows' slots.
enum class SystemWindow { Log, AccountSets, Rights, Wizard, Backup, Settle };

struct SystemItem {
  SystemWindow window;
  ViewSlot slot;
  int commandId;
  // The menu's and the console's name of the item, which the refusal and the log say too.
  const char* name;
  int32_t right;    // the system right that lets an operator in
  int32_t picture;  // the console item's icon
  bool needsGrid;   // the window cannot work without the grid control
};

inline constexpr SystemItem kSystemItems[] = {
    {SystemWindow::Wizard, ViewSlot::Wizard, command::kAccountWizard, "建账向导", 10000, 484,
     false},
    {SystemWindow::AccountSets, ViewSlot::AccountSets, command::kAccountSets, "账套管理", 10004,
     485, true},
    {SystemWindow::Rights, ViewSlot::Rights, command::kRightsSetup, "权限设置", 10001, 483, false},
    {SystemWindow::Log, ViewSlot::Log, command::kOperationLog, "操作日志", 10003, 480, false},
    {SystemWindow::Backup, ViewSlot::Backup, command::kBackup, "数据备份", 10002, 482, true},
    {SystemWindow::Settle, ViewSlot::Settle, command::kMonthSettle, "月末结账", 10005, 481, false},
};

inline constexpr const SystemItem& SystemItemOf(SystemWindow window) {
  for (const SystemItem& item : kSystemItems)
    if (item.window == window) return item;
  return kSystemItems[0];
}

// The item whose window a slot holds; nullptr for the module windows' slots.
inline constexpr const SystemItem* SystemItemOf(ViewSlot slot) {
  for (const SystemItem& item : kSystemItems)
    if (item.slot == slot) return &item;
  return nullptr;
}

}  // namespace koval::client
