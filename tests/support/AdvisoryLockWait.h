#pragma once
// A test that queues a second writer behind a first one's advisory lock goes on once the server
// shows the second waiting, not after a guessed time.
#include <chrono>
#include <thread>

#include "platform/db/Connection.h"

namespace koval::test {

// True once some session of the database (anything with Open(db::Connection&)) waits for an
// advisory lock; false when none did within 30 s.
template <class Database>
bool AwaitAdvisoryLockWaiter(const Database& database) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    db::Connection c;
    database.Open(c);
    if (!c.Execute("select 1 from pg_locks where locktype = 'advisory' and not granted").IsEOF())
      return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    // The server is asked again after a short pause rather than in a tight loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace koval::test
