/*
 * Runs the creators of tables, bills, queries and customised bills against a real account set,
 * then reads back what they left in the definition rows, the field rows and the database's own
 * tables and views. The usual course is to take the next free ids first, call the creator, and
 * build the expected names from those ids, since tables, views and columns are named after them. A
 * creator answers an empty Variant on success and on failure alike, so the tests also look at
 * Failed(), the recorded messages or the stored rows. The last tests go through the command line
 * and through a workstation without a login.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TempInstall.h"

namespace koval::test {
namespace {

// Adds readers for what a creator stores. They take a starting id instead of an exact one, so a
// surplus row shows up as well as a missing one, and an empty list proves that nothing was added
// from that id on.
class CreateTableTest : public DefinitionsFixture {
 protected:
  Lines Definitions(int32_t fromId) {
    return Query(
        "select l_id, l_name, l_type, l_tablename, l_extern, l_tableDetail, l_sourcetableid,"
        " IsDoubleGridHeade, IsDoublePrint, IsDoublePrintData "
        "from ta_tablename where l_id >= $1 order by l_id",
        {fromId});
  }
  // The columns every creator writes, and the first the table and bill creators leave empty.
  Lines ListFields(int32_t fromId) {
    // Rows are sorted by l_number, so the expected lists follow the order of the fields in the
    // text passed to the creator.
    return Query(
        "select l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID, L_FliedName,"
        " L_FliedDataType, L_FliedDataName, l_width, l_align, l_tableSouceID, l_isVar "
        "from ta_tablestruct where l_id >= $1 order by l_number",
        {fromId});
  }
  // Tables are listed first under their bare names, then views with "view " in front, so a table
  // and a view cannot be mistaken for each other in one list.
  Lines Objects(int32_t id) {
    Lines objects = Relations("r", "ta_" + std::to_string(id));
    for (const std::string& view : Relations("v", "ta_" + std::to_string(id)))
      objects.push_back("view " + view);
    return objects;
  }
};

// The fixed columns of a tree table, of kind 2 and kind 7 alike. The designer's own fields follow
// them.
const Lines kTreeColumns = {"l_id integer",
                            "l_first integer",
                            "l_second integer",
                            "l_third integer",
                            "l_fourth integer",
                            "l_fifth integer",
                            "l_sixth integer",
                            "l_code character varying(50)",
                            "l_grade integer",
                            "l_isdetail integer",
                            "l_struct character varying(50)",
                            "l_type integer",
                            "l_tabledetail integer"};

// The order matters beyond the table itself: the first seven, up to l_aidmen, are also the fixed
// columns of the bill's view, which the bill test takes from the front of this list.
const Lines kBillHeadColumns = {"l_id integer",
                                "l_billid integer",
                                "l_tabledetail integer",
                                "l_date timestamp without time zone",
                                "l_recordmen character varying(20)",
                                "l_aid integer",
                                "l_aidmen character varying(20)",
                                "l_ddbillid integer",
                                "l_ddtag integer",
                                "l_voucherid integer"};
// After the fields: the columns the bill storage reads and writes.
const Lines kBillHeadStorageColumns = {"l_stopdd integer",
                                       "l_fktag integer",
                                       "l_ddtag1 integer",
                                       "l_unaid integer",
                                       "l_billdateid integer",
                                       "l_ddmorebill character varying(300)",
                                       "l_savedate timestamp without time zone",
                                       "l_pzinformation character varying(100)",
                                       "l_dddate timestamp without time zone"};
// The fixed columns of a bill's detail table, ahead of its fields. The detail view shows only the
// first three of them.
const Lines kBillDetailColumns = {"l_id integer",
                                  "l_billid integer",
                                  "l_fathertableid integer",
                                  "l_date timestamp without time zone",
                                  "l_ddbillid integer",
                                  "l_ddtag integer",
                                  "l_voucherid integer",
                                  "l_ddnumberid integer"};
const Lines kBillDetailStorageColumns = {"l_ddtag1 integer", "l_dwfhtableid integer",
                                         "l_dwfhbillid integer", "l_cb double precision",
                                         "l_pzinformation character varying(100)"};

// The first list is taken by value, so the shared column constants stay unchanged and calls can be
// nested.
Lines With(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A field is a run of tab-separated cells closed by a semicolon: name, type, width, alignment and
// source. The text holds two such fields, and the count passed beside it is 2.
TEST_F(CreateTableTest, ABasicTable) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  EXPECT_EQ(Creator()->CreateNewTable("客户等级",
                                      "等级名称\t字符型\t20\t居左\t\t;折扣\t浮点型\t10\t居右\t\t;",
                                      1, 2, "", "基础资料"),
            Variant());
  EXPECT_EQ(Definitions(id), Lines{Row(id, "客户等级", 1, "ta_" + S(id), "基础资料", "null", "null",
                                       "null", "null", "null")});
  // 居左 is stored as 1 and 居右 as 7, and an empty source cell as null. The width of 20 goes into the
  // field row only: the column made below is 200 characters wide.
  EXPECT_EQ(ListFields(f), (Lines{Row(f, "ta_" + S(id), 1, 2, id, "等级名称", "varchar",
                                      "l_" + S(f), 20, 1, "null", "null"),
                                  Row(f + 1, "ta_" + S(id), 1, 2, id, "折扣", "float",
                                      "l_" + S(f + 1), 10, 7, "null", "null")}));
  EXPECT_EQ(Objects(id), (Lines{"ta_" + S(id), "view ta_" + S(id) + "客户等级"}));
  EXPECT_EQ(ColumnsOf("ta_" + S(id)),
            (Lines{"l_id integer", "l_" + S(f) + " character varying(200)",
                   "l_" + S(f + 1) + " double precision"}));
  // The view repeats the table's columns with the field's name added to the column name, so 折扣
  // becomes l_<id>_折扣.
  EXPECT_EQ(ColumnsOf("ta_" + S(id) + "客户等级"),
            (Lines{"l_id integer", "l_" + S(f) + "_等级名称 character varying(200)",
                   "l_" + S(f + 1) + "_折扣 double precision"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateTableTest, ABasicTableWithoutFieldsHasItsIdOnly) {
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Creator()->CreateNewTable("空表", "", 1, 0, "", "基础资料"), Variant());
  EXPECT_EQ(ColumnsOf("ta_" + S(id)), Lines{"l_id integer"});
  // Even without fields the view is made, with l_id as its one column.
  EXPECT_EQ(ColumnsOf("ta_" + S(id) + "空表"), Lines{"l_id integer"});
}

TEST_F(CreateTableTest, ATreeWithItsDetailTable) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  EXPECT_EQ(Creator()->CreateNewTable("物料", "类别\t字符型\t20\t居左\t\t;", 2, 1,
                                      "物料名称\t字符型\t30\t居中\t1\t1\t1\t0\t\t;", "产品资料"),
            Variant());
  // The two definitions point at each other through l_tableDetail: id names id + 1 and id + 1
  // names id. The detail row has a null l_tablename, though its table ta_<id + 1> exists.
  EXPECT_EQ(
      Definitions(id),
      (Lines{Row(id, "物料", 2, "ta_" + S(id), "产品资料", id + 1, "null", "null", "null", "null"),
             Row(id + 1, "物料", 3, "null", "产品资料", id, "null", "null", "null", "null")}));
  // Field ids run on from the tree to its detail, hence f + 1. The detail field is recorded with
  // the tree's kind 2, not 3; 居中 is stored as 4, and the cell 0 after the three ones as l_isbit.
  EXPECT_EQ(Query("select l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID,"
                  " l_align, l_tableSouceID, l_FliedID, l_isTreeShow, l_isbit, l_istotal "
                  "from ta_tablestruct where l_id = $1",
                  {f + 1}),
            Lines{Row(f + 1, "ta_" + S(id + 1), 2, 1, id + 1, 4, 1, 1, 1, 0, "null")});
  EXPECT_EQ(Objects(id), (Lines{"ta_" + S(id), "view ta_" + S(id) + "物料"}));
  EXPECT_EQ(Objects(id + 1), (Lines{"ta_" + S(id + 1), "view ta_" + S(id + 1) + "物料明细"}));
  EXPECT_EQ(ColumnsOf("ta_" + S(id)),
            With(kTreeColumns, {"l_" + S(f) + " character varying(200)"}));
  EXPECT_EQ(ColumnsOf("ta_" + S(id + 1)),
            (Lines{"l_id integer", "l_firstid integer", "l_fathertableid integer",
                   "l_number integer", "l_" + S(f + 1) + " character varying(200)"}));
  EXPECT_EQ(ColumnsOf("ta_" + S(id + 1) + "物料明细"),
            (Lines{"l_id integer", "l_firstid integer", "l_fathertableid integer",
                   "l_number integer", "l_" + S(f + 1) + "_物料名称 character varying(200)"}));
}

TEST_F(CreateTableTest, TreesWithoutADetailTable) {
  struct Case {
    const char* why;
    int32_t kind;
    const char* detail;
  } cases[] = {
      {"a tree sent no detail text", 2, ""},
      {"a simple tree ignores its detail text", 7, "名称\t字符型\t20\t居左\t0\t0\t0\t0\t\t;"},
  };
  for (const Case& c : cases) {
    // The ids are read again in each pass because the pass before has added a definition and a
    // field.
    const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
    EXPECT_EQ(Creator()->CreateNewTable("树", "名称\t字符型\t20\t居左\t\t;", c.kind, 1, c.detail,
                                        "基础资料"),
              Variant())
        << c.why;
    EXPECT_EQ(Definitions(id), Lines{Row(id, "树", c.kind, "ta_" + S(id), "基础资料", "null",
                                         "null", "null", "null", "null")})
        << c.why;
    // One field row means that the detail text of the simple tree was dropped, not recorded
    // without a table.
    EXPECT_EQ(ListFields(f).size(), 1u) << c.why;
    EXPECT_EQ(ColumnsOf("ta_" + S(id)),
              With(kTreeColumns, {"l_" + S(f) + " character varying(200)"}))
        << c.why;
    EXPECT_EQ(Objects(id + 1), Lines{}) << c.why;
  }
}

// Head: a combo with a lookup, an edit box, a date control, an edit box showing a field.
constexpr const char* kHead =
    "1\t1\t仓库\t组合框\t72\t3013\t不允许为空\t\t;"
    "1\t2\t备注\t编辑框\t\t\t允许\t\t;"
    "1\t3\t日期\t日期\t0\t0\t允许\t\t;"
    "0\t4\t单号\t编辑框\t0\t12\t允许\t\t;";
// Body: a product lookup, and a quantity marked 不改变 with its formula and flags.
constexpr const char* kBody =
    "产品\t整数型\t80\t居右\t1\t0\t9\t20\t\t0\t1\t不允许为空\t改变\t否\t\t\t;"
    "数量\t浮点型\t60\t居右\t2\t1\t0\t0\t单价*2\t1\t0\t允许\t不改变\t是\t允许\t小计\t\t;";

// Follows one bill through everything it creates: two definitions, head fields in ta_billstruct,
// body fields in ta_tablestruct, two tables and two views. Head columns are named ll_<id> and body
// columns l_<id>, each numbered by the table that stores its field.
TEST_F(CreateTableTest, ABillWithHeadAndBody) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct"),
                h = NextId("ta_billstruct");
  EXPECT_EQ(Creator()->CreateNewBill("领料单", kHead, 4, 2, kBody, "库存管理", "1", ""), Variant());
  EXPECT_EQ(Definitions(id),
            (Lines{Row(id, "领料单", 4, "ta_" + S(id), "库存管理", id + 1, "null", 1, 1, ""),
                   Row(id + 1, "领料单", 5, "null", "库存管理", id, "null", 1, 1, "")}));
  const std::string head = "ta_" + S(id);
  // 不允许为空 is stored as l_IsNull 1 and 允许 as 0, and the empty source and field cells of 备注 as 0.
  // The recorded type is "int" for the combo and "varchar" for the rest, which is not the column's
  // type in each case: 日期 and 单号 get integer columns below.
  EXPECT_EQ(
      Query("select l_id, l_tablename, l_State, l_Station, l_Name, l_property,"
            " l_tableSouceID, l_FliedID, L_tablenameID, L_FliedDataName, l_IsNull,"
            " L_FliedDataType from ta_billstruct where l_id >= $1 order by l_number",
            {h}),
      (Lines{Row(h, head, 1, 1, "仓库", "组合框", 72, 3013, id, "ll_" + S(h), 1, "int"),
             Row(h + 1, head, 1, 2, "备注", "编辑框", 0, 0, id, "ll_" + S(h + 1), 0, "varchar"),
             Row(h + 2, head, 1, 3, "日期", "日期", 0, 0, id, "ll_" + S(h + 2), 0, "varchar"),
             Row(h + 3, head, 0, 4, "单号", "编辑框", 0, 12, id, "ll_" + S(h + 3), 0, "varchar")}));
  // The cells are stored in a different order from the text. For 数量, the cells 2 and 1 after the
  // alignment are l_istotal and l_isbit, 不改变 gives l_isVar 1, 是 gives l_isdiscount 1, and 允许 gives
  // l_isnull 0 but l_isalter 1. 产品 has an empty heading cell, so its own name is stored as the
  // heading.
  EXPECT_EQ(Query("select l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID,"
                  " L_FliedDataType, l_width, l_align, l_tableSouceID, l_FliedID, l_istotal,"
                  " l_isbit, l_Formula, l_isDerive, L_Tree, l_isnull, l_isVar, l_isdiscount,"
                  " l_isalter, DoubleGridHeadeName, l_isTreeShow "
                  "from ta_tablestruct where l_id >= $1 order by l_number",
                  {f}),
            (Lines{Row(f, "ta_" + S(id + 1), 4, 2, id + 1, "int", 80, 7, 9, 20, 1, 0, "", 0, 1, 1,
                       0, 0, 0, "产品", "null"),
                   Row(f + 1, "ta_" + S(id + 1), 4, 2, id + 1, "float", 60, 7, 0, 0, 2, 1, "单价*2",
                       1, 0, 0, 1, 1, 1, "小计", "null")}));
  EXPECT_EQ(Objects(id), (Lines{head, "view " + head + "领料单"}));
  EXPECT_EQ(Objects(id + 1), (Lines{"ta_" + S(id + 1), "view ta_" + S(id + 1) + "领料单明细"}));
  // The field columns stand between the fixed ones and the storage ones. Column order is compared
  // too, so moving a group fails here.
  EXPECT_EQ(ColumnsOf(head),
            With(With(kBillHeadColumns,
                      {"ll_" + S(h) + " integer", "ll_" + S(h + 1) + " character varying(200)",
                       "ll_" + S(h + 2) + " integer", "ll_" + S(h + 3) + " integer"}),
                 kBillHeadStorageColumns));
  // An identity column means the database numbers the bills when a row is inserted without an id.
  EXPECT_EQ(Query("select is_identity from information_schema.columns "
                  "where table_name = $1 and column_name = 'l_id'",
                  {head}),
            Lines{"YES"});
  // The view stops at l_aidmen and then lists the fields. The remaining fixed columns and the
  // storage columns are left out.
  EXPECT_EQ(ColumnsOf(head + "领料单"),
            With(Lines(kBillHeadColumns.begin(), kBillHeadColumns.begin() + 7),
                 {"ll_" + S(h) + "_仓库 integer", "ll_" + S(h + 1) + "_备注 character varying(200)",
                  "ll_" + S(h + 2) + "_日期 integer", "ll_" + S(h + 3) + "_单号 integer"}));
  // 数量 gets a second column, al_<id>, which holds text beside the number; 产品 has none. The detail
  // view below does not show it.
  EXPECT_EQ(ColumnsOf("ta_" + S(id + 1)),
            With(With(kBillDetailColumns,
                      {"l_" + S(f) + " integer", "l_" + S(f + 1) + " double precision",
                       "al_" + S(f + 1) + " character varying(200)"}),
                 kBillDetailStorageColumns));
  EXPECT_EQ(ColumnsOf("ta_" + S(id + 1) + "领料单明细"),
            (Lines{"l_id integer", "l_billid integer", "l_fathertableid integer",
                   "l_" + S(f) + "_产品 integer", "l_" + S(f + 1) + "_数量 double precision"}));
}

// A bill type made by the designer needs nothing from the account set's upgrade at login, not
// even a full one: its tables already carry every column the bill storage reads and writes.
TEST_F(CreateTableTest, ABillTypeNeedsNothingFromTheUpgradeAtLogin) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("领料单", kHead, 4, 2, kBody, "库存管理", "1", ""), Variant());
  const std::string head = "ta_" + S(id), body = "ta_" + S(id + 1);
  // Taken before the upgrade runs, so the comparison at the end shows any column it adds, drops or
  // retypes.
  const Lines headColumns = ColumnsOf(head), bodyColumns = ColumnsOf(body);
  // Every block of the upgrade runs, as on a set that was never upgraded.
  accountSet_.Exec("update TA_Version set schema_edition = 0");
  std::string whyNot;
  // The class can be created by name only once its library is registered, so this has to come
  // before CreateInstance.
  ASSERT_EQ(com::RegisterServerLibrary(TempInstall::LibraryPath("Quotawatch"), &whyNot), 0)
      << whyNot;
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  ASSERT_TRUE(upgrade);
  // The upgrade must report that it worked; otherwise unchanged columns would prove nothing.
  EXPECT_EQ(upgrade->AddField(0), Variant::Int(1));
  EXPECT_FALSE(upgrade.Failed());
  EXPECT_EQ(ColumnsOf(head), headColumns);
  EXPECT_EQ(ColumnsOf(body), bodyColumns);
}

// An edit box keeps a text column only when its field cell came as "0" or empty; any other text,
// even one that reads as field 0, gives it an integer column.
TEST_F(CreateTableTest, AnEditBoxHoldsTextOnlyWithoutAFieldCell) {
  // The cell as sent, the l_FliedID stored for it, and the type of the column made. Five of the
  // six cells are stored as 0, so the stored value alone does not tell which type the column has.
  struct Case {
    const char* field;
    const char* stored;
    const char* column;
  } cases[] = {{"0", "0", "character varying(200)"},
               {"", "0", "character varying(200)"},
               {"00", "0", "integer"},
               {"0 ", "0", "integer"},
               {"编号", "0", "integer"},
               {"7", "7", "integer"}};
  for (const Case& c : cases) {
    const int32_t id = NextId("ta_tablename"), h = NextId("ta_billstruct");
    ASSERT_EQ(Creator()->CreateNewBill(
                  "单头", "1\t1\t备注\t编辑框\t0\t" + std::string(c.field) + "\t允许\t\t;", 4, 0,
                  "", "库存管理", "", ""),
              Variant())
        << c.field;
    EXPECT_EQ(Query("select l_FliedID from ta_billstruct where l_id = $1", {h}), Lines{c.stored})
        << c.field;
    EXPECT_EQ(
        ColumnsOf("ta_" + S(id)),
        With(With(kBillHeadColumns, {"ll_" + S(h) + " " + c.column}), kBillHeadStorageColumns))
        << c.field;
  }
}

TEST_F(CreateTableTest, ABillWithoutABodyHasNoDetailTable) {
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Creator()->CreateNewBill("单头", kHead, 4, 0, "", "库存管理", "", ""), Variant());
  // Without a body l_tableDetail is null and IsDoubleGridHeade is 0. The two empty print arguments
  // are stored as empty text, not as null.
  EXPECT_EQ(Definitions(id),
            Lines{Row(id, "单头", 4, "ta_" + S(id), "库存管理", "null", "null", 0, "", "")});
  EXPECT_EQ(Objects(id + 1), Lines{});
}

TEST_F(CreateTableTest, ABillQueryCopiesThePrintOptionsOfItsBill) {
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("领料单", kHead, 4, 2, kBody, "库存管理", "1", "数据"),
            Variant());
  const int32_t id = NextId("ta_tablename");
  // The source passed is bill + 1, the bill's detail definition, which carries the same print
  // options as the head. It is stored unchanged as l_sourcetableid.
  EXPECT_EQ(Creator()->CreateQueryBill("领料查询", "查询报表", 6, bill + 1), Variant());
  EXPECT_EQ(Definitions(id), Lines{Row(id, "领料查询", 6, "ta_" + S(id), "查询报表", "null",
                                       bill + 1, 1, 1, "数据")});
  // The row names a table ta_<id>, but a query has no table or view of its own.
  EXPECT_EQ(Objects(id), Lines{});
}

// A query over a bill whose row does not exist makes no definition; a customised bill whose
// model document cannot be read keeps its definition without a document. Neither is a failure.
TEST_F(CreateTableTest, AMissingSourceOrModelFileIsNoFailure) {
  const int32_t id = NextId("ta_tablename");
  // One creator is kept for both calls because Failed() is asked of the object that made the call.
  auto creator = Creator();
  EXPECT_EQ(creator->CreateQueryBill("无源查询", "查询报表", 6, 99999), Variant());
  EXPECT_FALSE(creator.Failed());
  EXPECT_EQ(Definitions(id), Lines{});
  EXPECT_EQ(creator->CreateMakeBill("无模板", "查询报表", "/nonexistent/模板.cll", 15), Variant());
  EXPECT_FALSE(creator.Failed());
  // The refused query used up no id: the customised bill gets the very id that was free before it.
  EXPECT_EQ(Definitions(id), Lines{Row(id, "无模板", 15, "ta_" + S(id), "查询报表", "null", "null",
                                       "null", "null", "null")});
  EXPECT_EQ(Query("select count(*) from TA_CustomizeModel"), Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateTableTest, ACustomisedBillStoresItsModelDocument) {
  const std::filesystem::path model = workstation_.install().folder() / "模板.cll";
  // The length 7 is needed because the text contains a zero byte, at which a plain literal would
  // end. The temporary stream closes at the end of the statement, so the file is complete before
  // the creator reads it. Expected in hex: 43454c4c for CELL, then 00, ff and 01.
  std::ofstream(model, std::ios::binary) << std::string("CELL\0\xff\x01", 7);
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Creator()->CreateMakeBill("定制单", "查询报表", model.string(), 15), Variant());
  EXPECT_EQ(Definitions(id), Lines{Row(id, "定制单", 15, "ta_" + S(id), "查询报表", "null", "null",
                                       "null", "null", "null")});
  EXPECT_EQ(Query("select l_BillName, l_tableID, encode(l_BillContent, 'hex') "
                  "from TA_CustomizeModel"),
            Lines{Row("定制单", id, "43454c4c00ff01")});
  EXPECT_EQ(Objects(id), Lines{});
}

// A creator works as one unit: when a late step fails, the definitions, field rows, tables and
// views of the earlier steps must be gone too. Each case provokes this by occupying a name that
// the creator needs for the detail part.
TEST_F(CreateTableTest, AFailureHalfWayLeavesNothingBehind) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct"),
                h = NextId("ta_billstruct");
  struct Case {
    const char* why;
    std::string obstacle;  // an object already there that a late step of the creator makes
    // Receives the creator from the loop, so that Failed() can be asked of the same object
    // afterwards.
    std::function<Variant(com::Ref<ICreateTable>&)> create;
  } cases[] = {
      {"the detail table of a tree", "create table ta_" + S(id + 1) + " (x int)",
       [](com::Ref<ICreateTable>& c) {
         return c->CreateNewTable("物料", "类别\t字符型\t20\t居左\t\t;", 2, 1,
                                  "名称\t字符型\t20\t居左\t0\t0\t0\t0\t\t;", "产品资料");
       }},
      {"the detail view of a bill",
       "create view \"ta_" + S(id + 1) + "领料单明细\" as select 1 as x",
       [](com::Ref<ICreateTable>& c) {
         return c->CreateNewBill("领料单", kHead, 4, 2, kBody, "库存管理", "", "");
       }},
  };
  // The ids taken before the loop serve both cases, because a failed creation leaves no row behind
  // to move them on.
  for (const Case& c : cases) {
    messages_.Clear();
    accountSet_.Exec(c.obstacle);
    auto creator = Creator();
    EXPECT_EQ(c.create(creator), Variant()) << c.why;
    EXPECT_TRUE(creator.Failed()) << c.why;
    EXPECT_EQ(Definitions(id), Lines{}) << c.why;
    EXPECT_EQ(ListFields(f), Lines{}) << c.why;
    EXPECT_EQ(Query("select count(*) from ta_billstruct where l_id >= $1", {h}), Lines{"0"})
        << c.why;
    // Only the head's name is checked: under id + 1 the obstacle itself still exists.
    EXPECT_EQ(Objects(id), Lines{}) << c.why;
    EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), "already exists")) << c.why;
    // Removes whichever obstacle this case made, since the next case needs the name free again.
    accountSet_.Exec("drop table if exists ta_" + S(id + 1) + "; drop view if exists \"ta_" +
                     S(id + 1) + "领料单明细\"");
  }
}

// Kind 5 belongs to a bill's detail and kind 11 to an order. Each is refused with a failure and
// one message, before any definition is stored.
TEST_F(CreateTableTest, AKindTheCreatorDoesNotMakeIsRefused) {
  const int32_t id = NextId("ta_tablename");
  auto creator = Creator();
  EXPECT_EQ(creator->CreateNewTable("表", "名称\t字符型\t20\t居左\t\t;", 5, 1, "", "基础资料"),
            Variant());
  EXPECT_TRUE(creator.Failed());
  EXPECT_EQ(creator->CreateNewBill("单", kHead, 11, 2, kBody, "库存管理", "", ""), Variant());
  EXPECT_TRUE(creator.Failed());
  EXPECT_EQ(Definitions(id), Lines{});
  EXPECT_EQ(messages_.Count(), 2u);
}

// Names reach the database both as values and as parts of view and column names, and quotes,
// semicolons and comment marks must survive in both places without ending a statement.
TEST_F(CreateTableTest, NamesAreDataWhateverTheyHold) {
  const std::string name = "O'Neil \"报表\"; drop table ta_1;--";
  const std::string module = "模块'; delete from ta_tablename;--";
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  EXPECT_EQ(Creator()->CreateNewTable(name, "字'段\";\t字符型\t20\t居左\t\t;", 1, 1, "", module),
            Variant());
  EXPECT_EQ(Query("select l_name, l_extern from ta_tablename where l_id = $1", {id}),
            Lines{Row(name, module)});
  EXPECT_EQ(Query("select L_FliedName from ta_tablestruct where l_id = $1", {f}),
            Lines{"字'段\";"});
  // The view's name has the O and N of O'Neil in lower case, while l_name above keeps them as
  // typed.
  EXPECT_EQ(Relations("v", "ta_" + S(id)),
            Lines{"ta_" + S(id) + "o'neil \"报表\"; drop table ta_1;--"});
  EXPECT_EQ(ColumnsOf("ta_" + S(id) + "o'neil \"报表\"; drop table ta_1;--"),
            (Lines{"l_id integer", "l_" + S(f) + "_字'段\"; character varying(200)"}));
  // ta_1 and the first definition are what the statements inside the two names would have removed.
  EXPECT_EQ(ColumnsOf("ta_1"), (Lines{"l_id integer", "l_1 character varying(200)"}));
  EXPECT_EQ(Query("select l_name from ta_tablename where l_id = 1"), Lines{"计量单位"});
  EXPECT_EQ(Creator()->CheckTableName(name), Variant::Int(1));
}

// Names as long as a definition's may be (40 bytes in GBK) give views longer than an identifier.
TEST_F(CreateTableTest, LongNamesKeepTheirViewsApart) {
  const std::string common = "一二三四五六七八九十一二三四五六七八";  // 54 bytes
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  const std::string fields =
      common + "甲\t字符型\t20\t居左\t\t;" + common + "乙\t字符型\t20\t居左\t\t;";
  // Both table names share their first 54 bytes and differ only in the character after them, 甲 or
  // 乙.
  EXPECT_EQ(Creator()->CreateNewTable(common + "甲表", fields, 1, 2, "", "基础资料"), Variant());
  EXPECT_EQ(Creator()->CreateNewTable(common + "乙表", "", 1, 0, "", "基础资料"), Variant());
  Lines views = Relations("v", "ta_" + S(id));
  ASSERT_EQ(views.size(), 1u);
  // PostgreSQL keeps at most 63 bytes of an identifier, so the creator has to shorten the name
  // itself and still keep it distinct.
  EXPECT_LE(views[0].size(), 63u);
  // Three bytes for "ta_", the digits of the id, and six for two characters of three bytes each:
  // the front of the name stays readable.
  EXPECT_EQ(views[0].substr(0, 3 + S(id).size() + 6), "ta_" + S(id) + "一二");
  Lines second = Relations("v", "ta_" + S(id + 1));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_LE(second[0].size(), 63u);
  // The id is cut off both names before comparing, as the ids alone would make them differ.
  EXPECT_NE(second[0].substr(3 + S(id + 1).size()), views[0].substr(3 + S(id).size()));
  Lines columns = ColumnsOf(views[0]);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_NE(columns[1], columns[2]);
  EXPECT_EQ(columns[1].substr(0, S(f).size() + 3), "l_" + S(f) + "_");
}

// The same creation through the command line tool, where the arguments arrive as text. An empty
// answer is printed as "empty", and the status starts at -1 so that one never set fails the test.
TEST_F(CreateTableTest, CalledThroughMtcall) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  int status = -1;
  std::string output = RunCommand(std::string(KOVAL_MTCALL) +
                                      " Billcore.CreateTable CreateNewTable 客户"
                                      " '名称\t字符型\t20\t居左\t\t;' 1 1 '' 基础资料",
                                  status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "empty\n");
  EXPECT_EQ(ColumnsOf("ta_" + S(id)),
            (Lines{"l_id integer", "l_" + S(f) + " character varying(200)"}));
}

// Builds its own account set and a workstation that is not logged in. The separate connection
// reads the definitions directly, so the check does not depend on the login being tested.
TEST(CreateTableWithoutLogin, AnswersFailureAndMakesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  db::Connection c;
  accountSet.Open(c);
  const std::string definitions = "select l_id, l_name from ta_tablename order by l_id";
  const Lines before = Rows(c, definitions);
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  ASSERT_TRUE(creator);
  EXPECT_EQ(creator->CreateNewTable("表", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "基础资料"),
            Variant());
  // The empty answer is the same as after a success, so the failure shows only here and in the
  // single message below.
  EXPECT_TRUE(creator.Failed());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  EXPECT_EQ(Rows(c, definitions), before);
}

}  // namespace
}  // namespace koval::test
