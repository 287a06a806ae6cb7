#pragma once
// The server session a process keeps standing on one database (per login), never pooled: the
// session-level locks of every HeldLock and the channels of every Listener on that database share
// it, so a program keeps one such session there however many locks and channels it has (each
// server session is a server process of its own, dear to start). A thread of the session's own
// reads what the server sends while nobody else does. Once the session is lost (the server
// restarted, the network cut, an administrator ended it) the locks still wanted are taken again on
// a new session as soon as the server answers, and the listeners learn of the loss: what was
// announced meanwhile is unknown.
//
// Nobody waits on the session for the server: a lock held elsewhere is tried again with those not
// taken yet, and a look at a channel while a statement runs there counts as a change.
// Only the db layer sees this header.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/db/Listener.h"
#include "platform/db/Pool.h"

namespace koval::db {

class Session;

class StandingSession {
 public:
  // A session-level advisory lock on two keys, wanted while it is registered.
  struct Lock {
    int32_t key1 = 0;
    int32_t key2 = 0;
    // A statement taking key2 as $1: while it finds a row the lock is still wanted; empty: always.
    std::string stillWanted;
    std::atomic<bool> held{false};
    bool givenUp = false;  // the statement found no row: never taken again
  };

  // Where a listener stands: the session it listens on and the notices counted on its channel.
  struct Mark {
    uint64_t session = 0;
    uint64_t count = 0;
  };

  // The process's standing session for the login and the database the connection string names
  // (connection string, user and password as Connection::Open takes them), opened when first
  // needed. Throws db::Error for a connection string that names no server.
  static std::shared_ptr<StandingSession> For(std::string_view connectionString,
                                              std::string_view user, std::string_view password);
  // At a program's end: every watching thread stopped, the sessions left open for the end of the
  // process to close (the client library's own statics may be gone before a close would run).
  static void StopAllWatches();

  // Made by For only.
  struct Made {
    explicit Made() = default;
  };
  StandingSession(Made, Login login, std::string database);
  ~StandingSession();
  StandingSession(const StandingSession&) = delete;
  StandingSession& operator=(const StandingSession&) = delete;

  // Registers the lock (it must outlive its registration) and takes it when the server answers
  // (else as soon as it does); LetGo gives it up.
  void Hold(Lock& lock);
  void LetGo(Lock& lock);

  // Listens on the channel from the moment it returns; throws db::Error when no session can be
  // had. Each Listen is ended by an Unlisten of the same channel.
  Mark Listen(const std::string& channel);
  void Unlisten(const std::string& channel);
  // What the channel heard since `mark` (moved on to now), read without waiting.
  Listener::Heard Look(const std::string& channel, Mark& mark);

 private:
  class Alarm;
  struct Channel {
    int listeners = 0;
    uint64_t count = 0;
    bool listening = false;  // on the session standing now
  };
  using Clock = std::chrono::steady_clock;

  // A new session, or nullptr when the server cannot be had; never under the mutex (a connect
  // may take long).
  std::unique_ptr<Session> Open(std::string* failure = nullptr) const;
  // The rest hold the mutex. Opens a session (letting the mutex go meanwhile) and makes it the
  // standing one unless another thread's came first; false when none could be opened.
  bool OpenAndInstall(std::unique_lock<std::timed_mutex>& guard, std::string* failure = nullptr);
  void Install(std::unique_ptr<Session> opened);
  void Drop();
  void Drain();
  void TakeLocks();
  bool Pending() const;
  std::optional<Mark> ListenOn(const std::string& channel);
  void Name();
  // Closes the session once no lock and no listener needs it; true when it did.
  bool CloseWhenUnused();
  // Runs statements on the session: false when the session was lost (it is dropped); an error of
  // a statement is thrown.
  template <class Work>
  bool Run(Work&& work);

  void Watch();
  void Wake();
  void Stop();

  const Login login_;
  const std::string database_;
  std::timed_mutex mutex_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Alarm> alarm_;
  uint64_t sessionNumber_ = 0;
  std::string name_;
  std::vector<Lock*> locks_;
  std::map<std::string, Channel> channels_;
  Clock::time_point nextTry_{};
  int opening_ = 0;  // threads opening a session now
  bool stopping_ = false;
  std::mutex stopMutex_;    // one join of the thread at a time
  int wake_[2] = {-1, -1};  // a pipe: a byte written wakes the thread
  std::thread watch_;
};

}  // namespace koval::db
