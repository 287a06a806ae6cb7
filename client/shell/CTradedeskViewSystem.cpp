// The system windows of the "系统" menu and the close command.
#include <QLabel>
#include <algorithm>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ConsoleModel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;

// The right ids of the system functions.
constexpr int32_t kWizardRight = 10000;
constexpr int32_t kRightsRight = 10001;
constexpr int32_t kBackupRight = 10002;
constexpr int32_t kLogRight = 10003;
constexpr int32_t kAccountSetsRight = 10004;
constexpr int32_t kSettleRight = 10005;

bool IsSystemSlot(ViewSlot slot) {
  switch (slot) {
    case ViewSlot::Backup:
    case ViewSlot::Rights:
    case ViewSlot::Wizard:
    case ViewSlot::Settle:
    case ViewSlot::Log:
    case ViewSlot::AccountSets:
      return true;
    default:
      return false;
  }
}

// The system windows by the name their menu item, console item and log text give them.
struct SystemCommand {
  SystemWindow window;
  int commandId;
  const char* name;
};
constexpr SystemCommand kSystemCommands[] = {
    {SystemWindow::Wizard, command::kAccountWizard, "建账向导"},
    {SystemWindow::AccountSets, command::kAccountSets, "账套管理"},
    {SystemWindow::Rights, command::kRightsSetup, "权限设置"},
    {SystemWindow::Log, command::kOperationLog, "操作日志"},
    {SystemWindow::Backup, command::kBackup, "数据备份"},
    {SystemWindow::Settle, command::kMonthSettle, "月末结账"},
};

const SystemCommand& SystemCommandOf(SystemWindow window) {
  for (const SystemCommand& entry : kSystemCommands)
    if (entry.window == window) return entry;
  return kSystemCommands[0];
}

bool SavesColumnWidths(ViewSlot slot) {
  return slot == ViewSlot::Bill || slot == ViewSlot::BillQuery || slot == ViewSlot::TreeQuery ||
         slot == ViewSlot::AccountDetail;
}

}  // namespace

int CTradedeskView::OnAccountWizard() {
  return OpenSystemWindow(SystemWindow::Wizard, kWizardRight, false, "进入建账向导模块");
}

int CTradedeskView::OnAccountSets() {
  return OpenSystemWindow(SystemWindow::AccountSets, kAccountSetsRight, true, "进入账套管理模块");
}

int CTradedeskView::OnRightsSetup() {
  return OpenSystemWindow(SystemWindow::Rights, kRightsRight, false, "进入权限设置模块");
}

int CTradedeskView::OnOperationLog() {
  return OpenSystemWindow(SystemWindow::Log, kLogRight, false, "进入操作日志模块");
}

int CTradedeskView::OnBackup() {
  return OpenSystemWindow(SystemWindow::Backup, kBackupRight, true, "进入数据备份模块");
}

int CTradedeskView::OnMonthSettle() {
  return OpenSystemWindow(SystemWindow::Settle, kSettleRight, false, "进入月末结账模块");
}

int CTradedeskView::OpenSystemWindow(SystemWindow which, int rightId, bool gridTest,
                                     const std::string& logText) {
  if (!SaveQuestion(true)) return 0;
  if (!ConsoleModel::MayEnterSystemWindow(rightId, SystemCommandOf(which).name,
                                          CanOpenSystemWindow(which)))
    return 0;
  QPointer<CModuleWindow>& slot = SystemSlot(which);
  setUpdatesEnabled(false);
  HideConsoleButtons();
  setUpdatesEnabled(true);
  MaximizeMainWindow();
  HideDisplayedWindow();
  if (!slot) {
    CModuleWindow* window = MakeSystemWindow(which, this);
    window->hide();
    slot = window;
    if (gridTest && !window->HasGrid()) {
      Prompt("MSFLXGRD.OCX控件没有注册!", MessageIcon::Warning);
      delete window;
      slot = nullptr;
      return 0;
    }
  }
  ShowFilling(slot);
  theApp.WriteOperationLog(logText, 1);
  return 1;
}

bool CTradedeskView::CanOpenSystemWindow(SystemWindow which) const {
  return HasSystemWindow(which) || this->*SystemSlotMember(which);
}

void CTradedeskView::EnableSystemCommands() {
  auto* frame = qobject_cast<CMainFrame*>(parentWidget());
  if (!frame) return;
  for (const SystemCommand& entry : kSystemCommands) {
    QAction* action = frame->CommandAction(entry.commandId);
    if (!action || CanOpenSystemWindow(entry.window)) continue;
    action->setEnabled(false);
    action->setStatusTip(QString::fromStdString(WindowNotBuiltText(entry.name)));
  }
}

void CTradedeskView::OnCloseModule() {
  setFocus();
  if (!SaveQuestion(true)) return;
  try {
    if (!CurrentWindow) {
      ConfirmExit(false);
      return;
    }
    QPointer<QWidget> closing = CurrentWindow;
    const ViewSlot slot = SlotOf(closing);
    if (IsSystemSlot(slot)) {
      closing->hide();
      delete closing.data();
      SetCurrentWindow(nullptr);
      ShowConsoleButtons();
      return;
    }
    auto* moduleWindow = dynamic_cast<CModuleWindow*>(closing.data());
    if (moduleWindow && SavesColumnWidths(slot) && moduleWindow->HasGrid())
      moduleWindow->SaveColumnWidths();
    closing->hide();
    // The window goes with its own slot, whatever module was opened last.
    if (slot == ViewSlot::CellReport) {
      DestroyCellReport();
    } else {
      const auto entry =
          std::find_if(ModuleWindowList.begin(), ModuleWindowList.end(),
                       [&closing](const auto& kept) { return kept.second == closing; });
      if (entry != ModuleWindowList.end()) {
        delete closing.data();
        ModuleWindowList.erase(entry);
      }
    }
    SetCurrentWindow(nullptr);
    ShowConsoleButtons();
    update();
  } catch (...) {
    Prompt("关闭窗口失败!", MessageIcon::Error);
  }
}

bool CTradedeskView::ConfirmExit(bool askSaveQuestion) {
  switch (HoldDesignerProbe()) {
    case DesignerState::ProbeFailed:
      return false;
    case DesignerState::Running:
      Prompt("Koval设计平台正在运行,暂时不能关闭当前程序!", MessageIcon::Warning);
      return false;
    case DesignerState::NotRunning:
      break;
  }
  // An unsaved bill of materials is asked about as well: leaving without the question would lose
  // its changes.
  const bool confirmed = Prompt("您真的要退出程序吗?", MessageIcon::Question,
                                MessageButtons::YesNo) == MessageResult::Yes &&
                         (!askSaveQuestion || SaveQuestion(true));
  if (!confirmed) {
    theApp.DesignerProbe.reset();
    return false;
  }
  theApp.RunMutex.reset();
  theApp.DesignerProbe.reset();
  if (auto* frame = qobject_cast<CMainFrame*>(window())) frame->DestroyWindow();
  return true;
}

}  // namespace koval::client
