#pragma once
// A client workstation for the client's tests: a Workstation of its own that has not logged in,
// with every library the client loads registered, the waiting program and the banner pictures in
// Pelmarix, the installed data version (registry Ver), a runtime folder of its own for the named
// objects, and an account set of its own listed in the system database (number 2, "测试账套", in
// use; the delivered set 1 is hidden). theApp knows the install folder; it is reset when the
// fixture ends.
//
//   test::ClientInstall client;
//   int clerk = client.AddOperator("王五", "secret", ",13,");
//   ASSERT_TRUE(client.LogIn(clerk, "secret"));      // theApp holds the session now
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

namespace koval::test {

class ClientInstall {
 public:
  static const std::vector<std::string>& Libraries();
  static constexpr const char* kZtName = "测试账套";
  static constexpr int kZtNumber = 2;

  // Which account set the system database lists.
  enum class Directory {
    // The test's own set "测试账套" (number 2), the delivered one hidden.
    TestSet,
    // As the run command leaves a new install: the delivered directory row (number 1,
    // "默认账套") naming the test's database, with the server and login that makesysdb records,
    // and every library the run command registers. (The set's finance side, which makefinancedb
    // makes, is the caller's: see the journey.)
    AsRunMakesIt,
  };

  struct Date {
    int year, month, day;
  };
  static Date Today();

  explicit ClientInstall(Directory directory = Directory::TestSet);
  ~ClientInstall();
  ClientInstall(const ClientInstall&) = delete;
  ClientInstall& operator=(const ClientInstall&) = delete;

  const Workstation& workstation() const { return *workstation_; }
  const AccountSet& accountSet() const { return accountSet_; }
  const std::string& computerName() const { return workstation_->computerName(); }
  const std::filesystem::path& folder() const { return workstation_->install().folder(); }
  const std::filesystem::path& runtimeFolder() const { return runtimeFolder_; }

  // An operator of the account set, made through Staffrights with its password and rights
  // text; answers its id.
  int AddOperator(const std::string& name, const std::string& password,
                  const std::string& rights = "");
  // The rights text of an operator who holds every fine right of the account set.
  std::string EveryFineRight() const;
  // Logs userId in through the login's own model, as the login dialog does, and reads the
  // session into theApp as the start-up does. False when the login was refused.
  bool LogIn(int userId, const std::string& password);
  // The same to any account set the directory lists, from any program of the workstation (the
  // computer name is sys::ComputerName()'s).
  static bool LogInTo(int ztId, int userId, const std::string& password);

  // Statements and queries on the system database and on the account set, outside any method.
  void ExecSystem(const std::string& sql, const db::Params& params = {}) const;
  db::Recordset QuerySystem(const std::string& sql, const db::Params& params = {}) const;
  db::Recordset QueryAccountSet(const std::string& sql, const db::Params& params = {}) const;
  // This workstation's session rows.
  int SessionRows() const;

  // While one lives, the workstation's SysSet.DAT names a wrong database password: every
  // middle-tier call of the client fails, as when the database server refuses the login.
  class ServerOutage {
   public:
    explicit ServerOutage(const ClientInstall& client);
    ~ServerOutage();
    ServerOutage(const ServerOutage&) = delete;
    ServerOutage& operator=(const ServerOutage&) = delete;

   private:
    std::filesystem::path file_;
    std::string saved_;
  };

 private:
  AccountSet accountSet_;
  std::filesystem::path runtimeFolder_;
  std::string previousRuntime_;
  bool hadRuntime_ = false;
  std::unique_ptr<Workstation> workstation_;
  std::unique_ptr<db::Connection> systemConnection_;
  std::unique_ptr<db::Connection> accountConnection_;
};

}  // namespace koval::test
