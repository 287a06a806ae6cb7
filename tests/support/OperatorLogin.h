#pragma once
// Who the middle tier takes for a workstation's operator: the auditor a call may name is the
// operator its session row names.
#include <functional>
#include <string>

#include "common/SuperUser.h"
#include "tests/support/Workstation.h"

namespace koval::test {

// The operator a workstation logs in as unless its login names another.
inline std::string LoggedInOperator() {
  return std::string(kSuperUserName);
}

// The operator the login of this process's workstation (its computer name) names, as Gatehouse
// reads it; empty when it has none.
std::string OperatorLoggedInHere();

// The operator of computerName's login logs out and `login`'s operator logs in there: its session
// row replaced, as the client's 登录 replaces it.
void LogInAgain(const Workstation::Login& login, const std::string& computerName);

// While it stands, operator `name` is logged in to account set ztId on a workstation of its own,
// and Make runs work there: the bills saved in it name that operator as their maker, so that the
// operator logged in here may audit them (or it audits what the one here made).
class OtherMaker {
 public:
  explicit OtherMaker(int ztId, const std::string& name = "制单人");
  void Make(const std::function<void()>& work) const;

 private:
  LoginElsewhere login_;
};

}  // namespace koval::test
