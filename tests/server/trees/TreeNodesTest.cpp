// Adding nodes (ids, numbers, codes, registry rows), marking parents, renumbering a subtree,
// writing codes and setting the category of a first-level subtree.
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

class TreeNodesTest : public TreeFixture {
 protected:
  // A call refused: it answers nothing and tells one message, matching `told`.
  struct Refusal {
    const char* what;
    std::function<Variant()> call;
    std::string told;
  };
  template <size_t N>
  void ExpectRefused(const Refusal (&refused)[N]) {
    for (const Refusal& c : refused) {
      messages_.Clear();
      EXPECT_EQ(c.call(), Variant()) << c.what;
      ASSERT_EQ(messages_.Count(), 1u) << c.what;
      EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text, std::regex(c.told)))
          << messages_.Messages()[0].text;
    }
  }
  Variant Add(int32_t table, const TreeNodeRecord& record, int32_t tabletype = 2) {
    return Trees()->NewAdd(table, tabletype, record.ToVariant());
  }
  // 10000 (3) with children 20000 (3/4, itself with child 30000 3/4/1) and 40000 (3/5).
  TestTree CreateSubtrees() {
    const TestTree tree = CreateTree();
    PutNode(tree.id, 10000, 1, {3}, "003", 0);
    PutNode(tree.id, 20000, 2, {3, 4}, "003004", 0);
    PutNode(tree.id, 30000, 3, {3, 4, 1}, "003004001");
    PutNode(tree.id, 40000, 2, {3, 5}, "003005");
    return tree;
  }
};

TEST_F(TreeNodesTest, NewAddBuildsATreeFromTheEmptyTable) {
  const TestTree tree = CreateTree();
  // The first node is a level-1 node numbered 1 with widths 333333, whatever the record says; a
  // first-level node takes the record's category, a node under a parent the parent's.
  EXPECT_EQ(Add(tree.id, Record(3, {5, 6, 7}, 4, "", "222222")), Variant::Text("1,10000"));
  EXPECT_EQ(Add(tree.id, Record(1, {}, 1)), Variant::Text("2,20000"));
  EXPECT_EQ(Add(tree.id, Record(2, {2}, 0)), Variant::Text("1,30000"));
  EXPECT_EQ(Add(tree.id, Record(2, {2}, 0)), Variant::Text("2,40000"));
  EXPECT_EQ(Add(tree.id, Record(3, {2, 2}, 2), 9), Variant::Text("1,50000"));
  EXPECT_EQ(Nodes(tree.id),
            (Lines{"10000|1|1/0/0/0/0/0|001|1|333333|4", "20000|1|2/0/0/0/0/0|002|1|333333|1",
                   "30000|2|2/1/0/0/0/0|002001|1|333333|1", "40000|2|2/2/0/0/0/0|002002|1|333333|1",
                   "50000|3|2/2/1/0/0/0|002002001|1|333333|1"}));
  EXPECT_EQ(Registry(tree.id), (Lines{"10000|2|001", "20000|2|002", "30000|2|002001",
                                      "40000|2|002002", "50000|9|002002001"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeNodesTest, NewAddTakesTheNextIdFromTheLargestOne) {
  const TestTree tree = CreateTree();
  struct Case {
    int32_t largest;
    std::string answer;
  } cases[] = {
      {7, "2,70000"},                // a largest id below 10000 is taken times 10000
      {40000, "2,50000"},            //
      {40005, "2,50000"},            // the next multiple above it
      {99990000, "2,100000000"},     // 9999 x 10000 gives 10000 x 10000
      {2147470000, "2,2147480000"},  // the last id that fits
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_" + S(tree.id));
    accountSet_.Exec("delete from ta_ID where l_tablenameid = $1", {tree.id});
    PutNode(tree.id, c.largest, 1, {1}, "001");
    EXPECT_EQ(Add(tree.id, Record(1, {})), Variant::Text(c.answer)) << c.largest;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeNodesTest, NewAddGivesTheIdOfADeletedHighestNodeAgain) {
  const TestTree tree = CreateTree();
  for (int i = 0; i < 3; ++i) Add(tree.id, Record(1, {}));
  accountSet_.Exec("delete from ta_" + S(tree.id) + " where l_id = 30000");
  EXPECT_EQ(Add(tree.id, Record(1, {})), Variant::Text("3,30000"));
}

TEST_F(TreeNodesTest, TheCodeTakesEachLevelsWidthFromTheRecord) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {1000}, "000");
  struct Case {
    std::string widths;
    std::string code;
  } cases[] = {
      {"333333", "000001"},              // 1000 at width 3 keeps its last three digits
      {"303333", "000"},                 // width 0 contributes nothing
      {"413333", "10003"},               // the third child, width 1
      {"9a", "000001000"},               // a width that is no digit contributes nothing
      {"5", "01000"},                    // a level without a width contributes nothing
      {"999999", "000001000000000006"},  // nine of the ten digits
  };
  for (const Case& c : cases) {
    const Variant answer = Add(tree.id, Record(2, {1000}, 0, "", c.widths));
    ASSERT_TRUE(answer.isText()) << c.widths;
    const std::string id = answer.str().substr(answer.str().find(',') + 1);
    EXPECT_EQ(Query("select l_Code, l_Struct from ta_" + S(tree.id) + " where l_id = " + id),
              Lines{c.code + "|" + c.widths})
        << c.widths;
    EXPECT_EQ(
        Query("select l_code from ta_ID where l_tablenameid = $1 and l_id = " + id, {tree.id}),
        Lines{c.code});
  }
}

TEST_F(TreeNodesTest, NewAddRefusesWhatItCannotStoreAndChangesNothing) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {1}, "001");
  TreeNodeRecord record = Record(1, {});
  const std::string whole = record.ToBytes();
  struct Case {
    std::string why;
    Variant para;
    std::string message;
  } cases[] = {
      {"a child of a level-6 node", Record(7, {1, 1, 1, 1, 1, 1}).ToVariant(),
       "树节点的级次超出范围: 7"},
      {"level 0", Record(0, {}).ToVariant(), "树节点的级次超出范围: 0"},
      {"a record without its category", Variant::Bytes(whole.substr(0, 944)), "树节点记录不完整"},
      {"a short record", Variant::Bytes(whole.substr(0, 100)), "树节点记录不完整"},
      {"no record", Variant::Int(5), "树节点记录不完整"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Trees()->NewAdd(tree.id, 2, c.para), Variant()) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.message) << c.why;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示");
  }
  // The id after 2147480000 does not fit a 32-bit id.
  accountSet_.Exec("update ta_" + S(tree.id) + " set l_id = 2147480000");
  messages_.Clear();
  EXPECT_EQ(Add(tree.id, Record(1, {})), Variant());
  EXPECT_EQ(messages_.Messages().at(0).text, "树节点编号已超出范围: 2147490000");
  EXPECT_EQ(Nodes(tree.id), Lines{"2147480000|1|1/0/0/0/0/0|001|1|333333|0"});
  EXPECT_EQ(Registry(tree.id), Lines{"10000|2|001"});
}

