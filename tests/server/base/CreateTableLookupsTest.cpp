/*
 * Checks the lookups made on existing table definitions: grids of tables and fields, and single
 * answers such as an id, a kind or whether a name is taken. Grid unpacks a packed answer into
 * lines of text, and Kinds reduces a three-column one to the kinds it contains. Most expected ids
 * and names come from rows already in the fixture's account set; two tests first create a
 * definition of their own. An unknown id is answered with empty text, zero or a grid without rows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/PackedGrid.h"
#include "tests/support/DefinitionsFixture.h"

namespace koval::test {
namespace {

// A grid answer as rows of "|"-joined cells, its column count first.
Lines Grid(const Variant& answer) {
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return {"not a grid"};
  Lines lines{"columns " + S(grid->Columns())};
  for (int r = 0; r < grid->Rows(); ++r) {
    std::string row;
    for (int c = 0; c < grid->Columns(); ++c) row += (c ? "|" : "") + grid->CellString(r, c);
    lines.push_back(row);
  }
  return lines;
}

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The kinds of a grid of l_id, l_name, l_type, as a sorted list without repeats.
std::vector<int> Kinds(const Lines& grid) {
  std::vector<int> kinds;
  for (size_t i = 1; i < grid.size(); ++i)
    kinds.push_back(std::stoi(grid[i].substr(grid[i].rfind('|') + 1)));
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  return kinds;
}

using CreateTableLookups = DefinitionsFixture;

TEST_F(CreateTableLookups, TableNameOffersTheSourcesADesignerMayPick) {
  Lines trees = Grid(Creator()->TableName(2));
  EXPECT_EQ(trees.at(0), "columns 3");
  EXPECT_EQ(trees.at(1), "1|计量单位|1");  // by kind, then id
  EXPECT_EQ(Kinds(trees), (std::vector<int>{1, 2, 7}));

  Lines withDetails = Grid(Creator()->TableName(3));
  EXPECT_EQ(Kinds(withDetails), (std::vector<int>{1, 2, 3, 7}));
  EXPECT_EQ(withDetails.at(1), "1|计量单位|1");
  // Kind 7 standing second proves the order: sorted by kind, the rows of kinds 2 and 3 would have
  // to come before it.
  EXPECT_EQ(withDetails.at(2), "2|工程|7");  // by id

  Lines all = Grid(Creator()->TableName(7));
  EXPECT_EQ(Kinds(all), (std::vector<int>{1, 2, 3, 4, 5, 7, 11, 12, 13}));
  EXPECT_FALSE(Has(all, "88|销售明细查询|6"));
}

TEST_F(CreateTableLookups, TableFieldNamesOfATableAndOfAnOrder) {
  const Lines fields15 = {"columns 3",    "88|产品|15",   "72|数量|15",
                          "75|辅数量|15", "3017|单价|15", "2017|金额|15"};
  EXPECT_EQ(Grid(Creator()->tableFiledName(15)), fields15);
  // An order lists the body fields of the bill type it was defined on.
  Lines order = Grid(Creator()->tableFiledName(52));
  // The last cell is 55 although 52 was asked for: the rows belong to the bill type.
  EXPECT_EQ(order.at(1), "230|产品|55");
  EXPECT_EQ(order, Grid(Creator()->tableFiledName(55)));
  EXPECT_EQ(Grid(Creator()->tableFiledName(99999)), Lines{"columns 3"});
}

TEST_F(CreateTableLookups, ExternNameIsTheModule) {
  EXPECT_EQ(Creator()->GetExternName(14), Variant::Text("采购管理"));
  // An unknown id gives empty text and no message, while the null module below gives an empty
  // Variant and one message. The two must stay distinguishable.
  EXPECT_EQ(Creator()->GetExternName(99999), Variant::Text(""));
  EXPECT_EQ(messages_.Count(), 0u);
  // A damaged row: every writer stores a module.
  accountSet_.Exec("update ta_tablename set l_extern = null where l_id = 14");
  EXPECT_EQ(Creator()->GetExternName(14), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(CreateTableLookups, CheckTableNameKnowsNamesAndModules) {
  struct Case {
    const char* name;
    int32_t taken;
  } cases[] = {
      {"采购入库单", 1}, {"采购管理", 1}, {"采购入库单  ", 1},
      {"采购入库", 0},   {"O'Neil", 0},   {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Creator()->CheckTableName(c.name), Variant::Int(c.taken)) << c.name;
  // Stored as "Mixed" and asked for as "mIXED", so the match has to ignore case.
  ASSERT_EQ(Creator()->CreateNewTable("Mixed", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "其他"),
            Variant());
  EXPECT_EQ(Creator()->CheckTableName("mIXED"), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateTableLookups, TableIdFindsABillOrAnOrderOfThatName) {
  struct Case {
    const char* name;
    int32_t kind;
    int32_t id;
  } cases[] = {
      {"采购入库单", 4, 14}, {"销售订单", 4, 52}, {"计量单位", 4, 0},
      {"计量单位", 1, 1},    {"无此表", 4, 0},
  };
  // Kind 4 also finds order 52, whose own kind is 11, but not table 1, which answers only to kind
  // 1.
  for (const Case& c : cases)
    EXPECT_EQ(Creator()->tableID(c.name, c.kind), Variant::Int(c.id)) << c.name;
}

TEST_F(CreateTableLookups, TableNameByTypeTakesAListOfKinds) {
  Lines bills = Grid(Creator()->TableNameByType("4,11"));
  EXPECT_EQ(Kinds(bills), (std::vector<int>{4, 11}));
  EXPECT_EQ(bills.at(1), "12|项目领料单|4");
  EXPECT_TRUE(Has(bills, "52|销售订单|11"));
  EXPECT_EQ(Grid(Creator()->TableNameByType(" 4 , 11 ")), bills);
  EXPECT_EQ(messages_.Count(), 0u);

  // The list must be numbers and commas. Anything else, the empty list included, gives an empty
  // answer and one message; the messages are cleared per case so that the count is its own.
  for (const char* refused : {"4);x", "", "4,11;drop table ta_1"}) {
    messages_.Clear();
    EXPECT_EQ(Creator()->TableNameByType(refused), Variant()) << refused;
    auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u) << refused;
    EXPECT_EQ(shown[0].caption, "提示");
  }
  // ta_1 still has its two columns, so the statement appended to the list was never run.
  EXPECT_EQ(ColumnsOf("ta_1").size(), 2u);
}

TEST_F(CreateTableLookups, TableNameTypeAndThePrintOptions) {
  EXPECT_EQ(Creator()->TableNameType(52), Variant::Int(11));
  EXPECT_EQ(Creator()->TableNameType(99999), Variant::Int(0));
  // Bill 14 has a row whose two cells are empty; an unknown id has no row at all.
  EXPECT_EQ(Grid(Creator()->TableNameDoublePrint(14)), (Lines{"columns 2", "|"}));
  EXPECT_EQ(Grid(Creator()->TableNameDoublePrint(99999)), Lines{"columns 2"});
  const int32_t printed = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill(
                "双联单", "1\t1\t备注\t编辑框\t0\t0\t允许\t\t;", 4, 1,
                "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;", "库存管理",
                "1", "数据"),
            Variant());
  EXPECT_EQ(Grid(Creator()->TableNameDoublePrint(printed)), (Lines{"columns 2", "1|数据"}));
}

}  // namespace
}  // namespace koval::test
