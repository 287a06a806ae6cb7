#include "server/session/CLoginInfo.h"

#include <filesystem>

#include "common/CellText.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Trim.h"
#include "server/session/GatehouseFrame.h"

namespace koval::gatehouse {
namespace {

// Answers of Ver.
constexpr int32_t kSameVersion = 0, kNoAccountSetVersion = 1, kNoSystemVersion = 2,
                  kVersionUnreadable = 3;

// The first row's edition, nullopt when the table has no row.
std::optional<int32_t> Edition(db::Connection& db) {
  db::Recordset rs = db.Execute("SELECT edition FROM TA_Version LIMIT 1");
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsInt();
}

std::filesystem::path UpdateFile() {
  server::ConnectData helper;
  helper.GetInstallPath();
  return helper.InstallPath() + "/Pelmarix/KovalDataUpdate.ini";
}

// Raises the connected database from its edition to the newest version of KovalDataUpdate.ini,
// running the `key` text of every version in between. All of it happens in the frame's one
// transaction, so a failing version leaves neither its predecessors nor a new edition behind,
// and the lock keeps a second workstation from running the same versions meanwhile (it then
// finds the new edition and has nothing to do).
void RaiseToNewestVersion(db::Connection& db, const char* key) {
  db.Execute("SELECT pg_advisory_xact_lock(hashtext('KovalDataUpdate'))");
  std::optional<int32_t> edition = Edition(db);
  const std::filesystem::path file = UpdateFile();
  const int32_t newest =
      text::LeadingInt(text::Trim(profile::GetString(file, "dataVer", "ver", "")));
  const int32_t current = edition.value_or(0);
  if (current >= newest) return;
  for (int32_t version = current + 1; version <= newest; ++version) {
    std::string sql = profile::GetString(file, std::to_string(version), key, "");
    if (!text::Trim(sql).empty()) db.Execute(sql);
  }
  int64_t stamped = 0;
  db.Execute("UPDATE TA_Version SET edition = $1", {newest}, &stamped);
  // A database without its version row gets one, so the next login finds the version.
  if (stamped == 0) db.Execute("INSERT INTO TA_Version (edition) VALUES ($1)", {newest});
}

Variant Upgrade(const std::string& database, const char* key) {
  ServerLogin login = ReadSystemLogin().value_or(ServerLogin{});
  return OnServer(login, database, Variant::Int(0),
                  {.transaction = true, .report = server::ErrorReport::Silent},
                  [&](db::Connection& db, Variant& answer) {
                    RaiseToNewestVersion(db, key);
                    answer = Variant::Int(1);
                  });
}

}  // namespace

Variant CLoginInfo::MainDatabase() {
  return SettingsAnswer();
}

Variant CLoginInfo::LoginInfo(const std::string& computer) {
  return OnSystemDatabase(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs =
        db.Execute("SELECT l_Computer, l_ZtName, l_UserName FROM l_LoginInfo WHERE l_Computer = $1",
                   {computer});
    if (!rs.IsEOF()) answer = GridFromRecordset(rs, 3, CellRule::GatehouseTrimBoth);
  });
}

Variant CLoginInfo::AddToLoginInfo(const std::string& computer, const std::string& ztName,
                                   const std::string& userName, const std::string& date) {
  if (auto refused = RefuseOtherWorkstation(computer, LoginWrite::Change)) return *refused;
  return OnSystemDatabase(Variant::Int(0), kShowError, [&](db::Connection& db, Variant& answer) {
    int64_t written = 0;
    if (db.Execute("SELECT 1 FROM l_LoginInfo WHERE l_Computer = $1", {computer}).IsEOF())
      db.Execute(
          "INSERT INTO l_LoginInfo (l_Computer, l_ZtName, l_UserName, l_Date) "
          "VALUES ($1, $2, $3, $4)",
          {computer, ztName, userName, date}, &written);
    else
      db.Execute(
          "UPDATE l_LoginInfo SET l_ZtName = $1, l_UserName = $2, l_Date = $3 "
          "WHERE l_Computer = $4",
          {ztName, userName, date, computer}, &written);
    if (written > 0) answer = Variant::Int(1);
  });
}

Variant CLoginInfo::Ver(int32_t ztId, int32_t version) {
  return OnSystemDatabase(
      Variant::Int(kVersionUnreadable), kSilent, [&](db::Connection& db, Variant& answer) {
        std::optional<int32_t> system = Edition(db);
        if (!system) {
          answer = Variant::Int(kNoSystemVersion);
          return;
        }
        if (*system != version) {
          answer = Variant::Int(*system);
          return;
        }
        db.SetDefaultDatabase(server::AccountSetDatabaseName(ztId));
        std::optional<int32_t> accountSet = Edition(db);
        if (!accountSet)
          answer = Variant::Int(kNoAccountSetVersion);
        else
          answer = Variant::Int(*accountSet == version ? kSameVersion : *accountSet);
      });
}

Variant CLoginInfo::UpdateData(int32_t ztId) {
  return Upgrade(server::AccountSetDatabaseName(ztId), "Data");
}

Variant CLoginInfo::UpdateSystemData() {
  Variant answer = Upgrade(server::SystemDatabaseName(), "System");
  // The upgrade's statements may have rewritten the session rows.
  server::ForgetFrameHost();
  return answer;
}

}  // namespace koval::gatehouse