TEST_F(TreeNodesTest, NodesAddedAtOnceGetDistinctIdsAndNumbers) {
  const TestTree tree = CreateTree();
  Add(tree.id, Record(1, {}));
  constexpr int kAdders = 8;
  std::vector<std::thread> adders;
  std::vector<Variant> answers(kAdders);
  for (int i = 0; i < kAdders; ++i)
    adders.emplace_back([&, i] { answers[i] = Add(tree.id, Record(2, {1})); });
  for (std::thread& adder : adders) adder.join();
  std::set<std::string> distinct;
  for (const Variant& answer : answers) distinct.insert(answer.str());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kAdders));
  EXPECT_EQ(Query("select count(distinct l_id), count(distinct l_Second), max(l_Second), max(l_id)"
                  " from ta_" +
                  S(tree.id) + " where l_Grade = 2"),
            Lines{"8|8|8|90000"});
  EXPECT_EQ(Query("select count(*) from ta_ID where l_tablenameid = $1", {tree.id}), Lines{"9"});
}

TEST_F(TreeNodesTest, NewDetailMarksANodeAsHavingChildren) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {1}, "001");
  PutNode(tree.id, 20000, 1, {2}, "002");
  EXPECT_EQ(Trees()->NewDetail(tree.id, 2, 20000), Variant());
  EXPECT_EQ(Query("select l_id, l_IsDetail from ta_" + S(tree.id) + " order by l_id"),
            (Lines{"10000|1", "20000|0"}));
}

