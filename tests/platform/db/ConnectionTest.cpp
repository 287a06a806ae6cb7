/*
 * Runs Connection against a live PostgreSQL server, from login through statements, parameters and
 * field types to transactions and timeouts. Tests that create lasting tables do so in a
 * ScratchDatabase; the others use the server's usual target. Counting rows on the connection under
 * test shows what its own session sees, while counting on another connection shows what was really
 * committed.
 */
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "tests/support/TestServer.h"

namespace koval::db {
namespace {

using test::ScratchDatabase;
using test::TestServer;

TEST(Connection, WrongPasswordFailsWithTheServersMessage) {
  const TestServer& s = TestServer::Get();
  Connection c;
  try {
    c.Open(s.ConnectionString(), s.user, s.password + "x");
    // FAIL records the failure and returns from the test; it throws nothing for the handler below
    // to catch.
    FAIL() << "login with a wrong password succeeded";
  } catch (const Error& e) {
    // Only part of the message is compared, because the server also names the user in it.
    EXPECT_NE(std::string(e.what()).find("password authentication failed"), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(c.IsOpen());
}

TEST(Connection, MissingDatabaseFailsAndLeavesTheConnectionWhereItWas) {
  Connection c;
  TestServer::Get().Open(c);
  // PostgreSQL binds a session to its database at login, so a change of database needs another
  // session. When that one cannot be had, the connection must keep its old name and still answer
  // statements.
  EXPECT_THROW(c.SetDefaultDatabase("Nadrel9999"), Error);
  EXPECT_EQ(c.DefaultDatabase(), "postgres");
  EXPECT_FALSE(c.Execute("select 1").IsEOF());
}

TEST(Connection, LocalSocketReachesTheServer) {
  const TestServer& s = TestServer::Get();
  Connection c;
  // The address is a folder here. PostgreSQL names its socket file after the port, so the port is
  // needed even without a network.
  c.Open("provider = sqloledb;network address = " + s.socketDir + "," + s.port +
             ";network library=dbmslpcn",
         s.user, s.password);
  EXPECT_EQ(c.Execute("select 7").Fields(0).AsInt(), 7);
}

TEST(Connection, FieldKindsFollowTheOriginalTypes) {
  Connection c;
  TestServer::Get().Open(c);
  Recordset rs = c.Execute(
      "select 1::smallint a, 2::int b, 3::bigint c, count(*) d, 1.5::float e, 2.25::numeric f, "
      "'x'::varchar g, 'y'::text h, 'z'::char(3) i, date '2024-02-29' j, "
      "timestamp '2024-02-29 13:14:15' k, '\\x0001ff'::bytea l, true m, 1::money n, "
      "null::int o from (values (1)) v");
  // The kind follows the value before the declared type: "o" is an int column, but its null gives
  // Null. "A" finds column a, since field names are matched without regard to case.
  const std::pair<const char*, FieldKind> expected[] = {
      {"A", FieldKind::Int},  {"b", FieldKind::Int},    {"c", FieldKind::Int},
      {"d", FieldKind::Int},  {"e", FieldKind::Double}, {"f", FieldKind::Double},
      {"g", FieldKind::Text}, {"h", FieldKind::Text},   {"i", FieldKind::Text},
      {"j", FieldKind::Date}, {"k", FieldKind::Date},   {"l", FieldKind::Bytes},
      {"m", FieldKind::Bool}, {"n", FieldKind::Other},  {"o", FieldKind::Null},
  };
  for (const auto& [name, kind] : expected) EXPECT_EQ(rs.Fields(name).Kind(), kind) << name;
  EXPECT_EQ(rs.Fields("F").AsDouble(), 2.25);
  // char(3) pads with blanks, and the padding is kept: 'z' comes back as z and two spaces.
  EXPECT_EQ(rs.Fields("i").AsText(), "z  ");
  DateTime k = rs.Fields("k").AsDate();
  EXPECT_EQ((std::vector<int>{k.year, k.month, k.day, k.hour, k.minute, k.second}),
            (std::vector<int>{2024, 2, 29, 13, 14, 15}));
  EXPECT_EQ(rs.Fields("l").AsBytes(), std::string("\x00\x01\xff", 3));
  EXPECT_THROW(rs.Fields("nope"), Error);
  // The select yields one row, so one step reaches the end, where reading a field must throw.
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_THROW(rs.Fields(0), Error);
}

TEST(Connection, ParametersCarryOutsideTextUnchanged) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  c.Execute("create table t (id int, name varchar(50), data bytea)");
  // Both kinds of quote and a second statement: had the text been spliced into the SQL, it would
  // have broken the insert or dropped the table that is read below.
  const std::string hostile = "O'Brien\"; drop table t; --";
  // NUL, backslash, single quote and a byte that is invalid in UTF-8; the explicit length keeps
  // the leading NUL from ending the string.
  const std::string binary("\x00\x5c\x27\xff", 4);
  int64_t affected = 0;
  // Row 2 gets its nulls in both spellings, nullptr and Param::Null().
  c.Execute("insert into t values ($1, $2, $3), ($4, $5, $6)",
            {1, hostile, Param::Bytes(binary), 2, nullptr, Param::Null()}, &affected);
  EXPECT_EQ(affected, 2);
  // The whole array travels as one parameter. Id 3 matches no row, and the order makes row 1 come
  // first.
  Recordset rs = c.Execute("select name, data from t where id = any($1) order by id",
                           {Param::IntArray({1, 2, 3})});
  EXPECT_EQ(rs.Fields("name").AsText(), hostile);
  EXPECT_EQ(rs.Fields("data").AsBytes(), binary);
  rs.MoveNext();
  EXPECT_TRUE(rs.Fields("name").IsNull());
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 2);
}

TEST(Connection, NonRowStatementsGiveAClosedRecordset) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  Recordset rs = c.Execute("create table t (id int)");
  EXPECT_FALSE(rs.IsOpen());
  // A closed recordset still reports its end, so a loop that runs until IsEOF reads no field.
  EXPECT_TRUE(rs.IsEOF());
  // Of several statements in one text, the answer returned here is that of the select, not of the
  // insert before it.
  EXPECT_EQ(c.Execute("insert into t values (1); select 5").Fields(0).AsInt(), 5);
}

TEST(Connection, TransactionsCommitAndRollBack) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  c.Execute("create table t (id int primary key)");
  c.BeginTrans();
  c.Execute("insert into t values (1)");
  c.CommitTrans();
  c.BeginTrans();
  c.Execute("insert into t values (2)");
  c.RollbackTrans();
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 1);
}

