#include "platform/db/Pool.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/LeaksLookedFor.h"
#include "tests/support/TestServer.h"

namespace koval::db {
namespace {

using test::ScratchDatabase;
using test::TestServer;

int BackendPid(Connection& c) {
  return c.Execute("select pg_backend_pid()").Fields(0).AsInt();
}

// Waits (at most ten seconds) until the server no longer lists the session `pid`; false when it
// still does. A session the server ends has said so on its socket by then.
bool AwaitSessionGone(int pid) {
  Connection watcher;
  TestServer::Get().Open(watcher);
  const auto gone = [&] {
    return watcher.Execute("select count(*) from pg_stat_activity where pid = $1", {pid})
               .Fields(0)
               .AsInt() == 0;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!gone()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// An idle workstation holds no session for long: a session left in the pool past the idle
// timeout is closed, without any further use of the pool.
TEST(Pool, ASessionIdleLongerThanTheTimeoutIsClosed) {
  ScratchDatabase db;
  Pool::Instance().SetIdleTimeout(std::chrono::milliseconds(200));
  int pid = 0;
  {
    Connection c;
    db.Open(c);
    pid = BackendPid(c);
  }
  const bool gone = AwaitSessionGone(pid);
  Pool::Instance().SetIdleTimeout(std::chrono::seconds(60));
  EXPECT_TRUE(gone);
  // The next connection opens a new session and works.
  Connection c;
  db.Open(c);
  EXPECT_NE(BackendPid(c), pid);
}

// A program killed in the middle of a long statement leaves nothing held on the server for long:
// its session ends within seconds, not when the statement would have ended, and the locks it held
// go with it (a workstation killed during a month-end must not keep the next one waiting).
TEST(Pool, ASessionWhoseProgramWasKilledMidStatementEndsWithinSeconds) {
  const int key = 770000 + static_cast<int>(::getpid() % 10000);
  test::ChildProcess holder({KOVAL_DB_HOLD_WORKER, std::to_string(key)});
  ASSERT_EQ(holder.ReadLine(), "held");
  Connection c;
  TestServer::Get().Open(c);
  const auto locked = [&] {
    c.Execute("select pg_sleep(0.05)");
    Recordset taken = c.Execute("select pg_try_advisory_lock($1)", {key});
    return taken.Fields(0).AsText() != "t";
  };
  ASSERT_TRUE(locked());
  holder.Kill(SIGKILL);
  holder.Wait();
  const auto killed = std::chrono::steady_clock::now();
  while (locked() && std::chrono::steady_clock::now() - killed < std::chrono::seconds(10)) {
  }
  const auto took = std::chrono::steady_clock::now() - killed;
  c.Execute("select pg_advisory_unlock_all()");
  EXPECT_LT(took, std::chrono::seconds(3));
}

// A statement whose session the server ends under it (a shutdown, an administrator) fails as a
// lost connection and leaves nothing of its answer behind, whichever way it was sent: the program
// ends without a leak.
TEST(Pool, AStatementWhoseSessionIsLostOnTheWayLeavesNothingBehind) {
  Connection admin;
  TestServer::Get().Open(admin);
  for (const char* way :
       {"text", "params", "prepared", "one-plan", "one-trip", "streamed", "transaction",
        "begin-ahead"}) {
    SCOPED_TRACE(way);
    std::unique_ptr<test::ChildProcess> worker;
    {
      const test::LeaksLookedFor leaks;
      worker = std::make_unique<test::ChildProcess>(
          std::vector<std::string>{KOVAL_DB_HOLD_WORKER, "lost", way});
    }
    const std::string first = worker->ReadLine();
    ASSERT_TRUE(first.starts_with("pid ")) << first;
    const int pid = std::stoi(first.substr(4));
    // The BEGIN sent ahead is answered at once, its answer left unread: the session is ended
    // while it waits, and the worker reads the answer once the session is gone.
    const bool beginAhead = std::string(way) == "begin-ahead";
    ASSERT_TRUE(test::Eventually([&] {
      return admin
                 .Execute(
                     "select count(*) from pg_stat_activity where pid = $1 and (wait_event ="
                     " 'PgSleep' or ($2 = 1 and state = 'idle in transaction'))",
                     {pid, beginAhead ? 1 : 0})
                 .Fields(0)
                 .AsInt() == 1;
    }));
    admin.Execute("select pg_terminate_backend($1, 5000)", {pid});
    if (beginAhead) worker->WriteLine("go");
    EXPECT_EQ(worker->ReadLine(), "lost connection");
    EXPECT_EQ(worker->Wait(), 0);
  }
}

// OpenIdle takes a session only from the pool: it never logs in anew.
TEST(Pool, OpenIdleTakesOnlyASessionThePoolHolds) {
  ScratchDatabase db;
  const TestServer& s = TestServer::Get();
  const std::string target = s.ConnectionString() + ";initial catalog=" + db.name();
  const int64_t opened = Pool::Instance().SessionsOpened();
  Connection c;
  EXPECT_FALSE(c.OpenIdle(target, s.user, s.password));
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(Pool::Instance().SessionsOpened(), opened);
  int pid = 0;
  {
    Connection first;
    first.Open(target, s.user, s.password);
    pid = BackendPid(first);
  }
  ASSERT_TRUE(c.OpenIdle(target, s.user, s.password));
  EXPECT_EQ(BackendPid(c), pid);
  EXPECT_EQ(c.DefaultDatabase(), db.name());
  Connection other;
  EXPECT_FALSE(other.OpenIdle(target, s.user, s.password + "x"));
}

TEST(Pool, ASecondConnectionReusesTheServerSession) {
  ScratchDatabase db;
  int first = 0;
  {
    Connection c;
    db.Open(c);
    first = BackendPid(c);
  }
  int64_t opened = Pool::Instance().SessionsOpened();
  Connection c;
  db.Open(c);
  EXPECT_EQ(BackendPid(c), first);
  EXPECT_EQ(Pool::Instance().SessionsOpened(), opened);
}

TEST(Pool, APooledSessionNeverServesAnotherPassword) {
  const TestServer& s = TestServer::Get();
  {
    Connection c;
    s.Open(c);
  }
  Connection wrong;
  EXPECT_THROW(wrong.Open(s.ConnectionString(), s.user, "not-the-password"), Error);
}

// A prepared statement lives with its server session: it is used again on the next use of the
// session, and made again when the session's state was cleared meanwhile.
TEST(Pool, PreparedStatementsFollowTheirSession) {
  ScratchDatabase db;
  const std::string sql = "select $1::int + 1";
  int pid = 0;
  {
    Connection c;
    db.Open(c);
    pid = BackendPid(c);
    EXPECT_EQ(c.ExecutePrepared("plus_one", sql, {1}).Fields(0).AsInt(), 2);
  }
  {
    Connection c;
    db.Open(c);
    ASSERT_EQ(BackendPid(c), pid);
    EXPECT_EQ(c.Execute("select count(*) from pg_prepared_statements where name = 'plus_one'")
                  .Fields(0)
                  .AsInt(),
              1);
    EXPECT_EQ(c.ExecutePrepared("plus_one", sql, {2}).Fields(0).AsInt(), 3);
    c.MarkSessionState();
  }
  Connection c;
  db.Open(c);
  ASSERT_EQ(BackendPid(c), pid);
  EXPECT_EQ(c.ExecutePrepared("plus_one", sql, {3}).Fields(0).AsInt(), 4);
}

// A session keeps a bounded number of prepared statements however many texts it meets (a pooled
// session lives long): a statement beyond them still runs, with its values, unprepared; both
// kinds of prepared run.
TEST(Pool, ASessionKeepsABoundedNumberOfPreparedStatements) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  const int beyond = static_cast<int>(Connection::kMostPrepared) + 5;
  for (int i = 0; i < beyond; ++i) {
    const std::string sql = "select $1::int + " + std::to_string(i);
    const std::string name = "plus_" + std::to_string(i);
    Recordset rs =
        i % 2 ? c.ExecutePrepared(name, sql, {1}) : c.ExecutePreparedOnePlan(name, sql, {1});
    ASSERT_EQ(rs.Fields(0).AsInt(), 1 + i) << name;
  }
  EXPECT_EQ(c.Execute("select count(*) from pg_prepared_statements").Fields(0).AsInt(),
            static_cast<int>(Connection::kMostPrepared));
  // Those kept still serve.
  EXPECT_EQ(c.ExecutePrepared("plus_1", "select $1::int + 1", {5}).Fields(0).AsInt(), 6);
  EXPECT_EQ(c.ExecutePreparedOnePlan("plus_0", "select $1::int + 0", {5}).Fields(0).AsInt(), 5);
}

TEST(Pool, SessionStateIsClearedBeforeReuse) {
  ScratchDatabase db;
  {
    Connection c;
    db.Open(c);
    c.Execute("create temp table work (id int)");
    c.MarkSessionState();
  }
  Connection c;
  db.Open(c);
  EXPECT_THROW(c.Execute("select * from work"), Error);
}

// However a statement's text opens a transaction, the connection knows it is in one, and the
// session goes back to the pool with it rolled back: the next user of the session never works
// inside it.
TEST(Pool, ATransactionOpenedByStatementTextDoesNotLeakToTheNextUser) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  for (const char* text :
       {"begin; insert into t values (1)", "/* a note */ begin; insert into t values (1)",
        "-- a note\nbegin; insert into t values (1)", "\n\t BEGIN; insert into t values (1)",
        "select 1; begin; insert into t values (1)",
        "start transaction; insert into t values (1)",
        "/* a note */ start transaction isolation level serializable; insert into t values (1)"}) {
    db.Exec("truncate t");
    int pid = 0;
    {
      Connection c;
      db.Open(c);
      pid = BackendPid(c);
      c.Execute(text);
      EXPECT_TRUE(c.InTransaction()) << text;
    }
    {
      Connection c;
      db.Open(c);
      ASSERT_EQ(BackendPid(c), pid) << text;
      EXPECT_FALSE(c.InTransaction()) << text;
      EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 0) << text;
      c.Execute("insert into t values (2)");
    }
    Connection check;
    db.Open(check);
    EXPECT_EQ(check.Execute("select coalesce(sum(id), 0) from t").Fields(0).AsInt(), 2) << text;
  }
}

// A transaction opened and ended by text is the connection's as one it began itself: committed
// by CommitTrans, and ended by a text commit.
TEST(Pool, TheConnectionFollowsATransactionItsTextsOpenAndEnd) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  {
    Connection c;
    db.Open(c);
    c.Execute("/* a note */ begin");
    c.Execute("insert into t values (1)");
    ASSERT_TRUE(c.InTransaction());
    c.CommitTrans();
    EXPECT_FALSE(c.InTransaction());
    c.Execute(" Begin; insert into t values (2)");
    EXPECT_TRUE(c.InTransaction());
    c.Execute("insert into t values (3); commit");
    EXPECT_FALSE(c.InTransaction());
    EXPECT_THROW(c.CommitTrans(), Error);
  }
  Connection check;
  db.Open(check);
  EXPECT_EQ(check.Execute("select sum(id) from t").Fields(0).AsInt(), 6);
}

