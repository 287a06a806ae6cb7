/*
 * Sets up what a client test runs in, takes it down again, and offers operators, logins and raw
 * SQL on top. The constructor creates the workstation, points KOVAL_RUNTIME_DIR and theApp at its
 * folder, and edits TZ_ZtInfo so that the login finds the test's account set. AddOperator works
 * under a temporary session row, while a login goes through EnterModel and leaves its session in
 * theApp. The environment variable and theApp belong to the whole process, so only one instance
 * should live at a time.
 */
#include "tests/support/client/ClientInstall.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/EnterModel.h"
#include "common/PackedGrid.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/SystemSettings.h"
#include "delivered/gatehouse/SystemDatabase.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/session/ICNewInfo.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

// A session row on the account set while `work` runs, so the operator service's methods that read
// the host record reach it: the super user's (who may change operators and their rights), stored
// as a login stores its row, under a workstation of the preparation's own, so a login the client
// may hold already neither decides what the preparation may do nor is touched by it.
template <class Work>
void WithSession(const ClientInstall& client, Work work) {
  // The suffix keeps this row apart from the client's own: for a computer named PC1 it is stored
  // under PC1-P, which SessionRows() does not count.
  const std::string preparing = client.computerName() + "-P";
  StoreLogin({.ztId = client.accountSet().ztId(), .ztName = ClientInstall::kZtName}, preparing);
  AsWorkstation(preparing, [&] {
    work();
    // Deleted only after work has returned, since its calls still look the row up.
    if (auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo")) info->DelInfo(preparing);
  });
}

}  // namespace

ClientInstall::Date ClientInstall::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 126, 11, 1 becomes 2026, 12, 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

const std::vector<std::string>& ClientInstall::Libraries() {
  static const std::vector<std::string> libraries = {"Billcore",   "Gatehouse",   "Rightsdesk",
                                                     "Quotawatch", "Staffrights", "Sitecard"};
  return libraries;
}

namespace {

// What scripts/run.sh registers: the server libraries, the finance program's stand-ins, the
// printing engine and the cell report.
std::vector<std::string> RunCommandLibraries() {
  // A copy, so the names added below do not reach the shared static list.
  std::vector<std::string> libraries = ClientInstall::Libraries();
  for (const char* more : {"Vaultkeep", "Booksetup", "Acctchart", "Fiscalgate", "Permhall",
                           "Ledgerpost", "Tillhouse", "VoucherClient", "Pressroom", "Gridbook"})
    libraries.push_back(more);
  return libraries;
}

}  // namespace

ClientInstall::ClientInstall(Directory directory) {
  // The value is copied at once, because the setenv below may invalidate the pointer getenv
  // returned. The flag tells a variable set to an empty text from one not set at all, which the
  // destructor has to restore differently.
  if (const char* old = std::getenv("KOVAL_RUNTIME_DIR")) {
    hadRuntime_ = true;
    previousRuntime_ = old;
  }
  // This has to come before any use of folder(), which goes through workstation_. accountSet_ is a
  // member and already built when the body starts, so its id can be used here.
  workstation_ = std::make_unique<Workstation>(
      Workstation::Login{.ztId = accountSet_.ztId(), .loggedIn = false},
      directory == Directory::AsRunMakesIt ? RunCommandLibraries() : Libraries());
  runtimeFolder_ = folder() / "runtime";
  setenv("KOVAL_RUNTIME_DIR", runtimeFolder_.c_str(), 1);
  registry::SetValue(registry::kProductKey, "Ver", "3");

  // The waiting program where the clients start it, and the banner pictures of the home screen,
  // as the run command installs them.
  const std::filesystem::path bin =
      std::filesystem::path(TempInstall::LibraryPath("Sitecard")).parent_path();
  // The targets are taken from the directory that holds the Sitecard library. create_symlink
  // throws when the link's name is taken or Pelmarix is absent, but it does not check that the
  // target exists.
  std::filesystem::create_symlink(bin / "kovalwait", folder() / "Pelmarix" / "等待");
  std::filesystem::create_symlink(bin / "Ferrowresource.rcc",
                                  folder() / "Pelmarix" / "Ferrowresource.rcc");

  client::theApp.SoftPath = folder().string();
  if (directory == Directory::AsRunMakesIt) {
    // The delivered row names set 1's database; this one is the test's own.
    ExecSystem("UPDATE TZ_ZtInfo SET l_ZtID = $1, l_DatabaseName = $2 WHERE l_ZtID = 1",
               {accountSet_.ztId(), server::AccountSetDatabaseName(accountSet_.ztId())});
    db::Connection system;
    workstation_->systemDatabase().Open(system);
    delivered::RecordServer(system, TestServer::Get().Address(), TestServer::Get().user);
    // The delivered row itself now stands for the test's set, so no second row is inserted, and
    // its number and name stay as delivered.
    return;
  }
  // l_IsUse works the other way round from its name: 1 hides set 1, and the row inserted below
  // carries 0 to be listed.
  ExecSystem("UPDATE TZ_ZtInfo SET l_IsUse = 1 WHERE l_ZtID = 1");
  // The set starts on 1 January of the current year, so the date LogInTo passes, today's, falls in
  // its first year.
  ExecSystem(
      "INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_Extern, l_StartDate, l_Bwb, "
      "l_DatabaseName, l_Service, l_Property, l_IsUse, l_warn, l_cbtype) "
      "VALUES ($1, $2, $3, '测试公司', make_timestamp($4, 1, 1, 0, 0, 0), '人民币', $5, $6, 1, 0, "
      "0, 0)",
      {accountSet_.ztId(), kZtNumber, kZtName, Today().year, accountSet_.name(),
       TestServer::Get().Address()});
}

