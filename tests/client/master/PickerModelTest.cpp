// The product picker's data side: the tree and arrays built from ITree::ShowTreeDlg, the filter
// searches, the list and the choice rules.
#include <gtest/gtest.h>

#include "client/master/PickerModel.h"
#include "common/PackedGrid.h"

namespace koval::client::master {
namespace {

// A 19-column answer: 001 原材料 / 001001 钢材 with two products / 002 其他 (a leaf node).
PackedGrid DetailTree() {
  // Cell 0 is the node's id, 9 the name, 10 the product's id (0 on a node's own row), 11 to 14 its
  // further columns, 15 its number, 16 the tree's name, 17 the node's code and 18 the mnemonic. A
  // product's row repeats its node's id and code: 钢板 is product 20001 of node 20000.
  PackedGridWriter writer(19);
  const std::vector<std::vector<std::string>> rows = {
      {"10000", "1", "1", "0", "0", "0", "0", "0", "333333", "原材料", "0", "", "", "", "", "0",
       "产品资料", "001", ""},
      {"20000", "2", "1", "1", "0", "0", "0", "0", "333333", "钢材", "0", "", "", "", "", "0",
       "产品资料", "001001", ""},
      {"20000", "2", "1", "1", "0", "0", "0", "0", "333333", "钢板", "20001", "A3", "X1", "", "",
       "1", "产品资料", "001001", "GB"},
      {"20000", "2", "1", "1", "0", "0", "0", "0", "333333", "钢管", "20002", "B2", "X1", "", "",
       "2", "产品资料", "001001", "GG"},
      {"30000", "1", "2", "0", "0", "0", "0", "0", "333333", "其他", "0", "", "", "", "", "0",
       "产品资料", "002", ""},
  };
  for (const auto& row : rows)
    for (const std::string& cell : row) writer.AddCell(cell);
  return *PackedGrid::Parse(writer.FinishBytes());
}

// A 15-column answer of a tree without detail rows: 001 华东 / 001001 上海 (leaf), 002 华北 (leaf).
PackedGrid PlainTree() {
  // Cell 12 marks a leaf with 1, 13 is the tree's name and 14 the code; there is no cell for a
  // mnemonic.
  PackedGridWriter writer(15);
  const std::vector<std::vector<std::string>> rows = {
      {"10000", "1", "1", "0", "0", "0", "0", "0", "333333", "华东", "0", "x", "0", "往来单位",
       "001"},
      {"20000", "2", "1", "1", "0", "0", "0", "0", "333333", "上海", "0", "x", "1", "往来单位",
       "001001"},
      {"30000", "1", "2", "0", "0", "0", "0", "0", "333333", "华北", "0", "x", "1", "往来单位",
       "002"},
  };
  for (const auto& row : rows)
    for (const std::string& cell : row) writer.AddCell(cell);
  return *PackedGrid::Parse(writer.FinishBytes());
}

// The default names two columns, 品名 and 规格1. FillList depends on them: with no names it lists
// nothing.
PickerModel Loaded(const PackedGrid& answer, bool multi, int showColumns = 2) {
  PickerModel model;
  model.Load(answer, multi);
  std::vector<std::string> names;
  for (int i = 0; i < showColumns; ++i)
    names.push_back(i == 0 ? "品名" : "规格" + std::to_string(i));
  model.SetShowColumnNames(names);
  return model;
}

// One line per item, as parent:text:picture; the root has parent -1.
std::vector<std::string> Texts(const PickerModel& model) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < model.Items().size(); ++i) {
    const PickerModel::Item& item = model.Items()[i];
    texts.push_back(std::to_string(item.parent) + ":" + model.ItemText(static_cast<int>(i)) + ":" +
                    std::to_string(item.picture));
  }
  return texts;
}

