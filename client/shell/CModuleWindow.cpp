#include "client/shell/CModuleWindow.h"

#include <map>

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

}  // namespace

void RegisterModuleWindow(int kind, ModuleWindowMaker maker) {
  ModuleMakers()[kind] = std::move(maker);
}

void RegisterSystemWindow(SystemWindow slot, ModuleWindowMaker maker) {
  SystemMakers()[slot] = std::move(maker);
}

CModuleWindow* MakeModuleWindow(int kind, QWidget* parent) {
  auto it = ModuleMakers().find(kind);
  return it == ModuleMakers().end() ? nullptr : it->second(parent);
}

CModuleWindow* MakeSystemWindow(SystemWindow slot, QWidget* parent) {
  auto it = SystemMakers().find(slot);
  return it == SystemMakers().end() ? nullptr : it->second(parent);
}

bool HasModuleWindow(int kind) {
  return ModuleMakers().count(kind) > 0;
}

bool HasSystemWindow(SystemWindow slot) {
  return SystemMakers().count(slot) > 0;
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
