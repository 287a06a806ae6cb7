#include "server/base/HeldRights.h"

#include <stdexcept>

#include "common/FineRights.h"
#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"

namespace koval::server {

namespace {

// Gatehouse stands above the servers, so its readers of the session rows are called by name
// through its dispatch: the answer, or nothing when the call failed.
std::optional<Variant> AskGatehouse(std::string_view method, Variant argument) {
  com::ObjectPtr sessions = com::CreateObject("gatehouse.cnewinfo");
  if (!sessions) return std::nullopt;
  com::CallStatus status = com::CallStatus::Succeeded;
  Variant answer = sessions->Dispatch().Invoke(*sessions, method, {std::move(argument)}, &status);
  if (status != com::CallStatus::Succeeded) return std::nullopt;
  return answer;
}

std::optional<Variant> AskSessionRow(std::string_view method) {
  return AskGatehouse(method, Variant::Text(sys::ComputerName()));
}

// The operator id of the super user, whom every window lets use every command.
constexpr int32_t kSuperUser = 0;

// A refusal already in the server log.
class LoggedRefusal : public db::Error {
 public:
  using db::Error::Error;
};

bool Holds(const HeldRights& held, int32_t rightId) {
  return held.superUser || fineright::Allows(rightId, held.ids);
}

}  // namespace

namespace {

// This workstation's login, read at once from its session row (the one the host record is made
// of), so the operator and the rights are never of two rows: the operator's id (none without a
// login here), the computer the row names and the rights the login stored.
struct SessionLogin {
  std::optional<int32_t> operatorId;
  std::string operatorName;
  std::string computer;
  std::vector<int32_t> rights;
};

// Whether this thread's last reading of the session row failed: Gatehouse has told that failure
// (a network fault, say), so the call it ends must not tell it a second time.
thread_local bool sessionRowUnread = false;

// nullopt when the row could not be read (Gatehouse has told why).
std::optional<SessionLogin> ThisSessionLogin() {
  // getNewOutInfo's columns, as AddInfo lists them: l_UserID is the seventh, l_UserName the
  // eighth, l_Right the tenth, l_ComputerName the fourteenth.
  constexpr int kUserIdColumn = 6, kUserNameColumn = 7, kRightsColumn = 9, kComputerColumn = 13;
  const std::optional<Variant> answer = AskSessionRow("getNewOutInfo");
  const std::optional<PackedGrid> grid =
      answer ? PackedGrid::FromVariant(*answer) : std::optional<PackedGrid>();
  sessionRowUnread = !grid;
  if (!grid) return std::nullopt;
  SessionLogin login;
  // The first row is the login the host record is made of.
  if (grid->Rows() > 0 && grid->Columns() > kComputerColumn) {
    login.operatorId = text::LeadingInt(grid->Cell(0, kUserIdColumn));
    login.operatorName = grid->CellString(0, kUserNameColumn);
    login.computer = grid->CellString(0, kComputerColumn);
    login.rights = fineright::HeldIdsOf(grid->CellString(0, kRightsColumn));
  }
  return login;
}

}  // namespace

std::optional<HeldRights> ThisSessionRights() {
  std::optional<SessionLogin> login = ThisSessionLogin();
  if (!login || !login->operatorId) return std::nullopt;
  return HeldRights{.superUser = *login->operatorId == kSuperUser,
                    .ids = std::move(login->rights),
                    .operatorId = *login->operatorId,
                    .operatorName = std::move(login->operatorName)};
}

Variant EndedUnheld(Variant failed) {
  // A frame that does nothing: it finds the login gone, if it is, and tells it as every call's;
  // a reading that failed was told already.
  if (!sessionRowUnread) {
    Variant unused;
    RunFrame(unused, FrameOptions{}, [](db::Connection&, Variant&) {});
  }
  return Refuse(std::move(failed));
}

const HeldRights& Held(const std::optional<HeldRights>& held) {
  if (!held) throw std::runtime_error("the session's rights could not be read");
  return *held;
}

std::optional<std::vector<std::string>> WorkstationsWorkingIn(int32_t ztId) {
  const std::optional<Variant> answer = AskGatehouse("WorkingComputers", Variant::Int(ztId));
  if (!answer) return std::nullopt;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  std::vector<std::string> computers;
  for (int row = 0; grid && row < grid->Rows(); ++row)
    computers.emplace_back(text::Trim(grid->CellString(row, 0)));
  return computers;
}

std::optional<int32_t> ThisSessionOperatorId() {
  const std::optional<SessionOperator> login = ThisSessionOperator();
  if (!login) return std::nullopt;
  return login->id;
}

std::optional<SessionOperator> ThisSessionOperator() {
  std::optional<SessionLogin> login = ThisSessionLogin();
  if (!login || !login->operatorId) return std::nullopt;
  return SessionOperator{*login->operatorId, std::move(login->computer)};
}

int32_t FineRightId(db::Connection& db, int32_t moduleId, std::string_view name) {
  db::Recordset rs = db.Execute(kFineRightIdSql, {moduleId, std::string(name)});
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

bool HoldsFineRight(db::Connection& db, const HeldRights& held, int32_t moduleId,
                    std::string_view name) {
  return Holds(held, FineRightId(db, moduleId, name));
}

namespace {

// "<module>/<right>": a system function by its fixed name, a window's module by its definition's
// (its id where it has none).
std::string FunctionName(db::Connection* db, int32_t moduleId, std::string_view right) {
  std::string module(fineright::SystemFunctionName(moduleId));
  if (module.empty() && db) {
    db::Recordset rs = db->Execute(
        "select coalesce(rtrim(l_name), '') from ta_tablename where l_id = $1 limit 1", {moduleId});
    if (!rs.IsEOF()) module = rs.Fields(0).AsText();
  }
  if (module.empty()) module = std::to_string(moduleId);
  return module + "/" + std::string(right);
}

}  // namespace

void RequireFineRight(db::Connection& db, const HeldRights& held, int32_t moduleId,
                      std::string_view name, std::string_view refusal) {
  if (!HoldsFineRight(db, held, moduleId, name))
    RefuseRight(db.DefaultDatabase(), held, FunctionName(&db, moduleId, name), refusal);
}

void RequireSystemRight(const HeldRights& held, int32_t function, std::string_view name,
                        std::string_view refusal) {
  for (const fineright::SystemRight& right : fineright::SystemRights())
    if (right.parent == function && right.name == name) {
      if (!Holds(held, right.id))
        RefuseRight("", held, FunctionName(nullptr, function, name), refusal);
      return;
    }
  // A right the fixed table does not list guards nothing: refused rather than let through.
  RefuseRight("", held, FunctionName(nullptr, function, name), refusal);
}

void RequireSystemFunction(std::string_view database, const HeldRights& held, int32_t function) {
  if (Holds(held, function)) return;
  std::string name(fineright::SystemFunctionName(function));
  RefuseRight(database, held, name.empty() ? std::to_string(function) : name);
}

void RefuseLogged(std::string_view database, std::string_view refusal) {
  const LoggedRefusal error{std::string(refusal)};
  LogServerError(database, error);
  throw error;
}

namespace {

// The server log's line of a refusal of `function` to the login `held`.
db::Error RefusalLine(const HeldRights* held, std::string_view function, std::string_view refusal) {
  const std::string who =
      held ? "操作员" + std::to_string(held->operatorId) + "(" + held->operatorName + ")" : "";
  return db::Error(who + "使用" + std::string(function) + "被拒绝: " + std::string(refusal));
}

// A refusal of the system's own that is not in the server log yet.
bool UnloggedRefusal(const db::Error& e) {
  return e.origin() == db::ErrorOrigin::System && !dynamic_cast<const LoggedRefusal*>(&e);
}

}  // namespace

void RefuseRight(std::string_view database, const HeldRights& held, std::string_view function,
                 std::string_view refusal) {
  LogServerError(database, RefusalLine(&held, function, refusal));
  throw LoggedRefusal{std::string(refusal)};
}

void LoggingRefusals(std::string_view database, const std::function<void()>& work) {
  try {
    work();
  } catch (const db::Error& e) {
    if (UnloggedRefusal(e)) LogServerError(database, e);
    throw;
  }
}

void LoggingRefusals(std::string_view database, const std::optional<HeldRights>& held,
                     std::string_view function, const std::function<void()>& work) {
  try {
    work();
  } catch (const db::Error& e) {
    if (UnloggedRefusal(e))
      LogServerError(database, RefusalLine(held ? &*held : nullptr, function, e.what()));
    throw;
  }
}

void RequireOperatorNamed(db::Connection& db, std::string_view field, const std::string& name,
                          const std::string& operatorName) {
  if (text::Trim(name).empty())
    RefuseLogged(db.DefaultDatabase(), std::string(field) + "不能为空!");
  db::Recordset rs =
      db.Execute("select (lower(rtrim($1)) = lower(rtrim($2)))::int", {name, operatorName});
  if (operatorName.empty() || rs.Fields(0).AsInt() != 1)
    RefuseLogged(db.DefaultDatabase(),
                 std::string(field) + std::string(text::TrimRight(name)) + "不是当前登录的操作员!");
}

}  // namespace koval::server
