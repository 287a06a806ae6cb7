#pragma once
// What the tests of the module titles and fine rights share: a ShowTitle object per call, a
// p_tilter of the test's own, and the stored fine rights.
#include <string>

#include "server/billcore/IShowTitle.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {

class ShowTitleFixture : public DefinitionsFixture {
 protected:
  com::Ref<IShowTitle> Titles() {
    auto titles = com::CreateInstance<IShowTitle>("Billcore.ShowTitle");
    EXPECT_TRUE(titles);
    return titles;
  }
  // p_tilter answering `rows` (a query) with the result columns `columns`. No designer writes
  // the groups: an account set the older system made keeps a p_tilter of its own.
  void ReplaceTilter(const std::string& columns, const std::string& rows) {
    accountSet_.Exec("drop function p_tilter()");
    accountSet_.Exec("create function p_tilter() returns table (" + columns +
                     ") language sql as $body$ " + rows + " $body$");
  }
  // Every stored fine right: id, number, name, parent.
  Lines FineRights() {
    return Query(
        "select l_SmallPurivewID, l_Number, l_Name, l_PurivewID from TA_SmallPurview "
        "order by l_SmallPurivewID, l_Number");
  }
};

}  // namespace koval::test
