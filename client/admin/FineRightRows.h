#pragma once
// The fine rights the rights subdivision makes, as the text IShowTitle::SetPurview stores: one
// row "id,number,'name',parent;" per right. The system functions have 19 fixed rights (ids 5000
// to 5018); a module gets the rights of its kind, numbered 1, 2, … under it, ids counted on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/admin/RightsTree.h"
#include "common/FineRights.h"

namespace koval::client {

// The first fine right and the first id after the system functions' rights.
inline constexpr int32_t kFirstFineRight = fineright::kFirstFineRight;
inline constexpr int32_t kFirstModuleFineRight = fineright::kFirstModuleRight;
inline constexpr int32_t kFirstSystemFunction = fineright::kFirstSystemFunction;

// The names of the fine rights of a module kind; none for a system function (0) and kinds
// without rights.
std::vector<std::string_view> FineRightNamesOfKind(int32_t kind);

// The rows of one module, ids from `nextId` on (advanced past them).
std::string ModuleFineRightRows(int32_t kind, int32_t moduleId, int32_t& nextId);
// The 19 rows of the system functions.
std::string SystemFineRightRows();
// A whole-set subdivision: the system rows, then every module's rows from 5019 on.
std::string WholeSetFineRightRows(const std::vector<RightsModule>& modules);

}  // namespace koval::client
