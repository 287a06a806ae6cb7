#include "server/session/CDataBase.h"

#include <stdexcept>

#include "common/BinaryRecord.h"
#include "common/DateParam.h"
#include "common/HostInfoRecord.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/PasswordHash.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/session/DateValue.h"
#include "server/session/GatehouseFrame.h"
#include "server/session/SessionHolds.h"

namespace koval::gatehouse {
namespace {

// The framework's own message box carries the library's name as its caption.
constexpr const char* kAppTitle = "Gatehouse";
constexpr const char* kOtherError = "...Error";

// GetInfo's record: HostInfo's up to byte 643, then the manager's id and the trade name.
constexpr size_t kManagerIdAt = 644, kTradeNameAt = 648, kTradeNameWidth = 200;

server::FrameOptions AppBox(server::ErrorReport report) {
  return {.report = report, .caption = kAppTitle, .otherErrorText = kOtherError};
}

std::string RequiredText(const db::Recordset& rs, std::string_view column) {
  db::Field field = rs.Fields(column);
  if (field.IsNull()) throw std::runtime_error("a text of the session row is NULL");
  return std::string(text::TrimRight(field.AsText()));
}

// This computer's login: its first session row that serves as a login, the one the session
// readers answer first too; EOF when there is none. The row it is is noted for the frame that
// asked for the host record.
db::Recordset SessionRow(db::Connection& db) {
  server::NoteHostRow(std::nullopt);
  db::Recordset rs = LoginRows(db,
                               "l_ID, l_Property, l_StartDate, l_LoginTime, l_PayBillDate, "
                               "l_ZtName, l_ZtID, l_Server, l_ServerUser, l_UserName, l_Bwb, "
                               "l_UserID, l_ManagerName, l_Extern, l_ManagerID, l_TradeName",
                               "s.l_ComputerName = $1", {sys::ComputerName()},
                               "ORDER BY l_ID LIMIT 1");
  if (!rs.IsEOF()) server::NoteHostRow(rs.Fields("l_ID").AsInt());
  return rs;
}

// The fields both records share. No password is stored, so none is answered.
HostInfoRecord RecordOf(const db::Recordset& rs) {
  HostInfoRecord rec;
  rec.property = rs.Fields("l_Property").AsInt();
  rec.startDate = DateFieldText(rs.Fields("l_StartDate"));
  rec.loginTime = DateFieldText(rs.Fields("l_LoginTime"));
  rec.payBillDate = DateFieldText(rs.Fields("l_PayBillDate"));
  rec.ztName = RequiredText(rs, "l_ZtName");
  rec.ztId = rs.Fields("l_ZtID").AsInt();
  rec.server = RequiredText(rs, "l_Server");
  rec.serverUser = RequiredText(rs, "l_ServerUser");
  rec.userName = RequiredText(rs, "l_UserName");
  rec.bwb = RequiredText(rs, "l_Bwb");
  rec.userId = rs.Fields("l_UserID").AsInt();
  rec.managerName = RequiredText(rs, "l_ManagerName");
  return rec;
}

std::string GetInfoRecord(const db::Recordset& rs) {
  HostInfoRecord rec;
  if (!rs.IsEOF()) rec = RecordOf(rs);
  rec.marker = 0;
  RecordWriter w(rec.ToBytes());
  if (!rs.IsEOF()) {
    w.PutInt32(kManagerIdAt, rs.Fields("l_ManagerID").AsInt());
    w.PutText(kTradeNameAt, kTradeNameWidth, RequiredText(rs, "l_TradeName"));
  }
  return w.bytes();
}

// What CreateZt shows of the statement that adds the set's first user, before it runs: the
// statement as the directory's maintainers know it, the password's place empty.
std::string FirstUserStatement(const std::string& user, int32_t ztId) {
  return "INSERT INTO TZ_UserInfo (l_UserNumber,l_UserName,l_Password,l_ZtID,l_Property) "
         "SELECT MAX(l_UserNumber)+1,'" +
         user + "',''," + std::to_string(ztId) + ",1 FROM TZ_UserInfo";
}

// The command line of the script that would make the set's database on its server; shown, never
// run, and without the password.
std::string ScriptCommandLine(const std::string& server, const std::string& serverUser) {
  server::ConnectData helper;
  helper.GetInstallPath();
  return "osql -S " + server + " -U " + serverUser + " -P  -i " + helper.InstallPath() +
         "/CreateZt.SQL";
}

// Phase 1 of CreateZt: the directory row, its first user and its first year, all or nothing.
void RegisterAccountSet(db::Connection& db, const std::string& ztName,
                        const std::string& startSession, int32_t trade, const std::string& server,
                        const std::string& serverUser, const std::string& user,
                        const std::string& password) {
  // Codes are the largest plus one: one creator at a time.
  db.Execute("SELECT pg_advisory_xact_lock(hashtext('tz_ztinfo'))");
  int32_t ztId =
      db.Execute(
            "INSERT INTO TZ_ZtInfo (l_ZtNumber, l_ZtName, l_StartDate, l_Trade, l_Bwb, "
            "l_BwbSymbol, l_IPAddress, l_DUser, l_DPassword) "
            "SELECT coalesce(max(l_ZtNumber), 0) + 1, $1, $2, $3, '人民币', 'RMB', $4, $5, '' "
            "FROM TZ_ZtInfo RETURNING l_ZtID",
            {ztName, DateParam(startSession), trade, server, serverUser})
          .Fields(0)
          .AsInt();
  db.Execute("UPDATE TZ_ZtInfo SET l_DatabaseName = $1 WHERE l_ZtID = $2",
             {server::AccountSetDatabaseName(ztId), ztId});
  ui::ShowMessage(startSession, FirstUserStatement(user, ztId));
  db.Execute(
      "INSERT INTO TZ_UserInfo (l_UserNumber, l_UserName, l_Password, l_ZtID, l_Property) "
      "SELECT coalesce(max(l_UserNumber), 0) + 1, $1, $2, $3, 1 FROM TZ_UserInfo",
      {user, server::HashPassword(password), ztId});
  db.Execute("INSERT INTO TZ_SessionInfo (l_ZtID, l_Year, l_Flag) VALUES ($1, $2, 1)",
             {ztId, text::LeadingInt(startSession)});
}

}  // namespace

Variant CDataBase::MainDatabase() {
  return SettingsAnswer();
}

Variant CDataBase::HostInfo(int32_t) {
  std::optional<ServerLogin> login = ReadSystemLogin();
  if (!login) return server::Refuse(Variant::Int(0));
  // The session row is read on every call: a row that another workstation or user deleted or
  // replaced is never answered. No row, or no way to read one: an integer, which every caller
  // takes as "no login here" (a failed read also fails the call). Every server call asks for the
  // row first: a system database out of reach is told here, as a network fault.
  return OnServer(*login, server::SystemDatabaseName(), Variant::Int(0), kConnectionOnly,
                  [](db::Connection& db, Variant& answer) {
                    db::Recordset rs = SessionRow(db);
                    if (rs.IsEOF()) return;
                    HostInfoRecord rec = RecordOf(rs);
                    rec.extern_ = RequiredText(rs, "l_Extern");
                    answer = rec.ToVariant();
                  });
}

Variant CDataBase::GetInfo(int32_t) {
  return OnSystemDatabase(Variant(), {.otherErrorText = kOtherError},
                          [](db::Connection& db, Variant& answer) {
                            answer = Variant::Bytes(GetInfoRecord(SessionRow(db)));
                          });
}

Variant CDataBase::DataBase(const std::string& ipAddress, const std::string& user,
                            const std::string& password) {
  // A login test: no database is selected and nothing runs.
  return OnServer({ipAddress, user, password}, "", Variant::Int(-1),
                  AppBox(server::ErrorReport::Silent),
                  [](db::Connection&, Variant& answer) { answer = Variant::Int(0); });
}

Variant CDataBase::AlterServerPassword() {
  // The settings text is the answer even when the update fails. The directory keeps no
  // password: the update clears whatever an older installation left in it.
  Variant answer = SettingsAnswer();
  if (answer.isEmpty()) return answer;
  OnSystemDatabase(Variant(), kSilent, [](db::Connection& db, Variant&) {
    db.Execute("UPDATE TZ_ZtInfo SET l_ServicePassword = ''");
  });
  return answer;
}

Variant CDataBase::EmInfo(const Variant& para) {
  // Five int32 user ids; a shorter record is refused.
  std::optional<RecordReader> ids;
  if (para.isString()) ids = RecordReader::Of(para.str(), 20);
  if (!ids) return server::Refuse();
  std::vector<int32_t> userIds;
  for (size_t i = 0; i < 5; ++i) userIds.push_back(ids->Int32(4 * i));
  return OnSystemDatabase(Variant(), AppBox(server::ErrorReport::ProviderText),
                          [&](db::Connection& db, Variant& answer) {
                            db::Recordset rs = db.Execute(
                                "SELECT l_UserName FROM TZ_User WHERE l_UserID = ANY($1)",
                                {db::Param::IntArray(userIds)});
                            std::string names[5];
                            for (std::string& name : names) {
                              if (rs.IsEOF()) break;
                              if (rs.Fields(0).Kind() == db::FieldKind::Text)
                                name = std::string(text::TrimRight(rs.Fields(0).AsText()));
                              rs.MoveNext();
                            }
                            answer = Variant::Text(names[0] + "~" + names[1] + "~" + names[2] +
                                                   "~" + names[3] + "~" + names[4]);
                          });
}

Variant CDataBase::NTUserInfo(const std::string& ntUserName) {
  // Both passwords of the original answer (the database's and each user's) keep their places,
  // empty.
  return OnSystemDatabase(
      Variant(), AppBox(server::ErrorReport::Silent), [&](db::Connection& db, Variant& answer) {
        db::Recordset sets = db.Execute(
            "SELECT z.l_ZtNumber, z.l_ZtName, z.l_DatabaseName, z.l_ServiceUser, n.l_ZtNumber, "
            "z.l_ZtID FROM TZ_NtUser n JOIN TZ_NtUserInfo i ON i.l_NTUserID = n.l_NTUserID "
            "JOIN TZ_ZtInfo z ON z.l_ZtID = i.l_ZtID WHERE n.l_NTUserName = $1 "
            "ORDER BY z.l_ZtNumber",
            {ntUserName});
        std::string text;
        for (; !sets.IsEOF(); sets.MoveNext()) {
          int32_t ztId = sets.Fields(5).AsInt();
          text += std::to_string(sets.Fields(0).AsInt()) + "~" + sets.Fields(1).AsText() + "~" +
                  sets.Fields(2).AsText() + "~" + sets.Fields(3).AsText() + "~~" +
                  std::to_string(sets.Fields(4).AsInt()) + "~" + std::to_string(ztId) + "~;";
          db::Recordset users = db.Execute(
              "SELECT l_UserName FROM TZ_User WHERE l_ZtID = $1 ORDER BY l_UserNumber", {ztId});
          for (; !users.IsEOF(); users.MoveNext()) text += users.Fields(0).AsText() + "~~";
          text += "@";
        }
        answer = Variant::Text(text);
      });
}

Variant CDataBase::SuperUser() {
  server::ConnectData helper;
  helper.GetInstallPath();
  auto values = server::ReadKeyFile(helper.InstallPath() + "/BookCost.DAT", {"#SuperUser"});
  if (!values) {
    ui::ShowMessage("提示", "系统参数载入失败，请找程序供应商", ui::MessageIcon::Error);
    return server::Refuse();
  }
  // The super user's password keeps its place, empty: no answer carries a password.
  return Variant::Text((*values)["#SuperUser"] + "\t");
}

Variant CDataBase::CreateZt(const std::string& ztName, const std::string&,
                            const std::string& server, const std::string& serverUser,
                            const std::string& serverPassword, int32_t trade, int32_t,
                            const std::string& startSession, const std::string&,
                            const std::string& user, const std::string& password,
                            const std::string&) {
  Variant unused;
  bool registered = RunOnSystemDatabase(
      unused, {.transaction = true, .otherErrorText = kOtherError},
      [&](db::Connection& db, Variant&) {
        RegisterAccountSet(db, ztName, startSession, trade, server, serverUser, user, password);
      });
  if (!registered) return Variant();
  ui::ShowMessage(kAppTitle, ScriptCommandLine(server, serverUser));
  // The second phase only proves the set's server takes the login.
  return OnServer(
      {server, serverUser, serverPassword}, "", Variant(),
      {.transaction = true, .report = server::ErrorReport::Silent, .otherErrorText = kOtherError},
      [](db::Connection&, Variant&) {});
}

}  // namespace koval::gatehouse
