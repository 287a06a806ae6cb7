/*
 * Runs a separate program during a long call and kills it afterwards. WaitingProgram spawns it at
 * once, while WaitingIfLong leaves that to a thread that spawns it only if End has not come in
 * time. In both, End swaps the pid for -1 under a lock, so repeated calls kill it once.
 */
#include "client/shell/WaitingProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <utility>

#include "client/shell/CTradedeskApp.h"

extern char** environ;

namespace koval::client {

WaitingProgram::WaitingProgram(std::string_view text) : WaitingProgram(theApp.SoftPath, text) {}

// Whether it could be started is not looked at: the work goes on without it.
WaitingProgram::WaitingProgram(const std::string& installFolder, std::string_view text)
    : pid_(Start(installFolder, text)) {}

WaitingProgram::~WaitingProgram() {
  End();
}

void WaitingProgram::End() {
  std::lock_guard lock(endMutex_);
  Stop(std::exchange(pid_, -1));
}

pid_t WaitingProgram::Start(const std::string& installFolder, std::string_view text) {
  std::string program = ProgramPath(installFolder);
  std::string argument = "*" + std::string(text);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

void WaitingProgram::Stop(pid_t pid) {
  // This must catch -1: kill would take it as every process the user may signal.
  if (pid <= 0) return;
  // Ended outright, as the original terminated it, and reaped so no zombie stays behind.
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

WaitingIfLong::WaitingIfLong(std::string installFolder, std::string text,
                             std::chrono::milliseconds after)
    : starter_([this, folder = std::move(installFolder), text = std::move(text), after] {
        std::unique_lock lock(mutex_);
        // True means ending_ was set, even before this thread began to wait; false means the time
        // ran out.
        if (ended_.wait_for(lock, after, [this] { return ending_; })) return;
        pid_ = WaitingProgram::Start(folder, text);
      }) {}

WaitingIfLong::~WaitingIfLong() {
  End();
}

void WaitingIfLong::End() {
  std::lock_guard endLock(endMutex_);
  {
    // mutex_ is released again before the join, because the starter needs it to wake and finish.
    // After the join no one else sets pid_.
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  ended_.notify_all();
  if (starter_.joinable()) starter_.join();
  std::lock_guard lock(mutex_);
  WaitingProgram::Stop(std::exchange(pid_, -1));
}

std::string WaitingProgram::ProgramPath(const std::string& installFolder) {
  return installFolder + "/Pelmarix/等待";
}

}  // namespace koval::client
