/*
 * The tests cover the lists ShowTitle gives for navigation: Title answers the groups of p_tilter,
 * ChileTitle the modules of one group, FillComboxBill the definitions of one kind, and SourceTable
 * the definition another one is built on. Definitions are made through the creators, and SQL sets
 * only what those do not write; the grids are then compared line by line. The last two tests leave
 * this pattern: one calls the object through the mtcall command, the other calls every method
 * without a login.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "server/billcore/IAlterMainControl.h"
#include "server/billcore/IDeleteTable.h"
#include "server/bills/ICreateDD.h"
#include "tests/server/base/ShowTitleFixture.h"
#include "tests/support/Command.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

using ShowTitleTest = ShowTitleFixture;

// A grid with no rows still has its column line, so "columns 1" alone means no groups, while an
// empty Variant means that the call failed.
const Lines kDeliveredGroups = {"columns 1", "基础资料", "产品资料", "采购管理", "销售管理",
                                "库存管理",  "生产管理", "项目管理", "往来管理", "查询报表"};

TEST_F(ShowTitleTest, TitleAnswersTheGroupsOfPTilterInItsOrder) {
  EXPECT_EQ(GridLines(Titles()->Title()), kDeliveredGroups);
  struct Case {
    const char* why;
    const char* columns;
    const char* rows;
    Lines grid;
  } cases[] = {
      {"only the first column names a group; trailing blanks go",
       "l_name varchar, l_sort int",
       "values ('乙'::varchar, 2), ('甲  ', 1)",
       {"columns 1", "乙", "甲"}},
      {"no groups", "l_name varchar", "select 'x'::varchar where false", {"columns 1"}},
      {"a group without a name",
       "l_name varchar",
       "values (null::varchar), ('甲')",
       {"columns 1", "", "甲"}},
  };
  for (const Case& c : cases) {
    ReplaceTilter(c.columns, c.rows);
    EXPECT_EQ(GridLines(Titles()->Title()), c.grid) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleTest, TitleWithoutPTilterTellsADatabaseError) {
  // A damaged account set: no designer removes the groups' function.
  accountSet_.Exec("drop function p_tilter()");
  // The failure gives an empty answer instead of an empty grid, so a caller can tell a missing
  // function from an account set without groups.
  EXPECT_EQ(Titles()->Title(), Variant());
  auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), "p_tilter"));
}

// Head: one edit box. Body: a product lookup and a quantity.
constexpr const char* kHead = "1\t1\t备注\t编辑框\t\t\t允许\t\t;";
// The order of the two fields matters: the order type below is given the id of the first, the
// product, and that id plus one for the quantity.
constexpr const char* kBody =
    "产品\t整数型\t80\t居右\t1\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t\t;"
    "数量\t浮点型\t60\t居右\t2\t1\t0\t0\t\t1\t0\t允许\t改变\t否\t\t\t;";
constexpr const char* kField = "名称\t字符型\t20\t居左\t\t;";
constexpr const char* kTreeDetail = "物料名称\t字符型\t30\t居中\t1\t1\t1\t0\t\t;";

// Six definitions are made and three are expected: the replaced table, the hidden one and the one
// of another module must not appear.
TEST_F(ShowTitleTest, ChileTitleListsTheVisibleModulesOfAGroupInDefinitionOrder) {
  // A table whose place the tree takes over when its designer replaces it by the tree.
  const int32_t replaced = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("旧物料", kField, 1, 1, "", "测试模块"), Variant());
  const int32_t table = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("客户等级", kField, 1, 1, "", "测试模块"), Variant());
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("报价单", kHead, 4, 2, kBody, "测试模块", "1", "数据"),
            Variant());
  const int32_t tree = NextId("ta_tablename");
  // Made after the table and the bill, so its id is greater than theirs. By id it would be listed
  // last.
  ASSERT_EQ(Creator()->CreateNewTable("物料", kField, 2, 1, kTreeDetail, "测试模块"), Variant());
  const int32_t hidden = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("隐藏表", kField, 1, 1, "", "测试模块"), Variant());
  ASSERT_EQ(Creator()->CreateNewTable("别组表", kField, 1, 1, "", "其他模块"), Variant());
  // Only the delivered set hides a definition from the modules.
  accountSet_.Exec("update ta_tablename set l_IsShow = 1 where l_id = $1", {hidden});
  auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
  // The two lists belong together by position: picture 490 goes to the bill and appears in the
  // ninth cell of its row.
  ASSERT_EQ(console->AlterPic(Variant::IntList({490}), Variant::IntList({bill})), Variant::Int(0));
  // Options no designer writes: only the delivered set and older account sets carry them.
  accountSet_.Exec(
      "update ta_tablename set l_ShowBom = 1, l_DirectoryName = '目录', l_warn = 1,"
      " l_IsDDSelectDetail = 1, l_ShowTB = 1 where l_id = $1",
      {bill});
  // The definition order, not the id, orders the modules: the tree takes the replaced table's.
  auto deleter = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  // The replaced table was made first, and the tree that takes its place now leads the list
  // although table and bill have lower ids.
  ASSERT_EQ(deleter->ReplaceTable(replaced, 1, "旧物料", tree), Variant());

  // The "1" and "数据" given to CreateNewBill come back in the seventh and eighth cells of the
  // bill's row.
  EXPECT_EQ(GridLines(Titles()->ChileTitle("测试模块")),
            (Lines{"columns 14", Row(tree, "物料", 2, 0, "物料", 0, "", "", 0, 0, "", 0, 0, 0),
                   Row(table, "客户等级", 1, 0, "客户等级", 0, "", "", 0, 0, "", 0, 0, 0),
                   Row(bill, "报价单", 4, 0, "报价单", 1, "1", "数据", 490, 1, "目录", 1, 1, 1)}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleTest, ChileTitleComparesGroupNamesAsTheDatabaseDid) {
  const int32_t first = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("甲", kField, 1, 1, "", "Test Group"), Variant());
  const int32_t second = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("乙", kField, 1, 1, "", "O'Neil组"), Variant());
  // A group of definitions with details: a tree, a bill type and an order type on it.
  const int32_t tree = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("丁", kField, 2, 1, kTreeDetail, "明细组"), Variant());
  const int32_t bill = NextId("ta_tablename");
  // Has to be read before the bill is created: it foretells the id of the bill's first body field,
  // the product.
  const int32_t product = NextId("ta_tablestruct");
  ASSERT_EQ(Creator()->CreateNewBill("丙", kHead, 4, 2, kBody, "明细组", "", ""), Variant());
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  ASSERT_EQ(orders->CreateDD("戊", "明细组", 11, bill, product, product + 1, 0), Variant());
  // The order's id is asked for by the bill it was made on, and that bill's id is also the fourth
  // cell of the order's row.
  const int32_t order = orders->CheckDD(bill).asInt();
  // Case and trailing blanks do not count, so "test GROUP  " finds Test Group, but leading blanks
  // do and find nothing. An unknown group gives the column line alone, without a message.
  struct Case {
    const char* asked;
    Lines grid;
  } cases[] = {
      {"Test Group", {"columns 14", Row(first, "甲", 1, 0, "甲", 0, "", "", 0, 0, "", 0, 0, 0)}},
      {"test GROUP  ", {"columns 14", Row(first, "甲", 1, 0, "甲", 0, "", "", 0, 0, "", 0, 0, 0)}},
      {"O'Neil组", {"columns 14", Row(second, "乙", 1, 0, "乙", 0, "", "", 0, 0, "", 0, 0, 0)}},
      {"  Test Group", {"columns 14"}},
      // The details are not modules.
      {"明细组",
       {"columns 14", Row(tree, "丁", 2, 0, "丁", 0, "", "", 0, 0, "", 0, 0, 0),
        Row(bill, "丙", 4, 0, "丙", 0, "", "", 0, 0, "", 0, 0, 0),
        Row(order, "戊", 11, bill, "戊", 0, "", "", 0, 0, "", 0, 0, 0)}},
      {"无此模块", {"columns 14"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Titles()->ChileTitle(c.asked)), c.grid) << c.asked;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleTest, ChileTitleOfDeliveredGroups) {
  // The delivered modules are on the console, each with a picture of its own.
  EXPECT_EQ(
      GridLines(Titles()->ChileTitle("基础资料")),
      (Lines{"columns 14", "1|计量单位|1|0|计量单位|0|||480|0||0|0|0",
             "4|部门|1|0|部门|0|||481|0||0|0|0", "5|辅助资料|1|0|辅助资料|0|||482|0||0|0|0",
             "70|往来单位|7|0|往来单位|0|||483|0||0|0|0", "72|仓库|1|0|仓库|0|||484|0||0|0|0"}));
  // 88 and 89 stand before 82, so here too the rows do not follow the ids. The fourth cell is the
  // definition a query is built on, 55 for 88, the same value SourceTable answers.
  EXPECT_EQ(GridLines(Titles()->ChileTitle("查询报表")),
            (Lines{"columns 14", "88|销售明细查询|6|55|销售明细查询|0|||0|0||0|0|0",
                   "89|退货明细查询|6|57|退货明细查询|0|||0|0||0|0|0",
                   "82|库存成本表|8|0|库存成本表|0|||0|0||0|0|0"}));
}

TEST_F(ShowTitleTest, FillComboxBillListsTheDefinitionsOfOneKind) {
  // Each row is id, name and the definition's own type.
  const Lines trees = GridLines(Titles()->FillComboxBill(2));
  EXPECT_EQ(trees, (Lines{"columns 3", "6|商品资料|2", "8|产品资料|2"}));
  // Kept from before the update below, so the expected list can be made from it by taking out a
  // single row.
  const Lines details = GridLines(Titles()->FillComboxBill(5));
  EXPECT_EQ(details.at(1), "13|项目领料单|5");
  // Asking for kind 5 also brings order details, which keep their own type 12 in the third cell.
  EXPECT_NE(std::find(details.begin(), details.end(), "53|销售订单|12"), details.end());

  // Only the delivered set hides a definition from the lists.
  accountSet_.Exec("update ta_tablename set l_IsShow = 1 where l_id in (8, 13, 53)");
  // A hidden tree goes from the list, as 8 does here.
  EXPECT_EQ(GridLines(Titles()->FillComboxBill(2)), (Lines{"columns 3", "6|商品资料|2"}));
  // A hidden bill detail stays; a hidden order detail goes.
  Lines expected = details;
  expected.erase(std::find(expected.begin(), expected.end(), "53|销售订单|12"));
  EXPECT_EQ(GridLines(Titles()->FillComboxBill(5)), expected);
  EXPECT_EQ(GridLines(Titles()->FillComboxBill(12)), Lines{"columns 3"});
  // An unknown kind gives an empty grid and not a failure.
  EXPECT_EQ(GridLines(Titles()->FillComboxBill(99)), Lines{"columns 3"});
}

TEST_F(ShowTitleTest, SourceTableOfADefinition) {
  // 0 is the answer both for definition 14, which has no source, and for 99999, which does not
  // exist. Neither shows a message, so a caller cannot tell the two apart by the answer.
  struct Case {
    int32_t id;
    int32_t source;
  } cases[] = {{88, 55}, {89, 57}, {52, 54}, {14, 0}, {99999, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Titles()->SourceTable(c.id), Variant::Int(c.source)) << c.id;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleTest, CalledThroughMtcall) {
  // Starts at -1 so that the check for 0 cannot pass unless RunCommand has set it.
  int status = -1;
  // The command prints the type of the answer on one line and its value on the next. The arguments
  // come as text, and the number among them still has to reach the method as a number.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.ShowTitle SourceTable 88", status),
            "int\n55\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunCommand(
                std::string(KOVAL_MTCALL) + " Billcore.ShowTitle SingleSmallPurview 10001 权限细分",
                status),
            "int\n5008\n");
  EXPECT_EQ(status, 0);
}

// Does not use the fixture, because the workstation here must have no login. The account set comes
// first, since the workstation needs its id.
TEST(ShowTitleWithoutLogin, EveryMethodAnswersAsPresetAndShowsNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto titles = com::CreateInstance<IShowTitle>("Billcore.ShowTitle");
  ASSERT_TRUE(titles);
  // A connection of the test's own, so the stored rights can be read without the object under
  // test.
  db::Connection connection;
  accountSet.Open(connection);
  const std::string rights = "select * from TA_SmallPurview order by l_SmallPurivewID";
  const Lines before = Rows(connection, rights);
  // Every answer is an empty Variant, also for SourceTable and GetMaxPurview, which give an
  // integer when logged in. A caller must not take the missing login for a 0.
  struct Case {
    const char* method;
    std::function<Variant()> call;
    Variant answer;
  } cases[] = {
      {"Title", [&] { return titles->Title(); }, Variant()},
      {"ChileTitle", [&] { return titles->ChileTitle("基础资料"); }, Variant()},
      {"FillComboxBill", [&] { return titles->FillComboxBill(5); }, Variant()},
      {"SourceTable", [&] { return titles->SourceTable(88); }, Variant()},
      {"SmallPurview", [&] { return titles->SmallPurview(10001); }, Variant()},
      {"SetPurview", [&] { return titles->SetPurview("", 1); }, Variant()},
      {"SingleSmallPurview", [&] { return titles->SingleSmallPurview(10001, "权限细分"); },
       Variant()},
      {"NewTitle", [&] { return titles->NewTitle(); }, Variant()},
      {"GetMaxPurview", [&] { return titles->GetMaxPurview(); }, Variant()},
  };
  // All nine calls go to one object, and Failed() has to be true after each of them.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.answer) << c.method;
    EXPECT_TRUE(titles.Failed()) << c.method;
  }
  // The recorder is never cleared, so this compares what all nine calls together have shown.
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  // SetPurview was called with the flag that replaces all rights; the rows read before and after
  // must still be the same.
  EXPECT_EQ(Rows(connection, rights), before);
}

}  // namespace
}  // namespace koval::test