// A setting made inside a transaction that a text rolls back is undone with it: the connection
// sets it again before its next statement.
TEST(Pool, ASettingUndoneByATextRollbackIsMadeAgain) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  c.Execute("/* a note */ begin");
  c.SetCommandTimeout(7);
  c.Execute("select 1");
  c.Execute("rollback");
  EXPECT_EQ(c.Execute("show statement_timeout").Fields(0).AsText(), "7s");
}

TEST(Pool, ASessionKilledOnTheServerIsReplacedQuietly) {
  ScratchDatabase db;
  int victim = 0;
  {
    Connection c;
    db.Open(c);
    victim = BackendPid(c);
  }
  {
    Connection admin;
    TestServer::Get().Open(admin);
    admin.Execute("select pg_terminate_backend($1)", {victim});
  }
  ASSERT_TRUE(AwaitSessionGone(victim));
  Connection c;
  db.Open(c);
  EXPECT_NE(BackendPid(c), victim);
}

TEST(Pool, ClosingADatabaseLetsItBeDropped) {
  Connection admin;
  TestServer::Get().Open(admin);
  std::string name = "koval_pool_drop_" + std::to_string(getpid());
  admin.Execute("create database " + name);
  {
    Connection c;
    TestServer::Get().Open(c, name);
  }
  Pool::Instance().CloseDatabase(name);
  EXPECT_NO_THROW(admin.Execute("drop database " + name));
}

TEST(Pool, WithoutPoolingEveryConnectionOpensASession) {
  const TestServer& server = TestServer::Get();  // its first use checks the server on a session
  Pool::Instance().SetEnabled(false);
  int64_t before = Pool::Instance().SessionsOpened();
  for (int i = 0; i < 3; ++i) {
    Connection c;
    server.Open(c);
  }
  EXPECT_EQ(Pool::Instance().SessionsOpened(), before + 3);
  Pool::Instance().SetEnabled(true);
}

}  // namespace
}  // namespace koval::db
