// The detail rows of a node: ids in the node's range, order numbers within the node, and the
// registry rows beside them.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "tests/server/trees/TreeFixture.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

class TreeDetailRowsTest : public TreeFixture {
 protected:
  // Node 30000 (and 40000) of a tree of the test's own.
  TestTree CreateNodes() {
    const TestTree tree = CreateTree();
    PutNode(tree.id, 30000, 1, {3}, "003");
    PutNode(tree.id, 40000, 1, {4}, "004");
    return tree;
  }
  // The detail table emptied, with its registry rows and marks; then node 30000's rows numbered 1
  // to `count` (ids 30001 on) and 40000's row 40001 numbered 3.
  void PutRowsAnew(const TestTree& tree, int32_t count) {
    const int32_t detail = tree.detail();
    accountSet_.Exec("delete from ta_ID where l_tablenameid = $1", {detail});
    accountSet_.Exec("delete from ta_ChangeStamp where l_tableid = $1", {detail});
    accountSet_.Exec("delete from ta_" + S(detail));
    for (int32_t n = 1; n <= count; ++n) PutItem(tree, 30000 + n, 30000, n);
    PutItem(tree, 40001, 40000, 3);
  }
  Lines Numbers(int32_t detail, int32_t node) {
    return Query(
        "select l_id, l_number from ta_" + S(detail) + " where l_firstid = $1 order by l_id",
        {node});
  }
};

TEST_F(TreeDetailRowsTest, FillTreeDetailHandsOutTheNextIdAndNumberOfTheNode) {
  const TestTree tree = CreateNodes();
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 30000, 2), Variant::Int(30001));
  EXPECT_EQ(Query("select l_id, l_firstid, l_fathertableid, l_number from ta_" + S(tree.detail())),
            Lines{"30001|30000|" + S(tree.id) + "|1"});
  EXPECT_EQ(Registry(tree.detail()), Lines{"30001|2|null"});
  // Rows 30001, 30002 and 30005: the next is 30006; a hole lower down is not filled.
  PutItem(tree, 30002, 30000, 2);
  PutItem(tree, 30005, 30000, 7);
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 30000, 3), Variant::Int(30006));
  EXPECT_EQ(Query("select l_number from ta_" + S(tree.detail()) + " where l_id = 30006"),
            Lines{"8"});
  // The id of a deleted highest row is not given again: a window may still show that row, and
  // is told it was deleted instead of changing the new one.
  EXPECT_EQ(Trees()->DeleteMX(tree.detail(), 30006, 8, 30000), Variant::Int(1));
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 30000, 2), Variant::Int(30007));
  // A mark in another node's range is no concern of this one.
  accountSet_.Exec(
      "insert into ta_ChangeStamp (l_tableid, l_rowid, l_version) values ($1, 35000, 1)",
      {tree.detail()});
  // Another node starts its own range.
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 40000, 2), Variant::Int(40001));
  EXPECT_EQ(messages_.Count(), 0u);
}

// A product goes under a leaf: a node that was given a node under it since its products were
// listed takes none, told naming it, while the node under it does.
TEST_F(TreeDetailRowsTest, AProductGoesOnlyUnderALeaf) {
  const TestTree tree = CreateNodes();
  PutItem(tree, 30001, 30000, 1);
  const TreeNodeRecord child = Record(2, {3});
  ASSERT_EQ(Trees()->NewAdd(tree.id, 2, child.ToVariant()), Variant::Text("1,50000"));
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 30000, 2), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "类别003已有下级类别,不能增加明细!");
  EXPECT_EQ(Items(tree.detail()), Lines{"30001|30000|1"});
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 50000, 2), Variant::Int(50001));
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 40000, 2), Variant::Int(40001));
  EXPECT_EQ(messages_.Count(), 1u);
}