TEST(PickerModelLoad, NodesAndTheirDetailRowsFormOneTree) {
  const PickerModel model = Loaded(DetailTree(), false);
  EXPECT_FALSE(model.PlainTree());
  EXPECT_EQ(model.TreeName(), "产品资料");
  // The root is item 0, so row r of the answer is item r + 1. A product's code is its node's code
  // and its own number in three digits: 001001 and 1 give 001001001. The four further columns
  // follow the name, a space before each, so the two empty ones leave two spaces at the end.
  EXPECT_EQ(Texts(model), (std::vector<std::string>{
                              "-1:产品资料:0",
                              "0:001 原材料:0",
                              "1:001001 钢材:0",
                              "2:001001001 钢板 A3 X1  :1",
                              "2:001001002 钢管 B2 X1  :1",
                              "0:002 其他:0",
                          }));
  // A product's row goes by its own id, 20001, not by its node's 20000.
  EXPECT_EQ(model.RowIds(), (std::vector<int32_t>{10000, 20000, 20001, 20002, 30000}));
  EXPECT_EQ(model.RowIsDetail(), (std::vector<int32_t>{0, 0, 1, 1, 0}));
  // RowText takes a filter kind and a row: kind 0 is the full code, 2 the first column after the
  // name, 4 the mnemonic.
  EXPECT_EQ(model.RowText(0, 3), "001001002");
  EXPECT_EQ(model.RowText(2, 2), "A3");
  EXPECT_EQ(model.RowText(4, 3), "GG");
  // NameOf takes an item, not a row: 钢板 is item 3 but row 2.
  EXPECT_EQ(model.NameOf(3), "钢板 A3 X1  ");
  // A multiple choice starts with nothing ticked.
  const PickerModel multi = Loaded(DetailTree(), true);
  for (const auto& item : multi.Items()) EXPECT_EQ(item.picture, 0);
}

TEST(PickerModelLoad, AFifteenColumnTreeMarksItsLeavesAndAnEmptyAnswerLeavesTheRootAlone) {
  const PickerModel model = Loaded(PlainTree(), false);
  EXPECT_TRUE(model.PlainTree());
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"-1:往来单位:0", "0:001 华东:0",
                                                    "1:001001 上海:1", "0:002 华北:1"}));
  EXPECT_EQ(model.RowIsDetail(), (std::vector<int32_t>{0, 1, 1}));
  for (int row = 0; row < 3; ++row) {
    // Kind 2 answers an empty text, kind 4 no value at all, as the fifteen columns hold no
    // mnemonic.
    EXPECT_EQ(model.RowText(2, row), "");
    EXPECT_EQ(model.RowText(4, row), std::nullopt);
  }

  // No cells at all: with no row to take the tree's name from, the root's text is empty.
  PackedGridWriter none(19);
  PickerModel empty;
  empty.Load(*PackedGrid::Parse(none.FinishBytes()), false);
  ASSERT_EQ(empty.Items().size(), 1u);
  EXPECT_EQ(empty.ItemText(0), "");
}

TEST(PickerModelFind, CodesMatchWholeNamesInPartAndAMissKeepsTheLastFind) {
  PickerModel model = Loaded(DetailTree(), false);
  std::vector<int> expanded;
  EXPECT_EQ(model.FindInTree(0, "001001", &expanded), 2);
  // The hit on item 2 reports items 0 to 2; the miss further down reports all six.
  EXPECT_EQ(expanded, (std::vector<int>{0, 1, 2}));
  // The start of 001001 is not enough, as a code has to match whole, and the miss leaves item 2 as
  // the found one.
  EXPECT_EQ(model.FindInTree(0, "00100", nullptr), -1);
  EXPECT_EQ(model.FoundItem(), 2);
  EXPECT_EQ(model.FindInTree(1, "管", nullptr), 4);
  // Empty text gives item 1, the first below the root, although 4 was found last: a search starts
  // at the top, not after the last find.
  EXPECT_EQ(model.FindInTree(1, "", nullptr), 1);
  EXPECT_EQ(model.FindInTree(4, "GB", nullptr), 3);
  EXPECT_EQ(model.FindInTree(2, "B2", nullptr), 4);
  // Emptied so that the count below is this search's alone.
  expanded.clear();
  EXPECT_EQ(model.FindInTree(0, "009", &expanded), -1);
  EXPECT_EQ(expanded.size(), model.Items().size());
  EXPECT_EQ(model.FoundItem(), 4);
}

