// Rows read as the server sends them (Connection::ExecuteStreamed) read as the same rows held
// whole do, and leave the connection fit for the next statement however the reading ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "tests/support/TestServer.h"

namespace koval::db {
namespace {

using test::ScratchDatabase;
using test::TestServer;

// Every value of every row with its kind, NULL mark and name, as a reader sees it.
std::vector<std::string> Seen(Recordset rs) {
  std::vector<std::string> seen;
  for (; !rs.IsEOF(); rs.MoveNext())
    for (int c = 0; c < rs.FieldCount(); ++c) {
      const Field field = rs.Fields(c);
      seen.push_back(field.Name() + "|" + std::to_string(static_cast<int>(field.Kind())) + "|" +
                     (field.IsNull() ? "null" : field.AsText()));
    }
  return seen;
}

TEST(StreamedRows, ReadAsTheSameRowsHeldWhole) {
  Connection c;
  TestServer::Get().Open(c);
  // Enough rows to arrive in many reads of the socket, of every kind the readers meet, with
  // NULLs, blanks, texts with tabs and lines, and bytes.
  const std::string sql =
      "select g as id, (g % 30000)::smallint as small, g::bigint * 100000 as big,"
      " g / 3.0 as real, case when g % 5 = 0 then null else 'r' || g || E'\\t\\n ' end as txt,"
      " date '2024-01-01' + g % 400 as day, timestamp '2024-02-29 13:14:15' as stamp,"
      " decode(lpad(to_hex(g), 8, '0'), 'hex') as data, g % 2 = 0 as even,"
      " '甲乙'::varchar(4) as name from generate_series(1, $1::int) as g";
  const std::vector<std::string> whole = Seen(c.Execute(sql, {30000}));
  ASSERT_EQ(whole.size(), 30000u * 10);
  EXPECT_EQ(Seen(c.ExecuteStreamed(sql, {30000})), whole);
  EXPECT_EQ(c.Execute("select 5").Fields(0).AsInt(), 5);
  // Bytes read back as bytes.
  Recordset bytes = c.ExecuteStreamed("select '\\x0001ff'::bytea");
  EXPECT_EQ(bytes.Fields(0).AsBytes(), std::string("\x00\x01\xff", 3));
  bytes.Close();
  // A statement without rows: no columns, at its end.
  Recordset none = c.ExecuteStreamed("select 1 where false");
  EXPECT_TRUE(none.IsOpen());
  EXPECT_TRUE(none.IsEOF());
  EXPECT_EQ(none.FieldCount(), 1);
}

TEST(StreamedRows, TheConnectionTakesNoOtherStatementUntilTheRowsAreRead) {
  Connection c;
  TestServer::Get().Open(c);
  Recordset rs = c.ExecuteStreamed("select g from generate_series(1, 3) as g");
  EXPECT_THROW(rs.RowCount(), Error);
  EXPECT_THROW(rs.MoveTo(0), Error);
  EXPECT_THROW(c.Execute("select 1"), Error);
  EXPECT_THROW(c.BeginTrans(), Error);
  EXPECT_THROW(c.ExecuteStreamed("select 1"), Error);
  int sum = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) sum += rs.Fields(0).AsInt();
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(c.Execute("select 7").Fields(0).AsInt(), 7);
}

TEST(StreamedRows, RowsLeftUnreadAreDroppedWhenTheRecordsetCloses) {
  Connection c;
  TestServer::Get().Open(c);
  {
    Recordset rs = c.ExecuteStreamed("select g from generate_series(1, 200000) as g");
    EXPECT_EQ(rs.Fields(0).AsInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).AsInt(), 2);
  }
  // A statement of its own sent next: the client library would refuse it while the rows before
  // were still on their way.
  EXPECT_EQ(c.ExecuteStreamed("select 8").Fields(0).AsInt(), 8);
  Recordset closed = c.ExecuteStreamed("select g from generate_series(1, 1000) as g");
  closed.Close();
  EXPECT_TRUE(closed.IsEOF());
  EXPECT_EQ(c.ExecuteStreamed("select 9").Fields(0).AsInt(), 9);
  EXPECT_EQ(c.Execute("select 10").Fields(0).AsInt(), 10);
}

