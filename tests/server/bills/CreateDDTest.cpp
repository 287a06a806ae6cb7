// Order tables: their definition on a bill type, and the readers that find an order table, its
// settings and an order's state.
#include <gtest/gtest.h>

#include "tests/server/bills/StorageFixture.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

// Head: a lookup combo, an edit box, a date control, an edit box showing a field of another
// table. Body: a product lookup, a quantity, a field marked 不改变 and a date.
constexpr const char* kHead =
    "1\t1\t仓库\t组合框\t72\t3013\t不允许为空\t\t;"
    "1\t2\t备注\t编辑框\t\t\t允许\t\t;"
    "1\t3\t日期\t日期\t0\t0\t允许\t\t;"
    "1\t4\t单号\t编辑框\t0\t12\t允许\t\t;";
constexpr const char* kBody =
    "产品\t整数型\t80\t居右\t0\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t\t;"
    "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
    "付款方式\t整数型\t60\t居左\t0\t0\t5\t12\t\t0\t0\t允许\t不改变\t否\t\t\t;"
    "交货日期\t日期型\t60\t居中\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;";

class CreateDDTest : public StorageFixture {
 protected:
  Lines Definitions(int32_t fromId) {
    return Query(
        "select l_id, l_name, l_type, l_tablename, l_extern, l_sourcetableid, l_tableDetail,"
        " l_id1, l_id2, l_IsCheckDDTag, IsDoubleGridHeade, IsDoublePrint, IsDoublePrintData "
        "from ta_tablename where l_id >= $1 order by l_id",
        {fromId});
  }
};

Lines Without(Lines lines, const std::string& gone) {
  std::erase(lines, gone);
  return lines;
}

// What every bill head of the account set carries beyond its definition, and an order's head
// with it, since orders are saved and loaded as bills are.
const Lines kHeadExtras = {"l_stopdd integer",
                           "l_fktag integer",
                           "l_ddtag1 integer",
                           "l_unaid integer",
                           "l_billdateid integer",
                           "l_savedate timestamp without time zone",
                           "l_pzinformation character varying(100)",
                           "l_dddate timestamp without time zone"};

// What every bill and order row table carries beyond its fields: the columns the bill storage
// reads and writes.
const Lines kRowExtras = {"l_ddtag1 integer", "l_dwfhtableid integer", "l_dwfhbillid integer",
                          "l_cb double precision", "l_pzinformation character varying(100)"};

// The delivered sales order's rows without the two columns the bill set's order statements name
// beside its fields: what the creator makes of an order's rows on the same bill type.
Lines AsTheCreatorMakesThem(Lines deliveredRows) {
  for (const char* own : {"l_215 integer", "l_221 double precision"})
    std::erase(deliveredRows, own);
  return deliveredRows;
}

Lines Joined(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

Lines Prefix(const Lines& lines, size_t n) {
  return Lines(lines.begin(), lines.begin() + std::min(n, lines.size()));
}

TEST_F(CreateDDTest, AnOrderTableTakesTheFieldsOfItsBillType) {
  const int32_t bill = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  const int32_t h = NextId("ta_billstruct");
  ASSERT_EQ(Creator()->CreateNewBill("销售单", kHead, 4, 4, kBody, "销售管理", "1", "数据"),
            Variant());
  const int32_t id = NextId("ta_tablename");
  const int32_t fields = NextId("ta_tablestruct"), heads = NextId("ta_billstruct");
  EXPECT_EQ(Orders()->CreateDD("销售订单", "销售管理", 11, bill, f, f + 1, 1), Variant());
  EXPECT_EQ(Definitions(id), (Lines{Row(id, "销售订单", 11, "ta_" + S(id), "销售管理", bill, id + 1,
                                        f, f + 1, 1, 1, 1, "数据"),
                                    Row(id + 1, "销售订单", 12, "ta_" + S(id + 1), "销售管理", bill,
                                        id, f, f + 1, 1, "null", "null", "null")}));
  // The same columns as the bill type's, the head with room for several source bills, the rows
  // with the text companions of fields marked 不改变, since orders are saved as bills are. An
  // order's head column is text when its control has no source table: the edit box showing a
  // field (12) but naming no table is an integer in the bill, text in the order.
  // The bill type's tables end in the columns the bill storage reads and writes; an order's head
  // has its own, its rows those of the bill's rows.
  Lines head = ColumnsOf("ta_" + S(bill));
  head.resize(head.size() - 9);
  const std::string number = "ll_" + S(h + 3);
  ASSERT_EQ(Without(head, number + " integer").size(), head.size() - 1);
  std::replace(head.begin(), head.end(), number + " integer", number + " character varying(200)");
  head.insert(head.begin() + 10, "l_ddmorebill character varying(300)");
  EXPECT_EQ(ColumnsOf("ta_" + S(id)), Joined(head, kHeadExtras));
  const Lines rows = ColumnsOf("ta_" + S(bill + 1));
  EXPECT_EQ(ColumnsOf("ta_" + S(id + 1)), rows);
  EXPECT_EQ(Objects(id), Lines{"ta_" + S(id)});
  EXPECT_EQ(Objects(id + 1), Lines{"ta_" + S(id + 1)});
  // No field rows of its own: it uses those of its bill type.
  EXPECT_EQ(NextId("ta_tablestruct"), fields);
  EXPECT_EQ(NextId("ta_billstruct"), heads);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateDDTest, TheDeliveredOrderTableIsWhatTheCreatorMakes) {
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Orders()->CreateDD("销售订单", "销售管理", 11, 54, 230, 236, 0), Variant());
  // The delivered table carries the columns of the bill set beyond these.
  const Lines made = ColumnsOf("ta_" + S(id)), madeRows = ColumnsOf("ta_" + S(id + 1));
  EXPECT_EQ(made, Prefix(ColumnsOf("ta_52"), made.size()));
  EXPECT_EQ(madeRows, AsTheCreatorMakesThem(ColumnsOf("ta_53")));
  EXPECT_EQ(Query("select l_type, l_sourcetableid, l_tableDetail - l_id, l_extern from ta_tablename"
                  " where l_id in (52, 53, $1, $2) order by l_id >= $1, l_id",
                  {id, id + 1}),
            (Lines{Row(11, 54, 1, "销售管理"), Row(12, 54, -1, "销售管理"),
                   Row(11, 54, 1, "销售管理"), Row(12, 54, -1, "销售管理")}));
}

