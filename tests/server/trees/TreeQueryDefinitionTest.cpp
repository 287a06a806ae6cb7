// Creating, altering and deleting tree-query definitions, and the design platform's layout.
#include <gtest/gtest.h>

#include "common/TabRowText.h"
#include "platform/db/Error.h"
#include "server/billcore/IAlterMainControl.h"
#include "server/billcore/IDeleteTable.h"
#include "tests/server/trees/TreeQueryFixture.h"
#include "tests/support/Command.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

// Runs tree-query definitions through their life against a real account set: written, created,
// altered, deleted, and given a saved design layout. Tests of the writer install hand-written
// procedure bodies inside a transaction, while tests of the ITreeQuery component send generated
// texts together with the design they were made from. Results are then read back from the
// definition tables, from pg_proc and from the recorded messages. Ids are predicted with NextId
// before a write, so nothing else may take an id between the prediction and the call. The constant
// below is the smallest body these tests install where the content does not matter.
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

// Adds to the fixture two ways of making a definition, Write for free bodies and Create for
// generated ones, and the readers that show what a definition left in the database.
class TreeQueryDefinitionTest : public TreeQueryFixture {
 protected:
  // A definition written straight through the writer with hand-written bodies.
  int32_t Write(const Bodies& bodies, int32_t kind = 8, const std::string& columns = "",
                int32_t sourceid = 0, int32_t kjTable = 0, int32_t kjField = 0) {
    return WriteDirectly({.name = "库存查询",
                          .columns = columns,
                          .kind = kind,
                          .tableCols = 3,
                          .module = "查询报表",
                          .bodies = {.summary = bodies.summary,
                                     .detail = bodies.detail,
                                     .chart = bodies.chart,
                                     .summaryByCondition = bodies.byCondition,
                                     .detailByCondition = bodies.detailByCondition},
                          .sourceid = sourceid,
                          .headSourceTable = kjTable,
                          .headSourceField = kjField});
  }
  // The pattern ends in an underscore or the end of the name, so id 12 finds p_12 and p_12_detail
  // but not p_123. Sorting by name gives the plain procedure first, then _detail, _noqq,
  // _noqq_detail and _tb, which is the order the expected lists use.
  Lines Procedures(int32_t id) {
    return Query(
        "select proname from pg_proc where pronamespace = 'public'::regnamespace"
        " and proname ~ ('^p_' || $1 || '(_|$)') order by proname",
        {S(id)});
  }
  // Gives one "table count" line for four tables, followed by the procedure names. A definition
  // that is wholly gone therefore still answers four lines ending in 0, not an empty list.
  Lines Everything(int32_t id) {
    Lines rows;
    for (const char* table : {"ta_tablename", "ta_treequery"})
      for (const std::string& row :
           Query("select count(*) from " + std::string(table) + " where l_id = $1", {id}))
        rows.push_back(std::string(table) + " " + row);
    // These two tables hold rows that belong to the definition and have ids of their own, so they
    // are counted by L_tablenameID instead of l_id.
    for (const char* table : {"ta_tablestruct", "ta_billstruct"})
      for (const std::string& row :
           Query("select count(*) from " + std::string(table) + " where L_tablenameID = $1", {id}))
        rows.push_back(std::string(table) + " " + row);
    for (const std::string& procedure : Procedures(id)) rows.push_back(procedure);
    return rows;
  }

