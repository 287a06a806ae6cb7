/*
 * Reads the server's ids for named rights into the caller's variables, then tests such an id
 * against a session. The Check forms add a message to the Holds forms, and the forms without a
 * session use AppSession().
 */
#include "client/admin/FineRight.h"

#include <string>

#include "client/widgets/Prompt.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client {

bool ReadFineRights(int32_t function, std::initializer_list<FineRightSlot> rights,
                    const CreationFailure& failure) {
  // Set before the server is asked, so an early return leaves no old id standing.
  for (const FineRightSlot& right : rights) *right.id = kUnknownFineRight;
  const ServerAsk<IShowTitle> title("billcore.ShowTitle", failure);
  if (!title) return false;
  bool all = true;
  for (const FineRightSlot& right : rights) {
    const std::optional<Variant> id = title(
        [&](IShowTitle& t) { return t.SingleSmallPurview(function, std::string(right.name)); });
    if (!id || !id->isInt()) {
      // One failed read does not stop the rest; its slot stays unknown.
      all = false;
      continue;
    }
    *right.id = id->asInt();
  }
  return all;
}

bool HoldsFineRight(const ClientSession& session, int32_t rightId) {
  // Without a login nobody holds a right, not even one the account set leaves undefined.
  if (!session.LoggedIn()) return false;
  if (session.SuperUser() || rightId == 0) return true;
  // The unknown id (-1) is turned down before the session's list is consulted.
  return rightId != kUnknownFineRight && session.HoldsRight(rightId);
}

bool HoldsFineRight(int32_t rightId) {
  return HoldsFineRight(AppSession(), rightId);
}

bool CheckFineRight(const ClientSession& session, int32_t rightId) {
  if (HoldsFineRight(session, rightId)) return true;
  Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
  return false;
}

bool CheckFineRight(int32_t rightId) {
  return CheckFineRight(AppSession(), rightId);
}

}  // namespace koval::client
