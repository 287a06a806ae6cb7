#include "client/master/MasterRights.h"

#include <algorithm>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "server/base/IShowTitle.h"

namespace koval::client::master {

bool HoldsRight(int32_t rightId) {
  if (rightId == 0) return true;
  const std::vector<int32_t>& held = theApp.RightIdList;
  return std::find(held.begin(), held.end(), rightId) != held.end();
}

bool RequireRight(int32_t rightId) {
  if (HoldsRight(rightId)) return true;
  Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
  return false;
}

int32_t FineRight(IShowTitle& titles, int32_t tableId, const std::string& name) {
  return titles.SingleSmallPurview(tableId, name).asInt();
}

}  // namespace koval::client::master
