// Deleting nodes, the usage checks before a row or node goes, and re-pointing bill heads.
#include <gtest/gtest.h>

#include <regex>

#include "common/serverframe/MethodFrame.h"
#include "server/billcore/IAlterData.h"
#include "server/bills/ICreateDD.h"
#include "tests/server/trees/TreeFixture.h"
#include "tests/support/LoginCases.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

// The definitions the checks look through: a list L, a simple tree S, a tree T whose detail
// rows carry a unit from L, a bill B whose head and rows refer to all three, and an order O made
// from B, which carries B's head and row columns.
struct Referrers {
  int32_t list = 0, listName = 0;
  int32_t simple = 0, simpleName = 0;
  TestTree tree;
  int32_t treeUnit = 0;  // T's detail field that takes its values from L
  int32_t bill = 0;
  int32_t customer = 0, region = 0;  // head controls: from L, from S
  // Row fields: a unit from L, the same as text, an item picked from T's tree, the item's unit
  // (derived: it shows T's unit field), a region from S.
  int32_t unit = 0, unitText = 0, item = 0, itemUnit = 0, rowRegion = 0;
  int32_t order = 0;
};

class TreeDeletionTest : public TreeFixture {
 protected:
  Referrers CreateReferrers() {
    Referrers r;
    r.list = NextId("ta_tablename");
    r.listName = NextId("ta_tablestruct");
    EXPECT_EQ(
        Creator()->CreateNewTable("单位表", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "基础资料"),
        Variant());
    r.simple = NextId("ta_tablename");
    r.simpleName = NextId("ta_tablestruct");
    EXPECT_EQ(
        Creator()->CreateNewTable("地区", "名称\t字符型\t20\t居左\t\t;", 7, 1, "", "基础资料"),
        Variant());
    r.tree.id = NextId("ta_tablename");
    r.tree.nodeName = NextId("ta_tablestruct");
    r.tree.name = r.tree.nodeName + 1;
    r.treeUnit = r.tree.nodeName + 2;
    EXPECT_EQ(Creator()->CreateNewTable(
                  "仓位", "类别\t字符型\t20\t居左\t\t;", 2, 1,
                  "名称\t字符型\t30\t居左\t0\t0\t1\t0\t\t;单位\t整数型\t10\t居中\t" + S(r.list) +
                      "\t" + S(r.listName) + "\t0\t0\t\t;",
                  "产品资料"),
              Variant());
    r.bill = NextId("ta_tablename");
    r.customer = NextId("ta_billstruct");
    r.region = r.customer + 1;
    r.unit = NextId("ta_tablestruct");
    r.unitText = r.unit + 1;
    r.item = r.unit + 2;
    r.itemUnit = r.unit + 3;
    r.rowRegion = r.unit + 4;
    const auto row = [](const std::string& name, const std::string& type, int32_t source,
                        int32_t field, int tree) {
      return name + "\t" + type + "\t60\t居左\t0\t0\t" + S(source) + "\t" + S(field) + "\t\t0\t" +
             std::to_string(tree) + "\t允许\t改变\t否\t\t;";
    };
    EXPECT_EQ(Creator()->CreateNewBill(
                  "出库单",
                  "1\t1\t客户\t组合框\t" + S(r.list) + "\t" + S(r.listName) + "\t允许\t\t;" +
                      "1\t2\t地区\t组合框\t" + S(r.simple) + "\t" + S(r.simpleName) + "\t允许\t\t;",
                  4, 5,
                  row("单位", "整数型", r.list, r.listName, 0) +
                      row("单位文字", "字符型", r.list, r.listName, 0) +
                      row("物料", "整数型", r.tree.detail(), r.tree.name, 1) +
                      row("物料单位", "整数型", r.tree.detail(), r.treeUnit, 0) +
                      row("地区", "整数型", r.simple, r.simpleName, 0),
                  "库存管理", "", ""),
              Variant());
    r.order = NextId("ta_tablename");
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_EQ(orders->CreateDD("出库订单", "库存管理", 11, r.bill, r.item, r.unit, 0), Variant());
    return r;
  }

