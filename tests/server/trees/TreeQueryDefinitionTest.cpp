// Creating, altering and deleting tree-query definitions, and the design platform's layout.
#include <gtest/gtest.h>

#include "common/TabRowText.h"
#include "server/base/IDeleteTable.h"
#include "tests/server/trees/TreeQueryFixture.h"
#include "tests/support/Command.h"

namespace koval::test {
namespace {

constexpr const char* kBody = "open result for select 1, 0, 1;";

// A column row of thirteen cells.
std::string ColumnRow(const std::string& name, const std::string& type, int width,
                      const std::string& align, int total, int thousands, int table, int field,
                      const std::string& formula, int derived, int tree, const std::string& heading,
                      int chart) {
  TabRowWriter row;
  row.Cell(name).Cell(type).Cell(width).Cell(align).Cell(total).Cell(thousands).Cell(table);
  row.Cell(field).Cell(formula).Cell(derived).Cell(tree).Cell(heading).Cell(chart);
  return row.EndRow().text();
}

// The bodies of one definition; the unnamed ones empty.
struct Bodies {
  std::string summary;
  std::string detail;
  std::string byCondition;
  std::string detailByCondition;
  std::string chart;
};

class TreeQueryDefinitionTest : public TreeQueryFixture {
 protected:
  Variant Create(const Bodies& bodies, int32_t kind = 8, const std::string& columns = "",
                 int32_t sourceid = 0, int32_t kjTable = 0, int32_t kjField = 0) {
    return Queries()->CreateTreeQuery("库存查询", columns, kind, 3, bodies.summary, "查询报表", 0,
                                      bodies.detail, sourceid, bodies.byCondition,
                                      bodies.detailByCondition, 0, "", "", "", 0, 0, 0, kjTable,
                                      kjField, bodies.chart);
  }
  Lines Procedures(int32_t id) {
    return Query(
        "select proname from pg_proc where pronamespace = 'public'::regnamespace"
        " and proname ~ ('^p_' || $1 || '(_|$)') order by proname",
        {S(id)});
  }
  Lines Everything(int32_t id) {
    Lines rows;
    for (const char* table : {"ta_tablename", "ta_treequery"})
      for (const std::string& row :
           Query("select count(*) from " + std::string(table) + " where l_id = $1", {id}))
        rows.push_back(std::string(table) + " " + row);
    for (const char* table : {"ta_tablestruct", "ta_billstruct"})
      for (const std::string& row :
           Query("select count(*) from " + std::string(table) + " where L_tablenameID = $1", {id}))
        rows.push_back(std::string(table) + " " + row);
    for (const std::string& procedure : Procedures(id)) rows.push_back(procedure);
    return rows;
  }
};

TEST_F(TreeQueryDefinitionTest, CreationWritesTheDefinitionItsColumnsAndProcedures) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  const std::string columns =
      ColumnRow("名称", "字符型", 160, "居左", 0, 0, 8, 3002, "", 0, 1, "", 0) +
      ColumnRow("金额", "浮点型", 90, "居右", 1, 1, 0, 0, "[2]=[2]*2", 2, 0, "金额组", 3);
  const std::string name = "O'Neil \"库存\"查询", module = "查询'; drop table ta_1;--";
  EXPECT_EQ(Queries()->CreateTreeQuery(name, columns, 8, 5, kBody, module, 99, kBody, 0, kBody,
                                       kBody, 1, "双", "双数据", "过滤", 1, 1, 8, 0, 0, ""),
            Variant::Text(""));
  EXPECT_EQ(
      Query("select l_id, l_name, l_type, l_tablename, l_extern, IsDoubleGridHeade,"
            " IsDoublePrint, IsDoublePrintData, l_Filter, l_warn, l_showdetail, l_TreeID,"
            " l_tableDetail from ta_tablename where l_id >= $1",
            {id}),
      Lines{Row(id, name, 8, "ta_" + S(id), module, 1, "双", "双数据", "过滤", 1, 1, 8, "null")});
  EXPECT_EQ(Query("select l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID, L_FliedName,"
                  " L_FliedDataType, L_FliedDataName, l_width, l_align, l_tableSouceID,"
                  " l_FliedID, l_istotal, l_isbit, l_Formula, l_isDerive, L_Tree,"
                  " DoubleGridHeadeName, l_TBtype from ta_tablestruct where l_id >= $1"
                  " order by l_number",
                  {f}),
            (Lines{Row(f, "ta_" + S(id), 8, 5, id, "名称", "varchar", "l_" + S(f), 160, 1, 8, 3002,
                       0, 0, "", 0, 1, "名称", 0),
                   Row(f + 1, "ta_" + S(id), 8, 5, id, "金额", "float", "l_" + S(f + 1), 90, 7, 0,
                       0, 1, 1, "[2]=[2]*2", 2, 0, "金额组", 3)}));
  EXPECT_EQ(Procedures(id), (Lines{"p_" + S(id), "p_" + S(id) + "_detail", "p_" + S(id) + "_noqq",
                                   "p_" + S(id) + "_noqq_detail", "p_" + S(id) + "_tb"}));
  // No view and no table: a run keeps its chosen rows to itself.
  EXPECT_EQ(Relations("r", "ta_table_" + S(id)), Lines{});
  EXPECT_EQ(Relations("v", "ta_" + S(id)), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeQueryDefinitionTest, WhichProceduresAreMade) {
  struct Case {
    const char* why;
    int32_t kind;
    Bodies bodies;
    Lines suffixes;
  } cases[] = {
      {"a summary brings its detail and chart", 8, {kBody}, {"", "_detail", "_tb"}},
      {"a tree query without detail alike", 9, {kBody}, {"", "_detail", "_tb"}},
      {"no summary, a condition body of two characters",
       8,
       {"", "", "--"},
       {"_noqq", "_noqq_detail"}},
      {"a condition body of one character makes no pair",
       8,
       {kBody, "", "-"},
       {"", "_detail", "_tb"}},
      {"another kind makes no procedure", 1, {kBody, kBody, kBody, kBody}, {}},
  };
  for (const Case& c : cases) {
    const int32_t id = NextId("ta_tablename");
    EXPECT_EQ(Create(c.bodies, c.kind), Variant::Text("")) << c.why;
    Lines expected;
    for (const std::string& suffix : c.suffixes) expected.push_back("p_" + S(id) + suffix);
    EXPECT_EQ(Procedures(id), expected) << c.why;
    EXPECT_EQ(Query("select l_type from ta_tablename where l_id = $1", {id}), Lines{S(c.kind)})
        << c.why;
  }
}

TEST_F(TreeQueryDefinitionTest, BodyThatDoesNotCompileLeavesNothingBehind) {
  const int32_t id = NextId("ta_tablename");
  const std::string columns = ColumnRow("名称", "字符型", 160, "居左", 0, 0, 0, 0, "", 0, 0, "", 0);
  for (const Bodies& bodies : {Bodies{kBody, "open result for selec 1;"},
                               Bodies{kBody, kBody, kBody, kBody, "not pl/pgsql"}}) {
    messages_.Clear();
    EXPECT_EQ(Create(bodies, 8, columns, kSupplierControl), Variant::Int(1));
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_EQ(messages_.Messages()[0].caption, "提示");
    EXPECT_NE(messages_.Messages()[0].text.find("syntax error"), std::string::npos)
        << messages_.Messages()[0].text;
  }
  EXPECT_EQ(Everything(id),
            (Lines{"ta_tablename 0", "ta_treequery 0", "ta_tablestruct 0", "ta_billstruct 0"}));
  EXPECT_EQ(NextId("ta_tablename"), id);
}

TEST_F(TreeQueryDefinitionTest, HeadFieldIsACopyOfTheBillsControlWithItsOwnId) {
  const int32_t id = NextId("ta_tablename"), h = NextId("ta_billstruct");
  // A row left under the id the definition will take goes.
  accountSet_.Exec("insert into ta_billstruct (l_id, L_tablenameID, l_Name) values (0, $1, '旧')",
                   {id});
  EXPECT_EQ(Create({kBody}, 8, "", kSupplierControl), Variant::Text(""));
  EXPECT_EQ(Query("select l_id, l_Station, l_State, l_Name, l_property, l_tableSouceID,"
                  " l_FliedID, l_tablename, L_FliedDataName, l_IsNull, l_FliedProperty,"
                  " L_FliedDataType from ta_billstruct where L_tablenameID = $1",
                  {id}),
            Lines{Row(h, 1, 1, "供应商", "组合框", 70, 3011, "", "", 0, 0, "int")});
  // A source of its own: the product's name field.
  const int32_t second = NextId("ta_tablename");
  EXPECT_EQ(Create({kBody}, 8, "", kSupplierControl, kItems, kItemNameField), Variant::Text(""));
  EXPECT_EQ(Query("select l_Name, l_property, l_tableSouceID, l_FliedID from ta_billstruct"
                  " where L_tablenameID = $1",
                  {second}),
            Lines{Row("品名", "编辑框", kItems, kItemNameField)});
  // Without a head field to copy there is nothing to give a source.
  const int32_t third = NextId("ta_tablename");
  EXPECT_EQ(Create({kBody}, 8, "", 0, kItems, kItemNameField), Variant::Text(""));
  EXPECT_EQ(Query("select count(*) from ta_billstruct where L_tablenameID = $1", {third}),
            Lines{"0"});
}

TEST_F(TreeQueryDefinitionTest, AlterationRebuildsTheDefinitionUnderItsId) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Queries()->CreateTreeQuery(
                "旧", ColumnRow("旧列", "字符型", 10, "居左", 0, 0, 0, 0, "", 0, 0, "", 4), 8, 1,
                kBody, "旧模块", 0, kBody, 0, kBody, kBody, 0, "", "", "", 0, 0, 8, 0, 0, ""),
            Variant::Text(""));
  const std::string columns =
      ColumnRow("名称", "字符型", 160, "居左", 0, 0, 0, 0, "", 0, 0, "", 4) +
      ColumnRow("数量", "浮点型", 90, "居右", 1, 1, 0, 0, "", 0, 0, "", 5);
  const std::string newSummary = "open result for select 2, 0, 1;";
  EXPECT_EQ(Queries()->AlterTreeQuery(id, "新", columns, 8, 2, newSummary, "新模块", 0,
                                      "open result for select ta_table_ID;", kSupplierControl, "",
                                      "", "双", "", "f", 1, 1),
            Variant());
  EXPECT_EQ(Query("select l_name, l_extern, IsDoubleGridHeade, l_Filter, l_warn, l_showdetail,"
                  " l_TreeID from ta_tablename where l_id = $1",
                  {id}),
            Lines{Row("新", "新模块", 1, "f", 1, 1, "null")});
  EXPECT_EQ(Query("select L_FliedName, L_tableCols, l_TBtype from ta_tablestruct"
                  " where L_tablenameID = $1 order by l_number",
                  {id}),
            (Lines{Row("名称", 2, "null"), Row("数量", 2, "null")}));
  EXPECT_EQ(Query("select l_Name from ta_billstruct where L_tablenameID = $1", {id}),
            Lines{"供应商"});
  // The chart procedure is not made again; the work table's name is the query's own.
  EXPECT_EQ(Procedures(id), (Lines{"p_" + S(id), "p_" + S(id) + "_detail"}));
  EXPECT_EQ(Query("select prosrc like '%ta_table_' || $1 || ';%' from pg_proc where proname = $2",
                  {S(id), "p_" + S(id) + "_detail"}),
            Lines{"t"});
  EXPECT_EQ(RowsOf(Queries()->FillDataNew(id, 3, "2024-01-01", "2024-01-31", 0, "", 9, "")),
            Lines{"2|0|1"});
}