  // A query with detail over the tree, its second condition the supplier's head field.
  treequerysql::TreeQueryDesign StockDesign() {
    return Design(
        {NameRow(1), NumberRow(2, "购入"), NumberRow(3, "售出")},
        {Purchases(2),
         Sales(3, "", true),
         {2, true, kPurchaseRows, kPurchaseQuantity, kPurchaseProduct, "", kSupplierControl}});
  }
  // The expression that names an item is asked from the component itself, so it follows the
  // tree-show columns the account set has at that moment. Generate the texts after any change to
  // those columns, or they will not agree with what the server makes.
  treequerysql::TreeQueryTexts Texts(const treequerysql::TreeQueryDesign& design) {
    return treequerysql::GenerateTreeQuery(design, Queries()->TreeShowCol(kItems).str());
  }
  // CreateTreeQuery as the designer sends it, the sent texts being `texts`.
  Variant Create(com::Ref<ITreeQuery>& queries, const treequerysql::TreeQueryDesign& design,
                 const treequerysql::TreeQueryTexts& texts, const std::string& chart = "",
                 const std::string& name = "库存查询") {
    return queries->CreateTreeQuery(
        name, texts.definition, 8, texts.itemCount, texts.summary, "查询报表", design.treeTable,
        texts.detail, texts.conditionField, texts.summaryByCondition, texts.detailByCondition, 0,
        "双", "双数据", "f", 1, 1, 8, 0, 0, chart, design.treeName,
        treequerysql::DesignerGridText(design.head), treequerysql::DesignerGridText(design.items),
        design.treeDetailField);
  }
  // Answers an empty Variant on success and on refusal alike, so a test has to look at Failed() to
  // tell them apart. The print options are sent empty and the two numbers after them as 0, which
  // lets a test see that the stored options are kept.
  Variant Alter(com::Ref<ITreeQuery>& queries, int32_t id,
                const treequerysql::TreeQueryDesign& design,
                const treequerysql::TreeQueryTexts& texts, const std::string& name = "新") {
    return queries->AlterTreeQuery(
        id, name, texts.definition, 8, texts.itemCount, texts.summary, "新模块", design.treeTable,
        texts.detail, texts.conditionField, texts.summaryByCondition, texts.detailByCondition, "",
        "", "", 0, 0, design.treeName, treequerysql::DesignerGridText(design.head),
        treequerysql::DesignerGridText(design.items), design.treeDetailField);
  }
};

TEST_F(TreeQueryDefinitionTest, TheWriterWritesTheDefinitionItsColumnsAndProcedures) {
  // Taken before the write: the two columns are then expected at f and f + 1, and their field
  // names at l_f and l_(f+1).
  const int32_t f = NextId("ta_tablestruct");
  // The two rows differ in nearly every cell so that a swapped pair shows up. The first has an
  // empty heading and is expected to store its own name there, the second stores 金额组. 居左 is
  // expected as 1 and 居右 as 7, 字符型 as varchar and 浮点型 as float.
  const std::string columns =
      ColumnRow("名称", "字符型", 160, "居左", 0, 0, 8, 3002, "", 0, 1, "", 0) +
      ColumnRow("金额", "浮点型", 90, "居右", 1, 1, 0, 0, "[2]=[2]*2", 2, 0, "金额组", 3);
  // Quotes, a semicolon and a comment sign must arrive in the table as plain characters, exactly
  // as sent.
  const std::string name = "O'Neil \"库存\"查询", module = "查询'; drop table ta_1;--";
  // The bodies here are in the writer's order, so the empty third one is the chart. The _tb
  // procedure is expected below all the same, because the summary brings it.
  const int32_t id = WriteDirectly({.name = name,
                                    .columns = columns,
                                    .kind = 8,
                                    .tableCols = 5,
                                    .module = module,
                                    .bodies = {kBody, kBody, "", kBody, kBody},
                                    .doublePrint = "双",
                                    .doublePrintData = "双数据",
                                    .filter = "过滤",
                                    .warn = 1,
                                    .showDetail = 1,
                                    .treeId = 8});
  // Asking for l_id >= id instead of = also proves that the write made no second definition row.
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
}

