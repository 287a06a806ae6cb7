#pragma once
// A table of logins tried on one call: each case logs the workstation in anew as its operator, and
// a refused call is told once and logged.
//
//   const size_t logged = test::LogInAs(accountSet_, workstation_, messages_, c.userId, c.rights);
//   EXPECT_TRUE(test::RefusalTold(messages_, workstation_, logged, c.told)) << c.why;
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/MessageHook.h"
#include "tests/support/AccountSet.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/Workstation.h"

namespace koval::test {

// The workstation logged in anew as operator `userId` holding `rights` (id 0 with no name is the
// super user; a name would make an operator of it), the messages so far forgotten: the length of
// the server log before, for RefusalTold.
inline size_t LogInAs(const AccountSet& accountSet, const Workstation& workstation,
                      ui::MessageRecorder& messages, int32_t userId, const std::string& rights) {
  LogInAgain({.ztId = accountSet.ztId(),
              .userId = userId,
              .userName = userId ? std::optional<std::string>("Admin") : std::nullopt,
              .rights = rights},
             workstation.computerName());
  messages.Clear();
  return workstation.install().ServerLog().size();
}

// A refused call told the operator `told`, once, and wrote it to the server log after `logged`.
inline ::testing::AssertionResult RefusalTold(const ui::MessageRecorder& messages,
                                              const Workstation& workstation, size_t logged,
                                              const std::string& told) {
  const std::vector<std::string> shown = MessageTexts(messages);
  if (shown != std::vector<std::string>{told})
    return ::testing::AssertionFailure()
           << shown.size() << " messages shown, not \"" << told << "\" alone";
  if (workstation.install().ServerLog().substr(logged).find(told) == std::string::npos)
    return ::testing::AssertionFailure() << "\"" << told << "\" not in the server log";
  return ::testing::AssertionSuccess();
}

}  // namespace koval::test
