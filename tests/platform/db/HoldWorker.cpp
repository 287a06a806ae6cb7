// A program on the test server that a test cuts off in the middle of a statement.
//
//   db_hold_worker <lock key>
//     takes the session advisory lock given, writes "held", then sleeps in a statement until its
//     command timeout: for the test of what the server does once the program is killed.
//   db_hold_worker lost <way>
//     writes "pid <its session's server process>", then sleeps in a statement sent the way named
//     (text, params, prepared, one-plan, one-trip, streamed, transaction) until the test ends the
//     session; writes "lost connection" (or "lost other: <text>") and ends normally, so that
//     whatever the lost statement left behind is found at its end. The way begin-ahead sends a
//     BEGIN without reading its answer and waits for a line on its input, sent once the test has
//     ended the session; its next statement reads the answer first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "tests/support/TestServer.h"

using koval::db::Connection;

namespace {

void Sleep(Connection& db, const std::string& way) {
  if (way == "text") {
    db.Execute("select pg_sleep(600)");
  } else if (way == "params") {
    db.Execute("select pg_sleep($1)", {600});
  } else if (way == "prepared") {
    db.ExecutePrepared("koval_test_sleep", "select pg_sleep($1)", {600});
  } else if (way == "one-plan") {
    db.ExecutePreparedOnePlan("koval_test_sleep_plan", "select pg_sleep($1)", {600});
  } else if (way == "one-trip") {
    db.ExecuteInOneTrip({"select 1", "select pg_sleep(600)"});
  } else if (way == "streamed") {
    db.ExecuteStreamed("select pg_sleep(600)");
  } else if (way == "begin-ahead") {
    db.SendBeginTrans();
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return;
    db.Execute("select 1");
  } else if (way == "transaction") {
    db.BeginTrans();
    db.Execute("create temp table lost (n int)");
    db.Execute("select pg_sleep(600)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  Connection db;
  koval::test::TestServer::Get().Open(db);
  if (argc == 2) {
    db.Execute("select pg_advisory_lock($1)", {std::atoi(argv[1])});
    std::printf("held\n");
    std::fflush(stdout);
    db.Execute("select pg_sleep(600)");
    return 0;
  }
  if (std::strcmp(argv[1], "lost") != 0) return 2;
  std::printf("pid %d\n", db.Execute("select pg_backend_pid()").Fields(0).AsInt());
  std::fflush(stdout);
  try {
    Sleep(db, argv[2]);
    std::printf("not lost\n");
  } catch (const koval::db::Error& e) {
    if (e.origin() == koval::db::ErrorOrigin::Connection)
      std::printf("lost connection\n");
    else
      std::printf("lost other: %s\n", e.what());
  }
  std::fflush(stdout);
  return 0;
}