TEST(PickerModelList, OnlyDetailRowsHoldingTheFilterAreListed) {
  const PickerModel model = Loaded(DetailTree(), false);
  const std::array<std::string, kFilterKinds> none{};
  auto codes = [](const std::vector<ListRow>& rows) {
    std::vector<std::string> listed;
    for (const ListRow& row : rows) {
      std::string line;
      for (const std::string& cell : row.cells) line += cell + "|";
      listed.push_back(line + std::to_string(row.id));
    }
    return listed;
  };
  // The node 钢材 holds 钢 too, but it is no product row and is not listed.
  EXPECT_EQ(codes(model.FillList(1, "钢", false, none)),
            (std::vector<std::string>{"001001001|钢板|A3|20001", "001001002|钢管|B2|20002"}));
  // In the list a code matches in part, unlike in the tree: 0010 is found in 001001001 and
  // 001001002.
  EXPECT_EQ(codes(model.FillList(0, "0010", false, none)).size(), 2u);
  // Empty text lists nothing, while the tree search takes it as a match.
  EXPECT_TRUE(model.FillList(1, "", false, none).empty());
  std::array<std::string, kFilterKinds> mnemonic{};
  // The array's index is the filter kind. With the flag true this filter has to match as well, and
  // GB leaves only 钢板; with false it is ignored and both products stay.
  mnemonic[4] = "GB";
  EXPECT_EQ(codes(model.FillList(1, "钢", true, mnemonic)),
            (std::vector<std::string>{"001001001|钢板|A3|20001"}));
  EXPECT_EQ(codes(model.FillList(1, "钢", false, mnemonic)).size(), 2u);
  // The third column has no filter when the table shows two columns.
  EXPECT_TRUE(model.FillList(3, "X1", false, none).empty());
  EXPECT_TRUE(Loaded(DetailTree(), false, 0).FillList(1, "钢", false, none).empty());

  const PickerModel plain = Loaded(PlainTree(), false);
  // All three codes hold 00, but 001 has a child and is no leaf; the two leaves are listed under
  // their node ids.
  EXPECT_EQ(codes(plain.FillList(0, "00", false, none)),
            (std::vector<std::string>{"001001|上海|20000", "002|华北|30000"}));
}

TEST(PickerModelChoice, TheTreeChoiceByModuleKindAndSelection) {
  const PickerModel model = Loaded(DetailTree(), false);
  // The module kind decides whether a node may be chosen: 钢材 (item 2) is refused under kind 4 but
  // accepted under 6, with its node id and detail 0. The root is refused even under 6, and the
  // product 钢板 (item 3) is accepted under 4 with its own id and detail 1.
  const struct {
    int selected;
    int32_t moduleKind;
    PickOutcome outcome;
    int32_t id, detail;
    const char* name;
  } cases[] = {
      {-1, 4, PickOutcome::NoDetail, 0, 0, ""},
      {0, 6, PickOutcome::NoDetail, 0, 0, ""},
      {2, 4, PickOutcome::NoDetail, 0, 0, ""},
      {2, 6, PickOutcome::Accepted, 20000, 0, "钢材"},
      {5, 11, PickOutcome::Accepted, 30000, 0, "其他"},
      {3, 4, PickOutcome::Accepted, 20001, 1, "钢板 A3 X1  "},
  };
  for (const auto& c : cases) {
    PickResult result;
    EXPECT_EQ(model.ChooseFromTree(c.selected, false, c.moduleKind, result), c.outcome)
        << c.selected << "/" << c.moduleKind;
    if (c.outcome != PickOutcome::Accepted) continue;
    EXPECT_EQ(result.id, c.id);
    EXPECT_EQ(result.detail, c.detail);
    EXPECT_EQ(result.name, c.name);
  }
}

