#pragma once
// A session row no running program holds is one left by a program that is gone, except in the
// moments after the database server started, while the programs holding rows take them again.
#include <chrono>

#include "platform/db/Connection.h"
#include "server/session/SessionHolds.h"
#include "tests/support/Eventually.h"
#include "tests/support/TestServer.h"

namespace koval::test {

// Waits (with a deadline) until the test server has run longer than those moments. False when the
// deadline passed first.
inline bool AwaitRowsRetaken() {
  db::Connection server;
  TestServer::Get().Open(server);
  return Eventually(
      [&] {
        return server
                   .Execute(
                       "select (pg_postmaster_start_time() < now() - make_interval(secs => $1))"
                       "::int",
                       {gatehouse::kRetakeSeconds})
                   .Fields(0)
                   .AsInt() == 1;
      },
      std::chrono::seconds(gatehouse::kRetakeSeconds + 5));
}

}  // namespace koval::test
