/*
 * Checks the calls of ShowTable that describe, fill and delete tables against answers written out
 * as text lines. A test reads the next free ids, has the creators define a table or bill under
 * them, puts rows in with plain SQL and compares what GridLines makes of the answer: a line with
 * the column count, then one line per row with its cells parted by bars. The ids must be read
 * before the creator runs, because the table names and field columns in the SQL are built from
 * them. Messages gathered in messages_ are checked as well, since a failed call answers an empty
 * Variant.
 */
#include <gtest/gtest.h>

#include "server/bills/IBillTable.h"
#include "tests/server/base/ShowTableFixture.h"
#include "tests/support/Command.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginCases.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// Splits one grid line at its bars and keeps empty cells, so that an index is always the column's
// number: "5||x" gives "5", "" and "x", and an empty line gives one empty cell.
Lines Cells(const std::string& line) {
  Lines cells;
  size_t start = 0;
  while (true) {
    size_t bar = line.find('|', start);
    // For the last cell bar is npos; npos less start is still longer than what is left, so substr
    // takes the rest of the line.
    cells.push_back(line.substr(start, bar - start));
    if (bar == std::string::npos) return cells;
    start = bar + 1;
  }
}

class ShowTableTest : public ShowTableFixture {
 protected:
  // A bill whose body has a product lookup (the delivered products, ta_9 field 20) and an
  // amount with a formula; answers its head id, the body's first field id in `field`.
  int32_t CreateBill(int32_t& field) {
    // Both ids are read before CreateNewBill uses them up. The head becomes ta_id and the body
    // ta_(id + 1). The head's own control takes no id of ta_tablestruct, so field is the product
    // column and field + 1 the amount.
    const int32_t id = NextId("ta_tablename");
    field = NextId("ta_tablestruct");
    EXPECT_EQ(Creator()->CreateNewBill(
                  "领料单", "1\t1\t项目\t组合框\t34\t223\t允许\t\t;", 4, 2,
                  "产品\t整数型\t80\t居右\t1\t0\t9\t20\t\t0\t1\t不允许为空\t改变\t否\t\t\t;"
                  "金额\t浮点型\t60\t居右\t2\t1\t0\t0\t数量*"
                  "单价\t1\t0\t允许\t不改变\t是\t允许\t合计\t\t;",
                  "库存管理", "", ""),
              Variant());
    return id;
  }
};

