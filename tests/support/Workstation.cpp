/*
 * Gives a test the login its server calls run on: a session row stored under a computer name, and
 * COMPUTERNAME set to that name. StoreLogin is the common path; it prepares the operator where
 * needed, fills a GlobalInfoBlock and hands it to Gatehouse while acting as that workstation.
 * Workstation and LoginElsewhere store their row when made and remove it when destroyed, but of
 * the two only Workstation keeps the process's name changed in between. COMPUTERNAME belongs to
 * the whole process, so objects that change it must end in the reverse order of their making.
 */
#include "tests/support/Workstation.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "common/GlobalInfoBlock.h"
#include "common/PackedGrid.h"
#include "common/SuperUser.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/OperatorPassword.h"
#include "server/session/ICNewInfo.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

TempInstall::Options WithLibraries(std::vector<std::string> libraries) {
  TempInstall::Options options;
  options.libraries = std::move(libraries);
  return options;
}

// Unique across the test processes that share the server's system databases.
std::string NewComputerName() {
  // The process id separates parallel processes and the counter the names within one: process 4242
  // gets WS4242-0, then WS4242-1.
  static std::atomic<int> counter{0};
  return "WS" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The fine rights of account set ztId that TA_SmallPurview lists under the modules `which` picks
// (a condition on the module's ta_tablename row t), as the login stores them; none when there is
// no such set.
std::string RightsOfModules(int ztId, const std::string& which, const db::Params& params) {
  const std::string database = text::AsciiLower(server::AccountSetDatabaseName(ztId));
  db::Connection maintenance;
  TestServer::Get().Open(maintenance);
  // Asked on the maintenance database first, because PostgreSQL refuses a connection to a database
  // that does not exist.
  if (maintenance.Execute("select 1 from pg_database where datname = $1", {database}).IsEOF())
    return "";
  db::Connection accountSet;
  TestServer::Get().Open(accountSet, database);
  // A bare database standing for a set (one made only to be deleted, say) holds no rights.
  if (accountSet.Execute("select (to_regclass('ta_smallpurview') is null)::int").Fields(0).AsInt())
    return "";
  // Rights 3 and 7 come out as "3,7,"; with no matching row string_agg yields null, which coalesce
  // turns into an empty text. The left join keeps rights whose module has no ta_tablename row, so
  // a condition on r alone still finds them. `which` becomes part of the statement, so values
  // belong in params.
  return accountSet
      .Execute(
          "select coalesce(string_agg(r.l_SmallPurivewID || ',', '' order by r.l_SmallPurivewID), "
          "'') "
          "from TA_SmallPurview r left join ta_tablename t on t.l_id = r.l_PurivewID "
          "where " + which,
          params)
      .Fields(0)
      .AsText();
}

}  // namespace

std::string BillRightsOf(int ztId) {
  return RightsOfModules(ztId, "t.l_type in ($1, $2)", {server::kind::kBill, server::kind::kOrder});
}

std::string FineRightsOf(int ztId, const std::vector<int32_t>& modules) {
  std::string list;
  // Modules 5 and 12 become the single parameter "5,12", which the query splits into an array
  // again; no modules make an empty array, which matches no right.
  for (int32_t module : modules) list += (list.empty() ? "" : ",") + std::to_string(module);
  return RightsOfModules(ztId, "r.l_PurivewID = any(string_to_array($1, ',')::int[])", {list});
}

void AsWorkstation(const std::string& computerName, const std::function<void()>& work) {
  // A guard object, so the name comes back even when work throws.
  const ActingAs there(computerName);
  work();
}

namespace {

// Whether account set ztId has its database on the test server.
bool AccountSetExists(int ztId) {
  db::Connection maintenance;
  TestServer::Get().Open(maintenance);
  return !maintenance
              .Execute("select 1 from pg_database where datname = $1",
                       {text::AsciiLower(server::AccountSetDatabaseName(ztId))})
              .IsEOF();
}

}  // namespace

int PrepareOperator(const Workstation::Login& login) {
  if (!AccountSetExists(login.ztId))
    throw std::runtime_error("no account set " + std::to_string(login.ztId));
  db::Connection connection;
  TestServer::Get().Open(connection, text::AsciiLower(server::AccountSetDatabaseName(login.ztId)));
  db::Connection* set = &connection;
  const std::string rights = login.rights ? *login.rights : BillRightsOf(login.ztId);
  const std::string password = admin::StoredPassword(Workstation::kTestPassword);
  // An id decides over a name. With id 0 the name is dereferenced, so a caller must give one;
  // where several operators share it, the lowest id is taken.
  db::Recordset found =
      login.userId != 0
          ? set->Execute("select l_ID from TA_EnterEmployee where l_ID = $1", {login.userId})
          : set->Execute(
                "select l_ID from TA_EnterEmployee where l_Name = $1 order by l_ID limit 1",
                {*login.userName});
  if (!found.IsEOF()) {
    const int id = found.Fields(0).AsInt();
    // A login by id without a name keeps the stored name through coalesce, while rights and
    // password are overwritten each time.
    set->Execute(
        "update TA_EnterEmployee set l_Name = coalesce($1, l_Name), l_Purview = $2, "
        "l_Password = $3 where l_ID = $4",
        {login.userName ? db::Param(*login.userName) : db::Param::Null(), rights, password, id});
    return id;
  }
  const std::string name =
      login.userName ? *login.userName : "操作员" + std::to_string(login.userId);
  // The table assigns the id here. The aggregate gives one row even on an empty table, so the
  // first operator gets l_Number 1.
  if (login.userId == 0)
    return set
        ->Execute(
            "insert into TA_EnterEmployee (l_Number, l_Name, l_Purview, l_Password) "
            "select coalesce(max(l_Number), 0) + 1, $1, $2, $3 from TA_EnterEmployee "
            "returning l_ID",
            {name, rights, password})
        .Fields(0)
        .AsInt();
  // The id asked for is written in place of the generated one, which leaves the sequence behind;
  // hence the setval that follows.
  set->Execute(
      "insert into TA_EnterEmployee (l_ID, l_Number, l_Name, l_Purview, l_Password) "
      "overriding system value "
      "select $1, coalesce(max(l_Number), 0) + 1, $2, $3, $4 from TA_EnterEmployee",
      {login.userId, name, rights, password});
  // The operators window's next operator takes an id after it.
  set->Execute(
      "select setval(pg_get_serial_sequence('ta_enteremployee', 'l_id'), max(l_ID)) "
      "from TA_EnterEmployee");
  return login.userId;
}

