// Help codes and derived values.
#include <gtest/gtest.h>

#include <map>

#include "tests/server/trees/TreeFixture.h"
#include "tests/support/DesignerChanges.h"

namespace koval::test {
namespace {

class TreeLookupsTest : public TreeFixture {
 protected:
  void Register(int32_t table, int32_t id, const std::optional<std::string>& code) {
    accountSet_.Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_name) values ($1, $2, 2, $3)",
        {id, table, code ? db::Param(*code) : db::Param::Null()});
  }
  // Fields added to the tree's detail as its designer adds them: their ids.
  std::vector<int32_t> AddDetailFields(const TestTree& tree, const std::vector<Field>& added) {
    db::Connection c;
    accountSet_.Open(c);
    const std::vector<int32_t> ids = AddTreeDetailFields(c, tree.id, added);
    EXPECT_EQ(ids.size(), added.size());
    return ids;
  }
  // A bill type of the test's own whose body fields look up the fields `shown` of the table
  // `source`: their ids, in order.
  std::vector<int32_t> LookupsOf(int32_t source, const std::vector<int32_t>& shown) {
    const int32_t first = NextId("ta_tablestruct");
    std::string body;
    std::vector<int32_t> ids;
    for (size_t i = 0; i < shown.size(); ++i) {
      body += Field{.name = "查" + std::to_string(i + 1),
                    .type = "整数型",
                    .tid = S(source),
                    .lid = S(shown[i])}
                  .BodyRow();
      ids.push_back(first + static_cast<int32_t>(i));
    }
    EXPECT_EQ(Creator()->CreateNewBill("查找单", "1\t1\t备注\t编辑框\t0\t0\t允许\t\t;", 4,
                                       static_cast<int32_t>(shown.size()), body, "库存管理", "",
                                       ""),
              Variant());
    return ids;
  }
};

