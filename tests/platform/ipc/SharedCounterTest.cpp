/*
 * Checks that counters opened under one name, in this process or a child, add to one value.
 */
#include "platform/ipc/SharedCounter.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace koval::ipc {
namespace {

TEST(SharedCounter, CountsAreSeenByEveryHolderOfTheNameAcrossProcesses) {
  const std::string name = "test-" + std::to_string(getpid());
  SharedCounter a(name);
  SharedCounter b(name);
  ASSERT_TRUE(a.IsShared());
  const uint64_t start = a.Value();
  b.Increment();
  EXPECT_EQ(a.Value(), start + 1);

  pid_t child = fork();
  if (child == 0) {
    SharedCounter(name).Increment();
    // Ends the child without the exit handlers and buffered output it inherited from the test
    // program.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(a.Value(), start + 2);
  EXPECT_EQ(SharedCounter("other-" + name).Value(), 0u);
  // Shared memory objects outlast their processes, so both names are removed by hand.
  shm_unlink(("/koval-" + name + "-" + std::to_string(getuid())).c_str());
  shm_unlink(("/koval-other-" + name + "-" + std::to_string(getuid())).c_str());
}

}  // namespace
}  // namespace koval::ipc