// theApp shuts down first, while its workstation and runtime variable are still in place; the
// variable is put back last.
ClientInstall::~ClientInstall() {
  client::theApp.ExitInstance();
  workstation_.reset();
  if (hadRuntime_)
    setenv("KOVAL_RUNTIME_DIR", previousRuntime_.c_str(), 1);
  else
    unsetenv("KOVAL_RUNTIME_DIR");
}

int ClientInstall::AddOperator(const std::string& name, const std::string& password,
                               const std::string& rights) {
  int id = 0;
  WithSession(*this, [&] {
    auto employee = com::CreateInstance<ISetEmployee>("Staffrights.SetEmployee");
    if (!employee) throw std::runtime_error("Staffrights.SetEmployee cannot be created");
    // The answer is a packed grid that must hold exactly one row, the new operator, with the id in
    // its first cell. The name, rights and password are then stored under that id.
    auto added = PackedGrid::FromVariant(employee->NewEmployee(1));
    if (!added || added->Rows() != 1) throw std::runtime_error("no operator was added");
    id = text::LeadingInt(added->Cell(0, 0));
    employee->AlterEmployee(1, id, 2, name);
    if (!rights.empty()) employee->AddToPurview(1, id, rights);
    // An empty password skips this call, leaving whatever NewEmployee stored.
    if (!password.empty() &&
        employee->AlterPassword(1, TestServer::Get().Address(), TestServer::Get().user,
                                accountSet_.name(), "", id, "", password) != Variant::Int(1))
      throw std::runtime_error("the operator's password was not stored");
  });
  return id;
}

std::string ClientInstall::EveryFineRight() const {
  // Each id is closed by a comma after the leading one, so 13 and 14 give ",13,14," and an empty
  // table gives ",".
  std::string rights = ",";
  for (db::Recordset ids =
           QueryAccountSet("select l_SmallPurivewID from TA_SmallPurview order by 1");
       !ids.IsEOF(); ids.MoveNext())
    rights += std::to_string(ids.Fields(0).AsInt()) + ",";
  return rights;
}

bool ClientInstall::LogIn(int userId, const std::string& password) {
  return LogInTo(accountSet_.ztId(), userId, password);
}

bool ClientInstall::LogInTo(int ztId, int userId, const std::string& password) {
  client::EnterModel login(client::theApp.WorkstationRow, client::theApp.EnterMapping);
  // The model selects by position, not by id, so the lists are filled first and then searched for
  // the wanted id.
  login.FillAccountSets(0);
  for (size_t i = 0; i < login.AccountSets().size(); ++i)
    if (login.AccountSets()[i].ZtID == ztId) login.SelectAccountSet(static_cast<int>(i));
  // The search may have matched nothing, so the set now selected is compared with the one asked
  // for before its users are read.
  if (!login.CurrentSet() || login.CurrentSet()->ZtID != ztId) return false;
  for (size_t i = 0; i < login.Users().size(); ++i)
    if (login.Users()[i].id == userId) login.SelectUser(static_cast<int>(i));
  const Date today = Today();
  if (login.OnLogin({password, today.year, today.month, today.day}) !=
      client::EnterModel::LoginResult::Accepted)
    return false;
  // The rights are read only if the session record was. False can therefore also follow an
  // accepted login whose session could not be read back.
  return client::theApp.ReadSessionRecord() &&
         client::theApp.ReadSessionRights(sys::ComputerName());
}

void ClientInstall::ExecSystem(const std::string& sql, const db::Params& params) const {
  workstation_->systemDatabase().Exec(sql, params);
}

db::Recordset ClientInstall::QuerySystem(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  workstation_->systemDatabase().Open(connection);
  return connection.Execute(sql, params);
}

db::Recordset ClientInstall::QueryAccountSet(const std::string& sql,
                                             const db::Params& params) const {
  db::Connection connection;
  accountSet_.Open(connection);
  return connection.Execute(sql, params);
}

ClientInstall::ServerOutage::ServerOutage(const ClientInstall& client)
    : file_(server::SystemSettingsPath(client.folder().string())) {
  std::ifstream in(file_, std::ios::binary);
  // The raw bytes are kept before anything is rewritten, so the destructor can restore the file
  // exactly instead of writing it out anew from parsed settings.
  saved_.assign(std::istreambuf_iterator<char>(in), {});
  std::optional<server::SystemSettings> settings =
      server::ReadSystemSettings(client.folder().string());
  if (!settings) throw std::runtime_error("the workstation has no SysSet.DAT");
  // Only the password changes, "abc" becoming "abc-refused"; the other settings are written back
  // as read.
  settings->password += "-refused";
  if (!server::WriteSystemSettings(client.folder().string(), *settings))
    throw std::runtime_error("SysSet.DAT cannot be written");
}

ClientInstall::ServerOutage::~ServerOutage() {
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out << saved_;
}

int ClientInstall::SessionRows() const {
  // count(*) yields one row even when nothing matches, so the field can be read without testing
  // IsEOF().
  return QuerySystem("SELECT count(*) FROM l_CurrUser WHERE l_ComputerName = $1", {computerName()})
      .Fields(0)
      .AsInt();
}

}  // namespace koval::test
