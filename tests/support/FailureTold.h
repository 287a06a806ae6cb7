#pragma once
// What a test expects of a call that failed on a database error: the operator was told once, in
// the system's words, and the database's own words went to the workstation's server log.
//
//   EXPECT_TRUE(test::DatabaseErrorTold(messages_, workstation_.install(), "lock timeout"));
#include <gtest/gtest.h>

#include <string_view>

#include "common/serverframe/MethodFrame.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TempInstall.h"

namespace koval::test {

// The operator was told once, in these words, and the database's own words went to the
// workstation's server log.
inline ::testing::AssertionResult FailureTold(const ui::MessageRecorder& messages,
                                              const TempInstall& install, std::string_view told,
                                              std::string_view logged) {
  const std::vector<ui::Message> shown = messages.Messages();
  if (shown.size() != 1)
    return ::testing::AssertionFailure() << shown.size() << " messages shown, not one";
  if (shown[0].text != told) return ::testing::AssertionFailure() << "shown: " << shown[0].text;
  const std::string log = install.ServerLog();
  if (log.find(logged) == std::string::npos)
    return ::testing::AssertionFailure() << "\"" << logged << "\" not in the server log:\n" << log;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult DatabaseErrorTold(const ui::MessageRecorder& messages,
                                                    const TempInstall& install,
                                                    std::string_view logged) {
  return FailureTold(messages, install, server::kDatabaseFailed, logged);
}

// A writing call gave up on rows another workstation held.
inline ::testing::AssertionResult InUseElsewhereTold(const ui::MessageRecorder& messages,
                                                     const TempInstall& install) {
  return FailureTold(messages, install, server::kInUseElsewhere, "lock timeout");
}

}  // namespace koval::test
