#pragma once
// The fine rights a window guards its actions with: read once when the window starts (the id of
// each right by its function and name, 0 when the account set defines none), tested before each
// guarded action against the logged-in operator's rights.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "client/shell/ClientSession.h"
#include "client/widgets/ServerAsk.h"

namespace koval::client {

// The id a right keeps when it could not be read: only the super user passes it, so a guard
// never opens because Billcore was out of reach.
inline constexpr int32_t kUnknownFineRight = -1;

// One fine right a window reads: its name and the member that keeps its id.
struct FineRightSlot {
  std::string_view name;
  int32_t* id;
};

// Reads the ids of the named fine rights of one function (a system function 10000 to 10006 or a
// module). False when Billcore cannot be created (the operator is told) or a read failed: the
// ids not read are kUnknownFineRight.
bool ReadFineRights(int32_t function, std::initializer_list<FineRightSlot> rights,
                    const CreationFailure& failure = {});

// Whether the session's operator may use the right: the super user always; others a right the
// account set does not define (0) or one in their list. Without a login, no right. Without a
// session given, the client's.
bool HoldsFineRight(const ClientSession& session, int32_t rightId);
bool HoldsFineRight(int32_t rightId);

// HoldsFineRight, telling the operator "您没有操作此功能的权限!" when not.
bool CheckFineRight(const ClientSession& session, int32_t rightId);
bool CheckFineRight(int32_t rightId);

}  // namespace koval::client
