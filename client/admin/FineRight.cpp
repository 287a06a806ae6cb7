#include "client/admin/FineRight.h"

#include <string>

#include "client/shell/CTradedeskApp.h"
#include "client/widgets/Prompt.h"
#include "server/base/IShowTitle.h"

namespace koval::client {

bool ReadFineRights(int32_t function, std::initializer_list<FineRightSlot> rights,
                    const CreationFailure& failure) {
  for (const FineRightSlot& right : rights) *right.id = kUnknownFineRight;
  auto title = CreateServerObject<IShowTitle>("billcore.ShowTitle", failure);
  if (!title) return false;
  bool all = true;
  for (const FineRightSlot& right : rights) {
    const Variant id = title->SingleSmallPurview(function, std::string(right.name));
    if (title.Failed() || !id.isInt()) {
      all = false;
      continue;
    }
    *right.id = id.asInt();
  }
  return all;
}

bool HoldsFineRight(int32_t rightId) {
  // Without a login nobody holds a right, not even one the account set leaves undefined.
  if (!theApp.HasSession()) return false;
  if (theApp.IsSuperUser() || rightId == 0) return true;
  return rightId != kUnknownFineRight && theApp.HasRight(rightId);
}

bool CheckFineRight(int32_t rightId) {
  if (HoldsFineRight(rightId)) return true;
  Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
  return false;
}

}  // namespace koval::client