  void Store(int32_t table, const std::string& column, const std::string& value) {
    accountSet_.Exec("insert into ta_" + S(table) + " (l_billid, " + column + ") values (1, $1)",
                     {value});
  }
  void ClearBills(const Referrers& r) {
    for (int32_t table : {r.bill, r.bill + 1, r.order, r.order + 1})
      accountSet_.Exec("delete from ta_" + S(table));
    accountSet_.Exec("delete from ta_" + S(r.tree.detail()));
  }
};

struct Stored {
  std::string why;
  int32_t table;
  std::string column;
  std::string value;
};

TEST_F(TreeDeletionTest, CheckDelDataFindsAListRowWhereverItsIdIsKept) {
  const Referrers r = CreateReferrers();
  accountSet_.Exec("insert into ta_" + S(r.list) + " (l_id, l_" + S(r.listName) +
                   ") values (5, '箱'), (6, '件')");
  const Stored cases[] = {
      {"a bill head", r.bill, "ll_" + S(r.customer), "5"},
      {"an order head", r.order, "ll_" + S(r.customer), "5"},
      {"a bill row", r.bill + 1, "l_" + S(r.unit), "5"},
      {"a row field kept as text", r.bill + 1, "l_" + S(r.unitText), " 5 "},
      {"an order row", r.order + 1, "l_" + S(r.unit), "5"},
      {"a derived row field", r.bill + 1, "l_" + S(r.itemUnit), "5"},
  };
  for (const Stored& c : cases) {
    ClearBills(r);
    Store(c.table, c.column, c.value);
    EXPECT_EQ(Trees()->CheckDelData(r.list, 1, 5), Variant::Int(1)) << c.why;
    EXPECT_EQ(Trees()->CheckDelData(r.list, 1, 6), Variant::Int(0)) << c.why;
  }
  // A tree's detail row that shows the unit.
  ClearBills(r);
  accountSet_.Exec("insert into ta_" + S(r.tree.detail()) + " (l_id, l_" + S(r.treeUnit) +
                   ") values (10001, 5)");
  EXPECT_EQ(Trees()->CheckDelData(r.list, 1, 5), Variant::Int(1));
  // Texts that hold no such id, and ids of rows that do not exist, are not in use.
  ClearBills(r);
  Store(r.bill + 1, "l_" + S(r.unitText), "x5");
  Store(r.bill, "ll_" + S(r.customer), "7");
  EXPECT_EQ(Trees()->CheckDelData(r.list, 1, 5), Variant::Int(0));
  EXPECT_EQ(Trees()->CheckDelData(r.list, 1, 7), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeDeletionTest, CheckDelDataOfATreeLooksForTheLeavesAndTheirDetailRows) {
  const Referrers r = CreateReferrers();
  const int32_t t = r.tree.id;
  PutNode(t, 10000, 1, {1}, "001", 0);
  PutNode(t, 20000, 2, {1, 1}, "001001");
  PutNode(t, 30000, 2, {1, 2}, "001002");
  PutNode(t, 40000, 1, {2}, "002");
  struct Case {
    Stored stored;
    int32_t node;
    int32_t answer;
  } cases[] = {
      {{"a detail row in a bill row", r.bill + 1, "l_" + S(r.item), "20003"}, 20000, 1},
      {{"a detail row of a leaf of the subtree", r.bill + 1, "l_" + S(r.item), "20003"}, 10000, 1},
      {{"a detail row of another leaf", r.bill + 1, "l_" + S(r.item), "20003"}, 30000, 0},
      {{"the top of the range", r.bill + 1, "l_" + S(r.item), "29999"}, 20000, 1},
      {{"the next node's id", r.bill + 1, "l_" + S(r.item), "30000"}, 20000, 0},
      {{"the leaf itself", r.bill + 1, "l_" + S(r.item), "30000"}, 30000, 1},
      {{"an order row", r.order + 1, "l_" + S(r.item), "40001"}, 40000, 1},
      {{"a field not picked from the tree", r.bill + 1, "l_" + S(r.itemUnit), "20003"}, 20000, 0},
  };
  for (const Case& c : cases) {
    ClearBills(r);
    Store(c.stored.table, c.stored.column, c.stored.value);
    EXPECT_EQ(Trees()->CheckDelData(t, 2, c.node), Variant::Int(c.answer)) << c.stored.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeDeletionTest, CheckDelDataOfASimpleTreeAsksForEveryLeafOfTheSubtree) {
  const Referrers r = CreateReferrers();
  PutNode(r.simple, 10000, 1, {1}, "001", 0);
  PutNode(r.simple, 20000, 2, {1, 1}, "001001");
  PutNode(r.simple, 30000, 2, {1, 2}, "001002");
  Store(r.bill + 1, "l_" + S(r.rowRegion), "30000");
  EXPECT_EQ(Trees()->CheckDelData(r.simple, 7, 10000), Variant::Int(1));
  EXPECT_EQ(Trees()->CheckDelData(r.simple, 7, 20000), Variant::Int(0));
  EXPECT_EQ(Trees()->CheckDelData(r.simple, 7, 30000), Variant::Int(1));
  ClearBills(r);
  Store(r.order, "ll_" + S(r.region), "20000");
  EXPECT_EQ(Trees()->CheckDelData(r.simple, 7, 10000), Variant::Int(1));
  EXPECT_EQ(Trees()->CheckDelData(r.simple, 7, 30000), Variant::Int(0));
}

TEST_F(TreeDeletionTest, CheckDelDataDetailLooksInBillAndOrderRows) {
  const Referrers r = CreateReferrers();
  const Stored cases[] = {
      {"a bill row", r.bill + 1, "l_" + S(r.item), "20003"},
      {"an order row", r.order + 1, "l_" + S(r.item), "20003"},
  };
  for (const Stored& c : cases) {
    ClearBills(r);
    Store(c.table, c.column, c.value);
    EXPECT_EQ(Trees()->CheckDelDataDetail(r.tree.id, 20003), Variant::Int(1)) << c.why;
    EXPECT_EQ(Trees()->CheckDelDataDetail(r.tree.id, 20004), Variant::Int(0)) << c.why;
  }
  ClearBills(r);
  Store(r.bill + 1, "l_" + S(r.itemUnit), "20003");
  EXPECT_EQ(Trees()->CheckDelDataDetail(r.tree.id, 20003), Variant::Int(0));
}

// A deletion asks in its own transaction whether anything refers to what goes: a product a bill
// took after the window's check keeps it and its node, told as the window tells it; once the bill
// lets it go, both go.
TEST_F(TreeDeletionTest, ADeletionAsksInItsOwnTransactionWhetherAnythingRefersToWhatGoes) {
  const Referrers r = CreateReferrers();
  const int32_t t = r.tree.id;
  PutNode(t, 10000, 1, {1}, "001");
  accountSet_.Exec("insert into ta_" + S(r.tree.detail()) +
                       " (l_id, l_firstid, l_fathertableid, l_number) values (10003, 10000, $1, 1)",
                   {t});
  TreeNodeRecord node = Record(1, {1});
  node.id = 10000;
  ASSERT_EQ(Trees()->CheckDelData(t, 2, 10000), Variant::Int(0));
  ASSERT_EQ(Trees()->CheckDelDataDetail(t, 10003), Variant::Int(0));
  Store(r.bill + 1, "l_" + S(r.item), "10003");
  EXPECT_EQ(Trees()->DeleteMXStamped(r.tree.detail(), 10003, 1, 10000, 0), Variant());
  EXPECT_EQ(Trees()->DelStamped(node.ToVariant(), 2, t, 0), Variant());
  EXPECT_EQ(Trees()->Del(1, node.ToVariant(), 2, t), Variant::Int(0));
  ASSERT_EQ(messages_.Count(), 3u);
  for (const auto& message : messages_.Messages()) EXPECT_EQ(message.text, "已经使用不能删除!");
  EXPECT_EQ(Items(r.tree.detail()), Lines{"10003|10000|1"});
  EXPECT_EQ(Query("select l_id from ta_" + S(t)), Lines{"10000"});

  accountSet_.Exec("delete from ta_" + S(r.bill + 1));
  EXPECT_EQ(Trees()->DeleteMXStamped(r.tree.detail(), 10003, 1, 10000, 0), Variant::Int(1));
  EXPECT_EQ(Trees()->DelStamped(node.ToVariant(), 2, t, 0), Variant::Int(1));
  EXPECT_EQ(Query("select count(*) from ta_" + S(t)), Lines{"0"});
  EXPECT_EQ(messages_.Count(), 3u);
}

TEST_F(TreeDeletionTest, ACheckThatCannotRunAnswersInUse) {
  const Referrers r = CreateReferrers();
  accountSet_.Exec("insert into ta_" + S(r.list) + " (l_id) values (5)");
  // A field whose table was dropped: a damaged set, which no writer leaves.
  accountSet_.Exec(
      "insert into ta_tablestruct (l_id, l_tablenameid, l_tabletype, l_tablesouceid, l_tree) "
      "values (99990, 99998, 4, $1, 1), (99991, 99998, 4, $2, 1)",
      {r.list, r.tree.detail()});
  EXPECT_EQ(Trees()->CheckDelData(r.list, 1, 5), Variant::Int(1));
  EXPECT_EQ(Trees()->CheckDelDataDetail(r.tree.id, 20003), Variant::Int(1));
  const auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].text, server::kDatabaseFailed);
  EXPECT_NE(workstation_.install().ServerLog().find("ta_99998"), std::string::npos);
}

