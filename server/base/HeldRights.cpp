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

// This workstation's login, read at once from its session row (the one the host record is made
// of): the operator's id (none without a login here) and the rights the login stored (none
// without one). nullopt when the row could not be read (Gatehouse has told why).
struct SessionLogin {
  std::optional<int32_t> operatorId;
  std::vector<int32_t> rights;
};

std::optional<SessionLogin> ThisSessionLogin() {
  // getNewOutInfo's columns, as AddInfo lists them: l_UserID is the seventh, l_Right the tenth.
  constexpr int kUserIdColumn = 6, kRightsColumn = 9;
  const std::optional<Variant> answer = AskSessionRow("getNewOutInfo");
  if (!answer) return std::nullopt;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return std::nullopt;
  SessionLogin login;
  // The first row is the login the host record is made of.
  if (grid->Rows() > 0 && grid->Columns() > kRightsColumn) {
    login.operatorId = text::LeadingInt(grid->Cell(0, kUserIdColumn));
    login.rights = fineright::HeldIdsOf(grid->CellString(0, kRightsColumn));
  }
  return login;
}

}  // namespace

std::optional<std::vector<int32_t>> ThisSessionRights() {
  std::optional<SessionLogin> login = ThisSessionLogin();
  if (!login) return std::nullopt;
  return std::move(login->rights);
}

std::optional<int32_t> ThisSessionOperatorId() {
  const std::optional<SessionLogin> login = ThisSessionLogin();
  if (!login) return std::nullopt;
  return login->operatorId;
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
