#pragma once
// The fine rights of the master-data windows: read once when a window opens (the ids of the
// module's rights by name), tested on the client for each command against the operator's
// RightIdList. An id of 0 means the module has no such right, and the command runs.
#include <cstdint>
#include <string>

namespace koval {
class IShowTitle;
}

namespace koval::client::master {

bool HoldsRight(int32_t rightId);

// HoldsRight, or "您没有操作此功能的权限!" ("提示", exclamation icon) and false.
bool RequireRight(int32_t rightId);

// The id of the module's fine right of that name; 0 when it has none.
int32_t FineRight(IShowTitle& titles, int32_t tableId, const std::string& name);

}  // namespace koval::client::master