// What decides is the kind, whether there is a summary, and the length of the condition body. A
// summary gives three procedures even when its detail and chart are empty, and a condition body
// gives its pair from two characters on, with or without a summary.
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
  // The definition row is written in each case, also for kind 1, where four bodies are given and
  // no procedure comes of them. The reason text is added to a failure because the cases share the
  // same checks.
  for (const Case& c : cases) {
    const int32_t id = Write(c.bodies, c.kind);
    Lines expected;
    for (const std::string& suffix : c.suffixes) expected.push_back("p_" + S(id) + suffix);
    EXPECT_EQ(Procedures(id), expected) << c.why;
    EXPECT_EQ(Query("select l_type from ta_tablename where l_id = $1", {id}), Lines{S(c.kind)})
        << c.why;
  }
}

TEST_F(TreeQueryDefinitionTest, BodyThatDoesNotCompileLeavesNothingBehind) {
  const int32_t id = NextId("ta_tablename");
  // A column and a head field are sent along so that the rollback has rows in more than one table
  // to take back.
  const std::string columns = ColumnRow("名称", "字符型", 160, "居左", 0, 0, 0, 0, "", 0, 0, "", 0);
  // The first pass breaks the detail, the second the chart while the other four bodies are good,
  // so procedures that would compile must not stay behind either.
  for (const Bodies& bodies : {Bodies{kBody, "open result for selec 1;"},
                               Bodies{kBody, kBody, kBody, kBody, "not pl/pgsql"}}) {
    try {
      Write(bodies, 8, columns, kSupplierControl);
      ADD_FAILURE() << "written";
    } catch (const db::Error& e) {
      // The text is checked so that an error of some other origin does not pass for the expected
      // one.
      EXPECT_NE(std::string(e.what()).find("syntax error"), std::string::npos) << e.what();
    }
  }
  // One check after the loop covers both passes: the failed write commits nothing, so the second
  // pass is given the same id as the first, and that id is still the next one at the end.
  EXPECT_EQ(Everything(id),
            (Lines{"ta_tablename 0", "ta_treequery 0", "ta_tablestruct 0", "ta_billstruct 0"}));
  EXPECT_EQ(NextId("ta_tablename"), id);
}

TEST_F(TreeQueryDefinitionTest, HeadFieldIsACopyOfTheBillsControlWithItsOwnId) {
  // Both ids are read before the stray row goes in. That row has l_id 0, and the copy is still
  // expected at h.
  const int32_t id = NextId("ta_tablename"), h = NextId("ta_billstruct");
  // A row left under the id the definition will take goes (a damaged set's: no writer leaves
  // one).
  accountSet_.Exec("insert into ta_billstruct (l_id, L_tablenameID, l_Name) values (0, $1, '旧')",
                   {id});
  // The single row expected below shows two things at once: the stray row is gone, and the copy
  // has the id h while keeping the name, property and source of the bill's control 1.
  EXPECT_EQ(Write({kBody}, 8, "", kSupplierControl), id);
  EXPECT_EQ(Query("select l_id, l_Station, l_State, l_Name, l_property, l_tableSouceID,"
                  " l_FliedID, l_tablename, L_FliedDataName, l_IsNull, l_FliedProperty,"
                  " L_FliedDataType from ta_billstruct where L_tablenameID = $1",
                  {id}),
            Lines{Row(h, 1, 1, "供应商", "组合框", 70, 3011, "", "", 0, 0, "int")});
  // A source of its own: the product's name field.
  const int32_t second = Write({kBody}, 8, "", kSupplierControl, kItems, kItemNameField);
  EXPECT_EQ(Query("select l_Name, l_property, l_tableSouceID, l_FliedID from ta_billstruct"
                  " where L_tablenameID = $1",
                  {second}),
            Lines{Row("品名", "编辑框", kItems, kItemNameField)});
  // Without a head field to copy there is nothing to give a source.
  const int32_t third = Write({kBody}, 8, "", 0, kItems, kItemNameField);
  EXPECT_EQ(Query("select count(*) from ta_billstruct where L_tablenameID = $1", {third}),
            Lines{"0"});
}

