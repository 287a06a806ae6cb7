#pragma once
// A server session of its own, never pooled, that holds a session-level advisory lock on two keys
// for as long as the object lives: any session of the server sees the lock in pg_locks while this
// program runs and reaches the server, and the server lets it go the moment the program dies,
// its session ending with it (a workstation switched off is found by the keepalives within about a
// minute). A session lost while the program lives (the server restarted, the network cut) is
// opened again and the lock taken again as soon as the server answers, once `stillWanted` (a
// statement taking key2 as $1) still finds a row; when it finds none the lock is given up for
// good. A thread of the object's own watches the session meanwhile.
//
//   db::HeldLock hold(connectionString, user, password, 7, rowId,
//                     "select 1 from l_CurrUser where l_ID = $1");
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace koval::db {

class Session;

class HeldLock {
 public:
  // Opens the session and takes the lock before it returns, when the server answers (else as soon
  // as it does).
  HeldLock(std::string connectionString, std::string user, std::string password, int32_t key1,
           int32_t key2, std::string stillWanted);
  // Lets the lock go (the session closes).
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Whether the session holds the lock at this moment.
  bool Held() const { return held_; }

  // At a program's end: every lock's thread stopped, its session left open for the end of the
  // process to close (the client library's own statics may be gone before a close would run).
  static void StopAllWatches();

 private:
  // Opens the session and takes the lock; false when the server cannot be reached or the lock is
  // no longer wanted.
  bool Take();
  void Watch();
  // Waits for the session to be lost, for `ms` (-1: for ever), or for the stop; true when stopped.
  bool WaitFor(int ms, bool onSession);
  void Stop();

  std::string connectionString_;
  std::string user_;
  std::string password_;
  int32_t key1_;
  int32_t key2_;
  std::string stillWanted_;
  std::unique_ptr<Session> session_;
  std::atomic<bool> held_{false};
  std::atomic<bool> stopping_{false};
  bool givenUp_ = false;
  int wake_[2] = {-1, -1};  // a pipe: a byte written stops the thread
  std::thread watch_;
};

}  // namespace koval::db
