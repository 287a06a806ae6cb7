#include "tests/support/main/CaseSupervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace koval::test {
namespace {

// The child finds its end of the report pipe under this descriptor; a high one, so that it meets
// nothing the program opens itself.
constexpr int kChildPipe = 213;
constexpr const char* kPipeVariable = "KOVAL_CASE_PIPE";
// Set in a child for good: a copy of the program a case starts (a death test's) runs its cases
// itself and reports nothing.
constexpr const char* kChildVariable = "KOVAL_CASE_CHILD";
// How long one case may run before the supervisor ends it; unset: no bound.
constexpr const char* kSecondsVariable = "KOVAL_CASE_SECONDS";

int SecondsPerCase() {
  const char* text = std::getenv(kSecondsVariable);
  if (text == nullptr) return 0;
  int seconds = 0;
  const std::string_view view(text);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), seconds);
  return error == std::errc() && end == view.data() + view.size() && seconds > 0 ? seconds : 0;
}

void WriteWhole(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

// Writes to the supervisor, one line per event: "L <case>" for each case the child will run,
// "S <case>" as a case starts, "E <0|1> <case>" as it ends (1: failed).
class SupervisorReport : public ::testing::EmptyTestEventListener {
 public:
  explicit SupervisorReport(int fd) : fd_(fd) {}

  void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
    std::string lines;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j) {
        const ::testing::TestInfo& info = *suite.GetTestInfo(j);
        if (info.should_run()) lines += "L " + FullName(info) + "\n";
      }
    }
    WriteWhole(fd_, lines);
  }
  void OnTestStart(const ::testing::TestInfo& info) override {
    WriteWhole(fd_, "S " + FullName(info) + "\n");
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    WriteWhole(fd_, std::string("E ") + (info.result()->Failed() ? "1 " : "0 ") + FullName(info) +
                        "\n");
  }

 private:
  static std::string FullName(const ::testing::TestInfo& info) {
    return std::string(info.test_suite_name()) + "." + info.name();
  }
  int fd_;
};

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "wait status " + std::to_string(status);
}

// What one child did.
struct Round {
  std::vector<std::string> listed;  // the cases it meant to run, in order
  std::vector<std::string> started;
  std::vector<std::string> failed;  // failed as gtest reports it
  std::string running;              // started and not ended when the child's report ended
  bool timedOut = false;
  int status = 0;
};

class ChildRun {
 public:
  ChildRun(const std::vector<std::string>& args, bool laterRound) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("cannot make the report pipe");
    read_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildPipe);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view variable(*entry);
      // A later round names its cases itself: gtest's own sharding would split them again.
      if (laterRound && (variable.starts_with("GTEST_TOTAL_SHARDS=") ||
                         variable.starts_with("GTEST_SHARD_INDEX=")))
        continue;
      environment.emplace_back(variable);
    }
    environment.push_back(std::string(kPipeVariable) + "=" + std::to_string(kChildPipe));
    std::vector<char*> argv, envp;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int error =
        posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) Fail(std::string("cannot start the cases: ") + std::strerror(error));
  }
  ~ChildRun() {
    if (read_ >= 0) ::close(read_);
  }

  // Follows the child's report to its end. A case (or the program's start or end) that runs past
  // the bound is ended.
  Round Follow(int secondsPerCase) {
    Round round;
    std::string pending;
    auto lastEvent = std::chrono::steady_clock::now();
    bool exited = false;
    for (;;) {
      pollfd readable{read_, POLLIN, 0};
      const int ready = ::poll(&readable, 1, exited ? 0 : 200);
      bool reportEnded = false;
      if (ready > 0) {
        char buffer[4096];
        const ssize_t n = ::read(read_, buffer, sizeof buffer);
        if (n > 0)
          pending.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
          reportEnded = true;
      }
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        Take(pending.substr(0, end), round);
        pending.erase(0, end + 1);
        lastEvent = std::chrono::steady_clock::now();
      }
      // Once the child is gone, what it wrote before it ended is read to the end of what the pipe
      // holds; a process it left behind may keep the pipe open, so nothing more is waited for.
      if (exited) {
        if (ready <= 0 || reportEnded) break;
        continue;
      }
      int status = 0;
      if (::waitpid(pid_, &status, reportEnded ? 0 : WNOHANG) == pid_) {
        exited = true;
        round.status = status;
        ::fcntl(read_, F_SETFL, O_NONBLOCK);
        continue;
      }
      if (secondsPerCase > 0 && !round.timedOut &&
          std::chrono::steady_clock::now() - lastEvent > std::chrono::seconds(secondsPerCase)) {
        std::printf("[  FAILED  ] %s: still running after %d s; the supervisor ends it\n",
                    round.running.empty() ? "the program" : round.running.c_str(), secondsPerCase);
        std::fflush(stdout);
        round.timedOut = true;
        ::kill(pid_, SIGKILL);
      }
    }
    return round;
  }

 private:
  static void Take(const std::string& line, Round& round) {
    if (line.starts_with("L ")) {
      round.listed.push_back(line.substr(2));
    } else if (line.starts_with("S ")) {
      round.running = line.substr(2);
      round.started.push_back(round.running);
    } else if (line.starts_with("E ") && line.size() > 4) {
      if (line[2] == '1') round.failed.push_back(line.substr(4));
      round.running.clear();
    }
  }
  [[noreturn]] static void Fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
  }
  int read_ = -1;
  pid_t pid_ = -1;
};