// The server runs only what the designers' generator makes of the design it is sent, and keeps
// the layout under the id the call itself took.
TEST_F(TreeQueryDefinitionTest, CreationInstallsTheGeneratedTextsWithTheLayout) {
  treequerysql::TreeQueryDesign design = StockDesign();
  // The chosen tree field ends up in l_DoubleConditionID, and is the last cell that FillCreateGrid
  // answers.
  design.treeDetailField = kPriceField;
  const treequerysql::TreeQueryTexts texts = Texts(design);
  const int32_t id = NextId("ta_tablename");
  // Another workstation's definition made later must not take this one's layout.
  auto queries = Queries();
  EXPECT_EQ(Create(queries, design, texts), Variant::Text(""));
  EXPECT_FALSE(queries.Failed());
  // Makes a newer definition before anything is read. The layout query below asks for l_id >= id
  // and expects one row, so a layout attached to the newer definition would show.
  Write({kBody});
  EXPECT_EQ(Query("select l_name, l_extern, IsDoublePrint, l_Filter, l_warn, l_showdetail,"
                  " l_TreeID from ta_tablename where l_id = $1",
                  {id}),
            Lines{Row("库存查询", "查询报表", "双", "f", 1, 1, 8)});
  EXPECT_EQ(Procedures(id), (Lines{"p_" + S(id), "p_" + S(id) + "_detail", "p_" + S(id) + "_noqq",
                                   "p_" + S(id) + "_noqq_detail", "p_" + S(id) + "_tb"}));
  EXPECT_EQ(Query("select l_id, l_treeName, l_grid, l_grid1, l_DoubleConditionID from ta_treequery"
                  " where l_id >= $1",
                  {id}),
            Lines{Row(id, "产品资料", treequerysql::DesignerGridText(design.head),
                      treequerysql::DesignerGridText(design.items), kPriceField)});
  EXPECT_EQ(
      GridLines(queries->FillCreateGrid(id)).at(1),
      Row(id, "库存查询", "查询报表", "产品资料", treequerysql::DesignerGridText(design.head),
          treequerysql::DesignerGridText(design.items), "双", "双数据", "f", 1, 1, 8, kPriceField));
  // Empty bodies make no procedure and are no difference.
  treequerysql::TreeQueryTexts bare = texts;
  bare.summary = bare.detail = bare.summaryByCondition = bare.detailByCondition = "";
  const int32_t plain = NextId("ta_tablename");
  EXPECT_EQ(Create(queries, design, bare), Variant::Text(""));
  EXPECT_EQ(Procedures(plain), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A name the rights tree cannot hold (more than 40 bytes in GBK) is refused, by the creation and
// by the change, saying how long it may be; nothing is made or changed.
TEST_F(TreeQueryDefinitionTest, ANameTooLongForTheRightsTreeIsRefused) {
  const treequerysql::TreeQueryDesign design = StockDesign();
  const treequerysql::TreeQueryTexts texts = Texts(design);
  // Twenty Chinese characters of two bytes in GBK and one Latin letter: 20 * 2 + 1 = 41 bytes, one
  // over the limit. In UTF-8 the same name has 61 bytes, so the limit cannot be measured on the
  // string as it is held here.
  const std::string tooLong = "一个名字很长很长的树查询用来看是否完整的A";
  const Lines definitions = Query("select l_id, l_name from ta_tablename order by l_id");
  auto queries = Queries();
  EXPECT_EQ(Create(queries, design, texts, "", tooLong), Variant::Int(1));
  EXPECT_TRUE(queries.Failed());
  EXPECT_EQ(Query("select l_id, l_name from ta_tablename order by l_id"), definitions);
  const int32_t id = NextId("ta_tablename");
  // A definition with an allowed name is needed for the change to have something to refuse. ASSERT
  // is used because the checks after it mean nothing without that row.
  ASSERT_EQ(Create(queries, design, texts), Variant::Text(""));
  EXPECT_EQ(Alter(queries, id, design, texts, tooLong), Variant());
  EXPECT_TRUE(queries.Failed());
  EXPECT_EQ(Query("select l_name from ta_tablename where l_id = $1", {id}), Lines{"库存查询"});
  std::vector<std::string> shown;
  for (const ui::Message& m : messages_.Messages()) shown.push_back(m.text);
  // Two equal messages, one from the refused creation and one from the refused change; the
  // successful creation between them adds none.
  EXPECT_EQ(shown, std::vector<std::string>(2, "名称最长40个字节(20个汉字): " + tooLong));
}

TEST_F(TreeQueryDefinitionTest, ATextTheGeneratorDidNotMakeIsRefusedAndNothingIsMade) {
  const treequerysql::TreeQueryDesign design = StockDesign();
  const treequerysql::TreeQueryTexts texts = Texts(design);
  const std::string code = "delete from ta_15; open result for select 1, 0, 1;";
  // tamper changes copies of the texts and of the design, so one case cannot affect the next. The
  // chart is a field of its own because it is a separate argument of Create and not part of the
  // generated texts.
  struct Case {
    const char* why;
    std::function<void(treequerysql::TreeQueryTexts&, treequerysql::TreeQueryDesign&)> tamper;
    std::string chart;
  } cases[] = {
      {"a summary of its own", [&](auto& t, auto&) { t.summary = code; }, ""},
      {"a detail of its own", [&](auto& t, auto&) { t.detail = code; }, ""},
      {"a condition body of its own", [&](auto& t, auto&) { t.summaryByCondition = code; }, ""},
      {"a condition detail of its own", [&](auto& t, auto&) { t.detailByCondition = code; }, ""},
      {"a generated body with a statement more",
       [&](auto& t, auto&) { t.summary.insert(t.summary.rfind("end;"), "delete from ta_15;\n"); },
       ""},
      {"a chart body", [](auto&, auto&) {}, code},
      {"columns the design does not give", [](auto& t, auto&) { t.definition += "x\t;"; }, ""},
      {"another head field", [](auto& t, auto&) { t.conditionField = 2; }, ""},
      {"a design the texts were not made of", [](auto&, auto& d) { d.items.pop_back(); }, ""},
  };
  // Read once for the whole loop: since no case may create a definition, the next id has to stay
  // the same from the first case to the last.
  const int32_t id = NextId("ta_tablename");
  for (const Case& c : cases) {
    // Without clearing, the count of exactly one message would hold only for the first case.
    messages_.Clear();
    treequerysql::TreeQueryTexts sent = texts;
    treequerysql::TreeQueryDesign sentDesign = design;
    c.tamper(sent, sentDesign);
    auto queries = Queries();
    EXPECT_EQ(Create(queries, sentDesign, sent, c.chart), Variant::Int(1)) << c.why;
    EXPECT_TRUE(queries.Failed()) << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(NextId("ta_tablename"), id) << c.why;
    EXPECT_EQ(Procedures(id), Lines{}) << c.why;
  }
  EXPECT_EQ(Query("select count(*) from ta_15"), Lines{"0"});
}

TEST_F(TreeQueryDefinitionTest, AlterationRebuildsATreeQueryUnderItsId) {
  const int32_t id = NextId("ta_tablename");
  auto queries = Queries();
  treequerysql::TreeQueryDesign first = StockDesign();
  first.treeDetailField = kPriceField;
  // The generated condition pair, the chart procedure and the supplier's head field now exist, so
  // the checks after the change can show which of them go.
  ASSERT_EQ(Create(queries, first, Texts(first)), Variant::Text(""));
  // What the console and the alarms keep of it: its picture as the console stores it, and a
  // place in the definition order beyond the designer's view, which no writer sets.
  auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
  ASSERT_EQ(console->AlterPic(Variant::IntList({490}), Variant::IntList({id})), Variant::Int(0));
  accountSet_.Exec("update ta_tablename set l_number = 77 where l_id = $1", {id});
  // Drops the sales column and the supplier condition. With the condition go the head field and
  // the _noqq pair.
  treequerysql::TreeQueryDesign second = Design({NameRow(1), NumberRow(2, "购入")}, {Purchases(2)});
  second.treeName = "产品";
  // Expected in the stored layout as 0, not as -1.
  second.treeDetailField = -1;  // the field list's "no choice"
  EXPECT_EQ(Alter(queries, id, second, Texts(second)), Variant());
  EXPECT_FALSE(queries.Failed());
  // The row stays: renamed, moved, its tree, picture, place, print options and alarm kept.
  EXPECT_EQ(Query("select l_name, l_extern, l_TreeID, l_picture, l_number, IsDoublePrint,"
                  " l_warn from ta_tablename where l_id = $1",
                  {id}),
            Lines{Row("新", "新模块", 8, 490, 77, "双", 1)});
  EXPECT_EQ(Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1"
                  " order by l_number",
                  {id}),
            (Lines{"名称", "购入"}));
  EXPECT_EQ(Query("select count(*) from ta_billstruct where L_tablenameID = $1", {id}), Lines{"0"});
  // The chart procedure is not made again; no condition, no pair.
  EXPECT_EQ(Procedures(id), (Lines{"p_" + S(id), "p_" + S(id) + "_detail"}));
  EXPECT_EQ(Query("select l_treeName, l_grid, l_DoubleConditionID from ta_treequery"
                  " where l_id = $1",
                  {id}),
            Lines{Row("产品", treequerysql::DesignerGridText(second.head), 0)});
  // The bills are seeded only now, to run the rebuilt procedure on them. Within February lies
  // purchase bill 2 with 4 + 6 + 3 = 13; the 15 of January is outside the period, and the sale of
  // 3 does not count because this design has no sales item.
  SeedBills();
  EXPECT_EQ(
      RowsOf(queries->FillDataNew(id, 5, "2024-02-01", "2024-02-29", 0, "", kItems, "")).back(),
      "0|0|1|合   计|13.00");

  // A sent text that the generator does not make is refused and changes nothing.
  treequerysql::TreeQueryTexts tampered = Texts(first);
  tampered.detail = "delete from ta_15; open result for select 1;";
  EXPECT_EQ(Alter(queries, id, first, tampered), Variant());
  EXPECT_TRUE(queries.Failed());
  EXPECT_EQ(Procedures(id), (Lines{"p_" + S(id), "p_" + S(id) + "_detail"}));
  EXPECT_EQ(Query("select l_name from ta_tablename where l_id = $1", {id}), Lines{"新"});
}

// A method that works on tree queries refuses every other kind of definition and leaves it whole.
TEST_F(TreeQueryDefinitionTest, AlterationRefusesADefinitionThatIsNoTreeQuery) {
  const treequerysql::TreeQueryDesign design = StockDesign();
  const treequerysql::TreeQueryTexts texts = Texts(design);
  // A picture of the definition in a few lines: kind and name, then the number of its columns and
  // head fields. For an id without a definition row the first line is absent and just the two
  // counts remain, which compares equally well.
  const auto kept = [&](int32_t id) {
    Lines rows = Query("select l_type, l_name from ta_tablename where l_id = $1", {id});
    for (const char* table : {"ta_tablestruct", "ta_billstruct"})
      for (const std::string& row :
           Query("select count(*) from " + std::string(table) + " where L_tablenameID = $1", {id}))
        rows.push_back(row);
    return rows;
  };
  // A bill's head table, its rows, the tree's item table, and a number far above the others go
  // through the same checks.
  for (int32_t id : {kPurchaseHead, kPurchaseRows, kItems, 999999}) {
    messages_.Clear();
    const Lines before = kept(id);
    auto queries = Queries();
    EXPECT_EQ(Alter(queries, id, design, texts), Variant()) << id;
    EXPECT_TRUE(queries.Failed()) << id;
    EXPECT_EQ(messages_.Count(), 1u) << id;
    EXPECT_EQ(kept(id), before) << id;
    EXPECT_EQ(Procedures(id), Lines{}) << id;
  }
}

TEST_F(TreeQueryDefinitionTest, DeletingTheDefinitionRemovesEverythingItMade) {
  const int32_t id = Write({kBody, kBody, kBody, kBody, ""}, 8,
                           ColumnRow("名称", "字符型", 160, "居左", 0, 0, 0, 0, "", 0, 0, "", 0),
                           kSupplierControl);
  // The writer itself stores no layout, so one is saved here to give the deletion a ta_treequery
  // row to remove.
  Queries()->SaveData("库存查询", "查询报表", "产品资料", "a", "b", id);
  // Checked before deleting as well; otherwise the zeros afterwards could come from rows that were
  // never there.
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

// 0 names the newest definition (the ledger designer saves the layout of the ledger it has just
// made): taken only while it is a tree query or ledger without a layout of its own.
TEST_F(TreeQueryDefinitionTest, ALayoutForTheNewestDefinitionLandsOnlyOnOneWithoutLayout) {
  struct Case {
    const char* why;
    int32_t kind;
    bool withLayout;
    bool stored;
  } cases[] = {{"a ledger just made", 10, false, true},
               {"a tree query just made", 9, false, true},
               {"a tree query that has its layout", 8, true, false},
               {"a bill", 4, false, false}};
  for (const Case& c : cases) {
    // Each pass makes the newest definition itself, which is what the 0 below then stands for.
    const int32_t id = WriteDirectly({.name = "新定义", .kind = c.kind, .module = "查询报表"});
    // Saved under the explicit id and through a component of its own, so that Failed() below
    // speaks only of the save with 0.
    if (c.withLayout) Queries()->SaveData("旧", "查询报表", "", "old", "old", id);
    auto queries = Queries();
    EXPECT_EQ(queries->SaveData("新", "查询报表", "", "new", "new", 0), Variant()) << c.why;
    EXPECT_EQ(queries.Failed(), !c.stored) << c.why;
    // Three outcomes: the new layout was stored, the old one was left in place, or there is still
    // no row, for which nullptr stands.
    const char* grid = c.stored ? "new" : c.withLayout ? "old" : nullptr;
    EXPECT_EQ(Query("select l_grid from ta_treequery where l_id = $1", {id}),
              grid ? Lines{grid} : Lines{})
        << c.why;
  }
}

TEST_F(TreeQueryDefinitionTest, LayoutIsStoredOnceAndAnsweredWithTheDefinitionsOptions) {
  const int32_t id = WriteDirectly({.name = "库存查询",
                                    .kind = 8,
                                    .module = "查询报表",
                                    .doublePrint = "双",
                                    .doublePrintData = "双数据",
                                    .filter = "f",
                                    .warn = 1,
                                    .showDetail = 1,
                                    .treeId = 8});
  auto queries = Queries();
  // A second layout replaces the first.
  EXPECT_EQ(queries->SaveData("x", "y", "z", "old", "old", id), Variant());
  EXPECT_EQ(queries->SaveData("库存'查询", "查询报表", "产品资料", "\t1\t名称;", "\t1\t2;", id),
            Variant());
  EXPECT_FALSE(queries.Failed());
  // The name comes from the layout and not from the definition: it has the apostrophe that was
  // saved, while the definition is called 库存查询. The print texts, filter, warning, detail flag and
  // tree id come from the definition.
  EXPECT_EQ(
      GridLines(queries->FillCreateGrid(id)),
      (Lines{"columns 13", S(id) + "|库存'查询|查询报表|产品资料|\t1\t名称;|\t1\t2;|双|双数据|"
                                   "f|1|1|8|0"}));
  EXPECT_EQ(Query("select count(*) from ta_treequery where l_id = $1", {id}), Lines{"1"});
  // An id without a layout still answers the thirteen columns, with no row under them.
  EXPECT_EQ(GridLines(queries->FillCreateGrid(id + 1)), Lines{"columns 13"});
  // A layout whose definition is gone answers the options empty (a damaged set's: the deleter
  // takes the layout with it).
  accountSet_.Exec("delete from ta_tablename where l_id = $1", {id});
  // The three text options turn empty and the three numbers 0, while the layout's own cells stay.
  // The last 0 is the layout's tree field and was 0 before.
  EXPECT_EQ(
      GridLines(queries->FillCreateGrid(id)),
      (Lines{"columns 13", S(id) + "|库存'查询|查询报表|产品资料|\t1\t名称;|\t1\t2;||||0|0|0|0"}));
}

TEST_F(TreeQueryDefinitionTest, TreeShowColNamesAnItemByItsTreeShowColumns) {
  // The answer begins with a comma because it is a piece to be appended to a select list, as is
  // done further down with "select l_id".
  EXPECT_EQ(Queries()->TreeShowCol(kItems),
            Variant::Text(",coalesce(\"l_20\"::text, '') as l_name"));
  {
    // The products' second field shown in the pickers too, as the tree's designer shows it.
    db::Connection c;
    accountSet_.Open(c);
    // The design is changed through the tree's table, kItems - 1 = 8, although the field belongs
    // to the item table. The block closes this connection before the component is asked again.
    ASSERT_TRUE(RedesignTree(c, kItems - 1, [](std::vector<Field>& detail) {
      for (Field& f : detail)
        if (f.id == 21) f.treeShow = "1";
    }));
  }
  // Only item 111 gets a second value. The names are joined by a backslash, and item 112, whose
  // l_21 the fixture never sets, keeps the backslash with nothing after it: an empty part is not
  // skipped.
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
  // Runs the call in a separate program, giving component, method and argument as words, so the
  // method has to be found by its name and the argument converted from text.
  const std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.TreeQuery TreeShowCol 9", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(output.find("coalesce(\"l_20\"::text, '') as l_name"), std::string::npos) << output;
  const std::string grid =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.TreeQuery FillCreateGrid 82", status);
  EXPECT_EQ(status, 0);
  // Only the first line is compared, the size of the grid: one layout row of thirteen columns for
  // definition 82.
  EXPECT_EQ(grid.substr(0, grid.find('\n')), "grid 1 x 13") << grid;
}

// A plain TEST that builds its own account set and a workstation with loggedIn false. The
// connection is opened straight from the account set, so the tables can be read although the
// component refuses to work.
TEST(TreeQueryWithoutLogin, AnswersFailureAndTouchesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  db::Connection c;
  accountSet.Open(c);
  const Lines before = Rows(c, "select count(*) from ta_tablename");
  auto queries = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
  ASSERT_TRUE(queries);
  // Answers 1, the same value as a refused creation.
  EXPECT_EQ(queries->CreateTreeQuery("x", "", 8, 0, kBody, "m", 0, "", 0, "", "", 0, "", "", "", 0,
                                     0, 0, 0, 0, "", "", "", "", 0),
            Variant::Int(1));
  EXPECT_TRUE(queries.Failed());
  EXPECT_EQ(queries->FillDataNew(82, 19, "2024-01-01", "2024-01-31", 0, "", 9, ""), Variant());
  EXPECT_EQ(queries->SaveData("x", "y", "z", "a", "b", 82), Variant());
  EXPECT_TRUE(queries.Failed());
  EXPECT_EQ(Rows(c, "select count(*) from ta_tablename"), before);
  // The single layout row was there from the start, so the save for 82 has added none.
  EXPECT_EQ(Rows(c, "select count(*) from ta_treequery"), Lines{"1"});
  // Three calls were turned away, yet the user is told only once that the login has ended.
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