// A row's number and its deletion are changes of the row: each moves its version on and is
// refused, saying why, when made on a version the row no longer has (the calls without one, once
// the row carries another workstation's change); the number it holds already, or one another row
// holds, moves nothing.
TEST_F(TreeDetailRowsTest, ANumberOrADeletionIsAChangeOfTheRow) {
  const TestTree tree = CreateNodes();
  const int32_t detail = tree.detail();
  PutItem(tree, 30001, 30000, 1);
  PutItem(tree, 30002, 30000, 2);
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    EXPECT_EQ(Trees()->AlterTreeNumberStamped(detail, 30001, 5, 30000, 0),
              Variant::IntList({1, 1}));
  });
  EXPECT_EQ(Trees()->AlterTreeNumberStamped(detail, 30001, 5, 30000, 1), Variant::IntList({1, 1}));
  EXPECT_EQ(Trees()->AlterTreeNumberStamped(detail, 30001, 2, 30000, 1), Variant::IntList({0, 1}));
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Trees()->AlterTreeNumberStamped(detail, 30001, 6, 30000, 0), Variant());
  EXPECT_EQ(Trees()->DeleteMXStamped(detail, 30001, 5, 30000, 0), Variant());
  EXPECT_EQ(Trees()->AlterTreeNumber(detail, 30001, 6, 30000), Variant::Int(0));
  EXPECT_EQ(Trees()->DeleteMX(detail, 30001, 5, 30000), Variant::Int(0));
  ASSERT_EQ(messages_.Count(), 4u);
  for (const auto& message : messages_.Messages())
    EXPECT_TRUE(std::regex_match(message.text, std::regex("此行数据已被.+/王五于.+修改,请重新打开后再改!")))
        << message.text;
  EXPECT_EQ(Numbers(detail, 30000), (Lines{"30001|5", "30002|2"}));

  EXPECT_EQ(Trees()->DeleteMXStamped(detail, 30001, 5, 30000, 1), Variant::Int(2));
  EXPECT_EQ(Numbers(detail, 30000), (Lines{"30002|2"}));
  messages_.Clear();
  EXPECT_EQ(Trees()->AlterTreeNumberStamped(detail, 30001, 6, 30000, 1), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此行已被删除");
}

TEST_F(TreeDetailRowsTest, ANodeWhoseRangeIsUsedUpTakesNoMoreRows) {
  const TestTree tree = CreateNodes();
  PutItem(tree, 39999, 30000, 1);
  EXPECT_EQ(Trees()->FillTreeDetail(tree.detail(), 30000, 2), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "该节点下的明细已满,不能再增加: 30000");
  EXPECT_EQ(Items(tree.detail()), Lines{"39999|30000|1"});
  EXPECT_EQ(Registry(tree.detail()), Lines{"39999|2|null"});
}

TEST_F(TreeDetailRowsTest, RowsAddedAtOnceGetDistinctIdsAndNumbers) {
  const TestTree tree = CreateNodes();
  constexpr int kAdders = 8;
  std::vector<Variant> answers(kAdders);
  std::vector<std::thread> adders;
  for (int i = 0; i < kAdders; ++i)
    adders.emplace_back([&, i] { answers[i] = Trees()->FillTreeDetail(tree.detail(), 30000, 2); });
  for (std::thread& adder : adders) adder.join();
  std::set<int32_t> ids;
  for (const Variant& answer : answers) ids.insert(answer.asInt());
  EXPECT_EQ(ids, (std::set<int32_t>{30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008}));
  EXPECT_EQ(Query("select count(distinct l_number), min(l_number), max(l_number) from ta_" +
                  S(tree.detail())),
            Lines{"8|1|8"});
}

