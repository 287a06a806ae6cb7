#pragma once
// A logged-in workstation, as the client leaves one after login: a TempInstall with Billcore and
// Gatehouse registered, the system database present on the test server, a computer name of the
// test's own (COMPUTERNAME) and its session row stored through Gatehouse's ICNewInfo::AddInfo,
// so every Billcore method called in the test reaches the account set ztId.
//
//   test::Workstation ws(accountSet.ztId());
//   auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/SystemDatabaseCopy.h"
#include "tests/support/TempInstall.h"

namespace koval::test {

class Workstation {
 public:
  // Who logs in, proving it with a password as the client's login does.
  struct Login {
    int ztId = 0;
    // 0 without a name: the super user. Another id: that operator of account set ztId.
    int userId = 0;
    // With id 0: the operator of that name in account set ztId.
    std::optional<std::string> userName;
    std::string ztName = "测试账套";
    // false: a workstation whose client has not logged in, so it has no session row.
    bool loggedIn = true;
    // The rights of an operator the login makes (none given: every right of the bill and order
    // types of account set ztId, as an operator given them holds them). The super user holds
    // every right whatever is given.
    std::optional<std::string> rights;
    // The password typed at the login. Given: the operator (the test's own) logs in as it is
    // stored. None given: the login first makes the operator (or sets the one there) to hold
    // the name and rights asked and the password kTestPassword; the super user types none.
    std::optional<std::string> password;
  };
  static constexpr std::string_view kTestPassword = "测试密码";

  explicit Workstation(int ztId);
  explicit Workstation(const Login& login,
                       std::vector<std::string> libraries = {"Billcore", "Gatehouse"});
  // Removes the session row and restores the computer name.
  ~Workstation();
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  const TempInstall& install() const { return install_; }
  const std::string& computerName() const { return computerName_; }
  // The system database this workstation's installation works with (shared by the workstations
  // of one test).
  const SystemDatabaseCopy& systemDatabase() const { return *systemDatabase_; }

 private:
  TempInstall install_;
  std::shared_ptr<SystemDatabaseCopy> systemDatabase_;
  std::string computerName_;
  std::string previousComputerName_;
  bool hadComputerName_ = false;
};

// Runs `work` as the program of the workstation `computerName` would (its computer name for the
// time), and gives this process its own name back: a workstation writes only its own login.
void AsWorkstation(const std::string& computerName, const std::function<void()>& work);

// Every right of the bill and order types of account set ztId (新建, 修改, 审核, 反审核, ...), as
// the login stores an operator's rights: each id followed by ","; none when there is no such
// account set. Every fine right of the set would not fit the login's record.
std::string BillRightsOf(int ztId);
// Every fine right of account set ztId under the modules given (a window's table id, or a system
// function's id such as 10002 数据备份), in the same form.
std::string FineRightsOf(int ztId, const std::vector<int32_t>& modules);

// The operator `login` names (by its id, or by its name with id 0) in account set ztId, made or
// set to hold the login's name and rights and the password Workstation::kTestPassword, as the
// operators window leaves one: its id.
int PrepareOperator(const Workstation::Login& login);

// What the client's login stores: the session row of computerName, through Gatehouse. A process
// that joins a workstation's installation under a computer name of its own logs in by it.
void StoreLogin(const Workstation::Login& login, const std::string& computerName);

// Another workstation of the same installation logged in while one lives: its session row,
// stored through Gatehouse as that workstation's login stores it, under a computer name of its
// own. The computer name of this process stays.
class LoginElsewhere {
 public:
  explicit LoginElsewhere(const Workstation::Login& login);
  // The same under the computer name given.
  LoginElsewhere(const Workstation::Login& login, std::string computerName);
  // Removes the row.
  ~LoginElsewhere();
  LoginElsewhere(const LoginElsewhere&) = delete;
  LoginElsewhere& operator=(const LoginElsewhere&) = delete;

  const std::string& computerName() const { return computerName_; }

 private:
  std::string computerName_;
};

// While it stands, this process calls the middle tier as the workstation computerName: its calls
// run on that workstation's login.
class ActingAs {
 public:
  explicit ActingAs(const std::string& computerName);
  ~ActingAs();
  ActingAs(const ActingAs&) = delete;
  ActingAs& operator=(const ActingAs&) = delete;

 private:
  std::optional<std::string> previous_;
};

// A change of the session rows another session commits reaches this process's calls with the
// system database's notice, a moment later. Waits (at most five seconds) until this process's
// calls find no session row of this workstation; false when they still find one.
bool AwaitNoLogin();

}  // namespace koval::test
