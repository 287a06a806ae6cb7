#include "client/shell/ConsoleModel.h"

#include "client/shell/CModuleWindow.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

constexpr const char* kNoRight = "您没有进入此模块的权限";

}  // namespace

std::optional<ModuleRecord> ConsoleModel::EnterModule(
    int32_t commandId, const WindowAvailable& windowAvailable) const {
  const ModuleRecord* found = session_.ModuleOfCommand(commandId);
  if (!found) return std::nullopt;
  const ModuleRecord module = *found;
  // A module is entered only when its table is among the operator's rights, the super user's
  // too.
  if (!session_.HasRight(module.TableId)) {
    Prompt(kNoRight, ui::MessageIcon::Warning);
    return std::nullopt;
  }
  if (!windowAvailable(module)) {
    Prompt(WindowNotBuiltText(module.Name), ui::MessageIcon::Warning);
    return std::nullopt;
  }
  session_.CurrentModuleKind = module.Kind;
  session_.TwoHeaderRows = module.DoubleGridHead;
  session_.ModuleOrderFlag = module.SelectDetail;
  session_.ChartCompareFlag = module.ShowChart;
  session_.WriteOperationLog("进入" + module.Name + "模块", 1);
  return module;
}

bool ConsoleModel::MayEnterSystemWindow(int32_t rightId, const std::string& name,
                                        bool windowAvailable) const {
  if (!session_.HasSystemRight(rightId)) {
    Prompt(kNoRight, ui::MessageIcon::Warning);
    return false;
  }
  if (!windowAvailable) {
    Prompt(WindowNotBuiltText(name), ui::MessageIcon::Warning);
    return false;
  }
  return true;
}

std::optional<int32_t> ConsoleModel::FunctionButtonCommand(int group, int position) const {
  // Each button stands for the module it was made for, even where another module has its name.
  if (group < 0 || group >= static_cast<int>(session_.ConsoleGroupCommands.size()))
    return std::nullopt;
  const std::vector<int32_t>& commands = session_.ConsoleGroupCommands[group];
  if (position < 0 || position >= static_cast<int>(commands.size())) return std::nullopt;
  return commands[position];
}

}  // namespace koval::client
