#include "client/widgets/WaitingProgram.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/shell/CTradedeskApp.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client {
namespace {

// The process's command line, its arguments separated by NUL. Right after the start the kernel
// may not show it yet: it is asked again until it does.
std::string CommandLineOf(pid_t pid) {
  for (int attempt = 0; attempt < 10000; ++attempt) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!text.str().empty()) return text.str();
    sched_yield();
  }
  return {};
}

// True once the process is gone and reaped: not even a zombie is left.
bool Gone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// True while the process runs: neither gone nor ended and waiting to be reaped.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t name = line.rfind(')');
  return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z';
}

// Whether the program came up while its caller went on working; asked again until it has, for
// at most half a minute.
bool Appears(const WaitingProgram& waiting) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!waiting.started() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return waiting.started();
}

// Lets the moment of every waiting program asked for so far go by: one asked for now, whose
// moment comes after theirs, has appeared (the programs come up in the order of their moments).
// Answers how many programs came up meanwhile besides it.
int StartsPastTheirMoment() {
  const int before = WaitingProgram::Starts();
  WaitingProgram later(theApp.SoftPath, "稍后");
  EXPECT_TRUE(Appears(later));
  return WaitingProgram::Starts() - before - 1;
}

// A call that ends before its moment has come shows nothing; one still running then shows the
// program.
TEST(WaitingProgram, AppearsOnlyOnceItsCallHasRunForAMoment) {
  test::ClientInstall client;
  WaitingProgram waiting("装载数据");
  EXPECT_FALSE(waiting.started());
  EXPECT_TRUE(Appears(waiting));
}

TEST(WaitingProgram, RunsWithItsTextUntilItsScopeEnds) {
  test::ClientInstall client;
  pid_t pid = -1;
  {
    WaitingProgram waiting("装载数据");
    ASSERT_TRUE(Appears(waiting));
    pid = waiting.pid();
    EXPECT_FALSE(Gone(pid));
    const std::string line = CommandLineOf(pid);
    EXPECT_NE(line.find(WaitingProgram::ProgramPath(theApp.SoftPath)), std::string::npos);
    EXPECT_NE(line.find(std::string("\0*装载数据\0", 15)), std::string::npos);
  }
  EXPECT_TRUE(Gone(pid));
}

TEST(WaitingProgram, EndingItEarlyLeavesNothingForTheScope) {
  test::ClientInstall client;
  WaitingProgram waiting(theApp.SoftPath, "结账");
  ASSERT_TRUE(Appears(waiting));
  const pid_t pid = waiting.pid();
  ASSERT_GT(pid, 0);
  waiting.End();
  EXPECT_FALSE(waiting.started());
  EXPECT_TRUE(Gone(pid));
  waiting.End();
}

// The waiting window stays on top of every other: a message shown under it could not be
// answered. Whatever shows a message ends the waiting program first.
TEST(WaitingProgram, EndsBeforeAnyMessageIsShown) {
  test::ClientInstall client;
  WaitingProgram waiting("装载数据");
  ASSERT_TRUE(Appears(waiting));
  const pid_t pid = waiting.pid();
  ASSERT_GT(pid, 0);
  test::MessageBoxes boxes;
  bool goneWhileShown = false;
  boxes.WhileShown([&](const test::MessageBoxes::Box&) { goneWhileShown = Gone(pid); });
  ui::ShowMessage("提示", "创建中间层组件失败!", ui::MessageIcon::Error);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"创建中间层组件失败!"});
  EXPECT_TRUE(goneWhileShown);
  EXPECT_FALSE(waiting.started());
}

// A message shown before the program's moment has come keeps it away for good: no window comes up
// over the box, nor after it.
TEST(WaitingProgram, AMessageBeforeItsMomentKeepsItAway) {
  test::ClientInstall client;
  WaitingProgram waiting("装载数据");
  test::MessageBoxes boxes;
  ui::ShowMessage("提示", "没有要保存的记录!", ui::MessageIcon::Warning);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"没有要保存的记录!"});
  EXPECT_EQ(StartsPastTheirMoment(), 0);
  EXPECT_FALSE(waiting.started());
}

// The window holds none of the client's descriptors: a thread reading a pipe to its end (as the
// session bus's start reads the program it launched) sees the end while the window shows, and the
// caller it holds up can go on and end the window.
TEST(WaitingProgram, HoldsNoneOfTheClientsDescriptors) {
  test::ClientInstall client;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);  // inherited by whatever starts, as a library's pipe may be
  WaitingProgram waiting("装载数据");
  ASSERT_TRUE(Appears(waiting));
  close(ends[1]);
  pollfd reader{ends[0], POLLIN, 0};
  EXPECT_EQ(poll(&reader, 1, 10000), 1) << "the pipe stays open in the waiting program";
  EXPECT_TRUE(reader.revents & POLLHUP);
  // The end came from the window letting go of the pipe, not from the window going away.
  EXPECT_TRUE(Running(waiting.pid()));
  close(ends[0]);
}

TEST(WaitingProgram, AMissingProgramIsNoError) {
  test::ClientInstall client;
  WaitingProgram waiting("/nonexistent-install", "建立账套");
  EXPECT_EQ(StartsPastTheirMoment(), 0);
  EXPECT_FALSE(waiting.started());
}

}  // namespace
}  // namespace koval::client
