#pragma once
// A session-level advisory lock on two keys, held for as long as the object lives: any session of
// the server sees the lock in pg_locks while this program runs and reaches the server, and the
// server lets it go the moment the program dies, its session ending with it (a workstation
// switched off is found by the keepalives within about a minute). The lock is held on the
// program's standing session of that database, which its other locks and its listeners share
// (StandingSession). A session lost while the program lives (the server restarted, the network
// cut) is opened again and the lock taken again as soon as the server answers, once `stillWanted`
// (a statement taking key2 as $1) still finds a row; when it finds none the lock is given up for
// good.
//
//   db::HeldLock hold(connectionString, user, password, 7, rowId,
//                     "select 1 from l_CurrUser where l_ID = $1");
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace koval::db {

// What the standing session calls itself on the server (application_name) while it only holds
// locks.
inline constexpr const char* kHoldingSessionName = "koval/hold";

// How often a lock whose session was lost, or one held elsewhere, is tried again.
inline constexpr std::chrono::milliseconds kRetakeRetry{1000};

class HeldLock {
 public:
  // Takes the lock before it returns, when the server answers (else as soon as it does, or as
  // soon as another session holding the keys lets them go).
  HeldLock(const std::string& connectionString, const std::string& user,
           const std::string& password, int32_t key1, int32_t key2, std::string stillWanted);
  // Lets the lock go.
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Whether the lock is held at this moment.
  bool Held() const;

 private:
  struct Holding;
  std::unique_ptr<Holding> holding_;
};

}  // namespace koval::db
