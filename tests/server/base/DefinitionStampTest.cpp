// The definition stamp of an account set changes with every transaction that writes the
// definition tables, and with nothing else, so what a server keeps under it is read again
// exactly when a definition may have changed.
#include "server/base/DefinitionStamp.h"

#include <gtest/gtest.h>

#include "tests/support/AccountSet.h"

namespace koval::server {
namespace {

class DefinitionStampTest : public ::testing::Test {
 protected:
  DefinitionStamp Stamp() const {
    db::Connection c;
    accountSet_.Open(c);
    return StampOf(c.Execute("select " + std::string(kDefinitionStampSql)).Fields(0));
  }

  test::AccountSet accountSet_;
};

TEST_F(DefinitionStampTest, EveryWriteOfADefinitionChangesItAndNothingElseDoes) {
  struct Case {
    const char* what;
    const char* sql;
    bool changes;
  } cases[] = {
      {"a field added", "insert into ta_tablestruct (l_id, l_tablenameid) values (99901, 15)",
       true},
      {"a head control moved", "update ta_billstruct set l_number = l_number where l_id = 1", true},
      {"a definition removed", "delete from ta_tablename where l_id = 88", true},
      {"several writes in one transaction",
       "begin; update ta_tablename set l_name = l_name where l_id = 14;"
       " delete from ta_tablestruct where l_id = 99901; commit",
       true},
      {"a write rolled back", "begin; delete from ta_tablestruct; rollback", false},
      {"a write that finds no row", "update ta_tablename set l_name = 'x' where l_id = -1", false},
      {"definitions read", "select count(*) from ta_tablestruct", false},
      {"a bill stored", "insert into ta_14 (l_billid, l_date) values (1, '2024-03-05')", false},
  };
  for (const Case& c : cases) {
    const DefinitionStamp before = Stamp();
    ASSERT_TRUE(before.has_value()) << c.what;
    accountSet_.Exec(c.sql);
    EXPECT_EQ(Stamp() != before, c.changes) << c.what;
  }
}

}  // namespace
}  // namespace koval::server
