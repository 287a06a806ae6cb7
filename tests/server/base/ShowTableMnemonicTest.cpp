#include <gtest/gtest.h>

#include <functional>

#include "tests/server/base/ShowTableFixture.h"

namespace koval::test {
namespace {

class ShowTableMnemonicTest : public ShowTableFixture {
 protected:
  // Detail rows with help codes; the tree shows name, unit (looked up) and weight.
  TestTree CreateRegisteredTree() {
    const TestTree tree = CreateTree();
    AddUnit(7, "个");
    AddItem(tree, 1001, 10000, 1, "螺丝", 7, 1.5);
    AddItem(tree, 1002, 10000, 2, std::nullopt);
    AddItem(tree, 1003, 10000, 3, "螺母", std::nullopt, 2);
    AddItem(tree, 1004, 10000, 4, "无码");
    AddItem(tree, 1005, 10000, 5, "垫片");
    AddItem(tree, 1007, 10000, 7, "未登记");
    Register(tree.detail(), 1001, "LS");
    Register(tree.detail(), 1002, "ls2");
    Register(tree.detail(), 1003, "ab");
    Register(tree.detail(), 1004, std::nullopt);
    Register(tree.detail(), 1005, "M%X");
    Register(tree.detail(), 1006, "LX");  // its row is not there
    Register(tree.id, 1007, "LY");        // registered for another table
    return tree;
  }
};

// A row is found by its help code, its code (its node's and its number) or the text of its name,
// wherever the typed text stands in them and in either case; rows whose help code begins
// with it come first. Looked-up values (the unit) and numbers (the weight) find nothing, and the
// typed text is taken as it reads.
TEST_F(ShowTableMnemonicTest, FindsRowsWhoseCodeHelpCodeOrNameHoldsTheTypedText) {
  const TestTree tree = CreateRegisteredTree();
  AddNode(tree, 10000, "07", std::nullopt, "五金");
  AddItem(tree, 1008, 10000, 8, "扳手");
  Register(tree.detail(), 1008, "ALS");
  const std::string screw = "1001|LS  螺丝\\个\\1.50000000";
  const std::string blank = "1002|ls2  \\\\";
  const std::string nut = "1003|ab  螺母\\\\2.00000000";
  const std::string uncoded = "1004|  无码\\\\";
  const std::string washer = "1005|M%X  垫片\\\\";
  const std::string wrench = "1008|ALS  扳手\\\\";
  struct Case {
    std::string typed;
    Lines rows;
  } cases[] = {
      {"", {"columns 2", nut, wrench, screw, blank, washer, uncoded}},
      // Help codes that begin with the text come before one that holds it further on.
      {"ls", {"columns 2", screw, blank, wrench}},
      {"LS2", {"columns 2", blank}},
      {"s2", {"columns 2", blank}},
      {"x", {"columns 2", washer}},
      {"螺", {"columns 2", nut, screw}},
      {"码", {"columns 2", uncoded}},
      {"07003", {"columns 2", nut}},
      {"0700", {"columns 2", nut, wrench, screw, blank, washer, uncoded}},
      {"个", {"columns 2"}},
      {"1.5", {"columns 2"}},
      // The text as it reads: "%" and "_" are themselves.
      {"m%", {"columns 2", washer}},
      {"%", {"columns 2", washer}},
      {"_s", {"columns 2"}},
      {"\\", {"columns 2"}},
      {"x'); drop table ta_1;--", {"columns 2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Shower()->ShowZJF(tree.detail(), c.typed)), c.rows) << c.typed;
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(ColumnsOf("ta_1"), (Lines{"l_id integer", "l_1 character varying(200)"}));
}

TEST_F(ShowTableMnemonicTest, TheDisplayTextShowsAtMostFiveTreeShowColumns) {
  struct Case {
    const char* why;
    int fields;
    int treeShow;
    std::string display;
  } cases[] = {
      {"six shown columns", 6, 1, "q  a\\b\\c\\d\\e"},
      {"none shown", 2, 0, "q"},
  };
  for (const Case& c : cases) {
    const int32_t tree = NextId("ta_tablename"), f = NextId("ta_tablestruct");
    std::string detail;
    for (int i = 0; i < c.fields; ++i)
      detail += "列" + S(i) + "\t字符型\t10\t居左\t0\t0\t" + S(c.treeShow) + "\t0\t\t;";
    ASSERT_EQ(
        Creator()->CreateNewTable("树", "类别\t字符型\t20\t居左\t\t;", 2, 1, detail, "产品资料"),
        Variant());
    accountSet_.Exec("insert into ta_" + S(tree + 1) + " (l_id, l_firstid) values (1, 1)");
    for (int i = 0; i < c.fields; ++i)
      accountSet_.Exec("update ta_" + S(tree + 1) + " set l_" + S(f + 1 + i) + " = $1",
                       {std::string(1, static_cast<char>('a' + i))});
    Register(tree + 1, 1, "q");
    EXPECT_EQ(GridLines(Shower()->ShowZJF(tree + 1, "Q")), (Lines{"columns 2", "1|" + c.display}))
        << c.why;
  }
}

// The delivered products ta_9 with help codes cp1 (department 3, used by project 7), cp2 (no
// department), cp3 (department 3, used by project 7) and cp4 (department 4, used by project 8).
TEST_F(ShowTableMnemonicTest, VariantsKeepTheRowsOfADepartmentOrOfAProject) {
  AddDeliveredProducts();
  AddProjectBills();
  struct Case {
    const char* why;
    std::function<Variant(IShowTable&)> call;
    Lines ids;
  } cases[] = {
      {"no department", [](IShowTable& s) { return s.G_ShowZJF(9, "cp", 3, 0); }, {"10002"}},
      {"department 3",
       [](IShowTable& s) { return s.G_ShowZJF(9, "CP", 3, 1); },
       {"10001", "20001"}},
      {"department 4", [](IShowTable& s) { return s.G_ShowZJF(9, "cp4", 4, 5); }, {"20002"}},
      {"project 7", [](IShowTable& s) { return s.RQ_ShowZJF(9, "cp", 7, 0); }, {"10001", "20001"}},
      {"any project",
       [](IShowTable& s) { return s.RQ_ShowZJF(9, "cp", 7, 1); },
       {"10001", "10002", "20001", "20002"}},
      {"a project without bills", [](IShowTable& s) { return s.RQ_ShowZJF(9, "cp", 99, 0); }, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ids(c.call(*Shower())), c.ids) << c.why;
  EXPECT_EQ(GridLines(Shower()->G_ShowZJF(9, "cp1", 3, 1)), GridLines(Shower()->ShowZJF(9, "cp1")));
  EXPECT_EQ(GridLines(Shower()->RQ_ShowZJF(9, "cp", 7, 0)).size(), 3u);
  EXPECT_EQ(messages_.Count(), 0u);

  // The department is a column of the table looked in.
  const TestTree tree = CreateTree();
  EXPECT_EQ(Shower()->G_ShowZJF(tree.detail(), "", 3, 1), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

}  // namespace
}  // namespace koval::test
