#include "client/shell/CModuleWindow.h"

#include <map>

#include "client/shell/CTradedeskView.h"

namespace koval::client {
namespace {

std::map<int, ModuleWindowMaker>& ModuleMakers() {
  static std::map<int, ModuleWindowMaker> makers;
  return makers;
}

std::map<SystemWindow, ModuleWindowMaker>& SystemMakers() {
  static std::map<SystemWindow, ModuleWindowMaker> makers;
  return makers;
}

CTradedeskView* HostingView(const QWidget& window) {
  for (QWidget* holder = window.parentWidget(); holder; holder = holder->parentWidget())
    if (auto* view = dynamic_cast<CTradedeskView*>(holder)) return view;
  return nullptr;
}

}  // namespace

void CModuleWindow::CommandStatesChanged() {
  if (CTradedeskView* view = HostingView(*this)) view->UpdateCommandStates();
}

QMenu* CModuleWindow::HostContextMenu() {
  CTradedeskView* view = HostingView(*this);
  if (!view || view->CurrentWindow != this) return nullptr;
  const int popup = view->ContextPopupNumber();
  if (popup < 1 || popup > static_cast<int>(view->ContextMenu.size())) return nullptr;
  view->UpdateCommandStates();
  return view->ContextMenu[popup - 1];
}

void CModuleWindow::RunHostCommand(int commandId) {
  if (CTradedeskView* view = HostingView(*this)) view->OnCommand(commandId);
}

void RegisterModuleWindow(int kind, ModuleWindowMaker maker) {
  ModuleMakers()[kind] = std::move(maker);
}

void RegisterSystemWindow(SystemWindow slot, ModuleWindowMaker maker) {
  SystemMakers()[slot] = std::move(maker);
}

CModuleWindow* MakeModuleWindow(int kind, QWidget* parent) {
  return HasModuleWindow(kind) ? ModuleMakers()[kind](parent) : nullptr;
}

CModuleWindow* MakeSystemWindow(SystemWindow slot, QWidget* parent) {
  return HasSystemWindow(slot) ? SystemMakers()[slot](parent) : nullptr;
}

bool HasModuleWindow(int kind) {
  auto it = ModuleMakers().find(kind);
  return it != ModuleMakers().end() && it->second;
}

bool HasSystemWindow(SystemWindow slot) {
  auto it = SystemMakers().find(slot);
  return it != SystemMakers().end() && it->second;
}

std::string WindowNotBuiltText(const std::string& name) {
  return name + "的窗口尚未提供,暂时不能打开!";
}

ModuleWindowRegistration::ModuleWindowRegistration(std::initializer_list<int> kinds,
                                                   const ModuleWindowMaker& maker) {
  for (int kind : kinds) RegisterModuleWindow(kind, maker);
}

ModuleWindowRegistration::ModuleWindowRegistration(SystemWindow slot,
                                                   const ModuleWindowMaker& maker) {
  RegisterSystemWindow(slot, maker);
}

}  // namespace koval::client
