// Bill-of-material tables: their definition, and the parts services of the delivered bill set.
#include <gtest/gtest.h>

#include "tests/server/bills/StorageFixture.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

// A part picked from the products, its quantity, a payment kind marked 不改变, a note and a date.
constexpr const char* kFields =
    "子件\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t1\t不允许为空\t改变\t否\t\t\t;"
    "用量\t浮点型\t60\t居右\t1\t1\t0\t0\t单价*2\t1\t0\t允许\t改变\t是\t允许\t小计\t\t;"
    "付款方式\t整数型\t60\t居中\t0\t0\t5\t12\t\t0\t0\t允许\t不改变\t否\t\t\t;"
    "备注\t字符型\t100\t居左\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
    "日期\t日期型\t80\t居中\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;";

// The helpers read with an open lower bound: a test takes NextId before it calls the creator, and
// the rows the call then writes have that id or a higher one. A stray extra row therefore fails
// the comparison just as a missing one does.
class CreateBOMTest : public StorageFixture {
 protected:
  Lines Definitions(int32_t fromId) {
    return Query(
        "select l_id, l_name, l_type, l_tablename, l_extern, l_sourcetableid, l_tableDetail,"
        " IsDoubleGridHeade, IsDoublePrint, IsDoublePrintData "
        "from ta_tablename where l_id >= $1 order by l_id",
        {fromId});
  }
  // Sorted by l_number and not by id, so the expected rows stand in the order of the field list.
  // The select list fixes the order of the values in the Row calls below.
  Lines FieldRows(int32_t fromId) {
    return Query(
        "select l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID, L_FliedName,"
        " L_FliedDataType, L_FliedDataName, l_width, l_align, l_tableSouceID, l_FliedID,"
        " l_istotal, l_isbit, l_Formula, l_isDerive, L_Tree, l_isnull, l_isVar, l_isdiscount,"
        " l_isalter, DoubleGridHeadeName from ta_tablestruct where l_id >= $1 order by l_number",
        {fromId});
  }
};

// Column lists are compared in order, so these come first in an expected table and the field
// columns follow.
const Lines kFixedColumns = {"l_id integer", "l_treeid integer", "l_number integer",
                             "l_fatherid integer", "l_chileid integer"};

