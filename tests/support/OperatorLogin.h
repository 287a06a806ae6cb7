#pragma once
// Who the middle tier takes for a workstation's operator: the auditor a call may name is the
// operator its session row names.
#include <string>

#include "tests/support/Workstation.h"

namespace koval::test {

// The operator a workstation logs in as unless its login names another.
inline std::string LoggedInOperator() {
  return Workstation::Login{}.userName;
}

// The operator of computerName's login logs out and `login`'s operator logs in there: its session
// row replaced, as the client's 登录 replaces it.
void LogInAgain(const Workstation::Login& login, const std::string& computerName);

}  // namespace koval::test
