#include "server/admin/booksetup/CreateDatabase.h"

#include <ctime>
#include <optional>

#include "common/DateParam.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/PasswordHash.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/HeldRights.h"
#include "standins/financedb/FinanceAccountSet.h"

namespace koval::booksetup {
namespace {

namespace kind = server::kind;
using vaultkeep::DatabaseUnderConstruction;
using vaultkeep::ServerLogin;

// Every new set's pay-bill date, whatever the dialog sends.
constexpr std::string_view kPaybillDate = "2005-09-30";

// What a copy loses: the rows of its bills and orders, the log, the costs and the settlements;
// without its basic information also the rows of its lists and trees, the row-id registry, the
// operators and the bill templates. Definitions and everything else stay.
const std::vector<int32_t> kBillKinds = {kind::kBill, kind::kBillDetail, kind::kOrder,
                                         kind::kOrderDetail};
const std::vector<int32_t> kListAndBillKinds = {kind::kBasic, kind::kTree,       kind::kTreeDetail,
                                                kind::kBill,  kind::kBillDetail, kind::kSimpleTree,
                                                kind::kOrder, kind::kOrderDetail};
constexpr std::string_view kAlwaysCleared[] = {"TA_LOG", "Ta_cb", "ta_monthsettle"};
constexpr std::string_view kClearedWithBasicData[] = {"TA_ID", "TA_EnterEmployee",
                                                      "Ta_SaveBillMoBan"};

// The directory row of a new set, as the creation dialog fills it.
struct NewAccountSet {
  std::string ztName;
  std::string unitName;
  std::string startSession;
  int32_t property = 0;
  std::string bwb;
  std::string server;
  std::string serverUser;
  std::string superUser;
  std::string superUserPassword;
  int32_t costing = 0;
};

// The values of the dialog the directory row keeps, each looked at against its column: one it
// cannot hold is refused naming its field, before anything is made.
void RequireDirectoryHolds(const NewAccountSet& set) {
  using Kind = server::ColumnRoom::Kind;
  const struct {
    std::string_view text;
    server::ColumnRoom room;
    std::string_view field;
  } values[] = {
      {set.ztName, {Kind::Text, 200}, "账套名称"},  {set.unitName, {Kind::Text, 200}, "单位名称"},
      {set.bwb, {Kind::Text, 20}, "本位币"},        {set.superUser, {Kind::Text, 50}, "超级用户"},
      {set.startSession, {Kind::Date}, "启用日期"}, {set.server, {Kind::Text, 50}, "服务器名称"},
  };
  for (const auto& value : values)
    if (std::string misfit = server::ValueMisfit(value.room, value.text, value.field);
        !misfit.empty())
      throw db::Error(misfit);
}

// A password is kept as its salted hash; no password stays empty.
db::Param PasswordParam(const std::string& password) {
  return password.empty() ? db::Param("") : db::Param(server::HashPassword(password));
}

// A new set's directory row: its id and the name of its database.
struct ZtRow {
  int32_t ztId = 0;
  std::string database;
};

// The set's directory row, in the caller's transaction. The code is the largest plus one, so
// creators take their turns. The database password is not kept.
ZtRow InsertZtInfo(db::Connection& directory, const NewAccountSet& set) {
  directory.Execute("select pg_advisory_xact_lock(hashtext('tz_ztinfo'))");
  const int32_t ztId =
      directory
          .Execute(
              "insert into TZ_ZtInfo (l_ZtNumber, l_ZtName, l_StartDate, l_Property, l_Bwb,"
              " l_Service, l_ServiceUser, l_ServicePassword, l_PaybillDate, l_ZtSuperUser,"
              " l_ZtUserPassword, l_Extern, l_IsUse, l_cbtype, l_warn)"
              " select coalesce(max(l_ZtNumber), 0) + 1, $1, $2::timestamp, $3, $4, $5, $6, '',"
              " $7::timestamp, $8, $9, $10, 0, $11, 0 from TZ_ZtInfo returning l_ZtID",
              {set.ztName, DateParam(set.startSession), set.property, set.bwb, set.server,
               set.serverUser, kPaybillDate, set.superUser, PasswordParam(set.superUserPassword),
               set.unitName, set.costing})
          .Fields(0)
          .AsInt();
  // The name every server connects to for this set.
  const std::string name = server::AccountSetDatabaseName(ztId);
  directory.Execute("update TZ_ZtInfo set l_DatabaseName = $1 where l_ZtID = $2", {name, ztId});
  return {ztId, name};
}

int32_t ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Where a creation connects: the server and login its arguments name.
struct Target {
  std::string connectString;
  ServerLogin login;
};

void OpenOn(db::Connection& connection, const Target& target, const std::string& database) {
  connection.Open(target.connectString, target.login.user, target.login.password);
  connection.SetDefaultDatabase(database);
}

void DeleteRowsIfThere(db::Connection& db, std::string_view table) {
  if (db.Execute("select to_regclass($1) is not null", {text::AsciiLower(table)})
          .Fields(0)
          .AsText() != "t")
    return;
  db.Execute("delete from " + server::SqlName(table));
}

// Rows are deleted, not truncated, so identity counters go on where the source left them. All in
// one transaction: a copy is emptied whole or not at all.
void ClearCopiedTables(db::Connection& db, bool keepBasicData) {
  db.BeginTrans();
  std::vector<int32_t> ids;
  for (db::Recordset rs =
           db.Execute("select l_id from ta_tablename where l_type = any($1) order by l_id",
                      {db::Param::IntArray(keepBasicData ? kBillKinds : kListAndBillKinds)});
       !rs.IsEOF(); rs.MoveNext())
    ids.push_back(rs.Fields(0).AsInt());
  for (int32_t id : ids) DeleteRowsIfThere(db, server::DataTableName(id));
  // Rows the bill set's checks read as a bill's, though no bill definition owns them.
  for (const billset::billstorage::StockBill& bill : billset::billstorage::kCheckedOnlyBills)
    DeleteRowsIfThere(db, server::DataTableName(bill.bill + 1));
  for (std::string_view table : kAlwaysCleared) DeleteRowsIfThere(db, table);
  if (!keepBasicData)
    for (std::string_view table : kClearedWithBasicData) DeleteRowsIfThere(db, table);
  db.CommitTrans();
}

// The template backup of the install folder; its folder is made when missing.
std::string TemplateBackup(server::ConnectData& helper) {
  helper.GetInstallPath();
  if (helper.InstallPath().empty()) throw db::Error("找不到安装目录。");
  std::error_code ec;
  std::filesystem::create_directories(DataFolder(helper.InstallPath()), ec);
  return TemplateBackupPath(helper.InstallPath()).string();
}

// The new database as a copy of the source set, emptied as the dialog asked. The copy goes
// through a dump, as the backup does, so operators may go on working in the source meanwhile. It
// is in `made`'s care from the moment it exists: a name that was taken already is never dropped
// here.
void CopyAccountSet(db::Connection& admin, const Target& target, const std::string& database,
                    const std::string& source, bool keepBasicData,
                    std::optional<DatabaseUnderConstruction>& made) {
  vaultkeep::CreateEmptyDatabase(admin, database);
  made.emplace(admin, database);
  vaultkeep::CopyDatabaseContent(target.login, source, database);
  db::Connection copy;
  OpenOn(copy, target, database);
  ClearCopiedTables(copy, keepBasicData);
}

// The new database restored from the template backup.
void RestoreTemplate(db::Connection& admin, const Target& target, const std::string& database,
                     const std::string& backup, std::optional<DatabaseUnderConstruction>& made) {
  vaultkeep::CreateEmptyDatabase(admin, database);
  made.emplace(admin, database);
  vaultkeep::RestoreDump(target.login, backup, database);
}

}  // namespace

Variant CreateDatabase::CreateZt(const std::string&, const std::string& ZtName,
                                 const std::string& UnitName, const std::string& ServerAddress,
                                 const std::string& ServerUser, const std::string& ServerPassword,
                                 int32_t Trade, int32_t IsBuildSubject,
                                 const std::string& StartSession, const std::string&,
                                 const std::string& User, const std::string& Password,
                                 const std::string&, const std::string& Bwb, int32_t CopyZtID,
                                 int32_t CalSort) {
  auto trimmed = [](const std::string& text) { return std::string(text::Trim(text)); };
  const NewAccountSet set{trimmed(ZtName),       trimmed(UnitName),
                          trimmed(StartSession), IsBuildSubject == 0 ? -1 : Trade,
                          trimmed(Bwb),          trimmed(ServerAddress),
                          trimmed(ServerUser),   trimmed(User),
                          trimmed(Password),     CalSort};
  server::ConnectData helper;
  const std::string password =
      helper.PasswordFor(set.server, set.serverUser, trimmed(ServerPassword));
  // A refusal (a value of the dialog, a set gone) is logged naming the login's operator, read
  // before the work.
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  Variant answer;
  // Every failure is told here, so the window adds no box of its own.
  server::RunFrameOn(
      helper, {set.server, set.serverUser, password, ""}, answer,
      {.otherErrorText = "创建新账套失败!"},
      [&](db::Connection& admin, Variant& answer) {
        server::LoggingRefusals("", held, "建账向导/新建帐套", [&] {
          const Target target{
              helper.GetConnectString(set.server),
              vaultkeep::ServerLoginFor(helper, set.server, set.serverUser, password)};
          RequireDirectoryHolds(set);
          const std::string source = text::AsciiLower(server::AccountSetDatabaseName(CopyZtID));
          // A set deleted since the dialog listed it is named, not met as a failed copy.
          if (CopyZtID > 0 && !vaultkeep::DatabaseExists(admin, source))
            throw db::Error("第" + std::to_string(CopyZtID) + "号账套不存在,不能复制!");
          db::Connection directory;
          OpenOn(directory, target, server::SystemDatabaseName());
          directory.BeginTrans();
          const ZtRow row = InsertZtInfo(directory, set);
          const std::string database = text::AsciiLower(row.database);
          std::optional<DatabaseUnderConstruction> made;
          if (CopyZtID > 0)
            CopyAccountSet(admin, target, database, source, IsBuildSubject != 0, made);
          else
            RestoreTemplate(admin, target, database, TemplateBackup(helper), made);
          // The finance program's side of the set, for its finance login.
          financedb::MakeFinanceAccountSet(
              {target.connectString, target.login.user, target.login.password},
              {row.ztId, set.ztName, set.server, set.serverUser, ThisYear()});
          directory.CommitTrans();
          made->Keep();
          answer = Variant::Int(1);
        });
      });
  return answer;
}

}  // namespace koval::booksetup