TEST_F(TreeNodesTest, AlterTreeRenumbersANodeWithItsSubtree) {
  const TestTree tree = CreateSubtrees();
  PutNode(tree.id, 50000, 2, {4, 4}, "004004");
  EXPECT_EQ(Trees()->AlterTree(tree.id, 2, Record(2, {3, 4}, 0, " 7").ToVariant()), Variant());
  EXPECT_EQ(Query("select l_id, l_First, l_Second, l_Third, l_Code from ta_" + S(tree.id) +
                  " order by l_id"),
            (Lines{"10000|3|0|0|003", "20000|3|7|0|003004", "30000|3|7|1|003004001",
                   "40000|3|5|0|003005", "50000|4|4|0|004004"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeNodesTest, AlterTreeRefusesANumberThatIsNoInteger) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {3}, "003");
  struct Case {
    const char* text;
    std::string told;
  } cases[] = {
      {"", "节点编号必须是整数: \"\""},
      {"7a", "节点编号不是有效的数字: \"7a\""},
      {"1 or 1=1", "节点编号不是有效的数字: \"1 or 1=1\""},
      {"3.5", "节点编号必须是整数: \"3.5\""},
      {"99999999999", "节点编号超出范围(-2147483648至2147483647): \"99999999999\""},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Trees()->AlterTree(tree.id, 2, Record(1, {3}, 0, c.text).ToVariant()), Variant());
    ASSERT_EQ(messages_.Count(), 1u) << c.text;
    EXPECT_EQ(messages_.Messages()[0].text, c.told);
  }
  EXPECT_EQ(Query("select l_First from ta_" + S(tree.id)), Lines{"3"});
}

// The code holds each level's number in the level's width: a number that does not fit would be
// stored as one number and coded as another.
TEST_F(TreeNodesTest, AlterTreeRefusesANumberWiderThanItsLevel) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {3}, "003");
  PutNode(tree.id, 20000, 2, {3, 4}, "00304", 0);
  struct Case {
    int32_t grade;
    Path path;
    const char* widths;
    const char* text;
    const char* told;
  } cases[] = {
      {1, {3}, "333333", "1234", "本级编号最多3位,请重新输入!"},
      {1, {3}, "333333", "1000", "本级编号最多3位,请重新输入!"},
      {1, {3}, "333333", "-1", "本级编号最多3位,请重新输入!"},
      {2, {3, 4}, "323333", "100", "本级编号最多2位,请重新输入!"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(
        Trees()->AlterTree(tree.id, 2, Record(c.grade, c.path, 0, c.text, c.widths).ToVariant()),
        Variant());
    ASSERT_EQ(messages_.Count(), 1u) << c.text;
    EXPECT_EQ(messages_.Messages()[0].text, c.told);
  }
  EXPECT_EQ(Query("select l_First, l_Second from ta_" + S(tree.id) + " order by l_id"),
            (Lines{"3|0", "3|4"}));
  messages_.Clear();
  EXPECT_EQ(Trees()->AlterTree(tree.id, 2, Record(1, {3}, 0, "999").ToVariant()), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Query("select l_First from ta_" + S(tree.id) + " where l_id = 10000"), Lines{"999"});
}