// Takes its first list by value and grows that copy, which lets the shared kFixedColumns be passed
// in.
Lines With(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The column types only, for tables whose field ids differ.
Lines Types(const Lines& columns) {
  Lines types;
  // Cuts at the first space, so "l_id integer" gives "integer" and a type of several words, such
  // as "double precision", stays whole.
  for (const std::string& column : columns) types.push_back(column.substr(column.find(' ') + 1));
  return types;
}

TEST_F(CreateBOMTest, ATableOfComponentLines) {
  // Both ids must be read before the call, because the expected names are built from them: the
  // table is "ta_" plus the first, a field's column "l_" plus the field's own id.
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  const std::string t = "ta_" + S(id);
  // An empty Variant is the answer of success; the failing calls further down answer Int(1).
  EXPECT_EQ(Boms()->CreateBOM("组成", 8, kFields, 13, 5, "生产管理", "1", "数据"), Variant());
  EXPECT_EQ(Definitions(id), Lines{Row(id, "组成", 13, t, "生产管理", 8, "null", 1, 1, "数据")});
  // The words of kFields arrive as numbers: 居左, 居中 and 居右 become 1, 4 and 7, while 不允许为空, 不改变 and
  // 是 become 1 in their flags. 用量 keeps its second header 小计; a field whose header cell is empty
  // gets its own name there. Field ids run on from f in list order.
  EXPECT_EQ(FieldRows(f), (Lines{Row(f, t, 13, 5, id, "子件", "int", "l_" + S(f), 80, 1, 9, 20, 0,
                                     0, "", 0, 1, 1, 0, 0, 0, "子件"),
                                 Row(f + 1, t, 13, 5, id, "用量", "float", "l_" + S(f + 1), 60, 7,
                                     0, 0, 1, 1, "单价*2", 1, 0, 0, 0, 1, 1, "小计"),
                                 Row(f + 2, t, 13, 5, id, "付款方式", "int", "l_" + S(f + 2), 60, 4,
                                     5, 12, 0, 0, "", 0, 0, 0, 1, 0, 0, "付款方式"),
                                 Row(f + 3, t, 13, 5, id, "备注", "varchar", "l_" + S(f + 3), 100,
                                     1, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0, "备注"),
                                 Row(f + 4, t, 13, 5, id, "日期", "datetime", "l_" + S(f + 4), 80,
                                     4, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0, "日期")}));
  EXPECT_EQ(Objects(id), (Lines{t, "view " + t + "组成"}));
  // 付款方式 is marked 不改变 and so gets a second column, "al_" plus its id, of character type beside
  // its integer one. 备注 has width 100 but a column of 200, so the width cell does not size the
  // column.
  EXPECT_EQ(ColumnsOf(t),
            With(kFixedColumns,
                 {"l_" + S(f) + " integer", "l_" + S(f + 1) + " double precision",
                  "l_" + S(f + 2) + " integer", "al_" + S(f + 2) + " character varying(200)",
                  "l_" + S(f + 3) + " character varying(200)",
                  "l_" + S(f + 4) + " timestamp without time zone"}));
  // The view adds the field's name to the column name and leaves out l_treeid and the al_ column.
  EXPECT_EQ(ColumnsOf(t + "组成"),
            (Lines{"l_id integer", "l_number integer", "l_fatherid integer", "l_chileid integer",
                   "l_" + S(f) + "_子件 integer", "l_" + S(f + 1) + "_用量 double precision",
                   "l_" + S(f + 2) + "_付款方式 integer",
                   "l_" + S(f + 3) + "_备注 character varying(200)",
                   "l_" + S(f + 4) + "_日期 timestamp without time zone"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateBOMTest, TheDeliveredPartsTableIsWhatTheCreatorMakes) {
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Boms()->CreateBOM("部件组成", 8,
                              "子件\t整数型\t80\t居右\t0\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t\t;"
                              "用量\t浮点型\t80\t居右\t0\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
                              "单价\t浮点型\t80\t居右\t0\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;",
                              13, 3, "生产管理", "", ""),
            Variant());
  // The two tables have different field ids, so their column names cannot match and the types are
  // compared in column order instead.
  EXPECT_EQ(Types(ColumnsOf("ta_" + S(id))), Types(ColumnsOf("ta_248")));
  EXPECT_EQ(Types(ColumnsOf("ta_" + S(id) + "部件组成")), Types(ColumnsOf("ta_248部件组成")));
  EXPECT_EQ(Query("select l_type, l_sourcetableid, IsDoubleGridHeade, l_tableDetail "
                  "from ta_tablename where l_id in (248, $1) order by l_id",
                  {id}),
            (Lines{Row(13, 8, 0, "null"), Row(13, 8, 0, "null")}));
}

TEST_F(CreateBOMTest, WhatAFieldListMakes) {
  struct Case {
    const char* why;
    int32_t kind;
    const char* fields;
    // Also decides the message check at the end of the loop: an integer answer goes with one
    // message, an empty one with none.
    Variant answer;
    Lines definitions;   // l_type of the rows written
    bool table;          // the data table and its view
    Lines fieldColumns;  // after the fixed ones; "l_F" is the first field's column
    Lines fieldRows;     // L_FliedName, L_FliedDataType, l_width, l_align, flags, second header
  } cases[] = {
      {"no field list: the definition alone", 13, "", Variant(), {"13"}, false, {}, {}},
      {"a list without a row: the fixed columns", 13, "子件", Variant(), {"13"}, true, {}, {}},
      {"a short row: empty cells",
       13,
       "备注\t\t;",
       Variant(),
       {"13"},
       true,
       {"l_F character varying(200)"},
       {Row("备注", "varchar", 0, 1, 0, 0, 0, 0, 0, 0, "备注")}},
      {"another kind: the definition alone", 4, kFields, Variant(), {"4"}, false, {}, {}},
  };
  for (const Case& c : cases) {
    // Messages and ids carry over from case to case, so the recorder is emptied and both ids are
    // read anew before the call.
    messages_.Clear();
    const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
    const std::string t = "ta_" + S(id);
    EXPECT_EQ(Boms()->CreateBOM("组成", 8, c.fields, c.kind, 1, "生产管理", "", ""), c.answer)
        << c.why;
    EXPECT_EQ(Query("select l_type from ta_tablename where l_id >= $1", {id}), c.definitions)
        << c.why;
    EXPECT_EQ(Objects(id), (c.table ? Lines{t, "view " + t + "组成"} : Lines{})) << c.why;
    Lines columns = c.table ? kFixedColumns : Lines{};
    // The loop variable is a copy, so the case table stays as written. Its first three characters,
    // "l_F", give way to "l_" plus f. That fits one field column per case, since a second field
    // would have the id f + 1.
    for (std::string column : c.fieldColumns) columns.push_back(column.replace(0, 3, "l_" + S(f)));
    EXPECT_EQ(ColumnsOf(t), columns) << c.why;
    // In the short row the missing cells come out as type varchar, width 0, alignment 1 and flags
    // 0, and the name serves as the second header.
    EXPECT_EQ(Query("select L_FliedName, L_FliedDataType, l_width, l_align, l_istotal, l_isbit,"
                    " l_isnull, l_isVar, l_isdiscount, l_isalter, DoubleGridHeadeName "
                    "from ta_tablestruct where l_id >= $1",
                    {f}),
              c.fieldRows)
        << c.why;
    EXPECT_EQ(messages_.Count(), c.answer.isInt() ? 1u : 0u) << c.why;
  }
}

TEST_F(CreateBOMTest, ATableIsMadeWholeOrNotAtAll) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  // Takes the name the creator needs for its view, so the call cannot finish. The definition, the
  // field rows and the data table must then be absent as well.
  accountSet_.Exec("create view \"ta_" + S(id) + "组成\" as select 1 as x");
  EXPECT_EQ(Boms()->CreateBOM("组成", 8, kFields, 13, 5, "生产管理", "", ""), Variant::Int(1));
  EXPECT_EQ(Definitions(id), Lines{});
  EXPECT_EQ(FieldRows(f), Lines{});
  // Kind 'r' is an ordinary table in PostgreSQL, so the view planted above is not what is asked
  // about.
  EXPECT_EQ(Relations("r", "ta_" + S(id)), Lines{});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

TEST_F(CreateBOMTest, NamesAreDataWhateverTheyHold) {
  // The quote would end an SQL literal if the name were pasted into the statement text, and the
  // rest would then drop ta_248. The field name and the module name below hold a quote too.
  const std::string name = "组成'); drop table ta_248;--";
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Boms()->CreateBOM(name, 8, "名'称\t字符型\t20\t居左\t\t;", 13, 1, "模块'", "", ""),
            Variant());
  EXPECT_EQ(Query("select l_name, l_extern from ta_tablename where l_id = $1", {id}),
            Lines{Row(name, "模块'")});
  EXPECT_FALSE(ColumnsOf("ta_248").empty());
}

// A fixture of its own keeps these rows out of the tests that count the lines of ta_248, such as
// the one through mtcall.
class PartsTest : public CreateBOMTest {
 protected:
  void SetUp() override {
    // Product 500 takes 2 of part 9001 and 1 of part 9002, product 600 takes 1 of part 9001. The
    // second figure, l_2714, is 3, null and 1 in the same order.
    accountSet_.Exec(
        "insert into ta_248 (l_id, l_TreeID, l_number, l_Fatherid, l_chileid, l_2707, l_2711,"
        " l_2714) values (9001, 8, 1, 500, 9001, 9001, 2, 3), (9002, 8, 2, 500, 9002, 9002, 1,"
        " null), (9001, 8, 1, 600, 9001, 9001, 1, 1)");
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_19, l_25, l_26) values (9001, '螺丝', 1, 2),"
        " (9002, '螺母', null, null)");
    accountSet_.Exec("insert into ta_5 (l_id, l_9) values (1, '个'), (2, '箱')");
  }
};