class TreeDelTest : public TreeFixture {
 protected:
  // 10000 (1) with children 20000 (1/1, itself with child 30000 1/1/1) and 40000 (1/2); 50000
  // (2); one detail row under each leaf, and registry rows left without a row by an earlier
  // failure.
  TestTree CreateSampleTree() {
    const TestTree tree = CreateTree();
    PutNode(tree.id, 10000, 1, {1}, "001", 0);
    PutNode(tree.id, 20000, 2, {1, 1}, "001001", 0);
    PutNode(tree.id, 30000, 3, {1, 1, 1}, "001001001");
    PutNode(tree.id, 40000, 2, {1, 2}, "001002");
    PutNode(tree.id, 50000, 1, {2}, "002");
    for (int32_t node : {30000, 40000, 50000}) PutItem(tree, node + 1, node, 1);
    accountSet_.Exec("insert into ta_ID (l_id, l_tablenameid) values (77777, $1), (88888, $2)",
                     {tree.id, tree.detail()});
    return tree;
  }
  Lines Ids(int32_t table) { return Query("select l_id from ta_" + S(table) + " order by l_id"); }
  Lines RegistryIds(int32_t table) {
    return Query("select l_id from ta_ID where l_tablenameid = $1 order by l_id", {table});
  }
};

TEST_F(TreeDelTest, DelRemovesTheSubtreeWithItsDetailRowsAndMakesALoneParentALeaf) {
  const TestTree tree = CreateSampleTree();
  // 40000 has a sibling left: its parent keeps its children.
  EXPECT_EQ(Trees()->Del(1, Record(2, {1, 2}).ToVariant(), 2, tree.id), Variant::Int(1));
  EXPECT_EQ(Ids(tree.id), (Lines{"10000", "20000", "30000", "50000"}));
  EXPECT_EQ(Ids(tree.detail()), (Lines{"30001", "50001"}));
  EXPECT_EQ(RegistryIds(tree.id), (Lines{"10000", "20000", "30000", "50000"}));
  EXPECT_EQ(RegistryIds(tree.detail()), (Lines{"30001", "50001"}));
  EXPECT_EQ(Query("select l_IsDetail from ta_" + S(tree.id) + " where l_id = 10000"), Lines{"0"});
  // 20000 was the last child: 10000 is a leaf again.
  EXPECT_EQ(Trees()->Del(1, Record(2, {1, 1}).ToVariant(), 2, tree.id), Variant::Int(1));
  EXPECT_EQ(Ids(tree.id), (Lines{"10000", "50000"}));
  EXPECT_EQ(Ids(tree.detail()), Lines{"50001"});
  EXPECT_EQ(Query("select l_IsDetail from ta_" + S(tree.id) + " where l_id = 10000"), Lines{"1"});
  // A first-level node has no parent to mark.
  EXPECT_EQ(Trees()->Del(1, Record(1, {2}).ToVariant(), 2, tree.id), Variant::Int(1));
  EXPECT_EQ(Ids(tree.id), Lines{"10000"});
  EXPECT_EQ(Ids(tree.detail()), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A node deleted with its subtree and products is a change of each row that goes: its mark moves
// on, and a node or product added afterwards never takes a deleted one's id, so a window still
// showing the deleted one is told it went instead of changing the new one.
TEST_F(TreeDelTest, TheIdsOfADeletedSubtreeAreNotGivenAgain) {
  const TestTree tree = CreateSampleTree();
  EXPECT_EQ(Trees()->Del(1, Record(1, {2}).ToVariant(), 2, tree.id), Variant::Int(1));
  EXPECT_EQ(Query("select case when l_tableid = $1 then 'node' else 'product' end, l_rowid,"
                  " l_version from ta_ChangeStamp where l_tableid in ($1, $2) order by l_rowid",
                  {tree.id, tree.detail()}),
            (Lines{"node|50000|1", "product|50001|1"}));
  EXPECT_EQ(Trees()->NewAdd(tree.id, 2, Record(1, {1}, 0).ToVariant()), Variant::Text("2,60000"));
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 60000, 2), Variant::Int(60001));
  EXPECT_EQ(messages_.Count(), 0u);
}

