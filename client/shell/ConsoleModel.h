#pragma once
// What the module console decides without widgets, on the session it is given: which module a
// module command or a function button stands for, whether the operator may enter it and whether
// its window can be made on this workstation, and, once it may, what the session publishes about
// the module being opened (its kind, doubled head, order and chart flags) and the line the
// operation log gets. The main view binds it: it settles unsaved work first and shows the window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/shell/ModuleRecord.h"

namespace koval::client {

class CTradedeskApp;

class ConsoleModel {
 public:
  // `session` holds the operator's rights, the module table and console groups, and takes what
  // is published about an entered module.
  explicit ConsoleModel(CTradedeskApp& session) : session_(session) {}

  // Whether the module's window can be made here (a library offers its kind's window).
  using WindowAvailable = std::function<bool(const ModuleRecord&)>;

  // The module of a module command, entered: nullopt for a command without a module, or after
  // telling the operator that the right is missing or the window not built (nothing is then
  // published or logged).
  std::optional<ModuleRecord> EnterModule(int32_t commandId,
                                          const WindowAvailable& windowAvailable) const;
  // A system function of the "系统" menu: false after telling the operator that the right is
  // missing or that its window (named `name`) is not built.
  bool MayEnterSystemWindow(int32_t rightId, const std::string& name, bool windowAvailable) const;
  // The module command of function button `position` of console group `group` (not the fixed
  // group); nullopt where the group has no such button.
  std::optional<int32_t> FunctionButtonCommand(int group, int position) const;

 private:
  CTradedeskApp& session_;
};

}  // namespace koval::client