bool RunsItsCasesItself(int argc, char** argv) {
  if (std::getenv(kPipeVariable) != nullptr || std::getenv(kChildVariable) != nullptr) return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with("--gtest_list_tests") ||
        arg.starts_with("--gtest_internal_run_death_test") || arg == "--help" || arg == "-h" ||
        arg == "-?" || arg == "--gtest_help")
      return true;
  }
  return false;
}

std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ":") + name;
  return joined;
}

}  // namespace

std::optional<int> SuperviseCases(int argc, char** argv) {
  if (RunsItsCasesItself(argc, argv)) return std::nullopt;
  const int secondsPerCase = SecondsPerCase();
  std::vector<std::string> args(argv, argv + argc);
  std::vector<std::string> listed, failed;
  std::set<std::string> started;
  bool endedBadly = false;
  for (int roundNumber = 0;; ++roundNumber) {
    ChildRun child(args, roundNumber > 0);
    const Round round = child.Follow(secondsPerCase);
    if (roundNumber == 0) listed = round.listed;
    started.insert(round.started.begin(), round.started.end());
    failed.insert(failed.end(), round.failed.begin(), round.failed.end());
    const bool normalEnd = WIFEXITED(round.status) && WEXITSTATUS(round.status) <= 1;
    if (!round.running.empty()) {
      if (!round.timedOut)
        std::printf("[  FAILED  ] %s: the program ended during this case (%s)\n",
                    round.running.c_str(), HowItEnded(round.status).c_str());
      failed.push_back(round.running);
    } else if (!normalEnd || (WEXITSTATUS(round.status) == 1 && round.failed.empty())) {
      std::printf("[  FAILED  ] the program ended %s (%s)\n",
                  round.started.empty() ? "before its first case" : "after its last case",
                  HowItEnded(round.status).c_str());
      endedBadly = true;
    }
    std::vector<std::string> remaining;
    for (const std::string& name : listed)
      if (!started.contains(name)) remaining.push_back(name);
    if (remaining.empty() || round.started.empty()) {
      if (!remaining.empty()) endedBadly = true;
      break;
    }
    std::printf("[ -------- ] %zu cases left; they run in a new process\n", remaining.size());
    std::fflush(stdout);
    std::erase_if(args, [](const std::string& arg) { return arg.starts_with("--gtest_filter"); });
    args.push_back("--gtest_filter=" + Join(remaining));
  }
  if (failed.empty() && !endedBadly) return 0;
  std::printf("[ SUPERVISOR ] %zu of %zu cases failed:\n", failed.size(), listed.size());
  for (const std::string& name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
  std::fflush(stdout);
  return 1;
}

void ReportCasesToSupervisor() {
  const char* pipe = std::getenv(kPipeVariable);
  if (pipe == nullptr) return;
  ::unsetenv(kPipeVariable);
  ::setenv(kChildVariable, "1", 1);
  // The programs a case starts must not hold the report open, and a child whose supervisor was
  // ended (by ctest's own time limit) ends with it.
  ::fcntl(kChildPipe, F_SETFD, FD_CLOEXEC);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() == 1) std::_Exit(1);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SupervisorReport(kChildPipe));
}

}  // namespace koval::test