TEST_F(PartsTest, ThePartsOfSeveralProductsAddUp) {
  // In the first list part 9001 gives 2*3 + 1*2 = 8 and, from l_2714, 3*3 + 1*2 = 11. Part 9002
  // gives 1*3 = 3, and its null counts as 0. Product 700 has no lines and adds nothing. In
  // "600,1,000.5,;" the second comma ends the count, which is therefore 1.
  struct Case {
    const char* list;
    Lines grid;
  } cases[] = {
      {"500,3,;600,2,备用;700,1,;",
       {"columns 8", Row(9001, "螺丝", "8.00000000", "11.00000000", 1, "个", 2, "箱"),
        Row(9002, "螺母", "3.00000000", "0.00000000", "", "", "", "")}},
      {"600,0.5,;", {"columns 8", Row(9001, "螺丝", "0.50000000", "0.50000000", 1, "个", 2, "箱")}},
      {"", {"columns 8"}},
      // Without its second comma an item counts 0, a blank count is 0, text after the last
      // item is not read.
      {"500,3;",
       {"columns 8", Row(9001, "螺丝", "0.00000000", "0.00000000", 1, "个", 2, "箱"),
        Row(9002, "螺母", "0.00000000", "0.00000000", "", "", "", "")}},
      {"600,1,000.5,;",
       {"columns 8", Row(9001, "螺丝", "1.00000000", "1.00000000", 1, "个", 2, "箱")}},
      {",3,;", {"columns 8"}},
  };
  for (const Case& c : cases) {
    // The object is held because Failed is asked of it after the call. Each list gets a new one,
    // so a failure cannot carry over.
    com::Ref<ICreateBOM> boms = Boms();
    EXPECT_EQ(GridLines(boms->FillBillBJZC_DW(c.list)), c.grid) << c.list;
    EXPECT_FALSE(boms.Failed()) << c.list;
  }
  EXPECT_EQ(messages_.Count(), 0u);

  // A count that is no whole figure is refused naming its item, never read as the number it
  // begins with.
  const struct {
    const char* list;
    const char* told;
  } refused[] = {
      {"500,x,;", "第1行的数量不是有效的数字: \"x\""},
      {"600,1,;600,2 箱,;700", "第2行的数量不是有效的数字: \"2 箱\""},
  };
  for (const auto& c : refused) {
    messages_.Clear();
    com::Ref<ICreateBOM> boms = Boms();
    // The grid is not looked at: a refusal shows in Failed and in the message, which numbers the
    // items from 1 and quotes the whole count cell.
    boms->FillBillBJZC_DW(c.list);
    EXPECT_TRUE(boms.Failed()) << c.list;
    ASSERT_EQ(messages_.Count(), 1u) << c.list;
    EXPECT_EQ(messages_.Messages()[0].text, c.told);
  }
}