TEST_F(TreeQueryDefinitionTest, DeletingTheDefinitionRemovesEverythingItMade) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Create({kBody, kBody, kBody, kBody, ""}, 8,
                   ColumnRow("名称", "字符型", 160, "居左", 0, 0, 0, 0, "", 0, 0, "", 0),
                   kSupplierControl),
            Variant::Text(""));
  Queries()->SaveData("库存查询", "查询报表", "产品资料", "a", "b", 0);
  EXPECT_EQ(Everything(id),
            (Lines{"ta_tablename 1", "ta_treequery 1", "ta_tablestruct 1", "ta_billstruct 1",
                   "p_" + S(id), "p_" + S(id) + "_detail", "p_" + S(id) + "_noqq",
                   "p_" + S(id) + "_noqq_detail", "p_" + S(id) + "_tb"}));
  auto deleter = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deleter);
  deleter->DelTable(id, 8, "库存查询");
  EXPECT_EQ(Everything(id),
            (Lines{"ta_tablename 0", "ta_treequery 0", "ta_tablestruct 0", "ta_billstruct 0"}));
}

TEST_F(TreeQueryDefinitionTest, LayoutIsStoredOnceAndAnsweredWithTheDefinitionsOptions) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Queries()->CreateTreeQuery("库存查询", "", 8, 0, "", "查询报表", 0, "", 0, "", "", 0,
                                       "双", "双数据", "f", 1, 1, 8, 0, 0, ""),
            Variant::Text(""));
  // 0 stands for the newest definition; a second layout replaces the first.
  EXPECT_EQ(Queries()->SaveData("x", "y", "z", "old", "old", 0), Variant());
  EXPECT_EQ(Queries()->SaveData("库存'查询", "查询报表", "产品资料", "\t1\t名称;", "\t1\t2;", id),
            Variant());
  EXPECT_EQ(
      GridLines(Queries()->FillCreateGrid(id)),
      (Lines{"columns 12", S(id) + "|库存'查询|查询报表|产品资料|\t1\t名称;|\t1\t2;|双|双数据|"
                                   "f|1|1|8"}));
  EXPECT_EQ(Query("select count(*) from ta_treequery where l_id = $1", {id}), Lines{"1"});
  EXPECT_EQ(GridLines(Queries()->FillCreateGrid(id + 1)), Lines{"columns 12"});
  // A layout whose definition is gone answers the options empty.
  accountSet_.Exec("delete from ta_tablename where l_id = $1", {id});
  EXPECT_EQ(
      GridLines(Queries()->FillCreateGrid(id)),
      (Lines{"columns 12", S(id) + "|库存'查询|查询报表|产品资料|\t1\t名称;|\t1\t2;||||0|0|0"}));
}