// A node's number is a change of the node and of every node under it: each moves its version on,
// a number it holds already moves nothing, and a number given on a version the node no longer
// has (or without one, to a node another workstation changed) is refused, saying why, and
// changes nothing.
TEST_F(TreeNodesTest, ANodesNumberIsAChangeOfEveryNodeItRenumbers) {
  const TestTree tree = CreateSubtrees();
  // Each a level-2 node.
  const auto node = [](int32_t id, Path path, const char* number) {
    TreeNodeRecord record = Record(2, path, 0, number);
    record.id = id;
    return record.ToVariant();
  };
  const auto versions = [&] {
    return Query("select l_id, concat_ws('/', l_First, l_Second, l_Third),"
                 " coalesce((select l_version from ta_ChangeStamp where l_tableid = $1"
                 " and l_rowid = l_id), 0) from ta_" + S(tree.id) + " order by l_id",
                 {tree.id});
  };
  // Made elsewhere: the calls without a version are refused only another workstation's change.
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    EXPECT_EQ(Trees()->AlterTreeStamped(tree.id, node(20000, {3, 4}, "7"), 0),
              Variant::IntList({20000, 1, 30000, 1}));
  });
  EXPECT_EQ(Trees()->AlterTreeStamped(tree.id, node(20000, {3, 7}, "7"), 1), Variant::IntList({}));
  EXPECT_EQ(Trees()->AlterTree(tree.id, 2, node(0, {3, 5}, "6")), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  const Lines renumbered{"10000|3/0/0|0", "20000|3/7/0|1", "30000|3/7/1|1", "40000|3/6/0|1"};
  EXPECT_EQ(versions(), renumbered);

  // Stale, and without a version on a node another workstation changed.
  EXPECT_EQ(Trees()->AlterTreeStamped(tree.id, node(20000, {3, 7}, "8"), 0), Variant());
  EXPECT_EQ(Trees()->AlterTree(tree.id, 2, node(0, {3, 7}, "8")), Variant());
  ASSERT_EQ(messages_.Count(), 2u);
  for (const auto& message : messages_.Messages())
    EXPECT_TRUE(
        std::regex_match(message.text, std::regex("此行数据已被.+/王五于.+修改,请重新打开后再改!")))
        << message.text;
  EXPECT_EQ(versions(), renumbered);

  messages_.Clear();
  accountSet_.Exec("delete from ta_" + S(tree.id) + " where l_id = 40000");
  EXPECT_EQ(Trees()->AlterTreeStamped(tree.id, node(40000, {3, 6}, "9"), 1), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此行已被删除");
}

// The calls without a version change a node whose last change was the caller's own (it knows of
// it), and are refused, naming who, a node another workstation changed last.
TEST_F(TreeNodesTest, CallsWithoutAVersionChangeANodeOnlyWhenItsLastChangeWasTheCallersOwn) {
  const TestTree tree = CreateSubtrees();
  const auto nodes = [&] {
    return Query("select l_id, concat_ws('/', l_First, l_Second, l_Third), l_Code, l_type from ta_" +
                 S(tree.id) + " order by l_id");
  };
  const auto version = [&](int32_t id) {
    return std::stoi(Query("select coalesce((select l_version from ta_ChangeStamp where"
                           " l_tableid = $1 and l_rowid = $2), 0)",
                           {tree.id, id})
                         .at(0));
  };
  TreeNodeRecord moved = Record(2, {3, 5}, 0, "6");
  moved.id = 40000;
  ASSERT_EQ(Trees()->AlterTreeStamped(tree.id, moved.ToVariant(), 0),
            Variant::IntList({40000, 1}));
  EXPECT_EQ(Trees()->AlterTree(tree.id, 2, Record(2, {3, 6}, 0, "7").ToVariant()), Variant());
  EXPECT_EQ(Trees()->AlterAllCode(tree.id, "003007,40000;"), Variant());
  ASSERT_EQ(Trees()->AlterLeiBieStamped(tree.id, 10000, 2, 0),
            Variant::IntList({10000, 1, 20000, 1, 30000, 1, 40000, 4}));
  EXPECT_EQ(Trees()->AlterLeiBie(tree.id, "003", 1), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(nodes(), (Lines{"10000|3/0/0|003|1", "20000|3/4/0|003004|1", "30000|3/4/1|003004001|1",
                            "40000|3/7/0|003007|1"}));
  EXPECT_EQ(Trees()->Del(1, Record(2, {3, 7}).ToVariant(), 2, tree.id), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);

  // 王五 changes the subtree's category elsewhere: every node carries his change.
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    EXPECT_EQ(Trees()->AlterLeiBieStamped(tree.id, 10000, 2, version(10000)),
              Variant::IntList({10000, 3, 20000, 3, 30000, 3}));
  });
  const Lines his = nodes();
  const std::string told = "此行数据已被.+/王五于.+修改,请重新打开后再改!";
  const Refusal refused[] = {
      {"a number", [&] { return Trees()->AlterTree(tree.id, 2, Record(2, {3, 4}, 0, "8").ToVariant()); },
       told},
      {"a code", [&] { return Trees()->AlterAllCode(tree.id, "003008,20000;"); }, told},
      {"a category", [&] { return Trees()->AlterLeiBie(tree.id, "003", 1); }, told},
      {"a deletion",
       [&] {
         return Trees()->Del(1, Record(2, {3, 4}).ToVariant(), 2, tree.id) == Variant::Int(0)
                    ? Variant()
                    : Variant::Int(1);
       },
       told},
  };
  ExpectRefused(refused);
  EXPECT_EQ(nodes(), his);
}

// The sibling after 999 of a three-digit level has no code: adding it is refused.
TEST_F(TreeNodesTest, NewAddRefusesASiblingPastItsLevelsWidth) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {999}, "999");
  messages_.Clear();
  EXPECT_EQ(Trees()->NewAdd(tree.id, 2, Record(1, {999}).ToVariant()), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "本级编号最多3位,已经没有可用的编号!");
  EXPECT_EQ(Query("select count(*) from ta_" + S(tree.id)), Lines{"1"});
}