// A node's deletion is a change of the node made on the version its caller read of it: a node
// renamed since (or, without a version, one another workstation changed) is told and kept with its
// subtree;
// the node is the one its id names, wherever it stands now, not whatever took the place the
// caller's record gives.
TEST_F(TreeDelTest, ANodesDeletionIsMadeOnTheVersionItsCallerRead) {
  const TestTree tree = CreateSampleTree();
  const auto node = [](int32_t id, Path path) {
    TreeNodeRecord record = Record(path[1] == 0 ? 1 : 2, path);
    record.id = id;
    return record.ToVariant();
  };
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    auto alter = com::CreateInstance<IAlterData>("Billcore.AlterData");
    ASSERT_TRUE(alter);
    EXPECT_TRUE(alter->AlterStamped(tree.id, "aa", tree.nodeName, 20000, "改名", 1, 0).isIntList());
  });
  const Lines all{"10000", "20000", "30000", "40000", "50000"};
  EXPECT_EQ(Trees()->Del(1, Record(2, {1, 1}).ToVariant(), 2, tree.id), Variant::Int(0));
  EXPECT_EQ(Trees()->DelStamped(node(20000, {1, 1}), 2, tree.id, 0), Variant());
  ASSERT_EQ(messages_.Count(), 2u);
  for (const auto& message : messages_.Messages())
    EXPECT_TRUE(
        std::regex_match(message.text, std::regex("此行数据已被.+/王五于.+修改,请重新打开后再改!")))
        << message.text;
  EXPECT_EQ(Ids(tree.id), all);
  EXPECT_EQ(Ids(tree.detail()), (Lines{"30001", "40001", "50001"}));

  // 40000 named with 20000's place: 40000 goes, at its own.
  EXPECT_EQ(Trees()->DelStamped(node(40000, {1, 1}), 2, tree.id, 0), Variant::Int(1));
  EXPECT_EQ(Ids(tree.id), (Lines{"10000", "20000", "30000", "50000"}));
  EXPECT_EQ(Trees()->DelStamped(node(20000, {1, 1}), 2, tree.id, 1), Variant::Int(2));
  EXPECT_EQ(Ids(tree.id), (Lines{"10000", "50000"}));
  EXPECT_EQ(Ids(tree.detail()), Lines{"50001"});
  EXPECT_EQ(Query("select l_IsDetail from ta_" + S(tree.id) + " where l_id = 10000"), Lines{"1"});
  messages_.Clear();
  EXPECT_EQ(Trees()->DelStamped(node(20000, {1, 1}), 2, tree.id, 1), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此行已被删除");
}

