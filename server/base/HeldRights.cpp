#include "server/base/HeldRights.h"

#include "common/FineRights.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "server/session/ICNewInfo.h"

namespace koval::server {

std::optional<std::vector<int32_t>> ThisSessionRights() {
  auto sessions = com::CreateInstance<ICNewInfo>("gatehouse.cnewinfo");
  if (!sessions) return std::nullopt;
  const Variant answer = sessions->getNewOutInfo1(sys::ComputerName());
  if (sessions.Failed()) return std::nullopt;
  std::optional<fineright::SessionHolding> holding = fineright::HoldingOf(answer);
  if (!holding) return std::nullopt;
  return std::move(holding->ids);
}

int32_t FineRightId(db::Connection& db, int32_t moduleId, std::string_view name) {
  db::Recordset rs = db.Execute(kFineRightIdSql, {moduleId, std::string(name)});
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

bool HoldsFineRight(db::Connection& db, const std::vector<int32_t>& held, int32_t moduleId,
                    std::string_view name) {
  return fineright::Allows(FineRightId(db, moduleId, name), held);
}

void RequireFineRight(db::Connection& db, const std::vector<int32_t>& held, int32_t moduleId,
                      std::string_view name, std::string_view refusal) {
  if (!HoldsFineRight(db, held, moduleId, name)) throw db::Error(std::string(refusal));
}

}  // namespace koval::server