TEST_F(TreeNodesTest, AlterAllCodeWritesTheCodesOfTheClosedEntries) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 20000, 1, {2}, "x");
  PutNode(tree.id, 30000, 1, {3}, "y");
  PutNode(tree.id, 40000, 1, {4}, "z");
  EXPECT_EQ(Trees()->AlterAllCode(tree.id, "002,20000;30000;004,40000"), Variant());
  EXPECT_EQ(Query("select l_id, l_Code from ta_" + S(tree.id) + " order by l_id"),
            (Lines{"20000|002", "30000|", "40000|z"}));
  EXPECT_EQ(Registry(tree.id), (Lines{"20000|2|002", "30000|2|", "40000|2|z"}));
}

// A node's code is a change of the node: each node whose code changes moves its version on, one
// whose code stays moves nothing; without a version a node another workstation changed keeps its
// code, and
// on a version the renumbered node no longer has (or once it went) nothing is written; each
// refusal says why.
TEST_F(TreeNodesTest, ACodeIsAChangeOfEveryNodeWhoseCodeChanges) {
  const TestTree tree = CreateSubtrees();
  const auto versions = [&] {
    return Query("select l_id, l_Code, coalesce((select l_version from ta_ChangeStamp where"
                 " l_tableid = $1 and l_rowid = l_id), 0) from ta_" + S(tree.id) +
                     " order by l_id",
                 {tree.id});
  };
  const std::string codes = "003,10000;003009,20000;003009001,30000;";
  EXPECT_EQ(Trees()->AlterAllCode(tree.id, codes), Variant());
  const Lines recoded{"10000|003|0", "20000|003009|1", "30000|003009001|1", "40000|003005|0"};
  EXPECT_EQ(versions(), recoded);
  // The codes they hold already.
  EXPECT_EQ(Trees()->AlterAllCode(tree.id, codes), Variant());
  EXPECT_EQ(Trees()->AlterAllCodeStamped(tree.id, codes, 20000, 1), Variant::IntList({}));
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(versions(), recoded);

  // Made elsewhere: the call without a version is refused only another workstation's change.
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    EXPECT_EQ(
        Trees()->AlterAllCodeStamped(tree.id, "003008,20000;003008001,30000;", 20000, 1),
        Variant::IntList({20000, 2, 30000, 2}));
  });
  const Lines stamped{"10000|003|0", "20000|003008|2", "30000|003008001|2", "40000|003005|0"};
  EXPECT_EQ(versions(), stamped);
  EXPECT_EQ(Registry(tree.id),
            (Lines{"10000|2|003", "20000|2|003008", "30000|2|003008001", "40000|2|003005"}));

  accountSet_.Exec("delete from ta_" + S(tree.id) + " where l_id = 40000");
  const Refusal refused[] = {
      {"without a version", [&] { return Trees()->AlterAllCode(tree.id, "003007,20000;"); },
       "此行数据已被.+/王五于.+修改,请重新打开后再改!"},
      {"stale",
       [&] { return Trees()->AlterAllCodeStamped(tree.id, "003007,20000;", 20000, 1); },
       "此行数据已被.+修改,请重新打开后再改!"},
      {"gone", [&] { return Trees()->AlterAllCodeStamped(tree.id, "003007,40000;", 40000, 0); },
       "此行已被删除"},
  };
  ExpectRefused(refused);
  EXPECT_EQ(versions(), (Lines{stamped[0], stamped[1], stamped[2]}));
}

