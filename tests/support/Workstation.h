#pragma once
// A logged-in workstation, as the client leaves one after login: a TempInstall with Billcore and
// Gatehouse registered, the system database present on the test server, a computer name of the
// test's own (COMPUTERNAME) and its session row stored through Gatehouse's ICNewInfo::AddInfo,
// so every Billcore method called in the test reaches the account set ztId.
//
//   test::Workstation ws(accountSet.ztId());
//   auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
#include <string>
#include <vector>

#include "tests/support/TempInstall.h"

namespace koval::test {

class Workstation {
 public:
  struct Login {
    int ztId = 0;
    int userId = 0;  // 0: the super user
    std::string userName = "测试员";
    std::string ztName = "测试账套";
  };

  explicit Workstation(int ztId);
  explicit Workstation(const Login& login,
                       std::vector<std::string> libraries = {"Billcore", "Gatehouse"});
  // Removes the session row and restores the computer name.
  ~Workstation();
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  const TempInstall& install() const { return install_; }
  const std::string& computerName() const { return computerName_; }

 private:
  TempInstall install_;
  std::string computerName_;
  std::string previousComputerName_;
  bool hadComputerName_ = false;
};

}  // namespace koval::test