TEST_F(CreateDDTest, ABillTypeWithoutFieldsGivesTheFixedColumnsOnly) {
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("空单", "", 4, 0, "", "销售管理", "", ""), Variant());
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Orders()->CreateDD("空订单", "销售管理", 11, bill, 0, 0, 0), Variant());
  EXPECT_EQ(
      ColumnsOf("ta_" + S(id)),
      Joined(Lines{"l_id integer", "l_billid integer", "l_tabledetail integer",
                   "l_date timestamp without time zone", "l_recordmen character varying(20)",
                   "l_aid integer", "l_aidmen character varying(20)", "l_ddbillid integer",
                   "l_ddtag integer", "l_voucherid integer", "l_ddmorebill character varying(300)"},
             kHeadExtras));
  EXPECT_EQ(ColumnsOf("ta_" + S(id + 1)),
            Joined(Lines{"l_id integer", "l_billid integer", "l_fathertableid integer",
                         "l_date timestamp without time zone", "l_ddbillid integer",
                         "l_ddtag integer", "l_voucherid integer", "l_ddnumberid integer"},
                   kRowExtras));
  EXPECT_EQ(Query("select is_identity from information_schema.columns "
                  "where table_name = $1 and column_name = 'l_id'",
                  {"ta_" + S(id)}),
            Lines{"YES"});
}

// The designer sends kind 11; another kind goes into the two definition rows as it comes (and
// its detail row's kind is one more), and the tables are an order's all the same.
TEST_F(CreateDDTest, AnotherKindIsWrittenAsItComes) {
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Orders()->CreateDD("单据", "销售管理", 4, 54, 230, 236, 0), Variant());
  EXPECT_EQ(Query("select l_type, l_sourcetableid, l_tableDetail - l_id, l_id1, l_id2"
                  " from ta_tablename where l_id >= $1 order by l_id",
                  {id}),
            (Lines{Row(4, 54, 1, 230, 236), Row(5, 54, -1, 230, 236)}));
  const Lines made = ColumnsOf("ta_" + S(id)), madeRows = ColumnsOf("ta_" + S(id + 1));
  EXPECT_EQ(made, Prefix(ColumnsOf("ta_52"), made.size()));
  EXPECT_EQ(madeRows, AsTheCreatorMakesThem(ColumnsOf("ta_53")));
  ASSERT_GT(made.size(), kHeadExtras.size());
  EXPECT_EQ(made[made.size() - kHeadExtras.size() - 1], "ll_151 integer");
  ASSERT_GT(madeRows.size(), kRowExtras.size());
  EXPECT_EQ(madeRows[madeRows.size() - kRowExtras.size() - 1], "l_9005 double precision");
  EXPECT_EQ(messages_.Count(), 0u);
}

// A bill type whose body holds a field the creator cannot make (its type word was changed to one
// no column has): the order's rows table cannot be made, and nothing of the order stays.
TEST_F(CreateDDTest, AnOrderTableIsMadeWholeOrNotAtAll) {
  const int32_t bill = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  ASSERT_EQ(Creator()->CreateNewBill("销售单", kHead, 4, 4, kBody, "销售管理", "", ""), Variant());
  // A damaged row: no designer writes that word.
  accountSet_.Exec("update ta_tablestruct set L_FliedDataType = 'money' where l_id = $1", {f + 1});
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Orders()->CreateDD("销售订单", "销售管理", 11, bill, f, f + 1, 0), Variant::Int(1));
  EXPECT_EQ(Definitions(id), Lines{});
  EXPECT_EQ(Objects(id), Lines{});
  EXPECT_EQ(Objects(id + 1), Lines{});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

