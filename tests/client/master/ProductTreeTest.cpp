// What the product window computes about its nodes and rows.
#include <gtest/gtest.h>

#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/master/ProductTree.h"
#include "common/PackedGrid.h"
#include "platform/ui/MessageHook.h"

namespace koval::client::master {
namespace {

// Sets grade, levels and widths only; every other member keeps its default, so cases built on it
// can test nothing but numbering. The digit at a position in the structure is the width of the
// level at the same position.
TreeNodeRecord Node(int32_t grade, std::array<int32_t, 6> levels, std::string structure) {
  TreeNodeRecord node;
  node.grade = grade;
  node.levels = levels;
  node.widths = std::move(structure);
  return node;
}

// A code joins the levels down to the node's grade, each padded with zeros to its own width:
// levels 1, 2, 3 under "243000" give 01, 0002 and 003. A number too long for its width keeps its
// last digits, so 12345 at width 3 reads 345.
TEST(NodeCode, PadsEveryLevelToItsWidthUpToTheNodesOwn) {
  const struct {
    TreeNodeRecord node;
    const char* code;
    const char* own;
  } cases[] = {
      {Node(2, {1, 2, 0, 0, 0, 0}, "333333"), "001002", "002"},
      {Node(1, {7, 0, 0, 0, 0, 0}, "333333"), "007", "007"},
      {Node(3, {1, 2, 3, 0, 0, 0}, "243000"), "010002003", "003"},
      {Node(2, {12345, 6, 0, 0, 0, 0}, "333333"), "345006", "006"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NodeCode(c.node), c.code);
    EXPECT_EQ(OwnPaddedNumber(c.node), c.own);
  }
  EXPECT_EQ(NodeLabel("001002", "钢材"), "001002 钢材");
  // The blank after the code stays even when the name is empty.
  EXPECT_EQ(NodeLabel("001003", ""), "001003 ");
}

// The grade given is the parent's, so the digit that decides is the one after it: grade 2 under
// "330333" looks at the third digit, 0, and refuses.
TEST(CanAddChild, NotOnTheLastLevelNorAboveALevelOfNoDigits) {
  EXPECT_TRUE(CanAddChild(Node(1, {}, "333333")));
  EXPECT_TRUE(CanAddChild(Node(5, {}, "333333")));
  EXPECT_FALSE(CanAddChild(Node(6, {}, "333333")));
  EXPECT_FALSE(CanAddChild(Node(2, {}, "330333")));
  // A structure too short to have a digit for the child's level refuses as well.
  EXPECT_FALSE(CanAddChild(Node(2, {}, "33")));
}

// FillGrid(tree, 2, 0) rows: id, grade, six levels, struct, leaf flag, category, code, fields.
PackedGrid Nodes(const std::vector<std::vector<std::string>>& rows) {
  // The width comes from the first row and cells are added one after another, so rows must not be
  // empty and each row needs the same number of cells.
  PackedGridWriter writer(static_cast<int>(rows.front().size()));
  for (const auto& row : rows)
    for (const std::string& cell : row) writer.AddCell(cell);
  return *PackedGrid::Parse(writer.FinishBytes());
}

TEST(NodeRecordOf, ReadsTheNodeAndJoinsItsFieldsByTab) {
  const PackedGrid nodes = Nodes({
      {"10000", "1", "1", "0", "0", "0", "0", "0", "333333", "0", "1", "001", "原材料", "YCL", ""},
      {"20000", "2", "1", "2", "0", "0", "0", "0", "333333", "1", "1", "001002", "钢材", "",
       "说明"},
  });
  const TreeNodeRecord first = NodeRecordOf(nodes, 0);
  EXPECT_EQ(first.id, 10000);
  EXPECT_EQ(first.grade, 1);
  EXPECT_EQ(first.isDetail, 0);
  EXPECT_EQ(first.category, 1);
  EXPECT_EQ(first.code, "001");
  EXPECT_EQ(first.name, "原材料");
  // Tabs stand between the fields, not after the last: the tab at the end here is there because
  // the third field is empty.
  EXPECT_EQ(first.columns, "原材料\tYCL\t");
  const TreeNodeRecord second = NodeRecordOf(nodes, 1);
  EXPECT_EQ(second.levels[1], 2);
  // The sibling row shows the node's own number, 002, where the printed row shows the full code,
  // 001002.
  EXPECT_EQ(SiblingRowText(second), "\t002\t钢材\t\t说明");
  EXPECT_EQ(PrintNodeRowText(second), "\t001002\t钢材\t\t说明");
}

TEST(NodeRecordOf, FieldTextsOfFiveHundredBytesAreNotKept) {
  const std::string wide(498, 'x');
  const PackedGrid nodes = Nodes({
      {"1", "1", "1", "0", "0", "0", "0", "0", "333333", "1", "0", "001", wide, "a"},
      {"2", "1", "2", "0", "0", "0", "0", "0", "333333", "1", "0", "002", wide, ""},
  });
  // 498 letters, a tab and "a" make 500 bytes, and the whole text is dropped rather than cut.
  // Without the "a" it is 499 and stays.
  EXPECT_EQ(NodeRecordOf(nodes, 0).columns, "");
  EXPECT_EQ(NodeRecordOf(nodes, 1).columns, wide + "\t");
  // Limits count the bytes the record holds (GBK): two for a Chinese character.
  std::string chinese;
  // 200 characters are 400 bytes in GBK and fit, though they would be 600 in UTF-8; 250 characters
  // reach 500 and do not.
  for (int i = 0; i < 200; ++i) chinese += "汉";
  EXPECT_TRUE(FitsFieldTexts(chinese));
  for (int i = 0; i < 50; ++i) chinese += "汉";
  EXPECT_FALSE(FitsFieldTexts(chinese));
}

// A name, a formatted price of two decimals and a formatted count.
std::vector<FieldDef> FormattedFields() {
  // The name keeps the default definition and so is shown as sent. The order must match the cells
  // from the fourth on in the rows below.
  FieldDef name, price, count;
  price.format = 1;
  price.typeCode = kRealCell;
  price.decimals = 2;
  count.format = 1;
  count.typeCode = kIntegerCell;
  return {name, price, count};
}

TEST(DetailRowText, ShowsFormattedFieldsAndEmptiesZeroAmounts) {
  PackedGridWriter writer(6);
  for (const char* cell : {"10001", "10000", "7", "钢板", "1234.5", "3"}) writer.AddCell(cell);
  for (const char* cell : {"10002", "10000", "12", "铁板", "0", "1,234"}) writer.AddCell(cell);
  const PackedGrid rows = *PackedGrid::Parse(writer.FinishBytes());
  const std::vector<FieldDef> fields = FormattedFields();
  EXPECT_EQ(DetailRowText(rows, 0, fields, true), " \t007\t钢板\t1,234.50\t3");
  EXPECT_EQ(DetailRowText(rows, 1, fields, true), " \t012\t铁板\t\t1,234");
  // With formatting off the price stays 1234.5, but the row number is still padded to three
  // digits.
  EXPECT_EQ(DetailRowText(rows, 0, fields, false), " \t007\t钢板\t1234.5\t3");
}

// A formatted number field is read as the database wrote it, exponents included, and rounded
// once from its figure; one that is none is told and the row is not shown, never shown as 0.
TEST(DetailRowText, FiguresReadAsTheDatabaseWroteThemAndOneThatIsNoneIsTold) {
  // The recorder has to exist before the rows are read, as it collects the messages checked below.
  ui::MessageRecorder messages;
  PackedGridWriter writer(6);
  for (const char* cell : {"10001", "10000", "7", "钢板", "1.2345e+03", "1e+02"})
    writer.AddCell(cell);
  for (const char* cell : {"10002", "10000", "8", "铁板", "2.3449999999", "-5e-01"})
    writer.AddCell(cell);
  for (const char* cell : {"10003", "10000", "9", "铜板", "12abc", "3"}) writer.AddCell(cell);
  for (const char* cell : {"10004", "10000", "10", "锡板", "1", "NaN"}) writer.AddCell(cell);
  const PackedGrid rows = *PackedGrid::Parse(writer.FinishBytes());
  const std::vector<FieldDef> fields = FormattedFields();
  EXPECT_EQ(DetailRowText(rows, 0, fields, true), " \t007\t钢板\t1,234.50\t100");
  // Rounding in two steps would turn 2.3449999999 into 2.345 and then 2.35. The count of -0.5
  // leaves a single blank, not the empty text of a zero amount.
  EXPECT_EQ(DetailRowText(rows, 1, fields, true), " \t008\t铁板\t2.34\t ");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(DetailRowText(rows, 2, fields, true), std::nullopt);
  EXPECT_EQ(DetailRowText(rows, 3, fields, true), std::nullopt);
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[0].text, "服务器返回的数值无效: 12abc");
  // Printed as sent, unread.
  EXPECT_EQ(DetailRowText(rows, 2, {}, false), " \t009\t铜板\t12abc\t3");
}

TEST(DetailNumbers, FollowTheLastRowAndRefuseCollisionsGoingDown) {
  const std::string second = "002", last = "999";
  // A null pointer stands for a list with no last row, so numbering starts at 1.
  EXPECT_EQ(NextDetailNumber(nullptr), 1);
  EXPECT_EQ(NextDetailNumber(&second), 3);
  // Three digits are a padding width, not a limit: 999 is followed by 1000.
  EXPECT_EQ(NextDetailNumber(&last), 1000);
  EXPECT_TRUE(NumberDownCollides(1, 1, 0));
  EXPECT_FALSE(NumberDownCollides(1, 2, 0));
  // 5 lowered by one would be 4, the number given last; 6 becomes 5 and is free.
  EXPECT_TRUE(NumberDownCollides(3, 5, 4));
  EXPECT_FALSE(NumberDownCollides(3, 6, 4));
  // The ids keep the order they are given in, and each one, the last included, ends with a tab.
  EXPECT_EQ(RenumberList({10003, 10001}), "10003\t10001\t");
  EXPECT_EQ(CodeListEntry("001005", 20000), "001005,20000;");
}

TEST(LocatedRows, KeepRowsHoldingEveryNonEmptyTextInItsColumn) {
  TextGrid grid(1, 5);
  grid.SetText(0, 1, "序号");
  grid.SetText(0, 2, "品名");
  grid.SetText(0, 3, "规格");
  grid.SetText(0, 4, "型号");
  grid.AddItem(" \t001\t钢板\tA3\tX1");
  grid.AddItem(" \t002\t钢管\tB2\tX1");
  grid.AddItem(" \t003\t铁板\tA3\tY9");
  const struct {
    std::vector<std::string> names, texts;
    std::vector<int> kept;
  } cases[] = {
      {{"品名", "助记符"}, {"钢", ""}, {1, 2}},
      {{"品名", "规格", "助记符"}, {"板", "A3", ""}, {1, 3}},
      {{"品名", "规格"}, {"管", "A3"}, {}},
      {{"品名", "助记符"}, {"", "abc"}, {1, 2, 3}},
      {{"型号"}, {"X"}, {1, 2}},
  };
  // Kept rows are grid rows, counted from 1 below the heading. All texts must match in the same
  // row: 管 is only in row 2, whose 规格 is B2, so asking for A3 too leaves none. 助记符 has no column
  // here, and its text "abc" therefore excludes nothing.
  for (const auto& c : cases) EXPECT_EQ(LocatedRows(grid, c.names, c.texts), c.kept);
}

TEST(ChangeQuestion, NamesTheRowTheColumnAndBothTexts) {
  EXPECT_EQ(ChangeQuestion("002", "钢材", "规格", "A3", "B2"),
            "[002/钢材]的[规格]列已经由[A3]改为[B2] 您真的确认修改吗?");
}

TEST(FieldTextsOfRow, EveryFieldCellWithATab) {
  TextGrid grid(1, 4);
  grid.AddItem(" \t002\t钢材\t");
  // The mark and number cells are skipped. Each field ends with a tab, the empty last one too,
  // unlike the columns text of a node record, where tabs only separate.
  EXPECT_EQ(FieldTextsOfRow(grid, 1), "钢材\t\t");
}

}  // namespace
}  // namespace koval::client::master