TEST(StreamedRows, AStatementThatFailsOnItsWayThrowsWithTheServersWords) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  // Refused before any row: at once, as Execute is.
  try {
    c.ExecuteStreamed("select * from no_such_table");
    FAIL() << "a missing table was read";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "relation \"no_such_table\" does not exist");
  }
  // Failing after rows were read: the read that meets the failure throws.
  Recordset rs = c.ExecuteStreamed("select 1 / (3000 - g) from generate_series(1, 5000) as g");
  int rows = 0;
  try {
    for (; !rs.IsEOF(); rs.MoveNext()) ++rows;
    FAIL() << "a division by zero was read";
  } catch (const Error& e) {
    EXPECT_EQ(e.sqlState(), "22012");
  }
  EXPECT_LT(rows, 3000);
  EXPECT_EQ(c.Execute("select 10").Fields(0).AsInt(), 10);
  // In a transaction the failure fails the transaction: its commit is refused.
  c.Execute("create table t (id int)");
  c.BeginTrans();
  c.Execute("insert into t values (1)");
  {
    Recordset failing =
        c.ExecuteStreamed("select 1 / (3000 - g) from generate_series(1, 5000) as g");
    // Dropped unread: the failure among the dropped rows still counts.
  }
  EXPECT_THROW(c.CommitTrans(), Error);
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 0);
}

TEST(StreamedRows, ARollbackOrCloseDropsTheRowsLeft) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  Connection c;
  db.Open(c);
  c.BeginTrans();
  c.Execute("insert into t values (1)");
  Recordset rs = c.ExecuteStreamed("select g from generate_series(1, 100000) as g");
  EXPECT_EQ(rs.Fields(0).AsInt(), 1);
  c.RollbackTrans();
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 0);
  Recordset left = c.ExecuteStreamed("select g from generate_series(1, 100000) as g");
  c.Close();
  // The pooled session takes the next user's statement.
  Connection next;
  db.Open(next);
  EXPECT_EQ(next.Execute("select count(*) from t").Fields(0).AsInt(), 0);
}

// The session lost while its rows are read: the read that meets the loss says the server was lost
// (not that a statement failed), the connection runs nothing more on that session, and the next
// connection to the database gets a live one.
TEST(StreamedRows, ASessionLostOnTheWayIsReportedAndNotUsedAgain) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  const int victim = c.Execute("select pg_backend_pid()").Fields(0).AsInt();
  // Rows enough to reach the client at once, then a statement that is still running whenever the
  // session is ended.
  Recordset rs = c.ExecuteStreamed(
      "select g, repeat('x', 1000), case when g = 200 then pg_sleep(60) end"
      " from generate_series(1, 400) as g");
  EXPECT_EQ(rs.Fields(0).AsInt(), 1);
  {
    Connection admin;
    TestServer::Get().Open(admin);
    ASSERT_EQ(admin.Execute("select pg_terminate_backend($1)::int", {victim}).Fields(0).AsInt(), 1);
  }
  int rows = 0;
  try {
    for (; !rs.IsEOF(); rs.MoveNext()) ++rows;
    FAIL() << "the rows read on past the end of the session";
  } catch (const Error& e) {
    EXPECT_EQ(e.origin(), ErrorOrigin::Connection) << e.what();
  }
  EXPECT_LT(rows, 200);
  EXPECT_THROW(c.Execute("select 1"), Error);
  c.Close();
  Connection next;
  db.Open(next);
  EXPECT_NE(next.Execute("select pg_backend_pid()").Fields(0).AsInt(), victim);
  EXPECT_EQ(next.Execute("select 11").Fields(0).AsInt(), 11);
}

}  // namespace
}  // namespace koval::db
