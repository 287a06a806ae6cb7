// Statements sent together (Connection::ExecuteInOneTrip) run one after the other on the server:
// each sees what committed before it started, a failure stops the rest, and the statements kept
// planned on a pooled session serve as long as the session keeps them.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "tests/support/AdvisoryLockWait.h"
#include "tests/support/TestServer.h"

namespace koval::db {
namespace {

using test::ScratchDatabase;

class OneTrip : public ::testing::Test {
 protected:
  void SetUp() override { db_.Exec("create table t (id int)"); }
  ScratchDatabase db_;
};

TEST_F(OneTrip, AStatementSeesWhatCommittedWhileAnEarlierOneWaited) {
  Connection holder;
  db_.Open(holder);
  holder.BeginTrans();
  holder.Execute("select pg_advisory_xact_lock(7)");
  holder.Execute("insert into t values (1)");

  std::future<std::vector<std::string>> together = std::async(std::launch::async, [&] {
    Connection c;
    db_.Open(c);
    c.BeginTrans();
    std::vector<Recordset> answers = c.ExecuteInOneTrip(
        {"select 'locked', pg_advisory_xact_lock(7)", "select count(*) + 1 from t"});
    c.CommitTrans();
    std::vector<std::string> seen;
    for (Recordset& rs : answers) seen.push_back(rs.Fields(0).AsText());
    return seen;
  });
  ASSERT_TRUE(test::AwaitAdvisoryLockWaiter(db_));
  holder.CommitTrans();
  EXPECT_EQ(together.get(), (std::vector<std::string>{"locked", "2"}));
}

TEST_F(OneTrip, AFailureStopsTheRestAndFailsTheTransaction) {
  Connection c;
  db_.Open(c);
  c.BeginTrans();
  try {
    c.ExecuteInOneTrip({"select 1 / (select count(*) from t)::int", "insert into t values (1)"});
    FAIL() << "a division by zero ran";
  } catch (const Error& e) {
    EXPECT_EQ(e.sqlState(), "22012") << e.what();
  }
  EXPECT_THROW(c.CommitTrans(), Error);
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 0);
}

// A session given back with state of its own is cleared before its next use, its planned
// statements with it: they are planned again there.
TEST_F(OneTrip, StatementsServeOnASessionClearedInThePool) {
  const std::vector<std::string> statements = {"select count(*) from t", "select 2"};
  for (int use = 0; use < 3; ++use) {
    Connection c;
    db_.Open(c);
    std::vector<Recordset> answers = c.ExecuteInOneTrip(statements);
    EXPECT_EQ(answers[0].Fields(0).AsInt(), 0) << use;
    EXPECT_EQ(answers[1].Fields(0).AsInt(), 2) << use;
    c.MarkSessionState();
  }
}

}  // namespace
}  // namespace koval::db