TEST_F(TreeDetailRowsTest, DeleteMXClosesTheGapInTheNodesNumbers) {
  const TestTree tree = CreateNodes();
  for (int32_t n = 1; n <= 4; ++n) PutItem(tree, 30000 + n, 30000, n);
  PutItem(tree, 40001, 40000, 3);
  EXPECT_EQ(Trees()->DeleteMX(tree.detail(), 30002, 2, 30000), Variant::Int(1));
  EXPECT_EQ(Items(tree.detail()),
            (Lines{"30001|30000|1", "30003|30000|2", "30004|30000|3", "40001|40000|3"}));
  EXPECT_EQ(Query("select l_id from ta_ID where l_tablenameid = $1 order by l_id", {tree.detail()}),
            (Lines{"30001", "30003", "30004", "40001"}));
  // A failure answers 0 and deletes nothing.
  EXPECT_EQ(Trees()->DeleteMX(99998, 30001, 1, 30000), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 1u);
  // A row that is not there, with a version or without, is told gone and closes no gap.
  for (const bool stamped : {false, true}) {
    messages_.Clear();
    const Variant answer = stamped ? Trees()->DeleteMXStamped(tree.detail(), 30009, 1, 30000, 0)
                                   : Trees()->DeleteMX(tree.detail(), 30009, 1, 30000);
    EXPECT_EQ(answer, stamped ? Variant() : Variant::Int(0)) << stamped;
    EXPECT_EQ(messages_.Count(), 1u) << stamped;
    if (messages_.Count() == 1u) EXPECT_EQ(messages_.Messages()[0].text, "此行已被删除");
    EXPECT_EQ(Items(tree.detail()),
              (Lines{"30001|30000|1", "30003|30000|2", "30004|30000|3", "40001|40000|3"}))
        << stamped;
  }
}

