#include "server/base/NextTableId.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/db/Error.h"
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
  // True once some session of the database waits for an advisory lock.
  bool SomeoneWaitsForTheLock() {
    db::Connection c;
    db_.Open(c);
    return !c.Execute("select 1 from pg_locks where locktype = 'advisory' and not granted").IsEOF();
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
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!SomeoneWaitsForTheLock() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(SomeoneWaitsForTheLock());
  first.CommitTrans();

  EXPECT_EQ(second.get(), firstId + 1);
}

}  // namespace
}  // namespace koval::server
