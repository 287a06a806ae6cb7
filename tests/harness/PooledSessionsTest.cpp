// The cases of a shard share a process and with it the pool's idle sessions: a session a case
// left dirty is made as new, or closed, before another case takes it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "tests/harness/SupervisedRun.h"
#include "tests/support/PooledSessions.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

// Each case's databases are its own; the maintenance database's pooled sessions serve them all,
// so what one case leaves on such a session must be gone when the next case takes it.
TEST(PooledSessions, ACaseGetsTheMaintenanceSessionAnEarlierCaseLeftAsNew) {
  const Outcome outcome =
      RunSupervised(KOVAL_SHARED_SESSION_CASES, "SharedSession.LeftDirty:SharedSession.Next");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] SharedSession.Next")) << Text(outcome);
  // The same session, made new rather than closed.
  const std::vector<std::string> sessions = Told(outcome, "session");
  ASSERT_EQ(sessions.size(), 2u) << Text(outcome);
  EXPECT_EQ(sessions[0], sessions[1]) << Text(outcome);
}

db::Login TestLogin() {
  const TestServer& server = TestServer::Get();
  return {db::ParseConnectionString(server.ConnectionString()), server.user, server.password};
}

std::string One(db::Connection& c, const std::string& sql) {
  return c.Execute(sql).Fields(0).AsText();
}

struct Dirt {
  const char* what;
  std::vector<std::string> statements;  // left on the session, unknown to the connection
  std::string probe;  // finds on the session taken again what it found before the statements
};

TEST(PooledSessions, AnIdleSessionIsResetBeforeAnotherCaseTakesIt) {
  const std::vector<Dirt> table = {
      {"an open transaction",
       {"/* opened by statement text */ begin", "select txid_current()"},
       "select (pg_current_xact_id_if_assigned() is null)::text"},
      {"a session-level lock",
       {"select pg_advisory_lock(4242)"},
       "select count(*) from pg_locks where locktype = 'advisory' and pid = pg_backend_pid()"},
      {"a temporary table",
       {"create temporary table left_behind (x int)"},
       "select (to_regclass('pg_temp.left_behind') is null)::text"},
      {"a setting", {"set statement_timeout = 4321"}, "select current_setting('statement_timeout')"},
      {"a channel listened to", {"listen left_behind"},
       "select count(*) from pg_listening_channels()"},
      {"a prepared statement", {"prepare left_behind as select 1"},
       "select count(*) from pg_prepared_statements where name = 'left_behind'"},
  };
  ScratchDatabase db;
  for (const Dirt& dirt : table) {
    SCOPED_TRACE(dirt.what);
    std::string pid, asNew;
    {
      db::Connection c;
      db.Open(c);
      pid = One(c, "select pg_backend_pid()");
      asNew = One(c, dirt.probe);
      for (const std::string& statement : dirt.statements) c.Execute(statement);
      ASSERT_NE(One(c, dirt.probe), asNew) << "the statements left nothing to find";
    }
    EXPECT_EQ(ResetIdleSessions(TestLogin(), db.name()), std::vector<int>{std::stoi(pid)});
    db::Connection c;
    db.Open(c);
    EXPECT_EQ(One(c, "select pg_backend_pid()"), pid);
    EXPECT_EQ(One(c, dirt.probe), asNew);
  }
}

// A session that logged in while a case had the database give its sessions a setting keeps it
// as its own: once the case took the setting back, only a new session is as new.
TEST(PooledSessions, ASessionThatLoggedInUnderADatabaseSettingIsClosed) {
  ScratchDatabase db;
  db::Connection admin;
  TestServer::Get().Open(admin);
  std::string before, during, asNew;
  {
    db::Connection first;
    db.Open(first);
    before = One(first, "select pg_backend_pid()");
    asNew = One(first, "select current_setting('lock_timeout')");
    admin.Execute("alter database " + db::Connection::QuoteIdentifier(db.name()) +
                  " set lock_timeout = 1234");
    db::Connection second;
    db.Open(second);
    during = One(second, "select pg_backend_pid()");
    ASSERT_NE(during, before) << "the second connection took the first one's session";
    ASSERT_EQ(One(second, "select current_setting('lock_timeout')"), "1234ms");
  }
  admin.Execute("alter database " + db::Connection::QuoteIdentifier(db.name()) +
                " reset lock_timeout");
  EXPECT_EQ(ResetIdleSessions(TestLogin(), db.name()), std::vector<int>{std::stoi(before)});
  db::Connection c;
  db.Open(c);
  EXPECT_EQ(One(c, "select current_setting('lock_timeout')"), asNew);
}

}  // namespace
}  // namespace koval::test
