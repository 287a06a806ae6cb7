#include "server/session/CNewInfo.h"

#include "common/CellText.h"
#include "common/DateParam.h"
#include "common/GlobalInfoBlock.h"
#include "common/SuperUser.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/ServerLog.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/HeldRights.h"
#include "server/base/OperatorPassword.h"
#include "server/base/PasswordTries.h"
#include "server/session/DateValue.h"
#include "server/session/GatehouseFrame.h"
#include "server/session/SessionHolds.h"

namespace koval::gatehouse {
namespace {

// The 18 columns of the session row, in the order of AddInfo's column list. The password's
// column is answered empty whatever an older row may hold.
constexpr std::string_view kSessionColumnList =
    "l_ZtID, l_ZtName, l_Server, l_ServerUser, ''::varchar AS l_ServerPassword, "
    "l_StartDate, l_UserID, l_UserName, l_LoginTime, l_Right, l_ManagerID, l_ManagerName, "
    "l_PayBillDate, l_ComputerName, l_Bwb, l_TradeName, l_Property, l_Extern";

Variant SessionGrid(db::Connection& db, std::string_view sql, const db::Params& params,
                    int columns) {
  db::Recordset rs = db.Execute(sql, params);
  return GridFromRecordset(rs, columns, CellRule::GatehouseTrimBoth);
}

Variant TextInfo(db::Connection& db, const std::string& computer) {
  return SessionGrid(db,
                     "SELECT l_ZtName, l_UserName, l_LoginTime, l_TradeName FROM l_CurrUser "
                     "WHERE l_ComputerName = $1 ORDER BY l_ID",
                     {computer}, 4);
}

// A write of the session rows. This process's next frame reads its row again at once, without
// waiting for the change notice to come back.
Variant WriteSessionRows(Variant preset, const server::FrameWork& work) {
  Variant answer = OnSystemDatabase(std::move(preset), kShowError, work);
  server::ForgetFrameHost();
  return answer;
}

}  // namespace

Variant CNewInfo::MainDatabase() {
  return SettingsAnswer();
}

Variant CNewInfo::GetTextInfo(const std::string& windowText) {
  return OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    answer = TextInfo(db, windowText);
  });
}

Variant CNewInfo::IsCanEnter(const std::string& windowText, const std::string& serverIp,
                             const std::string& user, const std::string& password) {
  return OnServer({serverIp, user, password}, server::SystemDatabaseName(), Variant(), kSilent,
                  [&](db::Connection& db, Variant& answer) { answer = TextInfo(db, windowText); });
}

Variant CNewInfo::IsDataBaseHas(const std::string& serverName, const std::string& userName,
                                const std::string& password) {
  return OnServer({serverName, userName, password}, server::SystemDatabaseName(), Variant(),
                  kSilent, [](db::Connection&, Variant& answer) { answer = Variant::Int(1); });
}

namespace {

// The computer's session rows that serve as its login, the host record's first: a row left by a
// program that is gone is no login.
Variant ServingRows(db::Connection& db, std::string_view columns, const std::string& computer,
                    int count) {
  db::Recordset rs = LoginRows(db, columns, "s.l_ComputerName = $1", {computer}, "ORDER BY l_ID");
  return GridFromRecordset(rs, count, CellRule::GatehouseTrimBoth);
}

}  // namespace

Variant CNewInfo::getNewOutInfo(const std::string& computer) {
  return OnSystemDatabase(Variant(), kShowError, [&](db::Connection& db, Variant& answer) {
    answer = ServingRows(db, kSessionColumnList, computer, 18);
  });
}

Variant CNewInfo::OutInfo() {
  return OnSystemDatabase(Variant(), kShowError, [&](db::Connection& db, Variant& answer) {
    answer = SessionGrid(
        db, "SELECT " + std::string(kSessionColumnList) + " FROM l_CurrUser ORDER BY l_ID", {}, 18);
  });
}

Variant CNewInfo::getNewOutInfo1(const std::string& computer) {
  return OnSystemDatabase(Variant(), kShowError, [&](db::Connection& db, Variant& answer) {
    answer = ServingRows(db, "l_Right, l_Property", computer, 2);
  });
}

