#include "server/session/CEnter.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "common/CellText.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/ServerLog.h"
#include "platform/db/Pool.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ColumnRoom.h"
#include "server/base/HeldRights.h"
#include "server/session/GatehouseFrame.h"
#include "server/session/SessionHolds.h"
#include "standins/financedb/FinanceDatabase.h"

namespace koval::gatehouse {
namespace {

Variant Grid(db::Connection& db, std::string_view sql, const db::Params& params, int columns,
             CellRule rule = CellRule::GatehouseTrimBoth) {
  db::Recordset rs = db.Execute(sql, params);
  return GridFromRecordset(rs, columns, rule);
}

// The account-set list: columns 3 and 4 are the user this call logged in with and, in the
// password's place, an empty text. A list that cannot be read for want of the server says so: the
// operator would otherwise meet an empty login dialog without a word.
Variant AccountList(std::string_view where) {
  std::string user = ReadSystemLogin().value_or(ServerLogin{}).user;
  return OnSystemDatabase(Variant(), kConnectionOnly, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db,
                  "SELECT l_ZtNumber, l_ZtName, l_Service, $1::varchar, ''::varchar, l_ZtID, "
                  "l_StartDate, l_PaybillDate, l_DatabaseName, l_Bwb, l_Property, l_Extern "
                  "FROM TZ_ZtInfo " +
                      std::string(where) + " ORDER BY l_ZtNumber NULLS FIRST",
                  {user}, 12);
  });
}

// The workstations logged in to a set, by the session rows of programs still running, joined by
// ",".
std::string WorkstationsInSet(db::Connection& db, int32_t ztId) {
  db::Recordset rs = WorkstationsIn(db, ztId);
  std::string names;
  for (; !rs.IsEOF(); rs.MoveNext()) names += (names.empty() ? "" : ",") + rs.Fields(0).AsText();
  return names;
}

// The server's SQLSTATE for a database other sessions are connected to.
constexpr const char* kObjectInUseState = "55006";

// A call refused in words: shown and logged.
Variant RefuseTold(const std::string& text) {
  const db::Error refused(text);
  server::LogServerError("", refused);
  ui::ShowMessage("提示", refused.what(), ui::MessageIcon::Warning);
  return server::Refuse();
}

// A set that is not there: the call is refused naming it.
Variant RefuseMissingSet(int32_t ztId, std::string_view act) {
  return RefuseTold(MissingSet(ztId, act));
}

// A set without a name could not be told apart in the list.
Variant RefuseEmptySetName(int32_t ztId) {
  return RefuseTold("账套名称不能为空,不能修改第" + std::to_string(ztId) + "号账套!");
}

// A set's or unit's name longer than the directory keeps, refused naming its field; nothing when
// every name fits.
std::optional<Variant> RefuseNameMisfits(
    int32_t ztId, std::initializer_list<std::pair<std::string_view, std::string_view>> names) {
  for (const auto& [name, field] : names)
    if (std::string misfit =
            server::ValueMisfit({server::ColumnRoom::Kind::Text, 200}, name, field);
        !misfit.empty())
      return RefuseTold(misfit + ",不能修改第" + std::to_string(ztId) + "号账套!");
  return std::nullopt;
}

// A program holding the set's database without a login (a report tool, a console) keeps it
// from being dropped: said in words and logged, the set stays listed.
void DropSetDatabase(db::Connection& db, const std::string& database) {
  try {
    db.Execute("DROP DATABASE IF EXISTS " + db::Connection::QuoteIdentifier(database));
  } catch (const db::Error& e) {
    if (e.sqlState() != kObjectInUseState) throw;
    const db::Error refused("其他程序正在使用此账套,不能删除!请先让其退出。");
    server::LogServerError("", refused);
    throw refused;
  }
}

}  // namespace

Variant CEnter::MainDatabase() {
  return SettingsAnswer();
}

Variant CEnter::NewAccount() {
  return AccountList("");
}

Variant CEnter::NewAccountIsUse() {
  return AccountList("WHERE l_IsUse = 0");
}

