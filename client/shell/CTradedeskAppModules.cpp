// The session's module data: console groups, module menus, the module table, the cell-report
// and alarm lists. So far only the fixed group "系统设置" is built; the account set's module
// groups and menus (from Billcore's module titles and the operator's rights) and the start
// alarms come with the module-menu code, which fills these members in.
#include "client/shell/CTradedeskApp.h"

namespace koval::client {
namespace {

// The fixed console group and its function items with their icon ids.
void AddSystemGroup(CTradedeskApp& app) {
  app.ConsoleGroupNames.push_back("系统设置");
  app.ConsoleGroupItems[0] = {"建账向导", "账套管理", "权限设置",
                              "操作日志", "数据备份", "月末结账"};
  app.ConsoleGroupPictures[0] = {484, 485, 483, 480, 482, 481};
}

}  // namespace

bool CTradedeskApp::BuildConsoleGroups() {
  ConsoleGroupItems.assign(kConsoleGroups, {});
  ConsoleGroupPictures.assign(kConsoleGroups, {});
  AddSystemGroup(*this);
  return true;
}

bool CTradedeskApp::BuildModuleMenus() {
  return true;
}

int CTradedeskApp::BuildModuleMenu() {
  ModuleMenus.clear();
  CellReportTableIds.clear();
  AlarmTableNames.clear();
  AlarmTableIds.clear();
  AlarmTwoHeaderRows.clear();
  ConsoleGroupNames.clear();
  ModuleTable.clear();
  return BuildConsoleGroups() && BuildModuleMenus() ? 1 : 0;
}

void CTradedeskApp::ShowStartAlarms() {}

void CTradedeskApp::FilterAlarmTables() {}

}  // namespace koval::client