// A workstation ends its own login only (its login, its logout, new server settings): no program
// of another computer, with a session or none, ends it.
Variant CNewInfo::DelInfo(const std::string& computerName) {
  if (auto refused = RefuseOtherWorkstation(computerName, LoginWrite::End)) return *refused;
  Variant removed = WriteSessionRows(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    int64_t deleted = 0;
    db.Execute("DELETE FROM l_CurrUser WHERE l_ComputerName = $1", {computerName}, &deleted);
    if (deleted > 0) answer = Variant::Int(1);
  });
  server::LetGoSessionRows(computerName);
  return removed;
}

namespace {

// Who a login proves it is: the stored name and rights of the operator whose password its block
// carries, never the name and rights the block itself carries (the row's operator and rights
// decide every right the middle tier checks, and operator 0 holds them all).
struct ProvenOperator {
  std::string name;
  std::string rights;
};

// The login's proof: the typed password against the stored one, counted with every other check
// of that operator's password from this workstation (admin::ProvePassword), on the account set's
// connection. A wrong one is refused in the login's words, and logged naming the operator, never
// the password.
[[noreturn]] void RefuseWrongPassword(std::string_view database, const GlobalInfoBlock& b) {
  server::LogServerError(database,
                         db::Error("操作员" + std::to_string(b.userId) + "登录被拒绝: 密码错误"));
  throw db::Error("密码错误");
}

void RequirePassword(db::Connection& accountSet, const GlobalInfoBlock& b) {
  if (admin::ProvePassword(accountSet, b.userId, b.password, admin::PasswordRule::Login)) return;
  RefuseWrongPassword(accountSet.DefaultDatabase(), b);
}

ProvenOperator Prove(db::Connection& db, const GlobalInfoBlock& b) {
  const std::string system = db.DefaultDatabase();
  // A login to an account set that is not there is no login, the super user's neither; an
  // operator of a set without an operators' table is no operator. The super user logs in to a set
  // too, where its wrong passwords are counted.
  const std::string database = text::AsciiLower(server::AccountSetDatabaseName(b.ztId));
  if (db.Execute("SELECT 1 FROM pg_database WHERE datname = $1", {database}).IsEOF())
    server::RefuseLogged(system, MissingSet(b.ztId, "登录"));
  ProvenOperator proven{std::string(kSuperUserName), std::string(kSuperUserRights)};
  db.SetDefaultDatabase(database);
  if (b.userId == kSuperUserId &&
      db.Execute("SELECT 1 WHERE to_regclass('ta_log') IS NOT NULL").IsEOF()) {
    // A set without an operation log has nowhere to count the super user's wrong passwords:
    // checked uncounted, as before any count. No set the system makes or restores is one (a
    // restore takes only a set's backup): such a database was made outside it.
    db.SetDefaultDatabase(system);
    if (admin::PasswordAccepted(admin::AdministratorPassword(db).value_or(""), b.password))
      return proven;
    RefuseWrongPassword(system, b);
  }
  if (b.userId != kSuperUserId) {
    db::Recordset rs = db.Execute(
        "SELECT coalesce(l_Name, ''), coalesce(l_Purview, '') FROM TA_EnterEmployee "
        "WHERE to_regclass('ta_enteremployee') IS NOT NULL AND l_ID = $1",
        {b.userId});
    if (rs.IsEOF()) server::RefuseLogged(database, admin::MissingOperator(b.userId));
    proven = {rs.Fields(0).AsText(), rs.Fields(1).AsText()};
  }
  RequirePassword(db, b);
  db.SetDefaultDatabase(system);
  return proven;
}

}  // namespace

