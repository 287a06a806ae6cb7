// Each definition's version moves with every transaction that changes its rows (a write that
// leaves them as they were changes nothing), and with nothing else; the stamp of what is built from
// a definition moves with the versions it takes, so what a server keeps under it is read again
// exactly when a definition it took may have changed; the set's stamp moves with any version.
#include "server/base/DefinitionStamp.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/AccountSet.h"

namespace koval::server {
namespace {

using Ids = std::set<int32_t>;

class DefinitionStampTest : public ::testing::Test {
 protected:
  std::map<int32_t, std::string> Versions() const {
    db::Connection c;
    accountSet_.Open(c);
    std::map<int32_t, std::string> versions;
    for (db::Recordset rs = c.Execute("select l_tableid, l_version from ta_DefinitionVersion");
         !rs.IsEOF(); rs.MoveNext())
      versions[rs.Fields(0).AsInt()] = rs.Fields(1).AsText();
    return versions;
  }
  // The definitions whose versions differ (or are new or gone) between the two readings.
  static Ids Moved(const std::map<int32_t, std::string>& before,
                   const std::map<int32_t, std::string>& after) {
    Ids moved;
    for (const auto& [id, version] : before)
      if (!after.count(id) || after.at(id) != version) moved.insert(id);
    for (const auto& [id, version] : after)
      if (!before.count(id)) moved.insert(id);
    return moved;
  }
  DefinitionStamp Stamp(int32_t id) const {
    db::Connection c;
    accountSet_.Open(c);
    return StampOf(c.Execute("select " + DefinitionVersionSql("$1::int"), {id}).Fields(0));
  }
  DefinitionStamp SetStamp(int32_t id) const {
    db::Connection c;
    accountSet_.Open(c);
    return StampOf(c.Execute("select " + SetDefinitionVersionQuery("$1::int"), {id}).Fields(0));
  }

  test::AccountSet accountSet_;
};

// Rows written by hand on purpose: the database keeps the versions for every write of a row,
// a writer's or any other program's.
TEST_F(DefinitionStampTest, EveryWriteOfADefinitionMovesItsVersionAndNothingElseDoes) {
  struct Case {
    const char* what;
    const char* sql;
    Ids moved;
  } cases[] = {
      {"a field added",
       "insert into ta_tablestruct (l_id, l_tablenameid) values (99901, 15)",
       {15}},
      {"a column no window reads written",
       "update ta_tablestruct set l_TBtype = 3 where l_id = 99901",
       {15}},
      {"a field moved to another definition",
       "update ta_tablestruct set l_tablenameid = 89 where l_id = 99901",
       {15, 89}},
      {"a head control moved",
       "update ta_billstruct set l_number = l_number + 100 where L_tablenameID = 54",
       {54}},
      {"the rows of every definition written as they were",
       "update ta_tablename set l_name = l_name, l_orderby = l_orderby;"
       " update ta_tablestruct set l_number = l_number; update ta_billstruct set l_Name = l_Name",
       {}},
      {"a definition removed", "delete from ta_tablename where l_id = 88", {88}},
      {"several writes in one transaction",
       "begin; update ta_tablename set l_name = l_name || '甲' where l_id = 14;"
       " update ta_tablename set l_picture = coalesce(l_picture, 0) + 1 where l_id = 14;"
       " delete from ta_tablestruct where l_id = 99901; commit",
       {14, 89}},
      {"a write rolled back", "begin; delete from ta_tablestruct; rollback", {}},
      {"a write that finds no row", "update ta_tablename set l_name = 'x' where l_id = -1", {}},
      {"definitions read", "select count(*) from ta_tablestruct", {}},
      {"a bill stored", "insert into ta_14 (l_billid, l_date) values (1, '2024-03-05')", {}},
  };
  for (const Case& c : cases) {
    const auto before = Versions();
    ASSERT_FALSE(before.empty()) << c.what;
    // The set's stamp, read for a definition that none of the writes touches.
    const DefinitionStamp setBefore = SetStamp(13);
    ASSERT_TRUE(setBefore.has_value()) << c.what;
    accountSet_.Exec(c.sql);
    EXPECT_EQ(Moved(before, Versions()), c.moved) << c.what;
    EXPECT_EQ(SetStamp(13) != setBefore, !c.moved.empty()) << c.what;
  }
  EXPECT_EQ(SetStamp(99999), std::nullopt);
}

// The stamp of a definition moves with a change of its own rows, of its detail, of what it is
// made on, of what is made on it and of what its fields look up; not with another's.
TEST_F(DefinitionStampTest, TheStampTakesWhatADefinitionIsBuiltFrom) {
  // The sales delivery (54, rows 55), the sales order made on it (52, rows 53), the receipt
  // (14), and a definition of the test's own that a field of the delivery's rows looks up. By
  // hand, as every row here: the versions move with any write of a row.
  const int32_t lookedUp = 99990;
  accountSet_.Exec("insert into ta_tablename (l_id, l_name, l_type) values ($1, '单位', 1)",
                   {lookedUp});
  accountSet_.Exec(
      "insert into ta_tablestruct (l_id, l_tablenameid, l_tableSouceID) values (99991, 55, $1)",
      {lookedUp});
  struct Case {
    const char* what;
    int32_t written;
    Ids moved;
  } cases[] = {
      {"the delivery's head", 54, {52, 53, 54, 55}},
      {"its rows", 55, {52, 53, 54, 55}},
      {"the order made on it", 52, {52, 53, 54, 55}},
      {"what its rows look up", lookedUp, {52, 53, 54, 55}},
      {"the receipt", 14, {14, 15}},
  };
  for (const Case& c : cases) {
    std::map<int32_t, DefinitionStamp> before;
    for (int32_t id : {13, 14, 15, 52, 53, 54, 55}) {
      before[id] = Stamp(id);
      ASSERT_TRUE(before[id].has_value()) << id;
    }
    accountSet_.Exec("update ta_tablename set l_name = l_name || '*' where l_id = $1", {c.written});
    Ids moved;
    for (const auto& [id, stamp] : before)
      if (Stamp(id) != stamp) moved.insert(id);
    EXPECT_EQ(moved, c.moved) << c.what;
  }
  EXPECT_EQ(Stamp(99999), std::nullopt);
}

// The stamp a prepared statement reads as its own subquery is the function's, for a definition
// with neighbours, sources and lookups of every kind, one without, and none at all; and it moves
// with the function's.
TEST_F(DefinitionStampTest, TheStampAsASubqueryIsTheFunctionsStamp) {
  const std::string both = "select " + DefinitionVersionSql("$1::int") + "::text, " +
                           DefinitionVersionQuery("$1::int") + "::text";
  const auto compare = [&](const char* when) {
    db::Connection c;
    accountSet_.Open(c);
    for (int32_t id : {13, 14, 15, 52, 53, 54, 55, 88, 0, 99999}) {
      db::Recordset rs = c.ExecutePrepared("stamp_both", both, {id});
      EXPECT_EQ(rs.Fields(1).IsNull(), rs.Fields(0).IsNull()) << when << ", " << id;
      EXPECT_EQ(rs.Fields(1).AsText(), rs.Fields(0).AsText()) << when << ", " << id;
    }
  };
  compare("as made");
  // By hand: the versions move with any write of a row.
  accountSet_.Exec("update ta_tablename set l_name = l_name where l_id in (14, 53)");
  accountSet_.Exec(
      "insert into ta_tablestruct (l_id, l_tablenameid, l_tableSouceID) values (99991, 55, 88)");
  compare("after changes");
}

}  // namespace
}  // namespace koval::server
