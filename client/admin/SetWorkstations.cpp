/*
 * Asks the server which computers are at work in an account set, and joins such names into one
 * text. A failure gives the same empty list as a set nobody uses, so callers cannot tell the two
 * apart.
 */
#include "client/admin/SetWorkstations.h"

#include "client/admin/ListAnswer.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {

std::vector<std::string> WorkstationsInSet(int32_t ztId) {
  std::vector<std::string> names;
  ServerAsk<ICNewInfo> info("gatehouse.cnewinfo", CreationFailure::Silent());
  if (!info) return names;
  // Only workstations whose program still runs: one that died left its row behind.
  const std::optional<Variant> answer =
      info([&](ICNewInfo& c) { return c.WorkingComputers(ztId); });
  if (auto computers = ListAnswer(answer))
    for (int r = 0; r < computers->Rows(); ++r) names.push_back(computers->CellString(r, 0));
  return names;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  // The comma goes before a name once joined holds something, so A and B give "A,B" with none at
  // the end.
  for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

}  // namespace koval::client