void StoreLogin(const Workstation::Login& login, const std::string& computerName) {
  const bool superUser = login.userId == 0 && !login.userName;
  GlobalInfoBlock block;
  block.ztId = login.ztId;
  // The super user and a login with its own password leave the operator table untouched; otherwise
  // the operator is made or reset first, and its id goes into the row.
  block.userId = superUser || login.password ? login.userId : PrepareOperator(login);
  block.password = login.password ? *login.password
                   : superUser    ? ""
                                  : std::string(Workstation::kTestPassword);
  // What the middle tier takes from the operator's record, not from here.
  block.userName = login.userName.value_or(std::string(kSuperUserName));
  block.rights = login.rights.value_or("");
  block.ztName = login.ztName;
  block.server = TestServer::Get().Address();
  block.serverUser = TestServer::Get().user;
  block.loginTime = Today();
  // The first day of the current year: 2031-05-17 gives 2031-01-01.
  block.startDate = Today().substr(0, 4) + "-01-01";
  block.computerName = computerName;
  block.bwb = "人民币";
  Variant stored;
  AsWorkstation(computerName, [&] {
    if (auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo"))
      stored = info->AddInfo(block.ToVariant());
  });
  // Also catches a Gatehouse object that could not be created, since stored is then never
  // assigned.
  if (stored != Variant::Int(1))
    throw std::runtime_error("the session row of " + computerName + " was not stored");
}

ActingAs::ActingAs(const std::string& computerName) {
  // Copied before setenv, which may invalidate the pointer getenv returned. An unset variable
  // leaves previous_ empty, so the destructor unsets it again instead of leaving an empty value.
  if (const char* now = std::getenv("COMPUTERNAME")) previous_ = now;
  setenv("COMPUTERNAME", computerName.c_str(), 1);
}

ActingAs::~ActingAs() {
  if (previous_)
    setenv("COMPUTERNAME", previous_->c_str(), 1);
  else
    unsetenv("COMPUTERNAME");
}

namespace {

void RemoveSession(const std::string& computerName) {
  const ActingAs there(computerName);
  if (auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo")) info->DelInfo(computerName);
}

}  // namespace

Workstation::Workstation(int ztId) : Workstation(Login{.ztId = ztId}) {}

void LogInAgain(const Workstation::Login& login, const std::string& computerName) {
  // The old row goes first, so the new login does not meet one under the same computer name.
  RemoveSession(computerName);
  StoreLogin(login, computerName);
}

// Reads the second column of the first row stored for this computer name; empty when the object,
// the grid, the row or that column is absent.
std::string OperatorLoggedInHere() {
  auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo");
  if (!info) return {};
  const std::optional<PackedGrid> login =
      PackedGrid::FromVariant(info->GetTextInfo(sys::ComputerName()));
  if (!login || login->Rows() == 0 || login->Columns() < 2) return {};
  return std::string(text::Trim(login->Cell(0, 1)));
}

OtherMaker::OtherMaker(int ztId, const std::string& name)
    : login_(Workstation::Login{.ztId = ztId, .userName = name}) {}

void OtherMaker::Make(const std::function<void()>& work) const {
  AsWorkstation(login_.computerName(), work);
}

// The members come first: the installation and the system database must stand before StoreLogin
// creates the Gatehouse object in the body.
Workstation::Workstation(const Login& login, std::vector<std::string> libraries)
    : install_(WithLibraries(std::move(libraries))),
      systemDatabase_(SystemDatabaseCopy::Shared()),
      computerName_(NewComputerName()) {
  if (const char* old = std::getenv("COMPUTERNAME")) {
    hadComputerName_ = true;
    previousComputerName_ = old;
  }
  setenv("COMPUTERNAME", computerName_.c_str(), 1);
  if (login.loggedIn) StoreLogin(login, computerName_);
}

Workstation::~Workstation() {
  // Runs while install_ and systemDatabase_ still live, as members are destroyed only after this
  // body.
  RemoveSession(computerName_);
  if (hadComputerName_)
    setenv("COMPUTERNAME", previousComputerName_.c_str(), 1);
  else
    unsetenv("COMPUTERNAME");
}

LoginElsewhere::LoginElsewhere(const Workstation::Login& login)
    : LoginElsewhere(login, NewComputerName()) {}

LoginElsewhere::LoginElsewhere(const Workstation::Login& login, std::string computerName)
    : computerName_(std::move(computerName)) {
  // Uses the member, because the parameter has been moved from.
  StoreLogin(login, computerName_);
}

LoginElsewhere::~LoginElsewhere() {
  RemoveSession(computerName_);
}

// Polls every 2 ms with a new helper each time. The deadline is checked after a lookup, so at
// least one is made, and the steady clock keeps changes of the system time out of the wait.
bool AwaitNoLogin() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    {
      // The lookup's failure belongs to no call of the test's.
      com::CallScope lookup;
      server::ConnectData helper;
      if (!server::FrameHost(helper)) return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace koval::test