TEST_F(CreateDDTest, NamesAreDataWhateverTheyHold) {
  const std::string name = "O'Neil 订单'); drop table ta_54;--";
  const int32_t id = NextId("ta_tablename");
  EXPECT_EQ(Orders()->CreateDD(name, "模块'--", 11, 54, 230, 236, 0), Variant());
  EXPECT_EQ(Query("select l_name, l_extern from ta_tablename where l_id = $1", {id}),
            Lines{Row(name, "模块'--")});
  EXPECT_FALSE(ColumnsOf("ta_54").empty());
}

TEST_F(CreateDDTest, ReadersFindOrderTablesAndStates) {
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("销售单", kHead, 4, 4, kBody, "销售管理", "", ""), Variant());
  const int32_t order = NextId("ta_tablename");
  ASSERT_EQ(Orders()->CreateDD("订单", "销售管理", 11, bill, 0, 0, 1), Variant());
  Head(order, 5, 2);
  Head(order, 6, db::Param::Null());
  struct Case {
    const char* why;
    std::function<Variant(ICreateDD&)> call;
    int32_t answer;
  } cases[] = {
      {"the order table of a bill type", [&](ICreateDD& o) { return o.CheckDD(bill); }, order},
      {"the delivered sales order", [](ICreateDD& o) { return o.CheckDD(54); }, 52},
      {"a bill type without one", [](ICreateDD& o) { return o.CheckDD(14); }, 0},
      {"a bill's detail table", [&](ICreateDD& o) { return o.CheckDD(bill + 1); }, 0},
      {"quantities checked", [&](ICreateDD& o) { return o.IsCheckDDTag(order); }, 1},
      {"quantities not checked", [](ICreateDD& o) { return o.IsCheckDDTag(52); }, 0},
      {"no definition", [](ICreateDD& o) { return o.IsCheckDDTag(99999); }, 0},
      {"an order table", [&](ICreateDD& o) { return o.ISDDQuery(order); }, 1},
      {"the rows of an order table", [&](ICreateDD& o) { return o.ISDDQuery(order + 1); }, 1},
      {"a bill type", [&](ICreateDD& o) { return o.ISDDQuery(bill); }, 0},
      {"an order's state", [&](ICreateDD& o) { return o.CheckDDDelete(order, 5); }, 2},
      {"a state never set", [&](ICreateDD& o) { return o.CheckDDDelete(order, 6); }, 0},
      {"no such order", [&](ICreateDD& o) { return o.CheckDDDelete(order, 7); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(*Orders()), Variant::Int(c.answer)) << c.why;
  // A table made with another kind is no order table for CheckDD. A damaged row: no writer
  // changes an order's kind.
  accountSet_.Exec("update ta_tablename set l_type = 4 where l_id = $1", {order});
  EXPECT_EQ(Orders()->CheckDD(bill), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateDDTest, AnOrderTableAnswersItsTwoColumnsAndItsCheckFlag) {
  const int32_t order = NextId("ta_tablename");
  ASSERT_EQ(Orders()->CreateDD("订单", "销售管理", 11, 54, 230, 236, 1), Variant());
  EXPECT_EQ(GridLines(Orders()->DDColumns(order)), (Lines{"columns 3", "230|236|1"}));
  // The delivered sales order, and what is no order table.
  EXPECT_EQ(GridLines(Orders()->DDColumns(52)).size(), 2u);
  EXPECT_EQ(GridLines(Orders()->DDColumns(54)), Lines{"columns 3"});
  EXPECT_EQ(GridLines(Orders()->DDColumns(order + 1)), Lines{"columns 3"});
}

TEST_F(CreateDDTest, CalledThroughMtcall) {
  int status = -1;
  std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.CreateDD CheckDD 54", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "int\n52\n");
  output = RunCommand(std::string(KOVAL_MTCALL) + " Billcore.CreateDD AlterDDDW 52 1 2 ''", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "empty\n");
}

TEST(CreateDDWithoutLogin, AnswersFailureAndChangesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->CreateDD("订单", "销售管理", 11, 54, 230, 236, 0), Variant::Int(1));
  EXPECT_EQ(orders->AlterDD(52, 1, 3, ""), Variant::Int(1));
  EXPECT_EQ(orders->CheckDD(54), Variant::Int(0));
  EXPECT_EQ(orders->DDRecord(52, 0, 0, 0, ""), Variant());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  db::Connection c;
  accountSet.Open(c);
  EXPECT_EQ(Rows(c, "select count(*) from ta_tablename where l_type = 11"), Lines{"1"});
}

}  // namespace
}  // namespace koval::test
