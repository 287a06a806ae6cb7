#pragma once
// What the tests of DeleteTable share: the object, and the account set as PostgreSQL's catalogue
// and the definition tables show it, so a test can compare the whole of it before and after.
#include <algorithm>
#include <set>
#include <string>

#include "platform/com/CreateObject.h"
#include "server/billcore/IDeleteTable.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {

class DeleteTableFixture : public DefinitionsFixture {
 protected:
  com::Ref<IDeleteTable> Deleter() {
    auto deleter = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
    EXPECT_TRUE(deleter);
    return deleter;
  }

  // Every table, view and column, every routine, and every row of the tables that definitions
  // keep rows in, sorted.
  Lines Snapshot() {
    Lines lines = Query(
        "select 'relation ' || c.relkind::text || ' ' || c.relname from pg_class c"
        " where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'v', 'p')"
        " union all select 'column ' || c.relname || '.' || a.attname from pg_attribute a"
        " join pg_class c on c.oid = a.attrelid"
        " where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'v', 'p')"
        "   and a.attnum > 0 and not a.attisdropped"
        " union all select 'routine ' || p.oid::regprocedure::text from pg_proc p"
        " where p.pronamespace = 'public'::regnamespace"
        " union all select 'ta_tablename ' || t::text from ta_tablename t"
        " union all select 'ta_tablestruct ' || t::text from ta_tablestruct t"
        " union all select 'ta_billstruct ' || t::text from ta_billstruct t"
        " union all select 'ta_treequery ' || t::text from ta_treequery t"
        " union all select 'TA_CustomizeModel ' || t::text from TA_CustomizeModel t"
        " union all select 'ta_ID ' || t::text from ta_ID t");
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // Lines only in `before` ("- ") and lines only in `after` ("+ ").
  static Lines Changes(const Lines& before, const Lines& after) {
    const std::multiset<std::string> was(before.begin(), before.end());
    const std::multiset<std::string> is(after.begin(), after.end());
    Lines changes;
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(changes));
    for (std::string& line : changes) line = "- " + line;
    Lines added;
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(added));
    for (const std::string& line : added) changes.push_back("+ " + line);
    return changes;
  }
};

}  // namespace koval::test