TEST_F(PartsTest, AProductTakesANewId) {
  // The answer is 1 for the missing product 12345 as well, so it does not tell whether a row
  // moved; the queries below do.
  EXPECT_EQ(Boms()->UpdateBOMData(9001, 9100), Variant::Int(1));
  EXPECT_EQ(Boms()->UpdateBOMData(12345, 9200), Variant::Int(1));
  EXPECT_EQ(Query("select l_id, l_19 from ta_9 where l_id between 9000 and 9999 order by l_id"),
            (Lines{Row(9002, "螺母"), Row(9100, "螺丝")}));
  // The lines that name it keep the old id.
  EXPECT_EQ(Query("select count(*) from ta_248 where l_2707 = 9001"), Lines{"2"});
  // The new id is a change of the row under both ids: a window holding the product by its old id
  // is told it went, one that read the new id empty is told it changed, and the old id is not
  // given again. A product that is not there moves nothing and takes no id.
  EXPECT_EQ(Query("select l_rowid, l_version from ta_ChangeStamp where l_tableid = 9"
                  " and l_rowid in (9001, 9100, 12345, 9200) order by l_rowid"),
            (Lines{"9001|1", "9100|1"}));
}

TEST_F(CreateBOMTest, CalledThroughMtcall) {
  accountSet_.Exec(
      "insert into ta_248 (l_id, l_number, l_Fatherid, l_2707) values (9001, 1, 500, 9001)");
  // Starts at -1 so that a status left unset cannot pass for exit code 0.
  int status = -1;
  std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.CreateBOM Del 248 500", status);
  EXPECT_EQ(status, 0);
  // The answer is printed as its type and then its value. For Del, 1 is success.
  EXPECT_EQ(output, "int\n1\n");
  EXPECT_EQ(Query("select count(*) from ta_248"), Lines{"0"});
}

// A plain TEST, because it needs a workstation that is not logged in. The account set is made
// first, since the login takes its ztId.
TEST(CreateBOMWithoutLogin, AnswersFailureAndChangesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto boms = com::CreateInstance<ICreateBOM>("Billcore.CreateBOM");
  ASSERT_TRUE(boms);
  // Failure looks different in each method: 1 from CreateBOM, 0 from Del, an empty Variant from
  // FillBillGrid. An empty Variant is success for CreateBOM, so the answers cannot be read alike.
  EXPECT_EQ(boms->CreateBOM("组成", 8, kFields, 13, 5, "生产管理", "", ""), Variant::Int(1));
  EXPECT_EQ(boms->Del(248, 500), Variant::Int(0));
  EXPECT_EQ(boms->FillBillGrid(248, 500), Variant());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  db::Connection c;
  accountSet.Open(c);
  // The delivered set has two definitions of this kind, so 2 means that none was added.
  EXPECT_EQ(Rows(c, "select count(*) from ta_tablename where l_type = 13"), Lines{"2"});
}

}  // namespace
}  // namespace koval::test
