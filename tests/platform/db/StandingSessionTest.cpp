// A program's held locks and listeners of one database stand on one server session of their own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/HeldLock.h"
#include "platform/db/Listener.h"
#include "tests/support/Eventually.h"
#include "tests/support/TestServer.h"

namespace koval::db {
namespace {

using test::Eventually;
using test::ScratchDatabase;
using test::TestServer;

constexpr int32_t kKey = 4711;
constexpr const char* kStillWanted = "select 1 from rows where id = $1";
constexpr const char* kChannel = "rows_changed";

class StandingSessionTest : public ::testing::Test {
 protected:
  StandingSessionTest() {
    database_.Exec("create table rows (id int); insert into rows values (1), (2)");
    database_.Open(watcher_);
  }

  std::string ConnectionString() const {
    return TestServer::Get().ConnectionString() + ";initial catalog=" + database_.name();
  }
  std::unique_ptr<HeldLock> Hold(int32_t row, const char* stillWanted = kStillWanted) const {
    const TestServer& s = TestServer::Get();
    return std::make_unique<HeldLock>(ConnectionString(), s.user, s.password, kKey, row,
                                      stillWanted);
  }
  std::unique_ptr<Listener> Listen() const {
    const TestServer& s = TestServer::Get();
    return std::make_unique<Listener>(ConnectionString(), s.user, s.password, kChannel);
  }

  // The sessions holding a lock of kKey granted, and the locks.
  struct Holders {
    int sessions;
    int locks;
    int pid;  // one of the sessions
  };
  Holders Granted(std::optional<int32_t> row = std::nullopt) {
    Recordset rs = watcher_.Execute(
        "select count(distinct pid)::int, count(*)::int, coalesce(min(pid), 0) from pg_locks"
        " where locktype = 'advisory' and granted and classid = $1"
        " and ($2::int is null or objid = $2::int)"
        " and database = (select oid from pg_database where datname = current_database())",
        {kKey, row ? Param(*row) : Param::Null()});
    return {rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsInt()};
  }
  // The sessions on the database besides the watcher's.
  int OtherSessions() {
    return watcher_
        .Execute(
            "select count(*)::int from pg_stat_activity where datname = current_database()"
            " and pid <> pg_backend_pid()")
        .Fields(0)
        .AsInt();
  }
  bool Hears(Listener& listener) {
    return Eventually([&] { return listener.Look() == Listener::Heard::Notified; });
  }

  ScratchDatabase database_;
  Connection watcher_;
};

// Two locks and a listener cost the server one session, which the others see holding both locks;
// a notice reaches the listener once; when the last of them goes the session closes.
TEST_F(StandingSessionTest, LocksAndListenersOfADatabaseShareOneSession) {
  int standing = 0;
  {
    auto first = Hold(1);
    auto second = Hold(2);
    auto listener = Listen();
    EXPECT_TRUE(first->Held());
    EXPECT_TRUE(second->Held());
    const Holders holders = Granted();
    EXPECT_EQ(holders.sessions, 1);
    EXPECT_EQ(holders.locks, 2);
    standing = holders.pid;
    EXPECT_EQ(OtherSessions(), 1);

    EXPECT_EQ(listener->Look(), Listener::Heard::Nothing);
    watcher_.Execute(std::string("notify ") + kChannel);
    EXPECT_TRUE(Hears(*listener));
    EXPECT_EQ(listener->Look(), Listener::Heard::Nothing);

    // A lock let go goes at once; the session stands for the rest.
    second.reset();
    EXPECT_EQ(Granted().locks, 1);
    watcher_.Execute(std::string("notify ") + kChannel);
    EXPECT_TRUE(Hears(*listener));
  }
  EXPECT_EQ(Granted().locks, 0);
  EXPECT_TRUE(Eventually([&] { return OtherSessions() == 0; })) << "session " << standing;
}

// Ended by the server, the session is opened again at once: the locks whose rows still stand are
// taken again there, the one whose row went is given up, and the listener learns that it missed
// what came meanwhile; a listener started anew hears on the new session.
TEST_F(StandingSessionTest, ASessionEndedByTheServerComesBackWithTheLocksStillWanted) {
  auto first = Hold(1);
  auto second = Hold(2);
  auto listener = Listen();
  const int ended = Granted().pid;
  ASSERT_NE(ended, 0);
  watcher_.Execute("delete from rows where id = 2");
  ASSERT_EQ(
      watcher_.Execute("select pg_terminate_backend($1, 5000)::int", {ended}).Fields(0).AsInt(), 1);

  EXPECT_TRUE(Eventually([&] {
    const Holders holders = Granted();
    return holders.locks == 1 && holders.pid != ended && first->Held();
  }));
  EXPECT_EQ(Granted(1).locks, 1);
  EXPECT_FALSE(second->Held());
  EXPECT_EQ(listener->Look(), Listener::Heard::Lost);
  EXPECT_EQ(listener->Look(), Listener::Heard::Lost);

  auto again = Listen();
  EXPECT_EQ(OtherSessions(), 1);
  watcher_.Execute(std::string("notify ") + kChannel);
  EXPECT_TRUE(Hears(*again));
}

// A lock another session holds is not waited for: the program goes on (and its listener with
// it), and the lock is taken once the other session lets it go.
TEST_F(StandingSessionTest, ALockHeldElsewhereIsTakenOnceLetGoWithoutHoldingUpTheSession) {
  Connection other;
  database_.Open(other);
  other.Execute("select pg_advisory_lock($1, 1)", {kKey});
  auto listener = Listen();
  auto first = Hold(1, "");
  EXPECT_FALSE(first->Held());
  watcher_.Execute(std::string("notify ") + kChannel);
  EXPECT_TRUE(Hears(*listener));

  other.Execute("select pg_advisory_unlock($1, 1)", {kKey});
  EXPECT_TRUE(Eventually([&] { return first->Held(); }));
  const Holders holders = Granted(1);
  EXPECT_EQ(holders.locks, 1);
  EXPECT_EQ(holders.sessions, 1);
}

}  // namespace
}  // namespace koval::db