TEST(Connection, CommitAfterAFailedStatementIsReportedAndKeepsNothing) {
  ScratchDatabase db;
  Connection c;
  db.Open(c);
  c.Execute("create table t (id int primary key)");
  c.BeginTrans();
  c.Execute("insert into t values (1)");
  EXPECT_THROW(c.Execute("insert into t values (1)"), Error);  // duplicate key
  // After a failed statement PostgreSQL answers COMMIT by rolling back, without raising an error.
  // CommitTrans has to turn that into an Error, or the caller would believe the first insert was
  // kept. The transaction is over all the same, so the count below can run.
  EXPECT_THROW(c.CommitTrans(), Error);
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 0);
}

TEST(Connection, ClosingWithAnOpenTransactionRollsItBack) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  {
    // The scope ends with the transaction still open, so the destructor alone has to end it.
    Connection c;
    db.Open(c);
    c.BeginTrans();
    c.Execute("insert into t values (1)");
  }
  Connection check;
  db.Open(check);
  EXPECT_EQ(check.Execute("select count(*) from t").Fields(0).AsInt(), 0);
  EXPECT_FALSE(check.InTransaction());
}

// A BEGIN sent without waiting is a transaction like any other: the statements after it are in
// it, and a rollback, a commit or closing the connection ends it as for BeginTrans.
TEST(Connection, ABeginSentWithoutWaitingOpensATransaction) {
  ScratchDatabase db;
  db.Exec("create table t (id int primary key)");
  // Each count uses a connection of its own: c would see its own uncommitted rows, another session
  // does not.
  const auto count = [&] {
    Connection check;
    db.Open(check);
    return check.Execute("select count(*) from t").Fields(0).AsInt();
  };
  Connection c;
  db.Open(c);
  c.SendBeginTrans();
  EXPECT_TRUE(c.InTransaction());
  // The refused second BEGIN must leave the first transaction usable, as the insert and rollback
  // after it show.
  EXPECT_THROW(c.SendBeginTrans(), Error);
  c.Execute("insert into t values (1)");
  c.RollbackTrans();
  EXPECT_EQ(count(), 0);
  c.SendBeginTrans();
  c.RollbackTrans();  // nothing ran after the BEGIN
  EXPECT_FALSE(c.InTransaction());
  c.SendBeginTrans();
  c.ExecutePrepared("insert_t", "insert into t values ($1)", {2});
  EXPECT_EQ(count(), 0);  // not committed yet
  c.CommitTrans();
  EXPECT_EQ(count(), 1);
  c.SendBeginTrans();
  c.Execute("insert into t values (3)");
  // Row 3 is lost with the close, so the count stays at 1, from row 2.
  c.Close();
  EXPECT_EQ(count(), 1);
  // The pooled session is clean for the next user.
  Connection next;
  db.Open(next);
  EXPECT_EQ(next.Execute("select count(*) from t").Fields(0).AsInt(), 1);
  next.SendBeginTrans();
  next.CommitTrans();
  EXPECT_FALSE(next.InTransaction());
}

