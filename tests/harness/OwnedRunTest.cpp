// The test command runs ctest through koval_run_owned (scripts/atexit.sh): however the command is
// ended, what it runs ends with it, not only when it runs to its end. Left running, it would go on
// starting every remaining case against the database server and displays the command's clean-ups
// have stopped.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"

namespace koval::test {
namespace {

// bash running `lines` after the helpers are sourced.
ChildProcess Command(const std::string& lines) {
  return ChildProcess(
      {"/bin/bash", "-c", "source '" KOVAL_SCRIPTS_DIR "/atexit.sh' || exit 99\n" + lines});
}

// Whether the process has ended (a zombie has).
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t name = line.rfind(')');
  return name == std::string::npos || name + 2 >= line.size() || line[name + 2] == 'Z';
}

class OwnedRunEndedBy : public ::testing::TestWithParam<int> {};

TEST_P(OwnedRunEndedBy, WhatItRunsEndsWithIt) {
  const int signal = GetParam();
  ChildProcess command(Command("koval_run_owned sh -c 'echo $$; exec sleep 600'\necho ran on"));
  const std::string line = command.ReadLine();
  ASSERT_FALSE(line.empty()) << "the command printed nothing";
  const pid_t runs = std::stoi(line);
  command.Kill(signal);
  const bool gone = Eventually([runs] { return Gone(runs); }, std::chrono::seconds(30));
  if (!gone) ::kill(runs, SIGKILL);
  const int status = command.Wait();
  EXPECT_TRUE(gone) << "what the command ran still runs 30 s after " << strsignal(signal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << "wait status " << status;
  EXPECT_EQ(command.ReadLine(), "");
}

// A job runner's or timeout's SIGTERM, a closed terminal's SIGHUP, and SIGINT sent to the command
// alone (a terminal's Ctrl-C reaches the whole group).
INSTANTIATE_TEST_SUITE_P(Signals, OwnedRunEndedBy, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(OwnedRun, AnswersTheStatusOfWhatItRanWhichTakesSignalsAsTheCommandDoes) {
  ChildProcess command(
      Command("sh -c 'grep SigIgn /proc/$$/status'\n"
              "koval_run_owned sh -c 'grep SigIgn /proc/$$/status; exit 3'\necho $?\n"
              "koval_run_owned true && echo passed"));
  const std::string ignored = command.ReadLine();
  EXPECT_EQ(command.ReadLine(), ignored)
      << "signals ignored by what runs, not by what the command runs itself";
  EXPECT_EQ(command.ReadLine(), "3");
  EXPECT_EQ(command.ReadLine(), "passed");
  EXPECT_EQ(command.Wait(), 0);
}

// Once what it ran has ended, the command's end signals nothing: its process group number may
// belong to another program by then. (The clean-ups' kill is caught by a function of that name.)
TEST(OwnedRun, SignalsNothingAtTheEndForWhatHasAlreadyEnded) {
  ChildProcess command(Command("kill() { echo \"kill $*\"; }\n"
                               "koval_run_owned true\nkoval_run_owned false\necho ended"));
  EXPECT_EQ(command.ReadLine(), "ended");
  EXPECT_EQ(command.ReadLine(), "") << "the clean-ups signalled a group that had ended";
  EXPECT_EQ(command.Wait(), 0);
}

}  // namespace
}  // namespace koval::test
