// Cases run one after another in one process, as a shard runs them: the first leaves a setting, a
// session-level lock and an open transaction on its session on the maintenance database, none of
// which the connection knows of; the next says which session it got and checks it is as new.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

std::string One(db::Connection& c, const std::string& sql) {
  return c.Execute(sql).Fields(0).AsText();
}

void TellSession(db::Connection& c) {
  std::printf("[ session ] %s\n", One(c, "select pg_backend_pid()").c_str());
  std::fflush(stdout);
}

TEST(SharedSession, LeftDirty) {
  db::Connection c;
  TestServer::Get().Open(c);
  TellSession(c);
  c.Execute("set statement_timeout = 4321");
  c.Execute("select pg_advisory_lock(4242)");
  c.Execute("/* opened by statement text */ begin");
  c.Execute("select txid_current()");
}

TEST(SharedSession, Next) {
  db::Connection c;
  TestServer::Get().Open(c);
  TellSession(c);
  // A session no case has used, to compare with.
  ScratchDatabase scratch;
  db::Connection fresh;
  scratch.Open(fresh);
  for (const char* probe : {"select current_setting('statement_timeout')",
                            "select count(*) from pg_locks where locktype = 'advisory'"
                            " and pid = pg_backend_pid()",
                            "select (pg_current_xact_id_if_assigned() is null)::text"})
    EXPECT_EQ(One(c, probe), One(fresh, probe)) << probe;
}

}  // namespace
}  // namespace koval::test
