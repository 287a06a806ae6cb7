/*
 * Builds the text rows that define fine rights, from the name tables in common/FineRights.h. A
 * whole set starts with the system rows, whose ids are fixed, and goes on with module rows, whose
 * ids come from one running counter.
 */
#include "client/admin/FineRightRows.h"

#include "common/FineRights.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// Row(5019, 1, "x", 12) gives "5019,1,'x',12;".
std::string Row(int32_t id, int32_t number, std::string_view name, int32_t parent) {
  return std::to_string(id) + "," + std::to_string(number) + ",'" + std::string(name) + "'," +
         std::to_string(parent) + ";";
}

}  // namespace

std::vector<std::string_view> FineRightNamesOfKind(int32_t kind) {
  const std::span<const std::string_view> names = fineright::NamesOfKind(kind);
  return {names.begin(), names.end()};
}

std::string ModuleFineRightRows(int32_t kind, int32_t moduleId, int32_t& nextId) {
  std::string rows;
  int32_t number = 0;
  for (std::string_view name : FineRightNamesOfKind(kind))
    rows += Row(nextId++, ++number, name, moduleId);
  return rows;
}

std::string SystemFineRightRows() {
  std::string rows;
  for (const fineright::SystemRight& right : fineright::SystemRights())
    rows += Row(right.id, right.number, right.name, right.parent);
  return rows;
}

std::string WholeSetFineRightRows(const std::vector<RightsModule>& modules) {
  std::string rows = SystemFineRightRows();
  // Passed by reference through every module, which keeps ids unique: after a module with three
  // rights the next one starts three higher.
  int32_t nextId = kFirstModuleFineRight;
  for (const RightsModule& module : modules)
    rows += ModuleFineRightRows(module.kind, module.id, nextId);
  return rows;
}

}  // namespace koval::client
