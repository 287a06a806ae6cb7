// A program that holds a lock on the test server in a long statement, for the test of what the
// server does once the program is killed: it takes the session advisory lock given, writes
// "held", then sleeps in a statement until its command timeout.
//
//   db_hold_worker <lock key>
#include <cstdio>
#include <cstdlib>

#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  koval::db::Connection db;
  koval::test::TestServer::Get().Open(db);
  db.Execute("select pg_advisory_lock($1)", {std::atoi(argv[1])});
  std::printf("held\n");
  std::fflush(stdout);
  db.Execute("select pg_sleep(600)");
  return 0;
}
