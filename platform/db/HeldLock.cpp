/*
 * Ties an advisory lock to an object's lifetime by handing a lock record to the shared standing
 * session and taking it back on destruction.
 */
#include "platform/db/HeldLock.h"

#include "platform/db/StandingSession.h"

namespace koval::db {

struct HeldLock::Holding {
  std::shared_ptr<StandingSession> standing;
  StandingSession::Lock lock;
};

HeldLock::HeldLock(const std::string& connectionString, const std::string& user,
                   const std::string& password, int32_t key1, int32_t key2, std::string stillWanted)
    : holding_(std::make_unique<Holding>()) {
  holding_->lock.key1 = key1;
  holding_->lock.key2 = key2;
  holding_->lock.stillWanted = std::move(stillWanted);
  try {
    holding_->standing = StandingSession::For(connectionString, user, password);
  } catch (const std::exception&) {
    // A connection string that names no server: nothing to hold the lock on.
    return;
  }
  holding_->standing->Hold(holding_->lock);
}

HeldLock::~HeldLock() {
  // The pointer is null when the constructor found no standing session, and then no lock was ever
  // handed over.
  if (holding_->standing) holding_->standing->LetGo(holding_->lock);
}

bool HeldLock::Held() const {
  return holding_->lock.held;
}

}  // namespace koval::db