// A node added under a parent takes the parent's category as stored, not the one of the record
// its window read before the category changed elsewhere; under a parent deleted since, none is
// added and the window is told.
TEST_F(TreeNodesTest, ANewNodeTakesItsParentsCategoryAsStored) {
  const TestTree tree = CreateSubtrees();
  accountSet_.Exec("update ta_" + S(tree.id) + " set l_type = 1");
  ASSERT_EQ(Trees()->AlterLeiBieStamped(tree.id, 10000, 2, 0),
            Variant::IntList({10000, 1, 20000, 1, 30000, 1, 40000, 1}));
  // The window's records still say 1.
  EXPECT_EQ(Add(tree.id, Record(2, {3}, 1)), Variant::Text("6,50000"));
  EXPECT_EQ(Add(tree.id, Record(4, {3, 4, 1}, 1)), Variant::Text("1,60000"));
  EXPECT_EQ(Query("select l_id, l_type from ta_" + S(tree.id) + " where l_id >= 50000"),
            (Lines{"50000|2", "60000|2"}));
  EXPECT_EQ(messages_.Count(), 0u);

  accountSet_.Exec("delete from ta_" + S(tree.id) + " where l_id = 40000");
  EXPECT_EQ(Add(tree.id, Record(3, {3, 5}, 1)), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此行已被删除");
  EXPECT_EQ(Query("select count(*) from ta_" + S(tree.id) + " where l_First = 3 and l_Second = 5"),
            Lines{"0"});
}

TEST_F(TreeNodesTest, AlterAllCodeChangesNothingWhenOneEntryFails) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 20000, 1, {2}, "x");
  PutNode(tree.id, 30000, 1, {3}, "y");
  const std::string tooLong(51, '1');
  EXPECT_EQ(Trees()->AlterAllCode(tree.id, "002,20000;" + tooLong + ",30000;"), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(Query("select l_Code from ta_" + S(tree.id) + " order by l_id"), (Lines{"x", "y"}));
  EXPECT_EQ(Registry(tree.id), (Lines{"20000|2|x", "30000|2|y"}));
}

TEST_F(TreeNodesTest, AlterLeiBieSetsTheCategoryOfAFirstLevelSubtree) {
  const TestTree tree = CreateTree();
  PutNode(tree.id, 10000, 1, {3}, "003", 0, 0);
  PutNode(tree.id, 20000, 2, {3, 1}, "003001", 1, std::nullopt);
  PutNode(tree.id, 30000, 1, {4}, "004", 1, 0);
  struct Case {
    std::string firstCode;
    Lines categories;
  } cases[] = {
      {"003", {"10000|2", "20000|2", "30000|0"}},
      {"  4 产品", {"10000|2", "20000|2", "30000|2"}},
      {"abc", {"10000|2", "20000|2", "30000|2"}},  // reads as 0: no node changes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trees()->AlterLeiBie(tree.id, c.firstCode, 2), Variant::Int(1)) << c.firstCode;
    EXPECT_EQ(Query("select l_id, l_type from ta_" + S(tree.id) + " order by l_id"), c.categories)
        << c.firstCode;
  }
  // A failure answers no integer, which the editor takes for failure.
  EXPECT_EQ(Trees()->AlterLeiBie(99999, "1", 2), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

// A subtree's category is a change of every node whose category changes, made on the version
// read of its first-level node: a stale caller, or one without a version once another
// workstation changed the node, is told and changes nothing; only a first-level node names a
// subtree.
TEST_F(TreeNodesTest, ACategoryIsAChangeOfEveryNodeItChanges) {
  const TestTree tree = CreateSubtrees();
  PutNode(tree.id, 50000, 1, {4}, "004");
  const auto categories = [&] {
    return Query(
        "select l_id, l_type, coalesce((select l_version from ta_ChangeStamp where"
        " l_tableid = $1 and l_rowid = l_id), 0) from ta_" +
            S(tree.id) + " order by l_id",
        {tree.id});
  };
  // Made elsewhere: the call without a version is refused only another workstation's change.
  const OtherMaker other(accountSet_.ztId(), "王五");
  other.Make([&] {
    EXPECT_EQ(Trees()->AlterLeiBieStamped(tree.id, 10000, 2, 0),
              Variant::IntList({10000, 1, 20000, 1, 30000, 1, 40000, 1}));
  });
  // The category it holds already changes nothing.
  EXPECT_EQ(Trees()->AlterLeiBieStamped(tree.id, 10000, 2, 1), Variant::IntList({}));
  EXPECT_EQ(messages_.Count(), 0u);
  const Lines changed{"10000|2|1", "20000|2|1", "30000|2|1", "40000|2|1", "50000|0|0"};
  EXPECT_EQ(categories(), changed);

  const Refusal refused[] = {
      {"stale", [&] { return Trees()->AlterLeiBieStamped(tree.id, 10000, 3, 0); },
       "此行数据已被.+修改,请重新打开后再改!"},
      {"without a version", [&] { return Trees()->AlterLeiBie(tree.id, "003", 3); },
       "此行数据已被.+/王五于.+修改,请重新打开后再改!"},
      {"no first-level node", [&] { return Trees()->AlterLeiBieStamped(tree.id, 20000, 3, 1); },
       "选择类别不正确!"},
  };
  ExpectRefused(refused);
  EXPECT_EQ(categories(), changed);
}

}  // namespace
}  // namespace koval::test