Variant CEnter::SingleZtInformation(int32_t ztId) {
  return OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db,
                  "SELECT l_ZtName, l_ZtID, l_Extern, l_IsUse, l_warn, l_Property FROM TZ_ZtInfo "
                  "WHERE l_ZtID = $1",
                  {ztId}, 6);
  });
}

Variant CEnter::ZtAidInformation(int32_t ztId) {
  return OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    answer = Grid(
        db, "SELECT l_Number, l_Brief FROM TZ_AidInformation WHERE l_ztid = $1 ORDER BY l_Number",
        {ztId}, 2);
  });
}

Variant CEnter::ZtTotal() {
  return OnSystemDatabase(Variant(), kSilent, [](db::Connection& db, Variant& answer) {
    answer = Variant::Int(db.Execute("SELECT count(l_ZtNumber) FROM TZ_ZtInfo").Fields(0).AsInt());
  });
}

Variant CEnter::AlterAidInformation(int32_t ztId, const std::string& companyName,
                                    const std::string& ztName, int32_t isUse, const std::string& m1,
                                    const std::string& m2, const std::string&) {
  if (text::Trim(ztName).empty()) return RefuseEmptySetName(ztId);
  if (auto refused = RefuseNameMisfits(ztId, {{ztName, "账套名称"}, {companyName, "单位名称"}}))
    return *refused;
  int64_t changed = -1;
  Variant answer = OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    db.Execute(
        "UPDATE TZ_ZtInfo SET l_ZtName = $1, l_Extern = $2, l_IsUse = $3, l_warn = $4, "
        "l_Property = $5 WHERE l_ZtID = $6",
        {ztName, companyName, isUse, text::LeadingInt(m1), text::LeadingInt(m2), ztId}, &changed);
    answer = Variant::Int(0);
  });
  return changed == 0 ? RefuseMissingSet(ztId, "修改") : answer;
}

Variant CEnter::AlterBill(int32_t billId, const std::string& newValue) {
  if (text::Trim(newValue).empty()) return RefuseEmptySetName(billId);
  if (auto refused = RefuseNameMisfits(billId, {{newValue, "账套名称"}})) return *refused;
  int64_t changed = -1;
  Variant answer = OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant&) {
    db.Execute("UPDATE TZ_ZtInfo SET l_ZtName = $1 WHERE l_ZtID = $2",
               {text::TrimRight(newValue), billId}, &changed);
  });
  return changed == 0 ? RefuseMissingSet(billId, "修改") : answer;
}

Variant CEnter::Delete(int32_t billId) {
  // Deleting a set is the account-set window's 删除, under its right whoever calls: the login
  // on this workstation must hold it.
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  try {
    server::RequireSystemRight(*held, server::kAccountSetsFunction, "删除");
  } catch (const db::Error& refused) {
    ui::ShowMessage("提示", refused.what(), ui::MessageIcon::Warning);
    return server::Refuse();
  }
  // The database goes first; the directory row only once it is gone, so a set whose database is
  // still in use stays listed. DROP DATABASE cannot run inside a transaction.
  const std::string database = text::AsciiLower(server::AccountSetDatabaseName(billId));
  const ServerLogin login = ReadSystemLogin().value_or(ServerLogin{});
  std::string working;
  bool listed = true;
  // Every failure is told here, so the window adds no box of its own.
  const server::FrameOptions told{.otherErrorText = "删除账套失败!"};
  Variant answer = OnSystemDatabase(Variant(), told, [&](db::Connection& db, Variant&) {
    listed = !db.Execute("SELECT 1 FROM TZ_ZtInfo WHERE l_ZtID = $1", {billId}).IsEOF();
    if (!listed) return;
    // A set a workstation is logged in to is never dropped under it, the caller's own included.
    working = WorkstationsInSet(db, billId);
    if (!working.empty()) return;
    db::Pool::Instance().CloseDatabase(database);
    DropSetDatabase(db, database);
    server::ConnectData helper;
    financedb::DropFinanceSide({helper.GetConnectString(login.server), login.user, login.password},
                               billId);
    db.Execute("DELETE FROM TZ_ZtInfo WHERE l_ZtID = $1", {billId});
  });
  if (!listed) return RefuseMissingSet(billId, "删除");
  if (working.empty()) return answer;
  ui::ShowMessage("提示", "工作站 " + working + " 正在使用此账套,不能删除!请先让其退出。",
                  ui::MessageIcon::Warning);
  return server::Refuse();
}