TEST_F(TreeLookupsTest, HelpCodeNewFindsTheRowOfTheColumnsSource) {
  const TestTree tree = CreateTree();
  const TestTree regions = CreateTree(7, "地区");
  PutNode(regions.id, 10000, 1, {1}, "001", 0, 0, "华北");
  PutNode(regions.id, 50000, 2, {1, 1}, "001001", 1, 0, "北京");
  Register(regions.id, 10000, "HB");
  Register(regions.id, 50000, "BJ");
  accountSet_.Exec("insert into ta_1 (l_id, l_1) values (7, '箱')");
  Register(1, 7, "X");
  // A column of the items that takes its values from the regions' names.
  const int32_t region =
      AddDetailFields(tree, {{.name = "地区", .type = "整数型", .tid = S(regions.id),
                              .lid = S(regions.nodeName)}})
          .at(0);
  struct Case {
    int32_t table;
    std::string typed;
    int32_t column;
    std::string answer;
  } cases[] = {
      {tree.detail(), "BJ", region, "50000\t北京\t1"},          // a leaf of the tree
      {tree.detail(), "HB", region, "10000\t华北\t0"},          // a node with children
      {tree.detail(), "x", tree.unit, "7\t箱\t1"},              // a list without l_IsDetail
      {regions.id, "bj ", regions.nodeName, "50000\t北京\t1"},  // a plain column
      {tree.detail(), "", region, ""},
      {tree.detail(), "B", region, ""},
      {tree.detail(), "B%", region, ""},
      {tree.detail(), "x' or '1'='1", tree.unit, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trees()->HelpCodeNew(c.table, c.typed, c.column), Variant::Text(c.answer)) << c.typed;
  EXPECT_EQ(messages_.Count(), 0u);
}

// A typed text names the item whose code it is (a detail row's: its node's code and its number),
// else the one whose help code it is, else the one whose shown value it is, each compared without
// regard to case or trailing blanks.
TEST_F(TreeLookupsTest, HelpCodeNewTakesACodeThenAHelpCodeThenAName) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {1}, "001", 1, 0, "工具");
  PutItem(tree, 10001, 10000, 1, "Hammer");
  PutItem(tree, 10002, 10000, 2, "P1");
  PutItem(tree, 10003, 10000, 3, "001001");
  Register(tree.detail(), 10001, "H");
  Register(tree.detail(), 10003, "P1");
  struct Case {
    std::string typed;
    std::string answer;
  } cases[] = {
      {"001001", "10001\tHammer\t1"},  // a code before another item's name
      {"001002", "10002\tP1\t1"},
      {"P1", "10003\t001001\t1"},  // a help code before another item's name
      {"h", "10001\tHammer\t1"},
      {"Hammer", "10001\tHammer\t1"},  // a name
      {"hammer ", "10001\tHammer\t1"},
      {"Ham", ""},
      {"001", ""},  // the node is no item of the detail table
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trees()->HelpCodeNew(tree.detail(), c.typed, tree.name), Variant::Text(c.answer))
        << c.typed;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeLookupsTest, HelpCodesCompareWithoutRegardToCaseAndPreferTheSameCase) {
  const TestTree regions = CreateTree(7, "地区");
  for (int32_t id : {10000, 20000, 30000})
    PutNode(regions.id, id, 1, {id / 10000}, "00" + std::to_string(id / 10000), 1, 0,
            "区" + std::to_string(id / 10000));
  Register(regions.id, 10000, "Ab");
  Register(regions.id, 20000, "AB");
  Register(regions.id, 30000, std::nullopt);
  struct Case {
    std::string typed;
    int32_t id;
  } cases[] = {{"AB", 20000}, {"Ab", 10000}, {"ab", 10000}, {"AB  ", 20000}, {"", 0}, {"C", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Trees()->HelpCode(regions.id, c.typed), Variant::Int(c.id)) << c.typed;
    const Variant found = Trees()->HelpCodeNew(regions.id, c.typed, regions.nodeName);
    EXPECT_EQ(found, Variant::Text(c.id == 0 ? "" : S(c.id) + "\t区" + S(c.id / 10000) + "\t1"))
        << c.typed;
  }
  // A failed lookup answers no text at all.
  EXPECT_EQ(Trees()->HelpCodeNew(99998, "AB", 1), Variant());
  EXPECT_EQ(Trees()->HelpCode(regions.id, "AB"), Variant::Int(20000));
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(TreeLookupsTest, DeriveDataFormatsTheSourceValueByItsType) {
  const TestTree tree = CreateTree();
  const int32_t d = tree.detail();
  const std::vector<int32_t> added =
      AddDetailFields(tree, {{.name = "日期", .type = "日期型"}, {.name = "件数", .type = "整数型"}});
  ASSERT_EQ(added.size(), 2u);
  const int32_t date = added[0], count = added[1];
  PutItem(tree, 20001, 20000, 1, "乙  ");
  // A bill's columns showing the items' name, weight, date and count.
  const std::vector<int32_t> lookups = LookupsOf(d, {tree.name, tree.weight, date, count});
  const std::map<int32_t, int32_t> lookupOf{
      {tree.name, lookups[0]}, {tree.weight, lookups[1]}, {date, lookups[2]}, {count, lookups[3]}};
  struct Case {
    std::string why;
    int32_t shown;  // the source field
    std::optional<int32_t> bit;
    std::string value;  // SQL
    std::string answer;
  } cases[] = {
      {"a text", tree.name, std::nullopt, "'乙  '", "乙"},
      {"a real", tree.weight, 3, "1234.5", "1,234.500"},
      {"a negative real", tree.weight, 1, "-1234567.5", "-1,234,567.5"},
      {"four decimals", tree.weight, 4, "1234.5", "1,234.5000"},
      {"no decimals", tree.weight, 0, "1234.5", "1,234.50"},
      {"nine decimals", tree.weight, 9, "1234.5", "1,234.50"},
      {"decimals not set", tree.weight, std::nullopt, "2", "2.00"},
      {"a real 0", tree.weight, 3, "0", ""},
      {"a NULL real", tree.weight, 3, "null", ""},
      {"a date", date, std::nullopt, "'2005-03-07'", "2005-03-07"},
      {"the empty date", date, std::nullopt, "'1900-01-01'", ""},
      {"an integer", count, std::nullopt, "12", "12"},
      {"an integer 0", count, std::nullopt, "0", ""},
  };
  for (const Case& c : cases) {
    // Decimals no designer sets: only account sets the older system made carry l_bit.
    accountSet_.Exec("update ta_tablestruct set l_bit = $1 where l_id = $2",
                     {c.bit ? db::Param(*c.bit) : db::Param::Null(), c.shown});
    accountSet_.Exec("update ta_" + S(d) + " set l_" + S(c.shown) + " = " + c.value +
                     " where l_id = 20001");
    EXPECT_EQ(Trees()->DeriveData(0, lookupOf.at(c.shown), 20001),
              Variant::Text(c.answer + "\t20001"))
        << c.why;
  }
  // No source row, and a field that is no lookup, show nothing.
  EXPECT_EQ(Trees()->DeriveData(0, lookups[0], 20009), Variant::Text("\t20009"));
  EXPECT_EQ(Trees()->DeriveData(0, tree.name, 20001), Variant::Text("\t20001"));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeLookupsTest, DeriveDataFollowsALookupSourceASecondStep) {
  const TestTree tree = CreateTree();
  const int32_t d = tree.detail();
  const int32_t count = AddDetailFields(tree, {{.name = "件数", .type = "整数型"}}).at(0);
  // A lookup of the detail rows' own integer column.
  const int32_t own =
      AddDetailFields(tree, {{.name = "参照", .type = "整数型", .tid = S(d), .lid = S(count)}})
          .at(0);
  accountSet_.Exec("insert into ta_1 (l_id, l_1) values (7, '箱')");
  PutItem(tree, 20001, 20000, 1, "乙", 7);
  PutItem(tree, 20002, 20000, 2, "甲");
  accountSet_.Exec("update ta_" + S(d) + " set l_" + S(own) + " = 20002, l_" + S(count) +
                   " = 5 where l_id = 20001");
  accountSet_.Exec("update ta_" + S(d) + " set l_" + S(count) + " = 0 where l_id = 20002");
  // A bill's columns showing the unit, itself a lookup of the units, and the own lookup.
  const std::vector<int32_t> lookups = LookupsOf(d, {tree.unit, own});
  const int32_t unit = lookups.at(0), second = lookups.at(1);
  // The answer's id is the one the first source row holds.
  EXPECT_EQ(Trees()->DeriveData(0, unit, 20001), Variant::Text("箱\t7"));
  // The second step shows an integer 0 (and a NULL one) as 0.
  EXPECT_EQ(Trees()->DeriveData(0, second, 20001), Variant::Text("0\t20002"));
  accountSet_.Exec("update ta_" + S(d) + " set l_" + S(count) + " = null where l_id = 20002");
  EXPECT_EQ(Trees()->DeriveData(0, second, 20001), Variant::Text("0\t20002"));
  // A source row that holds no id, or is missing.
  EXPECT_EQ(Trees()->DeriveData(0, unit, 20002), Variant::Text("\t0"));
  EXPECT_EQ(Trees()->DeriveData(0, unit, 20009), Variant::Text("\t0"));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeLookupsTest, NameToIDDoesNothing) {
  EXPECT_EQ(Trees()->NameToID(9, "abc", 20), Variant());
  EXPECT_EQ(Trees()->NameToID(0, "", 0), Variant());
}

}  // namespace
}  // namespace koval::test
