#include "client/widgets/WaitingProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace koval::client {

struct WaitingProgram::Start {
  std::mutex mutex;
  std::string program;
  std::string argument;
  Clock::time_point due;
  pid_t pid = -1;
  bool ended = false;
};

namespace {

using PendingStart = WaitingProgram::Start;

std::atomic<int> startsSoFar{0};

// Starts the waiting programs whose moment has come, on a thread of its own: the command they
// wait for holds the thread that asked. The thread lasts as long as the process, and with it the
// programs it started (a waiting program ends with the thread that started it).
class WaitingStarter {
 public:
  static WaitingStarter& Get() {
    static WaitingStarter starter;
    return starter;
  }

  void Add(std::shared_ptr<PendingStart> start) {
    bool sooner = false;
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      // The thread is woken only when it must wake sooner than it means to: a query's every
      // call takes a waiting program, and a wake for nothing is a switch of threads at each.
      sooner = start->due < wakeAt_;
      pending_.push_back(std::move(start));
    }
    if (sooner) wake_.notify_one();
  }

  // A start that ended before its moment no longer waits among the pending ones: a query's
  // every call would otherwise wake the thread once, its moment later, for nothing.
  void Remove(const std::shared_ptr<PendingStart>& start) {
    std::lock_guard lock(mutex_);
    const auto found = std::find(pending_.begin(), pending_.end(), start);
    if (found != pending_.end()) pending_.erase(found);
  }

  ~WaitingStarter() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  WaitingStarter() = default;

  void Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (pending_.empty()) {
        wakeAt_ = WaitingProgram::Clock::time_point::max();
        wake_.wait(lock);
        continue;
      }
      const auto first =
          std::min_element(pending_.begin(), pending_.end(),
                           [](const auto& a, const auto& b) { return a->due < b->due; });
      if (WaitingProgram::Clock::now() < (*first)->due) {
        wakeAt_ = (*first)->due;
        wake_.wait_until(lock, wakeAt_);
        continue;
      }
      wakeAt_ = WaitingProgram::Clock::time_point::min();
      std::shared_ptr<PendingStart> start = std::move(*first);
      pending_.erase(first);
      lock.unlock();
      Launch(*start);
      lock.lock();
    }
  }

  // Under the start's own lock: one that ended meanwhile is never started, and an end that comes
  // while it starts waits for the program, to end it.
  static void Launch(PendingStart& start) {
    std::lock_guard lock(start.mutex);
    if (start.ended) return;
    char* argv[] = {start.program.data(), start.argument.data(), nullptr};
    pid_t pid = -1;
    // It gets none of the client's descriptors: a pipe another thread reads to its end (the
    // session bus's start, a tool's output) would stay open for as long as the window shows, and
    // a caller waiting on that reader would never end the window.
    posix_spawn_file_actions_t closed;
    posix_spawn_file_actions_init(&closed);
    posix_spawn_file_actions_addclosefrom_np(&closed, STDERR_FILENO + 1);
    // Whether it could be started is not looked at: the work goes on without it.
    const int spawned = posix_spawn(&pid, start.program.c_str(), &closed, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&closed);
    if (spawned != 0) return;
    start.pid = pid;
    ++startsSoFar;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<PendingStart>> pending_;
  // When the thread means to look at the pending starts next (min while it looks at them now).
  WaitingProgram::Clock::time_point wakeAt_ = WaitingProgram::Clock::time_point::max();
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

namespace {

const std::string* installFolderShown = nullptr;

}  // namespace

void WaitingProgram::ShowInstallFolder(const std::string* folder) {
  installFolderShown = folder;
}

WaitingProgram::WaitingProgram(std::string_view text)
    : WaitingProgram(installFolderShown ? *installFolderShown : std::string(), text) {}

WaitingProgram::WaitingProgram(const std::string& installFolder, std::string_view text)
    : start_(std::make_shared<Start>()) {
  start_->program = ProgramPath(installFolder);
  start_->argument = "*" + std::string(text);
  start_->due = Clock::now() + kShowAfter;
  WaitingStarter::Get().Add(start_);
}

WaitingProgram::~WaitingProgram() {
  End();
}

bool WaitingProgram::started() const {
  return pid() > 0;
}

pid_t WaitingProgram::pid() const {
  std::lock_guard endLock(endMutex_);
  if (!start_) return -1;
  std::lock_guard lock(start_->mutex);
  return start_->pid;
}

void WaitingProgram::End() {
  std::lock_guard endLock(endMutex_);
  if (!start_) return;
  pid_t pid = -1;
  {
    std::lock_guard lock(start_->mutex);
    start_->ended = true;
    pid = std::exchange(start_->pid, -1);
  }
  WaitingStarter::Get().Remove(start_);
  start_.reset();
  if (pid <= 0) return;
  // Ended outright, as the original terminated it, and reaped so no zombie stays behind.
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

int WaitingProgram::Starts() {
  return startsSoFar;
}

std::string WaitingProgram::ProgramPath(const std::string& installFolder) {
  return installFolder + "/Pelmarix/等待";
}

}  // namespace koval::client
