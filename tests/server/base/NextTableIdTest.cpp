/*
 * Exercises NextTableId against a scratch database holding a one-column table t. Take fetches an
 * id and inserts it at once, so the next call finds it as the largest. A connection without an
 * open transaction is refused, and a second writer has to wait until the first one commits.
 */
#include "server/base/NextTableId.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/db/Error.h"
#include "tests/support/AdvisoryLockWait.h"
#include "tests/support/TestServer.h"

namespace koval::server {
namespace {

class NextTableIdTest : public ::testing::Test {
 protected:
  void SetUp() override { db_.Exec("create table t (l_id int)"); }
  int32_t Take(db::Connection& c) {
    int32_t id = NextTableId(c, "t");
    c.Execute("insert into t values ($1)", {id});
    return id;
  }

  test::ScratchDatabase db_;
};

TEST_F(NextTableIdTest, TheLargestPlusOne) {
  db::Connection c;
  db_.Open(c);
  c.BeginTrans();
  EXPECT_EQ(Take(c), 1);
  c.Execute("insert into t values (41)");
  EXPECT_EQ(Take(c), 42);
  c.CommitTrans();
}

TEST_F(NextTableIdTest, RefusedOutsideATransaction) {
  db::Connection c;
  db_.Open(c);
  EXPECT_THROW(NextTableId(c, "t"), db::Error);
}

TEST_F(NextTableIdTest, ASecondWriterWaitsAndTakesTheNextId) {
  db::Connection first;
  db_.Open(first);
  first.BeginTrans();
  const int32_t firstId = Take(first);

  std::future<int32_t> second = std::async(std::launch::async, [&] {
    db::Connection c;
    db_.Open(c);
    c.BeginTrans();
    int32_t id = Take(c);
    c.CommitTrans();
    return id;
  });
  // The first transaction commits only after the other connection is seen waiting; an earlier
  // commit would let the test pass without any contention.
  ASSERT_TRUE(test::AwaitAdvisoryLockWaiter(db_));
  first.CommitTrans();

  EXPECT_EQ(second.get(), firstId + 1);
}

}  // namespace
}  // namespace koval::server
