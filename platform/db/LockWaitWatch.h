#pragma once
// A statement of a call whose lock wait is bounded as a whole (LockWaitScope::Call). The server
// bounds each lock a statement waits for on its own, so a statement that meets several held
// tables in turn (a join, the rows of a bill beside its head) would wait the bound for each.
// While such a statement runs past what is left of its call's bound, the watch asks the server
// whether it waits for a lock, and if it does, cancels it; the statement then fails as one that
// waited its bound. A statement that works rather than waits is left alone however long it runs.
// Only the db layer uses it.
#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/db/Pool.h"

namespace koval::db {

class LockWaitWatch {
 public:
  struct Watched;

  // Watches the statement about to run on the session `backend` (its server process id) from
  // `deadline` on; `cancel` sends it the server's cancel. The session is asked about through
  // another session of `login` on `database`.
  LockWaitWatch(const Login& login, const std::string& database, int backend,
                std::shared_ptr<PGcancel> cancel, std::chrono::steady_clock::time_point deadline);
  // Once the statement has ended: no cancel is sent after it.
  ~LockWaitWatch();
  LockWaitWatch(const LockWaitWatch&) = delete;
  LockWaitWatch& operator=(const LockWaitWatch&) = delete;

  // Whether the statement was cancelled for waiting past its call's bound.
  bool Cancelled() const;

 private:
  std::shared_ptr<Watched> watched_;
};

}  // namespace koval::db