TEST_F(TreeDelTest, DelOfASimpleTreeLeavesTheDetailTableAlone) {
  const TestTree tree = CreateSampleTree();
  EXPECT_EQ(Trees()->Del(1, Record(1, {2}).ToVariant(), 7, tree.id), Variant::Int(1));
  EXPECT_EQ(Ids(tree.id), (Lines{"10000", "20000", "30000", "40000"}));
  EXPECT_EQ(Ids(tree.detail()), (Lines{"30001", "40001", "50001"}));
  EXPECT_EQ(RegistryIds(tree.detail()), (Lines{"30001", "40001", "50001", "88888"}));
  EXPECT_EQ(RegistryIds(tree.id), (Lines{"10000", "20000", "30000", "40000"}));
}

TEST_F(TreeDelTest, ADelThatFailsAnswersZeroAndDeletesNothing) {
  const TestTree tree = CreateSampleTree();
  const Lines before = Ids(tree.id);
  EXPECT_EQ(Trees()->Del(1, Record(7, {1, 1, 1, 1, 1, 1}).ToVariant(), 2, tree.id),
            Variant::Int(0));
  // A tree table another workstation holds fails the call; nothing is deleted.
  {
    const TableHold hold(accountSet_.name(), {"ta_" + S(tree.id)});
    EXPECT_EQ(Trees()->Del(1, Record(1, {2}).ToVariant(), 2, tree.id), Variant::Int(0));
  }
  EXPECT_EQ(Ids(tree.id), before);
  EXPECT_EQ(Ids(tree.detail()), (Lines{"30001", "40001", "50001"}));
  EXPECT_EQ(messages_.Count(), 2u);
}

