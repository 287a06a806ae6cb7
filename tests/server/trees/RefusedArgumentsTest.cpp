// Arguments the tree and query services cannot use are refused in words that say what is wrong,
// and nothing is stored: a category the tree does not hold, a further argument a tree query's
// procedure does not take, a field id that names no field of the bill queried, a quantity that is
// no finite number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "server/trees/IQueryBill.h"
#include "server/trees/ITree.h"
#include "tests/server/trees/TreeQueryFixture.h"
#include "tests/support/DatabaseSnapshot.h"

namespace koval::test {
namespace {

// Runs a table of calls, each with an argument the service must turn down, and compares the
// account set's contents before and after each one. Snapshot supplies both pictures and
// ChangesSince the difference. A case passes when the call answers an empty Variant, the
// difference is empty and exactly one message with the expected text was shown. Two usable calls
// at the end must go through without a message.
class RefusedArguments : public TreeQueryFixture {
 protected:
  Lines Snapshot() {
    db::Connection c;
    accountSet_.Open(c);
    return DatabaseSnapshot(c);
  }
  // Takes the second picture at the moment it is called, so it has to come after the service call
  // and the first picture before it.
  Lines ChangesSince(const Lines& before) { return SnapshotChanges(before, Snapshot()); }
};

TEST_F(RefusedArguments, AreToldAndStoreNothing) {
  const int32_t query = WriteDirectly({.name = "查询",
                                       .kind = 8,
                                       .module = "查询报表",
                                       .bodies = {.summary = "open result for select 1, 0, 1;",
                                                  .detail = "open result for select 1, 0, 1;"}});
  // The query and the bills are stored ahead of the first snapshot; stored inside the loop, they
  // would count as changes.
  SeedBills();
  const auto tree = [] { return com::CreateInstance<ITree>("Billcore.Tree"); };
  const auto bills = [] { return com::CreateInstance<IQueryBill>("Billcore.QueryBill"); };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* call;
    // Held as a function so that the call runs inside the loop, after its snapshot. A plain
    // Variant here would run every call while the table is being built.
    std::function<Variant()> made;
    std::string told;
  } cases[] = {
      {"FillTreeDetail under a category that does not exist",
       [&] { return tree()->FillTreeDetail(kItems, 99999999, 2); },
       "类别不存在,不能增加明细: 99999999"},
      {"FillTreeDetail under an item, which is no category",
       [&] { return tree()->FillTreeDetail(kItems, 111, 2); }, "类别不存在,不能增加明细: 111"},
      {"FillData with a further argument",
       [&] { return Queries()->FillData(query, 3, "2024-01-01", "2024-01-31", 0, "x"); },
       "此查询的存储过程不接受附加条件 \"x\""},
      {"FillDataNew with a further argument",
       [&] {
         return Queries()->FillDataNew(query, 3, "2024-01-01", "2024-01-31", 0, "111", kItems,
                                       "l_id > 0");
       },
       "此查询的存储过程不接受附加条件 \"l_id > 0\""},
      {"FillDetailData with a further argument",
       [&] { return Queries()->FillDetailData(query, 3, "2024-01-01", "2024-01-31", 1, 0, "x"); },
       "此查询的存储过程不接受附加条件 \"x\""},
      {"FillData1, whose days before no designed procedure takes",
       [&] {
         return Queries()->FillData1(query, 3, "2024-01-01", "2024-01-31", 0, "111", kItems, "");
       },
       "此查询的存储过程不接受前一天的日期"},
      {"a bill query with a head field id that names no field",
       [&] {
         // The list mixes 1, which the closing call uses successfully, with 99999; the message
         // names only the id that fails.
         return bills()->FillData("2024-01-01", "2024-12-31", "", 0, 0, kPurchaseRows, "",
                                  "1,99999", "88");
       },
       "查询的表头字段不存在: 99999"},
      {"a page of a bill query with a row field id that names no field",
       [&] {
         return bills()->FillDataPage("2024-01-01", "2024-12-31", "", 0, 0, kPurchaseRows, "", "1",
                                      "88,99998", "", 50);
       },
       "查询的明细字段不存在: 99998"},
      {"a bill query with a head field of another bill type",
       [&] {
         // Field 29 is refused in the same words as an id that does not exist.
         return bills()->FillDataDW("2024-01-01", "2024-12-31", "", 0, 0, kPurchaseRows, "", "29",
                                    "88");
       },
       "查询的表头字段不存在: 29"},
      {"the units of a quantity of NaN", [&] { return tree()->CPZSL(111, nan, 0); },
       "数量不是有效的数字"},
      {"the components of a quantity of infinity",
       [&] { return Queries()->FillGridCPZC(query, 111, infinity); }, "数量不是有效的数字"},
      {"a scale weight of -infinity", [&] { return tree()->AclasDFC(-infinity); },
       "数量不是有效的数字"},
  };
  for (const Case& c : cases) {
    // Taken afresh for each case, so a row stored by one is not blamed on the next.
    const Lines before = Snapshot();
    messages_.Clear();
    EXPECT_EQ(c.made(), Variant()) << c.call;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.call;
    const std::vector<ui::Message> shown = messages_.Messages();
    // An EXPECT lets the remaining cases run after a failure, which is why the next line checks
    // for an empty list before reading the first message.
    EXPECT_EQ(shown.size(), 1u) << c.call;
    if (!shown.empty()) EXPECT_EQ(shown[0].text, c.told) << c.call;
  }
  // What the services can use still runs.
  messages_.Clear();
  // Differs from the refused call on 111 only in the category, 110.
  EXPECT_TRUE(tree()->FillTreeDetail(kItems, 110, 2).isInt());
  EXPECT_TRUE(bills()
                  ->FillData("2024-01-01", "2024-12-31", "", 0, 0, kPurchaseRows, "", "1", "88")
                  .isString());
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
