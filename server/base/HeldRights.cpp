#include "server/base/HeldRights.h"

#include "common/FineRights.h"
#include "common/PackedGrid.h"
#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"

namespace koval::server {

namespace {

// Gatehouse stands above the bill servers, so its reader of this workstation's session row is
// called by name through its dispatch: the answer, or nothing when the call failed.
std::optional<Variant> AskSessionRow(std::string_view method) {
  com::ObjectPtr sessions = com::CreateObject("gatehouse.cnewinfo");
  if (!sessions) return std::nullopt;
  com::CallStatus status = com::CallStatus::Succeeded;
  Variant answer =
      sessions->Dispatch().Invoke(*sessions, method, {Variant::Text(sys::ComputerName())}, &status);
  if (status != com::CallStatus::Succeeded) return std::nullopt;
  return answer;
}

}  // namespace

std::optional<std::vector<int32_t>> ThisSessionRights() {
  const std::optional<Variant> answer = AskSessionRow("getNewOutInfo1");
  if (!answer) return std::nullopt;
  std::optional<fineright::SessionHolding> holding = fineright::HoldingOf(*answer);
  if (!holding) return std::nullopt;
  return std::move(holding->ids);
}

std::optional<int32_t> ThisSessionOperatorId() {
  // getNewOutInfo's columns, as AddInfo lists them: l_UserID is the seventh.
  constexpr int kUserIdColumn = 6;
  const std::optional<Variant> answer = AskSessionRow("getNewOutInfo");
  if (!answer) return std::nullopt;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid || grid->Rows() == 0 || grid->Columns() <= kUserIdColumn) return std::nullopt;
  return text::LeadingInt(grid->Cell(0, kUserIdColumn));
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

void RequireOperatorNamed(db::Connection& db, std::string_view field, const std::string& name,
                          const std::string& operatorName) {
  if (text::Trim(name).empty()) throw db::Error(std::string(field) + "不能为空!");
  db::Recordset rs =
      db.Execute("select (lower(rtrim($1)) = lower(rtrim($2)))::int", {name, operatorName});
  if (operatorName.empty() || rs.Fields(0).AsInt() != 1)
    throw db::Error(std::string(field) + std::string(text::TrimRight(name)) +
                    "不是当前登录的操作员!");
}

}  // namespace koval::server