Variant CEnter::Account(const std::string& ntUserName, int32_t) {
  std::string user = ReadSystemLogin().value_or(ServerLogin{}).user;
  return OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db,
                  "SELECT a.l_ZtNumber, a.l_ZtName, a.l_Service, $1::varchar, ''::varchar, "
                  "a.l_ZtID, b.l_NtUserID, c.l_CurZtID, c.l_CurUserID, c.l_CurSession, "
                  "a.l_StartDate, a.l_PaybillDate "
                  "FROM TZ_ZtInfo a JOIN TZ_NtUserInfo b ON b.l_ZtID = a.l_ZtID "
                  "JOIN TZ_NtUser c ON b.l_NTUserID = c.l_NTUserID "
                  "WHERE c.l_NTUserName = $2 ORDER BY a.l_ZtNumber NULLS FIRST",
                  {user, ntUserName}, 12);
  });
}

Variant CEnter::Enter(const std::string& hostName, int32_t ntUserId, int32_t ztId,
                      int32_t curUserId, const std::string& period) {
  const std::string host(text::Trim(hostName));
  const std::string session(text::TrimRight(period));
  const server::FrameOptions options{.transaction = true, .report = server::ErrorReport::Silent};
  if (auto refused = RefuseOtherWorkstation(host, LoginWrite::Change, Variant::Int(-1), options))
    return *refused;
  return OnSystemDatabase(Variant::Int(-1), options, [&](db::Connection& db, Variant& answer) {
    if (db.Execute("SELECT 1 FROM TZ_HostInfo WHERE l_HostName = $1", {host}).IsEOF())
      db.Execute(
          "INSERT INTO TZ_HostInfo (l_HostNumber, l_HostName, l_NtUserID, l_ZtID) "
          "VALUES (1, $1, $2, $3)",
          {host, ntUserId, ztId});
    else
      db.Execute("UPDATE TZ_HostInfo SET l_NtUserID = $1, l_ZtID = $2 WHERE l_HostName = $3",
                 {ntUserId, ztId, host});
    // A user deleted meanwhile, or never there, is refused rather than answered as entered; the
    // host record written above goes with the transaction.
    int64_t entered = 0;
    db.Execute(
        "UPDATE TZ_NtUser SET l_CurZtID = $1, l_CurUserID = $2, l_CurSession = $3 "
        "WHERE l_NtUserID = $4",
        {ztId, curUserId, session, ntUserId}, &entered);
    if (entered == 0) server::RefuseLogged("", "NT用户不存在: " + std::to_string(ntUserId));
    db::Recordset rs = db.Execute("SELECT l_HostID FROM TZ_HostInfo WHERE l_HostName = $1", {host});
    if (!rs.IsEOF()) answer = Variant::Int(rs.Fields(0).AsInt());
  });
}

Variant CEnter::UserRight(int32_t userId) {
  return OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db, "SELECT l_RightID FROM TZ_RightInfo WHERE l_UserID = $1", {userId}, 1,
                  CellRule::IntegerAll);
  });
}

Variant CEnter::ZtUser(int32_t ztId) {
  // The users' passwords keep their column, empty.
  return OnSystemDatabase(Variant(), kShowError, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db,
                  "SELECT a.l_UserID, a.l_UserNumber, a.l_UserName, ''::varchar, a.l_Property "
                  "FROM TZ_User a JOIN TZ_Manager b ON a.l_ZtID = b.l_ZtID "
                  "AND a.l_ManagerID = b.l_ID WHERE a.l_ZtID = $1 "
                  "ORDER BY b.l_Number, a.l_UserNumber",
                  {ztId}, 5, CellRule::GatehouseAsIs);
  });
}

}  // namespace koval::gatehouse