TEST_F(TreeDetailRowsTest, AlterTreeNumberRefusesANumberASiblingHolds) {
  const TestTree tree = CreateNodes();
  PutItem(tree, 30001, 30000, 1);
  PutItem(tree, 30002, 30000, 2);
  PutItem(tree, 40001, 40000, 5);
  struct Case {
    int32_t number;
    int32_t answer;
    Lines numbers;
  } cases[] = {
      {1, 0, {"30001|1", "30002|2"}},  // 30001 holds 1
      {2, 1, {"30001|1", "30002|2"}},  // its own number
      {5, 1, {"30001|1", "30002|5"}},  // another node's number is no obstacle
      {0, 1, {"30001|1", "30002|0"}},  // no range is imposed
      {-3, 1, {"30001|1", "30002|-3"}},
  };
  // Each made on the version the one before left.
  int32_t version = 0;
  for (const Case& c : cases) {
    const Variant answer =
        Trees()->AlterTreeNumberStamped(tree.detail(), 30002, c.number, 30000, version);
    ASSERT_TRUE(answer.isIntList()) << c.number;
    EXPECT_EQ(answer.intList()[0], c.answer) << c.number;
    version = answer.intList()[1];
    EXPECT_EQ(Numbers(tree.detail(), 30000), c.numbers) << c.number;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeDetailRowsTest, AlterNumberShiftsTheNumbersFromOneOn) {
  const TestTree tree = CreateNodes();
  for (int32_t n = 1; n <= 5; ++n) PutItem(tree, 30000 + n, 30000, n);
  PutItem(tree, 40001, 40000, 4);
  EXPECT_EQ(Trees()->AlterNumber(tree.detail(), 3, 30000, 1), Variant());
  EXPECT_EQ(Numbers(tree.detail(), 30000),
            (Lines{"30001|1", "30002|2", "30003|4", "30004|5", "30005|6"}));
  // The rows it moved carry versions now: moved back on the versions read.
  EXPECT_EQ(Trees()->AlterNumberStamped(tree.detail(), 4, 30000, -1,
                                        "30001,0,30002,0,30003,1,30004,1,30005,1"),
            Variant::IntList({30003, 2, 30004, 2, 30005, 2}));
  EXPECT_EQ(Numbers(tree.detail(), 30000),
            (Lines{"30001|1", "30002|2", "30003|3", "30004|4", "30005|5"}));
  EXPECT_EQ(Numbers(tree.detail(), 40000), Lines{"40001|4"});
}

// Renumbering rows together (a shift, a list numbered in order, a deletion's gap closed) is a
// change of every row whose number it changes: each moves its version on, so a window still
// showing the old number is told instead of storing it back; a row whose number stays, or a row
// of another node, moves nothing.
TEST_F(TreeDetailRowsTest, ABulkRenumberingMovesTheVersionOfEachRowItRenumbers) {
  const TestTree tree = CreateNodes();
  const int32_t detail = tree.detail();
  struct Case {
    const char* what;
    std::function<Variant()> call;
    Variant answer;
    Lines rows;  // id|number|version
  } cases[] = {
      {"up from 3", [&] { return Trees()->AlterNumber(detail, 3, 30000, 1); }, Variant(),
       {"30001|1|0", "30002|2|0", "30003|4|1", "30004|5|1", "40001|3|0"}},
      {"down from 2", [&] { return Trees()->AlterNumber(detail, 2, 30000, -1); }, Variant(),
       {"30001|1|0", "30002|1|1", "30003|2|1", "30004|3|1", "40001|3|0"}},
      {"by nothing", [&] { return Trees()->AlterNumber(detail, 1, 30000, 0); }, Variant(),
       {"30001|1|0", "30002|2|0", "30003|3|0", "30004|4|0", "40001|3|0"}},
      {"in a new order",
       [&] { return Trees()->AlterTreeDetailNumber(detail, "30002\t30001\t30003\t30004\t"); },
       Variant(), {"30001|2|1", "30002|1|1", "30003|3|0", "30004|4|0", "40001|3|0"}},
      {"in the order they hold",
       [&] { return Trees()->AlterTreeDetailNumber(detail, "30001\t30002\t30003\t30004\t"); },
       Variant(), {"30001|1|0", "30002|2|0", "30003|3|0", "30004|4|0", "40001|3|0"}},
      {"a deletion's gap closed", [&] { return Trees()->DeleteMX(detail, 30002, 2, 30000); },
       Variant::Int(1), {"30001|1|0", "30003|2|1", "30004|3|1", "40001|3|0"}},
      {"the same on the version read",
       [&] { return Trees()->DeleteMXStamped(detail, 30003, 3, 30000, 0); }, Variant::Int(1),
       {"30001|1|0", "30002|2|0", "30004|3|1", "40001|3|0"}},
      {"the last deleted", [&] { return Trees()->DeleteMX(detail, 30004, 4, 30000); },
       Variant::Int(1), {"30001|1|0", "30002|2|0", "30003|3|0", "40001|3|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutRowsAnew(tree, 4);
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_EQ(Query("select d.l_id, d.l_number, coalesce(m.l_version, 0) from ta_" + S(detail) +
                        " as d left join ta_ChangeStamp as m on m.l_tableid = $1"
                        " and m.l_rowid = d.l_id order by d.l_id",
                    {detail}),
              c.rows);
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// The calls that renumber a node's rows without a version change rows whose last change was the
// caller's own; a row another workstation changed last is told naming who, and nothing is
// renumbered.
TEST_F(TreeDetailRowsTest, ARenumberingWithoutAVersionLeavesARowAnotherWorkstationChanged) {
  const TestTree tree = CreateNodes();
  const int32_t detail = tree.detail();
  for (int32_t n = 1; n <= 3; ++n) PutItem(tree, 30000 + n, 30000, n);
  ASSERT_EQ(Trees()->AlterTreeNumberStamped(detail, 30003, 7, 30000, 0), Variant::IntList({1, 1}));
  EXPECT_EQ(Trees()->AlterNumber(detail, 2, 30000, 1), Variant());
  EXPECT_EQ(Numbers(detail, 30000), (Lines{"30001|1", "30002|3", "30003|8"}));
  EXPECT_EQ(Trees()->AlterTreeDetailNumber(detail, "30003\t30001\t30002\t"), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Numbers(detail, 30000), (Lines{"30001|2", "30002|3", "30003|1"}));

  const int32_t read = std::stoi(Query("select l_version from ta_ChangeStamp where l_tableid = $1"
                                       " and l_rowid = 30003",
                                       {detail})
                                     .at(0));
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    EXPECT_EQ(Trees()->AlterTreeNumberStamped(detail, 30003, 9, 30000, read),
              Variant::IntList({1, read + 1}));
  });
  struct Case {
    const char* what;
    std::function<Variant()> call;
  } cases[] = {
      {"a shift", [&] { return Trees()->AlterNumber(detail, 1, 30000, 1); }},
      {"a list", [&] { return Trees()->AlterTreeDetailNumber(detail, "30003\t30001\t30002\t"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Clear();
    EXPECT_EQ(c.call(), Variant());
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text,
                                 std::regex("此行数据已被.+/王五于.+修改,请重新打开后再改!")))
        << messages_.Messages()[0].text;
    EXPECT_EQ(Numbers(detail, 30000), (Lines{"30001|2", "30002|3", "30003|9"}));
  }
}

// The renumberings made on the rows of a node as their caller read them: the rows it changes
// move their versions on, answered in pairs; a row changed, added or deleted since is told and
// nothing is renumbered.
TEST_F(TreeDetailRowsTest, ARenumberingIsMadeOnTheRowsOfTheNodeAsRead) {
  const TestTree tree = CreateNodes();
  const int32_t detail = tree.detail();
  const auto shift = [&](const std::string& read) {
    return Trees()->AlterNumberStamped(detail, 2, 30000, 1, read);
  };
  const auto list = [&](const std::string& read) {
    return Trees()->AlterTreeDetailNumberStamped(detail, "30003\t30001\t30002\t40001\t", 30000,
                                                  read);
  };
  const std::string asRead = "30001,0,30002,0,30003,0";
  const std::string changed = "此行数据已被.+修改,请重新打开后再改!";
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::function<Variant()> call;
    Variant answer;
    std::string told;  // a pattern; empty: nothing
    Lines numbers;
  } cases[] = {
      {"a shift as read", [] {}, [&] { return shift(asRead); },
       Variant::IntList({30002, 1, 30003, 1}), "", {"30001|1", "30002|3", "30003|4"}},
      {"a list as read", [] {}, [&] { return list(asRead); },
       Variant::IntList({30001, 1, 30002, 1, 30003, 1}), "", {"30001|2", "30002|3", "30003|1"}},
      {"a number changed since",
       [&] { Trees()->AlterTreeNumberStamped(detail, 30001, 9, 30000, 0); },
       [&] { return shift(asRead); }, Variant(), changed, {"30001|9", "30002|2", "30003|3"}},
      {"a row added since",
       [&] { Trees()->FillTreeDetail(detail, 30000, 2); },
       [&] { return list(asRead); }, Variant(), "此类别已增加明细,请重新打开后再改!",
       {"30001|1", "30002|2", "30003|3", "30004|4"}},
      {"a row added and named since",
       [&] {
         Trees()->FillTreeDetail(detail, 30000, 2);
         Trees()->AlterTreeNumberStamped(detail, 30004, 8, 30000, 0);
       },
       [&] { return shift(asRead); }, Variant(), changed,
       {"30001|1", "30002|2", "30003|3", "30004|8"}},
      {"a row deleted since",
       [&] { Trees()->DeleteMXStamped(detail, 30003, 3, 30000, 0); },
       [&] { return list(asRead); }, Variant(), "此行已被删除", {"30001|1", "30002|2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutRowsAnew(tree, 3);
    c.meanwhile();
    messages_.Clear();
    EXPECT_EQ(c.call(), c.answer);
    if (c.told.empty()) {
      EXPECT_EQ(messages_.Count(), 0u);
    } else {
      ASSERT_EQ(messages_.Count(), 1u);
      EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text, std::regex(c.told)))
          << messages_.Messages()[0].text;
    }
    EXPECT_EQ(Numbers(detail, 30000), c.numbers);
    EXPECT_EQ(Numbers(detail, 40000), Lines{"40001|3"});
  }
}

TEST_F(TreeDetailRowsTest, AlterTreeDetailNumberNumbersTheListedRowsInOrder) {
  const TestTree tree = CreateNodes();
  struct Case {
    std::string list;
    Lines numbers;
  } cases[] = {
      {"30005\t30001\t30002\t", {"30001|2", "30002|3", "30005|1"}},
      {"30005\t30001\t30002", {"30001|2", "30002|9", "30005|1"}},  // the last has no TAB
      {"", {"30001|9", "30002|9", "30005|9"}},
      {"30002", {"30001|9", "30002|9", "30005|9"}},
      {"99\t30002\t 30001x\t30002\t", {"30001|3", "30002|4", "30005|9"}},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_ChangeStamp where l_tableid = $1", {tree.detail()});
    accountSet_.Exec("delete from ta_" + S(tree.detail()));
    for (int32_t id : {30001, 30002, 30005})
      accountSet_.Exec("insert into ta_" + S(tree.detail()) +
                           " (l_id, l_firstid, l_number) values ($1, 30000, 9)",
                       {id});
    EXPECT_EQ(Trees()->AlterTreeDetailNumber(tree.detail(), c.list), Variant());
    EXPECT_EQ(Numbers(tree.detail(), 30000), c.numbers) << c.list;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// Each of the two ids names another row afterwards: both marks move, so a window that read
// either row under its id is told instead of changing the other one.
TEST_F(TreeDetailRowsTest, AddNextISDetailExchangesTheIdsOfTwoRows) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 20000, 1, {2}, "002", 1, 0, "父");
  PutNode(tree.id, 50000, 2, {2, 1}, "002001", 1, 0, "子");
  PutNode(tree.id, 59999, 1, {9}, "009", 1, 0, "旁");
  EXPECT_EQ(Trees()->AddNextISDetail(tree.id, 20000, 50000),
            Variant::IntList({20000, 1, 50000, 1}));
  EXPECT_EQ(Query("select l_rowid, l_version from ta_ChangeStamp where l_tableid = $1"
                  " order by l_rowid",
                  {tree.id}),
            (Lines{"20000|1", "50000|1"}));
  EXPECT_EQ(
      Query("select l_id, l_" + S(tree.nodeName) + " from ta_" + S(tree.id) + " order by l_id"),
      (Lines{"20000|子", "50000|父", "59999|旁"}));
  // The registry is not touched.
  EXPECT_EQ(
      Query("select l_id, l_code from ta_ID where l_tablenameid = $1 order by l_id", {tree.id}),
      (Lines{"20000|002", "50000|002001", "59999|009"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// A node's new child takes over what the node holds as stored when it is decided: the two ids are
// exchanged only when the node holds products and the caller agreed to move them; what the caller
// did not agree to is answered 0, nothing done; a node without products keeps its id.
TEST_F(TreeDetailRowsTest, ANewChildTakesOverTheProductsTheNodeHoldsAsStored) {
  const TestTree tree = CreateTree();
  const auto nodes = [&] {
    return Query("select l_id, l_" + S(tree.nodeName) + " from ta_" + S(tree.id) +
                 " order by l_id");
  };
  PutNode(tree.id, 20000, 1, {2}, "002", 0, 0, "父");
  PutNode(tree.id, 50000, 2, {2, 1}, "002001", 1, 0, "子");
  EXPECT_EQ(Trees()->AddNextISDetailAsStored(tree.id, 20000, 50000, 2, 1), Variant::IntList({}));
  PutItem(tree, 20001, 20000, 1);
  EXPECT_EQ(Trees()->AddNextISDetailAsStored(tree.id, 20000, 50000, 2, 0), Variant::Int(0));
  EXPECT_EQ(nodes(), (Lines{"20000|父", "50000|子"}));
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Trees()->AddNextISDetailAsStored(tree.id, 20000, 50000, 2, 1),
            Variant::IntList({20000, 1, 50000, 1}));
  EXPECT_EQ(nodes(), (Lines{"20000|子", "50000|父"}));
  EXPECT_EQ(Items(tree.detail()), Lines{"20001|20000|1"});
  EXPECT_EQ(Trees()->AddNextISDetailAsStored(tree.id, 50000, 60000, 2, 1), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此行已被删除");
}

}  // namespace
}  // namespace koval::test
