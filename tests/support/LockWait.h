#pragma once
// Two writers at once: the test holds the first one's transaction open until the second is seen
// waiting on its lock, and only then lets the first one go.
#include <chrono>
#include <string>

#include "platform/db/Connection.h"
#include "tests/support/Eventually.h"
#include "tests/support/TestServer.h"

namespace koval::test {

// True once a session of the database waits for a lock; false when none did within the time.
inline bool SomeSessionWaitsOnALock(const std::string& database,
                                    std::chrono::milliseconds within = std::chrono::seconds(20)) {
  db::Connection watcher;
  TestServer::Get().Open(watcher);
  return Eventually(
      [&] {
        return watcher
                   .Execute(
                       "select count(*) from pg_stat_activity where datname = $1"
                       " and wait_event_type = 'Lock'",
                       {database})
                   .Fields(0)
                   .AsInt() > 0;
      },
      within);
}

}  // namespace koval::test