TEST_F(TreeQueryDefinitionTest, TreeShowColNamesAnItemByItsTreeShowColumns) {
  EXPECT_EQ(Queries()->TreeShowCol(kItems),
            Variant::Text(",coalesce(\"l_20\"::text, '') as l_name"));
  accountSet_.Exec("update ta_tablestruct set l_isTreeShow = 1 where l_id = 21");
  accountSet_.Exec("update ta_9 set l_21 = '1L' where l_id = 111");
  const Variant name = Queries()->TreeShowCol(kItems);
  ASSERT_TRUE(name.isString());
  EXPECT_EQ(Query("select l_id" + name.str() + " from ta_9 where l_id in (111, 112) order by 1"),
            (Lines{"111|橙汁\\1L", "112|苹果汁\\"}));
  // A table without tree-show columns names every item 0.
  EXPECT_EQ(Queries()->TreeShowCol(kPurchaseRows), Variant::Text(",'0'::text as l_name"));
}

TEST_F(TreeQueryDefinitionTest, MethodsAreReachableByName) {
  int status = 0;
  const std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.TreeQuery TreeShowCol 9", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(output.find("coalesce(\"l_20\"::text, '') as l_name"), std::string::npos) << output;
  const std::string grid =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.TreeQuery FillCreateGrid 82", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(grid.substr(0, grid.find('\n')), "grid 1 x 12") << grid;
}

TEST(TreeQueryWithoutLogin, AnswersFailureAndTouchesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  db::Connection c;
  accountSet.Open(c);
  const Lines before = Rows(c, "select count(*) from ta_tablename");
  auto queries = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
  ASSERT_TRUE(queries);
  EXPECT_EQ(queries->CreateTreeQuery("x", "", 8, 0, kBody, "m", 0, "", 0, "", "", 0, "", "", "", 0,
                                     0, 0, 0, 0, ""),
            Variant::Int(1));
  EXPECT_EQ(queries->FillDataNew(82, 19, "2024-01-01", "2024-01-31", 0, "", 9, ""), Variant());
  EXPECT_EQ(queries->SaveData("x", "y", "z", "a", "b", 0), Variant());
  EXPECT_EQ(Rows(c, "select count(*) from ta_tablename"), before);
  EXPECT_EQ(Rows(c, "select count(*) from ta_treequery"), Lines{"1"});
  EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
