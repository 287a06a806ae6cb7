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
  const std::optional<Variant> answer = info([&](ICNewInfo& c) { return c.OutInfo(); });
  // The session rows: l_ZtID first, l_ComputerName in column 13.
  if (auto sessions = ListAnswer(answer))
    for (int r = 0; r < sessions->Rows(); ++r)
      if (text::LeadingInt(sessions->Cell(r, 0)) == ztId)
        names.emplace_back(text::Trim(sessions->Cell(r, 13)));
  return names;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

}  // namespace koval::client