Variant CNewInfo::AddInfo(const Variant& var) {
  // A block that is no string or too short is refused before anything is written.
  std::optional<GlobalInfoBlock> block =
      var.isString() ? GlobalInfoBlock::FromBytes(var.str()) : std::nullopt;
  if (!block) return RefuseToldAndLogged("登录信息不完整,不能登录!");
  const GlobalInfoBlock& b = *block;
  if (auto refused = RefuseOtherWorkstation(b.computerName, LoginWrite::Change)) return *refused;
  // The password's column stays empty: servers take the password from SysSet.DAT.
  int32_t row = 0;
  Variant stored = WriteSessionRows(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    const ProvenOperator proven = Prove(db, b);
    db::Recordset written = db.Execute(
        "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_ServerPassword, "
        "l_StartDate, l_UserID, l_UserName, l_LoginTime, l_Right, l_ManagerID, l_ManagerName, "
        "l_PayBillDate, l_ComputerName, l_Bwb, l_TradeName, l_Property, l_Extern) "
        "VALUES ($1, $2, $3, $4, '', $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
        "$17) RETURNING l_ID",
        {b.ztId, b.ztName, b.server, b.serverUser, DateParam(b.startDate), b.userId, proven.name,
         DateParam(b.loginTime), proven.rights, b.managerId, b.managerName,
         DateParam(b.payBillDate), b.computerName, b.bwb, b.tradeName, b.property, b.extern_});
    if (written.IsEOF()) return;
    row = written.Fields(0).AsInt();
    answer = Variant::Int(1);
  });
  // The row counts as a live login for as long as this program runs.
  if (stored == Variant::Int(1)) server::HoldSessionRow(row, b.computerName);
  return stored;
}

Variant CNewInfo::CurrentComputerName(int32_t userId) {
  return OnSystemDatabase(Variant::Int(0), kShowError, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs =
        LoginRows(db, "l_ComputerName", "s.l_UserID = $1", {userId}, "ORDER BY l_ID LIMIT 1");
    if (!rs.IsEOF()) answer = Variant::Text(rs.Fields(0).AsText());
  });
}

Variant CNewInfo::OtherComputerOfUser(const std::string& computerName, int32_t id, int32_t ztId) {
  return OnSystemDatabase(Variant::Text(""), kShowError, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = LoginRows(db, "l_ComputerName",
                                 "s.l_UserID = $1 AND s.l_ZtID = $2 AND s.l_ComputerName <> $3",
                                 {id, ztId, computerName}, "ORDER BY l_ID LIMIT 1");
    if (!rs.IsEOF()) answer = Variant::Text(rs.Fields(0).AsText());
  });
}

Variant CNewInfo::WorkingComputers(int32_t ztId) {
  return OnSystemDatabase(Variant(), kShowError, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = WorkstationsIn(db, ztId);
    answer = GridFromRecordset(rs, 1, CellRule::GatehouseTrimBoth);
  });
}

Variant CNewInfo::IsHaveUser(const std::string& computerName, int32_t id) {
  // The age of the operator's newest heartbeat from another computer, compared as an interval;
  // one dated later than the server's clock counts as none.
  return OnSystemDatabase(Variant::Int(0), kShowError, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "SELECT L_UpDate <= localtimestamp AND localtimestamp - L_UpDate < interval '50 seconds' "
        "FROM EnterRecorder WHERE L_EmployeeID = $1 AND L_ComputerName <> $2 "
        "ORDER BY L_UpDate DESC NULLS LAST LIMIT 1",
        {id, computerName});
    if (!rs.IsEOF() && rs.Fields(0).AsInt() == 1) answer = Variant::Int(1);
  });
}

Variant CNewInfo::UpdateDateTime(const std::string& computerName, int32_t id) {
  if (auto refused = RefuseOtherWorkstation(computerName, LoginWrite::Change)) return *refused;
  return OnSystemDatabase(Variant::Int(0), kShowError, [&](db::Connection& db, Variant&) {
    bool known =
        !db.Execute("SELECT 1 FROM EnterRecorder WHERE L_ComputerName = $1", {computerName})
             .IsEOF();
    if (known)
      db.Execute(
          "UPDATE EnterRecorder SET L_EmployeeID = $1, L_UpDate = localtimestamp "
          "WHERE L_ComputerName = $2",
          {id, computerName});
    else
      db.Execute(
          "INSERT INTO EnterRecorder (L_ComputerName, L_EmployeeID, L_UpDate) "
          "VALUES ($1, $2, localtimestamp)",
          {computerName, id});
  });
}

}  // namespace koval::gatehouse
