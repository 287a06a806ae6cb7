#pragma once
// The fine rights of the master-data windows: read once when a window opens (the ids of the
// module's rights by name), tested on the client for each command against the rights of the
// operator of the window's session. An id of 0 means the module has no such right, and the
// command runs. A right that could not be read (the rights service could not be created, or its
// call failed) holds kUnreadRight, which nobody holds: a failure never opens a command.
#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/ClientSession.h"

namespace koval::client::master {

inline constexpr int32_t kUnreadRight = -1;

// Whether the session's operator holds the right.
bool HoldsRight(const ClientSession& session, int32_t rightId);

// HoldsRight, or "您没有操作此功能的权限!" ("提示", exclamation icon) and false.
bool RequireRight(const ClientSession& session, int32_t rightId);

// The ids of the module's fine rights of these names, in order, read through one
// "Billcore.ShowTitle" object. When it cannot be created the operator is told
// ("创建中间层组件失败!") and every id is kUnreadRight; a call that fails gives kUnreadRight.
std::vector<int32_t> ReadFineRights(int32_t tableId, const std::vector<std::string>& names);

// The rows a window keeps by their ids: those added in it (changed without a question) and the
// operator's own (changed without the modify right).
bool Contains(const std::vector<int32_t>& rows, int32_t id);
// The first of that id taken out of the list.
void RemoveFirst(std::vector<int32_t>& rows, int32_t id);

// The four rights every master-data window reads.
struct FineRights {
  int32_t add = 0;
  int32_t modify = 0;
  int32_t print = 0;
  int32_t exportData = 0;
};

}  // namespace koval::client::master