TEST(PickerModelChoice, SeveralItemsAreTheTickedDetailItemsOnly) {
  PickerModel model = Loaded(DetailTree(), true);
  PickResult result;
  EXPECT_EQ(model.ChooseFromTree(-1, true, 4, result), PickOutcome::NothingTicked);
  model.TogglePicture(2);  // a node: never chosen
  EXPECT_EQ(model.ChooseFromTree(-1, true, 4, result), PickOutcome::NothingTicked);
  model.TogglePicture(4);
  model.TogglePicture(3);
  ASSERT_EQ(model.ChooseFromTree(-1, true, 4, result), PickOutcome::Accepted);
  // Item 4 was ticked before item 3, yet the ids come in tree order; node 20000, still ticked, is
  // left out.
  EXPECT_EQ(result.ids, (std::vector<int32_t>{20001, 20002}));
  // These are the bare names, without the further columns that a single choice's name carries.
  EXPECT_EQ(result.names, (std::vector<std::string>{"钢板", "钢管"}));
  EXPECT_EQ(PickerModel::Toggled(1), 0);
  // Not a mere swap of 0 and 1: 7 goes to 0 as well.
  EXPECT_EQ(PickerModel::Toggled(7), 0);
  EXPECT_EQ(PickerModel::Toggled(0), 1);
}

TEST(PickerModelChoice, TheListChoiceNeedsOneTickAndFindsItsItemByCode) {
  PickerModel model = Loaded(DetailTree(), false);
  // Each row holds its cells, its id and its picture; picture 1 on 钢管 is the tick.
  const std::vector<ListRow> list = {{{"001001001", "钢板"}, 20001, 0},
                                     {{"001001002", "钢管"}, 20002, 1}};
  PickResult result;
  int chosen = -1;
  // No row is selected (-1), so the tick decides, and the code 001001002 leads to tree item 4.
  ASSERT_EQ(model.ChooseFromList(list, -1, false, 4, result, &chosen), PickOutcome::Accepted);
  EXPECT_EQ(chosen, 4);
  EXPECT_EQ(result.id, 20002);
  EXPECT_EQ(result.detail, 1);
  std::vector<ListRow> two = list;
  two[0].picture = 1;
  EXPECT_EQ(model.ChooseFromList(two, -1, false, 4, result), PickOutcome::NotOneRow);
  // No tick at all is refused with the same outcome as two.
  two[0].picture = two[1].picture = 0;
  EXPECT_EQ(model.ChooseFromList(two, -1, false, 4, result), PickOutcome::NotOneRow);
  // With several allowed, the two ticks refused above are accepted.
  two[0].picture = two[1].picture = 1;
  ASSERT_EQ(model.ChooseFromList(two, -1, true, 4, result), PickOutcome::Accepted);
  EXPECT_EQ(result.ids, (std::vector<int32_t>{20001, 20002}));

  // A leaf of a tree without details: chosen in the list it counts as a detail.
  PickerModel plain = Loaded(PlainTree(), false);
  ASSERT_EQ(plain.ChooseFromList({{{"002", "华北"}, 30000, 1}}, -1, false, 4, result),
            PickOutcome::Accepted);
  EXPECT_EQ(result.detail, 1);
  // The same leaf chosen in the tree, as item 3, is accepted under kind 4 too, but with detail 0.
  ASSERT_EQ(plain.ChooseFromTree(3, false, 4, result), PickOutcome::Accepted);
  EXPECT_EQ(result.detail, 0);
  // The list's search leaves the filters' found item alone.
  plain.FindInTree(0, "001", nullptr);
  plain.ChooseFromList({{{"002", "华北"}, 30000, 1}}, -1, false, 4, result);
  EXPECT_EQ(plain.FoundItem(), 1);
}

}  // namespace
}  // namespace koval::client::master
