/*
 * Tests the operator's rights on the client and reads their ids from the server. Ids from
 * ReadFineRights go to HoldsRight, or to RequireRight where a refusal must be shown; two further
 * helpers search and shorten lists of row ids.
 */
#include "client/master/MasterRights.h"

#include <algorithm>

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client::master {

bool HoldsRight(const ClientSession& session, int32_t rightId) {
  return rightId == 0 || session.HoldsRight(rightId);
}

bool RequireRight(const ClientSession& session, int32_t rightId) {
  if (HoldsRight(session, rightId)) return true;
  Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
  return false;
}

std::vector<int32_t> ReadFineRights(int32_t tableId, const std::vector<std::string>& names) {
  // Starting from kUnreadRight means that a failed call or a non-integer reply leaves that entry
  // unread.
  std::vector<int32_t> ids(names.size(), kUnreadRight);
  const ServerAsk<IShowTitle> titles("Billcore.ShowTitle");
  if (!titles) return ids;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::optional<Variant> id =
        titles([&](IShowTitle& t) { return t.SingleSmallPurview(tableId, names[i]); });
    if (id && id->isInt()) ids[i] = id->asInt();
  }
  return ids;
}

bool Contains(const std::vector<int32_t>& rows, int32_t id) {
  return std::find(rows.begin(), rows.end(), id) != rows.end();
}

void RemoveFirst(std::vector<int32_t>& rows, int32_t id) {
  // Later duplicates stay; an absent id changes nothing.
  if (auto it = std::find(rows.begin(), rows.end(), id); it != rows.end()) rows.erase(it);
}

}  // namespace koval::client::master