// A statement run with the one plan the session keeps for it takes its values as bound ones are
// taken, is not planned again for them, and leaves the session planning its other statements as
// it did, however it ends; in a transaction it is a statement of the transaction.
TEST(Connection, AStatementRunWithItsOnePlanTakesItsValuesAsBound) {
  ScratchDatabase db;
  db.Exec("create table t (id int primary key, name text, data bytea, ids int[])");
  Connection c;
  db.Open(c);
  const std::string sql = "insert into t values ($1, $2, $3, $4) returning name, data, ids";
  const std::string binary("\x00\x5c\x27\xff", 4);
  const std::string hostile = "O'Brien\"; drop table t; --\\ 张三";
  struct Case {
    int id;
    Param name;
    std::string shown;  // the name read back; "null" for none
  } cases[] = {{1, hostile, hostile}, {2, nullptr, "null"}, {3, "", ""}};
  for (const Case& k : cases) {
    Recordset rs = c.ExecutePreparedOnePlan(
        "one_plan", sql, {k.id, k.name, Param::Bytes(binary), Param::IntArray({k.id, 7})});
    ASSERT_FALSE(rs.IsEOF()) << k.id;
    // Writing a null as a word tells case 2 from case 3, whose name is empty text and must not
    // turn into null.
    EXPECT_EQ(rs.Fields(0).IsNull() ? "null" : rs.Fields(0).AsText(), k.shown) << k.id;
    EXPECT_EQ(rs.Fields(1).AsBytes(), binary) << k.id;
    EXPECT_EQ(rs.Fields(2).AsText(), "{" + std::to_string(k.id) + ",7}") << k.id;
  }
  // Id 1 is taken, so this run fails on the server after its plan was chosen, and it still counts
  // as a run below.
  EXPECT_THROW(c.ExecutePreparedOnePlan("one_plan", sql, {1, "again", nullptr, nullptr}), Error);
  // The first column is true when plan_cache_mode is back at the session's default. The other two
  // count the runs with the generic plan and those planned for their values. The view lists only
  // the asking session's statements, so the query must run on c.
  const std::string planning =
      "select (select setting = reset_val from pg_settings where name = 'plan_cache_mode'),"
      " generic_plans, custom_plans from pg_prepared_statements where name = 'one_plan'";
  const auto session = [&] {
    Recordset rs = c.Execute(planning);
    return rs.Fields(0).AsText() + "|" + rs.Fields(1).AsText() + "|" + rs.Fields(2).AsText();
  };
  // Three inserts and the failed one make 4 generic runs, with none planned for its values.
  EXPECT_EQ(session(), "t|4|0");
  c.BeginTrans();
  c.ExecutePreparedOnePlan("one_plan", sql, {4, "in a transaction", nullptr, nullptr});
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 4);
  c.RollbackTrans();
  EXPECT_EQ(c.Execute("select count(*) from t").Fields(0).AsInt(), 3);
  // Only the setting is compared here, not the counts: the rollback too must leave it at its
  // default.
  EXPECT_EQ(session().substr(0, 2), "t|");
}

TEST(Connection, CommandTimeoutStopsALongStatement) {
  Connection c;
  // Set before Open, so the limit has to reach a session that does not exist yet. One second is
  // well short of the three slept.
  c.SetCommandTimeout(1);
  TestServer::Get().Open(c);
  try {
    c.Execute("select pg_sleep(3)");
    FAIL() << "the statement outlived its timeout";
  } catch (const Error& e) {
    EXPECT_EQ(e.sqlState(), "57014");  // query_canceled
  }
  // Zero means no limit. Asking the server shows that the new value was sent, not merely stored in
  // the connection.
  c.SetCommandTimeout(0);
  EXPECT_EQ(c.Execute("show statement_timeout").Fields(0).AsText(), "0");
}

TEST(Connection, ErrorsCarryTheServersOwnWords) {
  Connection c;
  TestServer::Get().Open(c);
  try {
    c.Execute("select * from no_such_table");
    FAIL();
  } catch (const Error& e) {
    // Compared whole, so a severity prefix or a position added to the server's message would fail.
    EXPECT_EQ(std::string(e.what()), "relation \"no_such_table\" does not exist");
  }
}

TEST(Connection, IdentifiersAreQuoted) {
  EXPECT_EQ(Connection::QuoteIdentifier("ta_12产品"), "\"ta_12产品\"");
  // A double quote inside the name is doubled, so it cannot end the identifier early.
  EXPECT_EQ(Connection::QuoteIdentifier("a\"b"), "\"a\"\"b\"");
}

}  // namespace
}  // namespace koval::db
