#include "platform/db/LockWaitWatch.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/PqCall.h"
#include "platform/db/Session.h"

namespace koval::db {

using Clock = std::chrono::steady_clock;

// A statement that works past its deadline is asked about again after this long: it may come to
// a held lock later.
constexpr std::chrono::milliseconds kAskAgain{100};

struct LockWaitWatch::Watched {
  Login login;
  std::string database;
  int backend = 0;
  std::shared_ptr<PGcancel> cancel;
  Clock::time_point nextLook;
  // Guards the cancel against the statement's end: none is sent once it has ended.
  std::mutex mutex;
  bool ended = false;
  bool cancelled = false;
};

namespace {

// Whether the server process waits for a lock now.
bool WaitsForALock(const LockWaitWatch::Watched& watched) {
  Pool& pool = Pool::Instance();
  std::unique_ptr<Session> session = pool.Acquire(watched.login, watched.database);
  bool waits = false;
  try {
    const PqResult rows =
        PqExec(session->raw(),
               "select 1 from pg_stat_activity where pid = $1 and wait_event_type = 'Lock'",
               {watched.backend});
    waits = PQntuples(rows.get()) > 0;
  } catch (const std::exception&) {
    session->broken = true;
  }
  pool.Release(std::move(session));
  return waits;
}

// One thread for the process, looking at the statements whose deadline has passed.
class Watchdog {
 public:
  static Watchdog& Instance() {
    // Never destroyed: its thread may still wait when the program's statics go.
    static Watchdog* const watchdog = new Watchdog;
    return *watchdog;
  }

  void Add(const std::shared_ptr<LockWaitWatch::Watched>& watched) {
    {
      std::lock_guard lock(mutex_);
      watched_.push_back(watched);
      if (!started_) {
        std::thread([this] { Run(); }).detach();
        started_ = true;
      }
    }
    wake_.notify_one();
  }

  void Remove(const LockWaitWatch::Watched* watched) {
    std::lock_guard lock(mutex_);
    std::erase_if(watched_, [watched](const auto& w) { return w.get() == watched; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (watched_.empty()) {
        wake_.wait(lock);
        continue;
      }
      Clock::time_point next = Clock::time_point::max();
      for (const auto& w : watched_) next = std::min(next, w->nextLook);
      if (Clock::now() < next) {
        wake_.wait_until(lock, next);
        continue;
      }
      std::vector<std::shared_ptr<LockWaitWatch::Watched>> due;
      for (const auto& w : watched_)
        if (w->nextLook <= Clock::now()) {
          due.push_back(w);
          w->nextLook = Clock::now() + kAskAgain;
        }
      lock.unlock();
      for (const auto& w : due) Look(*w);
      lock.lock();
    }
  }

  static void Look(LockWaitWatch::Watched& watched) {
    {
      std::lock_guard lock(watched.mutex);
      if (watched.ended || watched.cancelled) return;
    }
    bool waits = false;
    try {
      waits = WaitsForALock(watched);
    } catch (const std::exception&) {
      // The server cannot be asked: the statement meets its own bound.
    }
    if (!waits) return;
    std::lock_guard lock(watched.mutex);
    if (watched.ended || watched.cancelled) return;
    char error[256];
    if (PQcancel(watched.cancel.get(), error, sizeof error)) watched.cancelled = true;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<LockWaitWatch::Watched>> watched_;
  bool started_ = false;
};

}  // namespace

LockWaitWatch::LockWaitWatch(const Login& login, const std::string& database, int backend,
                             std::shared_ptr<PGcancel> cancel, Clock::time_point deadline)
    : watched_(std::make_shared<Watched>()) {
  watched_->login = login;
  watched_->database = database;
  watched_->backend = backend;
  watched_->cancel = std::move(cancel);
  watched_->nextLook = deadline;
  Watchdog::Instance().Add(watched_);
}

LockWaitWatch::~LockWaitWatch() {
  {
    std::lock_guard lock(watched_->mutex);
    watched_->ended = true;
  }
  Watchdog::Instance().Remove(watched_.get());
}

bool LockWaitWatch::Cancelled() const {
  std::lock_guard lock(watched_->mutex);
  return watched_->cancelled;
}

}  // namespace koval::db
