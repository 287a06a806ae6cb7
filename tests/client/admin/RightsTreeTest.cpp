/*
 * Checks how graded rows become a tree of rights, how ticks and a comma-separated rights text turn
 * into each other, and how fine-right rows are generated and stripped. The tree tests share one
 * small fixture, packed into a grid, built, then read back in pre-order as strings, so one
 * comparison covers the whole shape or all ticks. The fine-right tests need no tree and compare
 * exact text, because the ids run on from module to module.
 */
#include "client/admin/RightsTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/admin/FineRightRows.h"

namespace koval::client {
namespace {

struct Row {
  const char* name;
  int id, grade, kind;
};

// Cells go in as name, id, grade, kind, four to a row and numbers as text; Build depends on that
// order.
PackedGrid Answer(std::initializer_list<Row> rows) {
  PackedGridWriter writer(4);
  for (const Row& row : rows) {
    writer.AddCell(row.name);
    writer.AddCell(std::to_string(row.id));
    writer.AddCell(std::to_string(row.grade));
    writer.AddCell(std::to_string(row.kind));
  }
  return *PackedGrid::FromVariant(writer.Finish());
}

// A tree as IShowTitle::NewTitle answers it: the system group with two functions, then a group
// with a bill (and its two fine rights) and a query.
RightsTree SmallTree() {
  RightsTree tree;
  // No row names its parent; order and grade decide it. 采购入库单 (grade 2) falls under 采购管理, the
  // latest grade 1 row, so moving a row changes the expected shapes and tick strings.
  tree.Build(Answer({{"系统设置", -1, 1, 0},
                     {"建账向导", 10000, 2, 0},
                     {"权限设置", 10001, 2, 0},
                     {"采购管理", -2, 1, 0},
                     {"采购入库单", 14, 2, 4},
                     {"新建", 5019, 3, 0},
                     {"修改", 5020, 3, 0},
                     {"采购查询", 90, 2, 6}}));
  return tree;
}

// The pre-order as "name(parent name)".
std::vector<std::string> Shape(const RightsTree& tree) {
  std::vector<std::string> shape;
  for (int i : tree.PreOrder()) {
    const RightsItem& item = tree.Item(i);
    shape.push_back(item.name + "(" + (item.parent < 0 ? "" : tree.Item(item.parent).name) + ")");
  }
  return shape;
}

std::string Ticks(const RightsTree& tree) {
  std::string ticks;
  for (int i : tree.PreOrder()) ticks += tree.Item(i).ticked ? '1' : '0';
  return ticks;
}

// Starts at 1, passing over item 0; the tests reach the root through kRoot. An unknown id gives
// -1, which is not an index.
int IndexOf(const RightsTree& tree, int id) {
  for (int i = 1; i < tree.Count(); ++i)
    if (tree.Item(i).id == id) return i;
  return -1;
}

TEST(RightsTreeTest, RowsHangUnderTheLatestItemOfTheGradeAbove) {
  const RightsTree tree = SmallTree();
  EXPECT_EQ(Shape(tree), (std::vector<std::string>{"模块()", "系统设置(模块)", "建账向导(系统设置)",
                                                   "权限设置(系统设置)", "采购管理(模块)",
                                                   "采购入库单(采购管理)", "新建(采购入库单)",
                                                   "修改(采购入库单)", "采购查询(采购管理)"}));
  // Only the grade 2 rows count as modules: 10000, 10001, 14 and 90, which puts 采购入库单 at index 2.
  ASSERT_EQ(tree.Modules().size(), 4u);
  EXPECT_EQ(tree.Modules()[2].name, "采购入库单");
  EXPECT_EQ(tree.Modules()[2].kind, 4);
  EXPECT_EQ(tree.KindOf(90), 6);
  EXPECT_EQ(tree.KindOf(10000), 0);
  // An unknown id answers 0, just as module 10000 does with its real kind 0, so a 0 does not prove
  // that the id exists.
  EXPECT_EQ(tree.KindOf(777), 0);
}

TEST(RightsTreeTest, WithoutAnAnswerOnlyTheRootStands) {
  RightsTree tree;
  tree.Build(std::nullopt);
  EXPECT_EQ(Shape(tree), (std::vector<std::string>{"模块()"}));
  EXPECT_TRUE(tree.Modules().empty());
  tree.Clear();
  EXPECT_TRUE(tree.Empty());
  EXPECT_TRUE(tree.PreOrder().empty());
}

// Ticks in pre-order: root, 系统设置, 建账向导, 权限设置, 采购管理, 采购入库单, 新建, 修改,
// 采购查询.
TEST(RightsTreeTest, ARightsTextTicksItsItemsAndAMissingModuleClearsItsGroupAndTheRoot) {
  const struct {
    const char* text;
    const char* ticks;
  } cases[] = {
      {",0,-1,10000,10001,-2,14,5019,5020,90,", "111111111"},
      // 90 missing: the group and the root show empty although their ids are there.
      {",0,-1,10000,10001,-2,14,5019,5020,", "011101110"},
      // A missing fine right clears nothing above it.
      {",0,-1,10000,10001,-2,14,5020,90,", "111111011"},
      {",10000,14,", "001001000"},
      {"", "000000000"},
      // Ids are matched whole: 14 is not in ",144,".
      {",144,5019,", "000000100"},
  };
  for (const auto& c : cases) {
    RightsTree tree = SmallTree();
    tree.ShowRights(c.text);
    EXPECT_EQ(Ticks(tree), c.ticks) << c.text;
  }
}

TEST(RightsTreeTest, TickingAnItemTicksWhatIsBelowItAndAloneOnlyItself) {
  RightsTree tree = SmallTree();
  tree.Toggle(IndexOf(tree, 14));
  EXPECT_EQ(Ticks(tree), "000001110");
  // The items below take the group's new state rather than flipping: 采购入库单 and its fine rights
  // were ticked already and stay so.
  tree.Toggle(IndexOf(tree, -2));
  EXPECT_EQ(Ticks(tree), "000011111");
  tree.Toggle(IndexOf(tree, 14));
  EXPECT_EQ(Ticks(tree), "000010001");
  tree.ToggleAlone(IndexOf(tree, -2));
  EXPECT_EQ(Ticks(tree), "000000001");
  tree.ToggleAlone(RightsTree::kRoot);
  EXPECT_EQ(Ticks(tree), "100000001");
}

TEST(RightsTreeTest, TheRightsTextListsTheTickedIdsInTreeOrder) {
  RightsTree tree = SmallTree();
  EXPECT_EQ(tree.RightsText(), ",");
  tree.Toggle(RightsTree::kRoot);
  EXPECT_EQ(tree.RightsText(), ",0,-1,10000,10001,-2,14,5019,5020,90,");
  // Unticks -1 with 10000 and 10001 below it, but nothing above: the root's 0 stays in the text.
  tree.Toggle(IndexOf(tree, -1));
  tree.ToggleAlone(IndexOf(tree, 5020));
  EXPECT_EQ(tree.RightsText(), ",0,-2,14,5019,90,");
}

TEST(FineRightRowsTest, AWholeSetStartsWithTheSystemRightsAndNumbersTheModulesOn) {
  const std::vector<RightsModule> modules = {
      {"建账向导", 10000, 0}, {"采购入库单", 14, 4}, {"采购查询", 90, 6}, {"卡片", 77, 15}};
  const std::string rows = WholeSetFineRightRows(modules);
  const std::string system = SystemFineRightRows();
  ASSERT_EQ(rows.substr(0, system.size()), system);
  EXPECT_TRUE(
      system.starts_with("5000,1,'新建帐套',10000;5001,1,'导出',10004;5002,2,'删除',10004;"))
      << system;
  // Each row ends in a semicolon, so 19 of them cover 5000 to 5018 and the first module row gets
  // 5019.
  EXPECT_EQ(std::count(system.begin(), system.end(), ';'), 19);
  EXPECT_EQ(system.substr(system.rfind("5018")), "5018,2,'结帐',10005;");
  // Kinds 0 and 15 yield no rows and use up no ids. The second field restarts at 1 for each module
  // while the id runs on: module 14 ends at 5024, module 90 starts at 5025.
  EXPECT_EQ(rows.substr(system.size()),
            "5019,1,'新建',14;5020,2,'修改',14;5021,3,'打印',14;5022,4,'导出',14;"
            "5023,5,'审核',14;5024,6,'反审核',14;"
            "5025,1,'查询',90;5026,2,'打印',90;5027,3,'导出',90;");
}

TEST(FineRightRowsTest, EachKindHasItsOwnRights) {
  const struct {
    int kind;
    std::vector<std::string_view> names;
  } cases[] = {
      {1, {"新增", "修改", "打印", "导出"}},
      {7, {"新增", "修改", "打印", "导出"}},
      {2, {"新增", "修改", "打印", "导出", "成品权限", "原料权限", "其他权限"}},
      {4, {"新建", "修改", "打印", "导出", "审核", "反审核"}},
      {11, {"新建", "修改", "打印", "导出", "审核", "反审核"}},
      {6, {"查询", "打印", "导出"}},
      {8, {"查询", "打印", "导出"}},
      {9, {"查询", "打印", "导出"}},
      {10, {"查询", "打印", "导出"}},
      {13, {"修改", "打印", "导出"}},
      {0, {}},
      {15, {}},
      {3, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FineRightNamesOfKind(c.kind), c.names) << c.kind;
  // The counter is read and advanced by the call: three names move it from 6000 to 6003, and a
  // kind without names leaves it alone.
  int32_t next = 6000;
  EXPECT_EQ(ModuleFineRightRows(13, 173, next),
            "6000,1,'修改',173;6001,2,'打印',173;6002,3,'导出',173;");
  EXPECT_EQ(next, 6003);
  EXPECT_EQ(ModuleFineRightRows(15, 5, next), "");
  EXPECT_EQ(next, 6003);
}

// The cases bound the removed ids: 5000 and 9999 go, 4999 and 10000 stay. Losing the only id
// leaves a lone comma.
TEST(FineRightRowsTest, ARightsTextLosesItsFineRightsAndKeepsTheRest) {
  const struct {
    const char* held;
    const char* kept;
  } cases[] = {
      {",5005,14,10001,", ",14,10001,"},
      {",4999,5000,9999,10000,", ",4999,10000,"},
      {",0,-1,-2,6000,", ",0,-1,-2,"},
      {",5001,", ","},
      {"", ""},
      // What follows the last comma is not an id; it stays as it was.
      {",14,5001", ",14,5001"},
  };
  for (const auto& c : cases) EXPECT_EQ(fineright::WithoutFineRights(c.held), c.kept) << c.held;
}

}  // namespace
}  // namespace koval::client