// The cells join the field's own row with names read elsewhere. For the product, source 9 and 20
// in cells 11 and 12 bring 产品资料 and 品名 in cells 18 and 19; the amount has no source, so its four
// cells are 0, 0 and two empty ones. Cell 24 is 合计 where the definition gives that text and the
// field's name where it gives none.
TEST_F(ShowTableTest, GridHeadDescribesEveryBodyFieldInThirtyCells) {
  int32_t f = 0;
  const int32_t bill = CreateBill(f);
  const std::string body = "ta_" + S(bill + 1);
  EXPECT_EQ(
      GridLines(Shower()->GridHead(bill + 1, 1)),
      (Lines{"columns 30",
             Row(f, body, 4, 2, bill + 1, "产品", "int", "l_" + S(f), 80, 7, "领料单", 9, 20, 1, 0,
                 "", 0, 1, "产品资料", "品名", 0, 1, 0, 0, "产品", 0, 2, 0, 0, 0),
             Row(f + 1, body, 4, 2, bill + 1, "金额", "float", "l_" + S(f + 1), 60, 7, "领料单", 0,
                 0, 2, 1, "数量*单价", 1, 0, "", "", 0, 0, 1, 1, "合计", 1, 2, 0, 0, 0)}));

  // Decimals, costing role and the kind of tree are read where they are kept. No designer writes
  // them: the delivered set and older account sets carry them.
  accountSet_.Exec(
      "update ta_tablestruct set l_Bit = 4, l_FliedProperty = 2, l_TBtype = 3 "
      "where l_id = $1",
      {f + 1});
  // This is set on the definition of the body table, not on a field, so cell 28 must turn to 8 in
  // the rows of both fields, while the update before it touches the amount alone.
  accountSet_.Exec("update ta_tablename set l_TreeID = 8 where l_id = $1", {bill + 1});
  Lines grid = GridLines(Shower()->GridHead(bill + 1, 7));
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(Cells(grid[1])[28], "8");
  // Cells 26, 27 and 29 come from the amount's own row (4, 2 and 3), cell 28 from the table's
  // definition (8). Before the updates these four cells read 2, 0, 0 and 0.
  const Lines amount = Cells(grid[2]);
  EXPECT_EQ((Lines{amount[26], amount[27], amount[28], amount[29]}), (Lines{"4", "2", "8", "3"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTableTest, AnOrderShowsTheBodyFieldsOfItsBillType) {
  // Order 52 and its body table 53 are defined on bill type 54 (body 55).
  const Lines bill = GridLines(Shower()->GridHead(55, 1));
  // Guards the comparison below: with fewer than two field rows the loop would have little or
  // nothing to compare and could pass on empty grids.
  ASSERT_GT(bill.size(), 2u);
  for (int32_t order : {52, 53}) {
    const Lines grid = GridLines(Shower()->GridHead(order, 1));
    ASSERT_EQ(grid.size(), bill.size()) << order;
    for (size_t r = 1; r < grid.size(); ++r) {
      Lines cells = Cells(grid[r]), expected = Cells(bill[r]);
      EXPECT_EQ(cells[10], "销售订单") << order;
      // Cell 10, the name of the definition asked for, is the order's own. It is copied over so
      // that the other 29 cells must match the bill type's, among them cells 1 and 4, which name
      // the table the fields belong to.
      expected[10] = cells[10];
      EXPECT_EQ(cells, expected) << order;
    }
    EXPECT_EQ(GridLines(Shower()->FillFormula(order)), GridLines(Shower()->FillFormula(55)));
  }
}

// Field rows must not be lost when the definition they point to is absent, and an id without
// fields is an empty grid rather than an error.
TEST_F(ShowTableTest, GridHeadOfFieldsWithoutADefinitionAndOfADefinitionWithoutFields) {
  const int32_t orphan = NextId("ta_tablename");
  // A damaged set: fields left without their definition, which no writer leaves.
  accountSet_.Exec(
      "insert into ta_tablestruct (l_id, L_tablenameID, L_FliedName, "
      "L_FliedDataName) values (90001, $1, '孤立', 'l_90001')",
      {orphan});
  // What the definition would supply falls back: the name in cell 10 is empty and the tree in cell
  // 28 is 0. The decimals, which the inserted row does not give, read 2.
  const Lines grid = GridLines(Shower()->GridHead(orphan, 1));
  ASSERT_EQ(grid.size(), 2u);
  const Lines cells = Cells(grid[1]);
  EXPECT_EQ((Lines{cells[0], cells[5], cells[10], cells[26], cells[28]}),
            (Lines{"90001", "孤立", "", "2", "0"}));
  // Nothing at all is stored under orphan + 1, and the answer still carries its line of 30
  // columns.
  EXPECT_EQ(GridLines(Shower()->GridHead(orphan + 1, 1)), Lines{"columns 30"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTableTest, FillGridOfABasicTableFollowsTheCellRule) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  ASSERT_EQ(Creator()->CreateNewTable(
                "规格",
                "名称\t字符型\t20\t居左\t\t;系数\t浮点型\t10\t居右\t\t;启用\t日期型\t10\t居中\t\t;",
                1, 3, "", "基础资料"),
            Variant());
  // Row 2 goes in before row 1, so the expected order shows sorting by id. The values try the cell
  // rule: trailing blanks go and leading ones stay, null is empty, 1.5 gets eight decimals, a time
  // of day is dropped, and 1900-01-01 counts as no date.
  accountSet_.Exec("insert into ta_" + S(id) + " (l_id, l_" + S(f) + ", l_" + S(f + 1) + ", l_" +
                   S(f + 2) +
                   ") values (2, '乙  ', 1.5, '1900-01-01'), (1, '  甲', null, "
                   "'2024-03-05 10:30')");
  const Lines rows{"columns 4", "1|  甲||2024-03-05", "2|乙|1.50000000|"};
  EXPECT_EQ(GridLines(Shower()->FillGrid(id, 1, 1)), rows);
  EXPECT_EQ(GridLines(Shower()->FillGrid(id, 1, 12345)), rows);  // firstID is not read

  // A table without fields answers its ids.
  const int32_t bare = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("空表", "", 1, 0, "", "基础资料"), Variant());
  accountSet_.Exec("insert into ta_" + S(bare) + " (l_id) values (3)");
  EXPECT_EQ(GridLines(Shower()->FillGrid(bare, 1, 1)), (Lines{"columns 1", "3"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// Rows are inserted out of order throughout, so that the order of the answer can come only from
// the sorting in FillGrid.
TEST_F(ShowTableTest, FillGridOfATreeAndItsDetailRows) {
  const TestTree tree = CreateTree();
  AddNode(tree, 20000, "002", 1, "原料", 0);
  AddNode(tree, 10000, "001", std::nullopt, "成品");
  AddNode(tree, 30000, std::nullopt, 2, "无码");
  AddUnit(7, "箱");
  AddItem(tree, 20002, 20000, 2, "乙", 7, 2.5);
  // The row must stay in the grid with an empty unit; a lookup that required a match would drop
  // it.
  AddItem(tree, 20001, 20000, 1, "甲", 99);  // a unit that is not there
  AddItem(tree, 10001, 10000, 1, "丙");
  AddItem(tree, 5, 99999, 1, "孤");  // under no node

  // Nodes by code, a node without code first; category NULL as 0.
  EXPECT_EQ(GridLines(Shower()->FillGrid(tree.id, 2, 0)),
            (Lines{"columns 13", Row(30000, 1, "", "", "", "", "", "", "", 1, 2, "", "无码"),
                   Row(10000, 1, "", "", "", "", "", "", "", 1, 0, "001", "成品"),
                   Row(20000, 1, "", "", "", "", "", "", "", 0, 1, "002", "原料")}));
  // Every detail row: by its node's code (none first), then by number; lookups show the unit.
  EXPECT_EQ(GridLines(Shower()->FillGrid(tree.detail(), 3, 0)),
            (Lines{"columns 7", "5|99999|1|孤|||", "10001|10000|1|丙|||", "20001|20000|1|甲|||",
                   "20002|20000|2|乙|箱|2.50000000|"}));
  // With 0 as the last argument the detail table answered all four rows; with a node's id it
  // answers the rows under that node, here the two under 20000, still by number.
  const Lines node{"columns 7", "20001|20000|1|甲|||", "20002|20000|2|乙|箱|2.50000000|"};
  EXPECT_EQ(GridLines(Shower()->FillGrid(tree.detail(), 3, 20000)), node);
  // A lookup kept in a text column finds its row all the same.
  const TestTree texts = CreateTree("字符型");
  // The unit column holds text here while the ids of ta_1 are integers, so the lookup has to match
  // "7" with 7.
  AddItem(texts, 20002, 20000, 2, "乙", 7, 2.5);
  EXPECT_EQ(GridLines(Shower()->FillGrid(texts.detail(), 3, 20000)),
            (Lines{"columns 7", "20002|20000|2|乙|箱|2.50000000|"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTableTest, FillGridFailsForAnUnknownKindOrTable) {
  const TestTree tree = CreateTree();
  // The calls in a braced list run from left to right, so the first message belongs to kind 4 and
  // the second to the table that does not exist.
  for (const Variant& answer :
       {Shower()->FillGrid(tree.id, 4, 0), Shower()->FillGrid(NextId("ta_tablename"), 1, 1)}) {
    EXPECT_EQ(answer, Variant());
  }
  const auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].text, "无法按类型 4 填充表格");
  EXPECT_EQ(shown[1].icon, ui::MessageIcon::Error);
}

// Each choice is a row's id and the text of one field. Where the field has a source, both come
// from the source table; otherwise they come from the table asked for.
TEST_F(ShowTableTest, FillComboboxOffersTheChoicesOfAField) {
  const TestTree tree = CreateTree();
  AddNode(tree, 10000, "001", 0, "成品");
  AddNode(tree, 20000, "002", 1, "原料", 0);  // not a leaf
  AddItem(tree, 20002, 20000, 2, "乙", 8);
  AddItem(tree, 20001, 20000, 1, "甲", 7);
  // Gives each detail row a note of its own, such as 备20001, so that a wrong row or column would
  // show in the expected choices.
  accountSet_.Exec("update ta_" + S(tree.detail()) + " set l_" + S(tree.note) + " = '备' || l_id");
  // A bill body field that looks up the tree's unit field, itself a lookup.
  const int32_t bill = NextId("ta_tablename"), unitOfItem = NextId("ta_tablestruct");
  // The field points to the tree's unit field, which points on to ta_1. One step gives the values
  // stored in the detail rows, 7 and 8; a second step would give names of units.
  ASSERT_EQ(Creator()->CreateNewBill("单", "", 4, 1,
                                     "单位\t整数型\t60\t居中\t0\t0\t" + S(tree.detail()) + "\t" +
                                         S(tree.unit) + "\t\t0\t0\t允许\t改变\t否\t\t\t;",
                                     "库存管理", "", ""),
            Variant());
  // Half a source is no source. A damaged row: the writers store a source whole or not at all.
  accountSet_.Exec("update ta_tablestruct set l_tableSouceID = 1, l_FliedID = 0 where l_id = $1",
                   {tree.note});
  // A source counts only when table and field are both set. Taken as a source, this half would
  // lead to table 0, and the one above to field 0 of ta_1.
  accountSet_.Exec("update ta_tablestruct set l_tableSouceID = 0, l_FliedID = 20 where l_id = $1",
                   {tree.name});
  // The expected choice is "1|5": the key is not the bill's number 9, and the value is read from
  // column l_62 although no definition row describes that field.
  accountSet_.Exec("insert into ta_14 (l_billid, l_62) values (9, 5)");

  struct Case {
    const char* why;
    int32_t table;
    int32_t field;
    Lines expected;
  } cases[] = {
      {"a lookup offers its source's values", 15, 88, {"columns 2", "50004|称重商品"}},
      {"a tree offers its leaves", tree.id, tree.nodeName, {"columns 2", "10000|成品"}},
      {"a tree's detail table every row",
       tree.detail(),
       tree.name,
       {"columns 2", "20001|甲", "20002|乙"}},
      {"a lookup is followed one step", bill + 1, unitOfItem, {"columns 2", "20001|7", "20002|8"}},
      {"half a source: no field",
       tree.detail(),
       tree.note,
       {"columns 2", "20001|备20001", "20002|备20002"}},
      {"half a source: no table", tree.detail(), tree.name, {"columns 2", "20001|甲", "20002|乙"}},
      {"a field without definition row, of a bill head", 14, 62, {"columns 2", "1|5"}},
      {"a source without definition", NextId("ta_tablename"), 1, {"columns 2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Shower()->FillCombobox(c.table, c.field)), c.expected) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);

  // A bill query has no rows to offer.
  EXPECT_EQ(Shower()->FillCombobox(88, 1), Variant());
  // No message had been shown up to the check before this call, so the one found here is the
  // refusal of the bill query.
  const auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "类型为 6 的表不能提供选项");
}

// A bill is deleted by its number, head and rows together, as the bill window deletes it: under
// the type's right to change it, never while audited, its version moved on so that a window still
// showing it is told it went. A refusal is told, logged, and deletes nothing.
TEST_F(ShowTableTest, DeleteBillDeletesTheBillOfTheNumberAsTheBillWindowDoes) {
  int32_t f = 0;
  const int32_t bill = CreateBill(f);
  // Defines a right for the new bill type, numbered one above the highest present, and takes the
  // number back from the insert. The comma is added because the login's rights are passed as text
  // in which each number ends with one.
  const std::string change =
      Query("insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
            "select max(l_SmallPurivewID) + 1, 2, '修改', $1 from TA_SmallPurview "
            "returning l_SmallPurivewID",
            {bill})
          .at(0) +
      ",";
  // A head never audited may hold null in l_Aid, which is read as 0: "7|0" is bill 7, not audited.
  const std::string heads =
      "select l_billid, coalesce(l_Aid, 0) from ta_" + S(bill) + " order by l_billid";
  // Sorted by the product, which differs in each row, so the untouched rows always read 7|1, 7|2,
  // 1|3.
  const std::string rows = "select l_billid, l_" + S(f) + " from ta_" + S(bill + 1) + " order by 2";
  // Stamps still at version 0 are left out, so a line here means that the version was moved on.
  // After deleting bill 1 the line is "1|1": the bill's number, then its version.
  const std::string marks = "select l_rowid, l_version from ta_ChangeStamp where l_tableid = " +
                            S(bill) + " and l_version > 0 order by 1";
  constexpr int32_t kOperator = 1, kSuperUser = 0;
  struct Case {
    const char* why;
    std::string rights;
    int32_t userId;
    int32_t number;
    bool audited;      // bill 1 audited by 李四 beforehand
    std::string told;  // empty: deleted
  } cases[] = {
      {"under the type's 修改", change, kOperator, 1, false, ""},
      {"by the super user", "", kSuperUser, 1, false, ""},
      {"without the type's 修改", "", kOperator, 1, false, "您没有操作此功能的权限!"},
      {"audited, by the super user", "", kSuperUser, 1, true, "第1号单据已经由李四审核,不能删除!"},
      {"a number not stored, by the super user", "", kSuperUser, 9, false,
       "第9号单据不存在,不能删除!"},
  };
  for (const Case& c : cases) {
    // The head of bill 7 is the first row, that of bill 1 the second.
    accountSet_.Exec("delete from ta_" + S(bill) + "; delete from ta_" + S(bill + 1) +
                     "; delete from ta_ChangeStamp");
    // Number and position differ on purpose: a deletion that took the number 1 for the first row
    // would remove bill 7, and the checks below would show it.
    accountSet_.Exec("insert into ta_" + S(bill) + " (l_billid) values (7), (1)");
    accountSet_.Exec("insert into ta_" + S(bill + 1) + " (l_billid, l_" + S(f) +
                     ") values (7, 1), (7, 2), (1, 3)");
    if (c.audited)
      accountSet_.Exec("update ta_" + S(bill) +
                       " set l_Aid = 1, l_aidmen = '李四' where l_billid = 1");
    // Logs in with the user and rights of this case before the object is made. The value returned
    // is from before the deletion and goes to RefusalTold, which checks a refusal against it.
    const size_t logged = LogInAs(accountSet_, workstation_, messages_, c.userId, c.rights);
    // The reference is kept because DeleteBill answers an empty Variant whether it deleted or
    // refused; only Failed() on the same reference tells the two apart.
    auto shower = Shower();
    EXPECT_EQ(shower->DeleteBill(bill, c.number), Variant()) << c.why;
    if (c.told.empty()) {
      EXPECT_FALSE(shower.Failed()) << c.why;
      EXPECT_EQ(Query(heads), Lines{"7|0"}) << c.why;
      EXPECT_EQ(Query(rows), (Lines{"7|1", "7|2"})) << c.why;
      EXPECT_EQ(Query(marks), Lines{"1|1"}) << c.why;
      EXPECT_EQ(MessageTexts(messages_), Lines{}) << c.why;
      continue;
    }
    EXPECT_TRUE(shower.Failed()) << c.why;
    EXPECT_EQ(Query(heads), (Lines{c.audited ? "1|1" : "1|0", "7|0"})) << c.why;
    EXPECT_EQ(Query(rows), (Lines{"7|1", "7|2", "1|3"})) << c.why;
    // A refusal must not move the version on, or a window still showing the bill would be told
    // that it went.
    EXPECT_EQ(Query(marks), Lines{}) << c.why;
    EXPECT_TRUE(RefusalTold(messages_, workstation_, logged, c.told)) << c.why;
  }
}

// A table that holds no bill's heads (a list, a bill's rows, one not defined) has no bill to
// delete: told in words, by the bill window's deletion as by this one, and nothing deleted.
TEST_F(ShowTableTest, DeletingABillOfATableThatIsNoBillsIsRefusedInWords) {
  int32_t f = 0;
  const int32_t bill = CreateBill(f);
  // Puts a row of bill 1 into the body table, so that a deletion which took that table for one of
  // heads would find something to delete.
  accountSet_.Exec("insert into ta_" + S(bill + 1) + " (l_billid, l_" + S(f) + ") values (1, 3)");
  const std::string rows = "select count(*) from ta_1";
  const Lines units = Query(rows);
  const struct {
    const char* why;
    int32_t table;
  } cases[] = {
      {"a list", 1},
      {"a bill's rows", bill + 1},
      {"a table not defined", NextId("ta_tablename")},
  };
  for (const auto& c : cases)
    for (const bool window : {false, true}) {
      const std::string why = std::string(c.why) + (window ? ", BillDel" : ", DeleteBill");
      // Cleared for each pass, so that the check below demands exactly one message from this call
      // and not a leftover of the one before.
      messages_.Clear();
      if (window) {
        auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
        ASSERT_TRUE(bills);
        bills->BillDel(c.table, 1);
        EXPECT_TRUE(bills.Failed()) << why;
      } else {
        auto shower = Shower();
        shower->DeleteBill(c.table, 1);
        EXPECT_TRUE(shower.Failed()) << why;
      }
      EXPECT_EQ(MessageTexts(messages_), Lines{"此表不是单据!"}) << why;
    }
  // Read after all six calls: the units are as many as before and the body row is still there.
  EXPECT_EQ(Query(rows), units);
  EXPECT_EQ(Query("select l_billid, l_" + S(f) + " from ta_" + S(bill + 1)), Lines{"1|3"});
}

// The body table bill + 1 was never made, so deleting the rows fails in the database. The head
// must outlast that failure: the two deletions succeed together or not at all.
TEST_F(ShowTableTest, DeleteBillOfABillWithoutBodyDeletesNothing) {
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("单头", "1\t1\t备注\t编辑框\t\t\t允许\t\t;", 4, 0, "",
                                     "库存管理", "", ""),
            Variant());
  accountSet_.Exec("insert into ta_" + S(bill) + " (l_billid) values (3)");
  EXPECT_EQ(Shower()->DeleteBill(bill, 3), Variant());
  EXPECT_EQ(Query("select l_billid from ta_" + S(bill)), Lines{"3"});
  EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(),
                                "relation \"ta_" + S(bill + 1) + "\" does not exist"));
}

TEST_F(ShowTableTest, ISUseTellsWhetherDetailRowsHangUnderANode) {
  const TestTree tree = CreateTree();
  AddNode(tree, 10000, "001", 0, "成品");
  AddNode(tree, 20000, "002", 0, "原料");
  AddItem(tree, 20001, 20000, 1, "甲");
  // The second argument is the tree's table; the rows are looked for in the detail table that
  // follows it. Passing the detail table itself, as below, leads to a table that does not exist,
  // hence the empty answer and the message.
  EXPECT_EQ(Shower()->ISUse(20000, tree.id), Variant::Int(1));
  EXPECT_EQ(Shower()->ISUse(10000, tree.id), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Shower()->ISUse(10000, tree.detail()), Variant());  // no detail table of its own
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(ShowTableTest, TableInfoFindsDefinitionsByName) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("O'Neil", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "其他"),
            Variant());
  // The name matches in either case and with blanks behind it, but not with a blank before it. A
  // bill type answers two rows, head and body, since both definitions bear its name. The
  // apostrophe in O'Neil would end a quoted SQL text if the name were pasted into the statement.
  struct Case {
    const char* name;
    Lines expected;
  } cases[] = {
      {"采购入库单", {"columns 3", "14|4|采购入库单", "15|5|采购入库单"}},
      {"采购入库单  ", {"columns 3", "14|4|采购入库单", "15|5|采购入库单"}},
      {" 采购入库单", {"columns 3"}},
      {"o'neil", {"columns 3", S(id) + "|1|O'Neil"}},
      {"无此表", {"columns 3"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Shower()->TableInfo(c.name)), c.expected) << c.name;
  EXPECT_EQ(messages_.Count(), 0u);
}

// A field without a formula still has its row, an empty one, so the rows keep step with the
// fields: product empty, amount 数量*单价. The fields belong to the body, so the head's id answers
// none.
TEST_F(ShowTableTest, FillFormulaAnswersTheFormulaOfEachBodyField) {
  int32_t f = 0;
  const int32_t bill = CreateBill(f);
  EXPECT_EQ(GridLines(Shower()->FillFormula(bill + 1)), (Lines{"columns 1", "", "数量*单价"}));
  EXPECT_EQ(GridLines(Shower()->FillFormula(bill)), Lines{"columns 1"});
}

TEST_F(ShowTableTest, CalledThroughMtcall) {
  // Starts at -1 so that a command that never ran cannot pass for one that ended with 0.
  int status = -1;
  const std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.ShowTable TableInfo 采购入库单", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "grid 2 x 3\n14\t4\t采购入库单\n15\t5\t采购入库单\n");
}

// Uses TEST without the fixture because the workstation must be set up as not logged in. The
// object can still be created then; it is its calls that answer empty.
TEST(ShowTableWithoutLogin, AnswersEmptyAndShowsNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto shower = com::CreateInstance<IShowTable>("Billcore.ShowTable");
  ASSERT_TRUE(shower);
  EXPECT_EQ(shower->GridHead(15, 1), Variant());
  EXPECT_EQ(shower->ISUse(10000, 8), Variant());
  EXPECT_EQ(shower->ShowZJF(9, ""), Variant());
  // Compared once after the three calls, so it covers everything they showed together: a notice
  // repeated by each call would fail here.
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
