/*
 * Sorts the misfit lines into two buffers, definitions and operators, as the Add calls deliver
 * them, and Text joins both under one heading, adding a renaming hint for each group that has
 * lines.
 */
#include "server/admin/quotawatch/NamesToChange.h"

#include "common/ShownNames.h"
#include "server/base/DefinitionNames.h"

namespace koval::quotawatch {
namespace {

void AddLine(std::string& lines, const std::string& misfit) {
  // An empty misfit must add nothing: a bare line break would make the buffer non-empty and Text
  // would announce names without naming one.
  if (!misfit.empty()) lines += misfit + "\n";
}

}  // namespace

void NamesToChange::AddDefinition(int32_t id, const std::string& name, const std::string& module) {
  const std::string which = "定义" + std::to_string(id) + "的";
  AddLine(definitions_, server::TitleMisfit(name, which + std::string(server::kDefinitionName)));
  AddLine(definitions_, server::TitleMisfit(module, which + std::string(server::kModuleName)));
}

void NamesToChange::AddOperator(const std::string& name) {
  AddLine(operators_, NameMisfit(name, kOperatorName, kOperatorNameBytes));
}

std::string NamesToChange::Text() const {
  if (definitions_.empty() && operators_.empty()) return {};
  std::string text = "以下名称过长,请改短:\n" + definitions_ + operators_;
  if (!definitions_.empty()) text += "定义的名称和模块名称在设计程序中修改。\n";
  if (!operators_.empty()) text += "操作员名称在 权限设置 的 操作员设置 中修改。\n";
  return text;
}

}  // namespace koval::quotawatch
