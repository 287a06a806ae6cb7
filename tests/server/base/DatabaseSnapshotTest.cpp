// The tests' database snapshot reads every table at once: each table's lines carry that table's
// own columns and rows, as the catalogue and the table give them one by one.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DatabaseSnapshot.h"

namespace koval::test {
namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DatabaseSnapshot, EachTableIsToldWithItsOwnColumnsAndRows) {
  AccountSet set;
  db::Connection db;
  set.Open(db);
  set.Exec("insert into ta_28 (l_billid, l_tableDetail, l_date, l_recordmen)"
           " values (7, 29, '2024-03-05', '张三')");
  const std::vector<std::string> before = DatabaseSnapshot(db);
  const std::vector<std::string> tables = Relations(db, "r", "");
  ASSERT_GT(tables.size(), 2u);
  // One line for each relation in the catalogue: a table left out or listed twice would change the
  // count.
  EXPECT_EQ(std::count_if(before.begin(), before.end(),
                          [](const std::string& line) { return line.starts_with("table "); }),
            static_cast<long>(tables.size()));
  // The first and last tables show whether lines slip at the ends of the list; ta_28 is the one
  // with a row added here.
  for (const std::string& table : {tables.front(), std::string("ta_14"), std::string("ta_28"),
                                   tables.back()}) {
    std::string columns;
    for (const std::string& column : Columns(db, table))
      columns += (columns.empty() ? "" : ", ") + column;
    EXPECT_TRUE(Has(before, "table " + table + ": " + columns)) << table;
    // The expected line is the row count and an md5 of the rows as sorted text, so the order in
    // which rows are stored does not matter. Without coalesce an empty table would give null for
    // the whole line.
    const std::string rows =
        Rows(db, "select count(*) || ' ' || md5(coalesce(string_agg(t::text, chr(10) order by"
                 " t::text), '')) from " + db::Connection::QuoteIdentifier(table) + " t")
            .at(0);
    EXPECT_TRUE(Has(before, "rows " + table + ": " + rows)) << table;
  }

  // A row more in one table is that table's change alone.
  set.Exec("insert into ta_28 (l_billid, l_tableDetail, l_date, l_recordmen)"
           " values (8, 29, '2024-03-05', '张三')");
  // A changed line appears as one added and one removed. The columns of ta_28 stay the same, so
  // only its rows line differs, with the count going from 1 to 2.
  const std::vector<std::string> changes = SnapshotChanges(before, DatabaseSnapshot(db));
  ASSERT_EQ(changes.size(), 2u) << ::testing::PrintToString(changes);
  EXPECT_TRUE(changes[0].starts_with("+ rows ta_28: 2 ")) << changes[0];
  EXPECT_TRUE(changes[1].starts_with("- rows ta_28: 1 ")) << changes[1];

  const std::vector<std::string> without = DatabaseSnapshot(db, {"ta_28"});
  // Leaving a table out removes two lines, its columns and its rows. The search text ends in a
  // colon, so ta_280 would not match.
  EXPECT_EQ(without.size(), before.size() - 2);
  EXPECT_FALSE(std::any_of(without.begin(), without.end(), [](const std::string& line) {
    return line.find(" ta_28: ") != std::string::npos;
  }));
}

}  // namespace
}  // namespace koval::test