TEST_F(TreeDeletionTest, AlterBillDataMovesOnlyBillHeadsToTheNewId) {
  const Referrers r = CreateReferrers();
  PutNode(r.simple, 10000, 1, {1}, "001", 0);
  PutNode(r.simple, 20000, 2, {1, 1}, "001001");
  const std::string head = "ll_" + S(r.region);
  accountSet_.Exec("insert into ta_" + S(r.bill) + " (l_billid, " + head +
                   ") values (1, 10000), (2, 10000), (3, 30000)");
  Store(r.order, head, "10000");
  Store(r.bill + 1, "l_" + S(r.rowRegion), "10000");
  EXPECT_EQ(Trees()->AlterBillData(r.simple, 10000, 20000), Variant());
  EXPECT_EQ(Query("select l_billid, " + head + " from ta_" + S(r.bill) + " order by l_billid"),
            (Lines{"1|20000", "2|20000", "3|30000"}));
  EXPECT_EQ(Query("select " + head + " from ta_" + S(r.order)), Lines{"10000"});
  EXPECT_EQ(Query("select l_" + S(r.rowRegion) + " from ta_" + S(r.bill + 1)), Lines{"10000"});
  // Each bill re-pointed is a change of the bill: its version moves on once, so a window that read
  // it before is told instead of saving the old id back. Bills no longer naming the id move
  // nothing.
  const std::string marks =
      "select l_rowid, l_version from ta_ChangeStamp where l_tableid = " + S(r.bill) +
      " and l_version > 0 order by l_rowid";
  EXPECT_EQ(Query(marks), (Lines{"1|1", "2|1"}));
  EXPECT_EQ(Trees()->AlterBillData(r.simple, 10000, 20000), Variant());
  EXPECT_EQ(Query(marks), (Lines{"1|1", "2|1"}));
  // A tree without a leaf changes nothing.
  accountSet_.Exec("update ta_" + S(r.simple) + " set l_IsDetail = 0");
  EXPECT_EQ(Trees()->AlterBillData(r.simple, 20000, 10000), Variant());
  EXPECT_EQ(Query("select " + head + " from ta_" + S(r.bill) + " order by l_billid"),
            (Lines{"20000", "20000", "30000"}));
  EXPECT_EQ(Query(marks), (Lines{"1|1", "2|1"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// Moving a node's bills to the child that takes its place is part of adding the child: made under
// the tree's 新增, as the window's 增加下级 is, and never over an audited bill.
TEST_F(TreeDeletionTest, AlterBillDataMovesBillsOnlyUnderTheTreesAddRightAndNoAuditedOne) {
  const Referrers r = CreateReferrers();
  PutNode(r.simple, 10000, 1, {1}, "001", 0);
  PutNode(r.simple, 20000, 2, {1, 1}, "001001");
  const std::string add =
      Query("insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
            "select coalesce(max(l_SmallPurivewID), 5018) + 1, 1, '新增', $1 "
            "from TA_SmallPurview returning l_SmallPurivewID",
            {r.simple})
          .at(0) +
      ",";
  const std::string head = "ll_" + S(r.region);
  const std::string bills = "select l_billid, " + head + " from ta_" + S(r.bill) + " order by 1";
  const std::string marks = "select l_rowid, l_version from ta_ChangeStamp where l_tableid = " +
                            S(r.bill) + " and l_version > 0 order by l_rowid";
  constexpr int32_t kOperator = 1;
  struct Case {
    const char* why;
    std::string rights;
    int32_t userId;
    int32_t audited;   // the bill audited by 李四 beforehand; 0: none
    std::string told;  // empty: moved
  } cases[] = {
      {"without the tree's 新增", "", kOperator, 0, "您没有操作此功能的权限!"},
      {"under 新增, one of the bills audited", add, kOperator, 2,
       "第2号单据已经由李四审核,不能修改!"},
      {"the super user, one of the bills audited", "", 0, 1, "第1号单据已经由李四审核,不能修改!"},
      {"under 新增", add, kOperator, 0, ""},
      {"the super user", "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_" + S(r.bill) + "; delete from ta_ChangeStamp");
    accountSet_.Exec("insert into ta_" + S(r.bill) + " (l_billid, " + head +
                     ", l_Aid, l_aidmen) values (1, 10000, 0, null), (2, 10000, 0, null), "
                     "(3, 30000, 0, null)");
    if (c.audited)
      accountSet_.Exec("update ta_" + S(r.bill) +
                           " set l_Aid = 1, l_aidmen = '李四' where l_billid = $1",
                       {c.audited});
    const size_t logged = LogInAs(accountSet_, workstation_, messages_, c.userId, c.rights);
    auto trees = Trees();
    trees->AlterBillData(r.simple, 10000, 20000);
    if (c.told.empty()) {
      EXPECT_FALSE(trees.Failed()) << c.why;
      EXPECT_EQ(Query(bills), (Lines{"1|20000", "2|20000", "3|30000"})) << c.why;
      EXPECT_EQ(Query(marks), (Lines{"1|1", "2|1"})) << c.why;
      EXPECT_EQ(test::MessageTexts(messages_), Lines{}) << c.why;
      continue;
    }
    EXPECT_TRUE(trees.Failed()) << c.why;
    EXPECT_EQ(Query(bills), (Lines{"1|10000", "2|10000", "3|30000"})) << c.why;
    EXPECT_EQ(Query(marks), Lines{}) << c.why;
    EXPECT_TRUE(RefusalTold(messages_, workstation_, logged, c.told)) << c.why;
  }
}

}  // namespace
}  // namespace koval::test
