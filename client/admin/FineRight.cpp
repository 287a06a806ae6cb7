#include "client/admin/FineRight.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "server/base/IShowTitle.h"

namespace koval::client {

bool ReadFineRights(int32_t function, std::initializer_list<FineRightSlot> rights,
                    const CreationFailure& failure) {
  for (const FineRightSlot& right : rights) *right.id = 0;
  auto title = CreateServerObject<IShowTitle>("billcore.ShowTitle", failure);
  if (!title) return false;
  for (const FineRightSlot& right : rights)
    *right.id = title->SingleSmallPurview(function, std::string(right.name)).asInt();
  return true;
}

bool HoldsFineRight(int32_t rightId) {
  const int32_t userId = theApp.SessionHostInfo ? theApp.SessionHostInfo->userId : 0;
  if (userId == 0 || rightId == 0) return true;
  const std::vector<int32_t>& held = theApp.RightIdList;
  return std::find(held.begin(), held.end(), rightId) != held.end();
}

bool CheckFineRight(int32_t rightId) {
  if (HoldsFineRight(rightId)) return true;
  TellNoFineRight();
  return false;
}

void TellNoFineRight() {
  Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
}

}  // namespace koval::client
