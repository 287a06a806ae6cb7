// The session's module data: console groups, module menus, the module table, the cell-report
// and alarm lists, and the alarm window offered when a session starts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CWarnDlg.h"
#include "client/shell/ModuleCatalog.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"
#include "server/session/IEnter.h"
#include "server/trees/ITreeQuery.h"

namespace koval::client {
namespace {

// The alarm query of a table: every row it raises today, as the alarm window loads them.
constexpr const char* kAlarmDate = "2099-01-01";
// An account set whose l_warn is 1 has its start alarms switched off.
constexpr int kAlarmsOff = 1;

}  // namespace

void CTradedeskApp::ApplyCatalog(ModuleCatalog catalog) {
  ConsoleGroupNames = std::move(catalog.groupNames);
  ConsoleGroupItems = std::move(catalog.groupItems);
  ConsoleGroupPictures = std::move(catalog.groupPictures);
  ConsoleGroupCommands = std::move(catalog.groupCommands);
  ModuleTable = std::move(catalog.modules);
  CellReportTableIds = std::move(catalog.cellReportTableIds);
  AlarmTableNames = std::move(catalog.alarms.names);
  AlarmTableIds = std::move(catalog.alarms.ids);
  AlarmTwoHeaderRows = std::move(catalog.alarms.twoHeaderRows);
  moduleMenuPlan_ = std::move(catalog.menus);
}

bool CTradedeskApp::BuildConsoleGroups() {
  std::optional<ModuleCatalog> catalog = ReadModuleCatalog(SessionRightsText);
  if (!catalog) return false;
  ApplyCatalog(std::move(*catalog));
  return true;
}

bool CTradedeskApp::BuildModuleMenus() {
  if (!m_pMainWnd) return false;
  QMenuBar* bar = m_pMainWnd->menuBar();
  CTradedeskView* view = m_pMainWnd->View();
  for (const ModuleGroupMenu& group : moduleMenuPlan_) {
    QMenu* popup = bar->addMenu(QString::fromStdString(group.title));
    ModuleMenus.emplace_back(popup);
    for (const ModuleMenuItem& item : group.items) {
      QAction* action = popup->addAction(QString::fromStdString(item.text));
      action->setData(item.commandId);
      // A module whose window no library offers yet cannot be chosen, and says why.
      const ModuleRecord* module = ModuleOfCommand(item.commandId);
      if (view && module && !view->CanOpenModule(*module)) {
        action->setEnabled(false);
        action->setStatusTip(QString::fromStdString(WindowNotBuiltText(module->Name)));
      }
      QObject::connect(action, &QAction::triggered, popup, [this, id = item.commandId] {
        if (m_pMainWnd && m_pMainWnd->View()) m_pMainWnd->View()->OnOpenModule(id);
      });
      if (item.separatorAfter) popup->addSeparator();
    }
  }
  moduleMenuPlan_.clear();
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
  std::optional<ModuleCatalog> catalog = ReadModuleCatalog(SessionRightsText);
  if (!catalog) {
    // The rebuild stops with the fixed group only.
    ModuleCatalog fixed = BuildModuleCatalog({}, {}, {});
    ApplyCatalog(std::move(fixed));
    return 0;
  }
  ApplyCatalog(std::move(*catalog));
  return BuildModuleMenus() ? 1 : 0;
}

const ModuleRecord* CTradedeskApp::ModuleOfCommand(int32_t commandId) const {
  for (const ModuleRecord& record : ModuleTable)
    if (record.CommandId == commandId) return &record;
  return nullptr;
}

void CTradedeskApp::ShowStartAlarms() {
  if (AlarmTableNames.empty() || !HasSession()) return;
  {
    ServerAsk<IEnter> enter("gatehouse.Enter");
    if (!enter) return;
    const std::optional<Variant> answer =
        enter([&](IEnter& e) { return e.SingleZtInformation(SessionHostInfo->ztId); });
    // Whether the account set wants its alarms is not known: none are offered.
    if (!answer) return;
    auto info = PackedGrid::FromVariant(*answer);
    if (info && info->Rows() > 0 && text::LeadingInt(info->Cell(0, 4)) == kAlarmsOff) return;
  }
  if (!FilterAlarmTables()) return;
  AlarmTables alarms{AlarmTableNames, AlarmTableIds, AlarmTwoHeaderRows};
  {
    const ServerAsk<ITreeQuery> query("billcore.TreeQuery");
    if (!query) return;
    alarms.KeepIf([&query](int32_t id) {
      const std::optional<Variant> rows =
          query([&](ITreeQuery& q) { return q.FillData(id, 1, kAlarmDate, kAlarmDate, 0, ""); });
      return rows && rows->isString() && TreeQueryRowCount(rows->str()) >= 2;
    });
  }
  if (alarms.empty()) return;
  AlarmTableNames = std::move(alarms.names);
  AlarmTableIds = std::move(alarms.ids);
  AlarmTwoHeaderRows = std::move(alarms.twoHeaderRows);
  CWarnDlg warn(m_pMainWnd);
  warn.exec();
}

bool CTradedeskApp::FilterAlarmTables() {
  ServerAsk<ISetEmployeeWorn> worn("staffrights.SetEmployeeWorn",
                                   CreationFailure::Text("创建中间层组件失败"));
  if (!worn) return true;
  const std::optional<Variant> list =
      worn([&](ISetEmployeeWorn& s) { return s.EmployeeWorn(OperatorId()); });
  // The operator's alarm list could not be read: offering every alarm table of the modules
  // would show tables the operator never chose.
  if (!list) return false;
  auto answer = PackedGrid::FromVariant(*list);
  // An answer that is no list leaves the tables as they were, like an object that cannot be made.
  if (!answer) return true;
  const std::string alarmText = answer->Rows() > 0 ? answer->CellString(0, 0) : std::string();
  AlarmTables alarms{AlarmTableNames, AlarmTableIds, AlarmTwoHeaderRows};
  alarms.KeepIf([&alarmText](int32_t id) { return AlarmTextHolds(alarmText, id); });
  AlarmTableNames = std::move(alarms.names);
  AlarmTableIds = std::move(alarms.ids);
  AlarmTwoHeaderRows = std::move(alarms.twoHeaderRows);
  return true;
}

}  // namespace koval::client
