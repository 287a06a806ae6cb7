// The bill-of-materials editor's grid computations: formulas, totals, formats, the blanks of odd
// rows, the ids behind lookup cells, the save text, the width file and the tree labels.
#include <gtest/gtest.h>

#include "client/master/BomGrid.h"
#include "client/master/GridCells.h"
#include "common/PackedGrid.h"
#include "platform/ui/MessageHook.h"

namespace koval::client::master {
namespace {

FieldDef Field(int32_t id, const char* caption, int32_t type) {
  FieldDef field;
  field.id = id;
  field.caption = caption;
  field.typeCode = type;
  return field;
}

// 子件 (a lookup), 用量 (summed), 单价 (formatted), 金额 = 用量 × 单价 (summed, formatted), 备注.
FieldList Composition() {
  FieldList fields;
  FieldDef item = Field(690, "子件", kIntegerCell);
  item.sourceTable = 9;
  item.sourceField = 20;
  item.derive = 2;
  FieldDef quantity = Field(694, "用量", kRealCell);
  quantity.total = 1;
  FieldDef price = Field(695, "单价", kRealCell);
  price.format = 1;
  FieldDef amount = Field(801, "金额", kRealCell);
  amount.formula = "[4]=[2]*[3]";
  amount.total = 1;
  amount.format = 1;
  FieldDef note = Field(802, "备注", kTextCell);
  fields.fields = {item, quantity, price, amount, note};
  return fields;
}

// Head row, two data rows, totals row.
TextGrid CompositionGrid() {
  TextGrid grid(1, 7);
  grid.AddItem(" \t1\t螺丝\t2\t1,000.50\t\t");
  grid.AddItem(" \t2\t螺母\t3\t4\t\tO'Neil");
  grid.AddItem("");
  return grid;
}

TEST(BomGrid, AFormulaComputesItsTargetAndTheTotalFollows) {
  const FieldList fields = Composition();
  TextGrid grid = CompositionGrid();
  BomGrid bom(grid, fields, 1);
  bom.EvaluateRowFormulas(1, 3);
  bom.EvaluateRowFormulas(2, 3);
  EXPECT_EQ(grid.Text(1, 5), "2,001.00");
  EXPECT_EQ(grid.Text(2, 5), "12.00");
  EXPECT_EQ(grid.Text(3, 5), "2,013.00");
  bom.SumColumn(3);
  EXPECT_EQ(grid.Text(3, 3), "5.00000000");
  bom.LabelTotals();
  EXPECT_EQ(grid.Text(3, 2), "合    计");
  EXPECT_EQ(grid.Text(3, 1), "");
}

TEST(BomGrid, FormulasEvaluateLeftToRightWithTheirOddities) {
  const struct {
    const char* formula;
    int32_t targetType;
    const char* result;
  } cases[] = {
      {"[4]=[3]", kRealCell, "7.50000000"},
      {"[4]=[3]+[1.5]*[2.0]", kRealCell, "18.00000000"},
      {"[4]=[3]/[4]", kRealCell, "0.00000000"},
      {"[4]=[3]/[0.00000005]", kRealCell, "0.00000000"},
      {"[4]=[3]-[2.5]-[1.0]-[1.0]-[1.0]-[1.0]", kRealCell, "2.00000000"},
      {"[4]=[3] *[2.0]", kRealCell, "0.00000000"},
      {"[4][3]*[2.0]", kRealCell, "keep"},
      {"[4]=[3]*[1.0]", kIntegerCell, "7"},
      {"[4]=[3]*[-1.0]", kIntegerCell, "-7"},
      {"[4]=[3]", kTextCell, ""},
      {"[4]=[3]", kDateCell, ""},
  };
  for (const auto& c : cases) {
    FieldList fields;
    FieldDef a = Field(1, "a", kRealCell), b = Field(2, "b", kRealCell),
             target = Field(3, "t", c.targetType);
    target.formula = c.formula;
    fields.fields = {a, b, Field(4, "x", kRealCell), target};
    TextGrid grid(1, 6);
    // Grid column 4 is operand [3]: 7.5; column 5, the target [4], reads as 0.
    grid.AddItem(" \t1\t\t\t7.5\tkeep");
    grid.AddItem("");
    BomGrid(grid, fields, 1).EvaluateRowFormulas(1, 2);
    EXPECT_EQ(grid.Text(1, 5), c.result) << c.formula;
  }
}

TEST(BomGrid, AnAlterableColumnKeepsWhatWasTypedOverItsOwnFormula) {
  FieldList fields;
  FieldDef quantity = Field(1, "数量", kRealCell);
  FieldDef amount = Field(2, "金额", kRealCell);
  amount.formula = "[2]=[1]*[2.0]";
  amount.alter = 1;
  fields.fields = {quantity, amount};
  TextGrid grid(1, 4);
  grid.AddItem(" \t1\t3\t99");
  grid.AddItem("");
  BomGrid bom(grid, fields, 1);
  bom.EvaluateRowFormulas(1, 3);
  EXPECT_EQ(grid.Text(1, 3), "99");
  bom.EvaluateRowFormulas(1, 2);
  EXPECT_EQ(grid.Text(1, 3), "6.00000000");
  EXPECT_EQ(FormulaOperands("[2]=[1]*[2.0]"), (std::vector<int>{2, 1, 0}));
}

TEST(BomGrid, AComputedAmountIsRoundedOnceFromItsFigure) {
  // 用量 × 单价 as the amount's formula computes it; a figure just under a half at the ninth
  // decimal stays under it, though its "%.8f" text reads as the half.
  const struct {
    const char* quantity;
    const char* shown;
  } cases[] = {
      {"1.0049999999", "1.00"}, {"-1.0049999999", "-1.00"},      {"1.005", "1.01"},
      {"2.675", "2.68"},        {"1234.5649999999", "1,234.56"},
  };
  for (const auto& c : cases) {
    const FieldList fields = Composition();
    TextGrid grid(1, 7);
    grid.AddItem(std::string(" \t1\t螺丝\t") + c.quantity + "\t1\t\t");
    grid.AddItem("");
    BomGrid(grid, fields, 1).EvaluateRowFormulas(1, 3);
    EXPECT_EQ(grid.Text(1, 5), c.shown) << c.quantity;
    EXPECT_EQ(grid.Text(2, 5), c.shown) << c.quantity;
  }
}

TEST(BomGrid, FormattedColumnsShowSeparatorsAndZeroAsEmpty) {
  const FieldList fields = Composition();
  TextGrid grid = CompositionGrid();
  grid.SetText(2, 4, "0");
  BomGrid bom(grid, fields, 1);
  bom.ReformatColumn(4);
  EXPECT_EQ(grid.Text(1, 4), "1,000.50");
  EXPECT_EQ(grid.Text(2, 4), "");
  FieldDef count = Field(9, "个数", kIntegerCell);
  count.format = 1;
  EXPECT_EQ(bom.Formatted("12,345.9", count), "12,345");
}

// A number the storage service sends is read as the database wrote it, exponents included (a
// double below 10^-4 is written so), and the grid shows and sums its figure; one that is none is
// told and the line is not taken.
TEST(BomGrid, SentFiguresReadAsTheDatabaseWroteThemAndOneThatIsNoneIsTold) {
  ui::MessageRecorder messages;
  FieldList fields = Composition();
  fields.fields[2].decimals = 6;
  TextGrid grid(1, 7);
  BomGrid bom(grid, fields, 1);
  auto line = [&](std::vector<std::string> sent) {
    std::string item = " \t1";
    for (int c = 2; c < 7; ++c) {
      const std::optional<std::string> cell = bom.SentCell(sent[static_cast<size_t>(c - 2)], c);
      if (!cell) return false;
      item += "\t" + *cell;
    }
    grid.AddItem(item);
    return true;
  };
  ASSERT_TRUE(line({"螺丝", "2.5e-05", "1.25e-05", "", "1e-05"}));
  ASSERT_TRUE(line({"螺母", "1e+02", "4", "", "备注"}));
  grid.AddItem("");
  bom.SumColumn(3);
  bom.ReformatColumn(4);
  EXPECT_EQ(grid.Text(1, 3), "0.000025");
  EXPECT_EQ(grid.Text(1, 4), "0.000013");
  // A text field keeps what was sent.
  EXPECT_EQ(grid.Text(1, 6), "1e-05");
  EXPECT_EQ(grid.Text(2, 3), "100");
  EXPECT_EQ(grid.Text(2, 4), "4.000000");
  EXPECT_EQ(grid.Text(3, 3), "100.00002500");
  EXPECT_TRUE(messages.Messages().empty());
  for (const char* bad : {"12abc", "1,200", "NaN"}) EXPECT_FALSE(line({"螺丝", bad, "1", "", ""}));
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_EQ(messages.Messages()[0].text, "服务器返回的数值无效: 12abc");
}

// A figure an unformatted column computes is written to eight decimals by the money rule, as the
// database keeps it (fifteen digits, a half away from nought): 1.000000005 is 1.00000001, though
// its double lies a little below the half.
TEST(BomGrid, AnUnformattedFigureIsWrittenToEightDecimalsByTheMoneyRule) {
  const FieldList fields = Composition();
  const struct {
    const char *quantity, *total;
  } cases[] = {{"1.000000005", "1.00000001"},
               {"0.123456785", "0.12345679"},
               {"-1.000000015", "-1.00000002"},
               {"2.5", "2.50000000"}};
  for (const auto& c : cases) {
    TextGrid grid(1, 7);
    grid.AddItem(std::string(" \t1\t螺丝\t") + c.quantity + "\t\t\t");
    grid.AddItem("");
    BomGrid(grid, fields, 1).SumColumn(3);
    EXPECT_EQ(grid.Text(2, 3), c.total) << c.quantity;
  }
}

TEST(BomGrid, TheSaveTextCarriesIdsQuotedValuesAndDoublesQuotes) {
  FieldList fields = Composition();
  fields.fields[0].var = 1;
  TextGrid grid = CompositionGrid();
  LookupIds ids;
  ids.AssignSlots(fields);
  ids.Set(1, 2, 50004, 1, 0);
  ids.Set(2, 2, 50005, 1, 0);
  EXPECT_EQ(BomGrid(grid, fields, 1).GridData(ids),
            "1,50004,50004,50004,'螺丝','2','1000.50','0.00','',\t;"
            "2,50005,50005,50005,'螺母','3','4','0.00','O''Neil',\t;");
  TextGrid empty(1, 7);
  empty.AddItem("");
  EXPECT_EQ(BomGrid(empty, fields, 1).GridData(ids), "");
}

TEST(LookupIds, IdsFollowTheirRowsAndGrowAsNeeded) {
  const FieldList fields = Composition();
  LookupIds ids;
  ids.AssignSlots(fields);
  EXPECT_EQ(ids.SlotOf(2), 1);
  EXPECT_EQ(ids.SlotOf(3), 0);
  ids.Set(3, 2, 30, 1, 0);
  EXPECT_EQ(ids.Get(2, 1), 0);
  EXPECT_EQ(ids.Get(2, 3), 30);
  ids.Set(0, 2, 20, 0, 2);  // mode 0: slot key − 1 on the last row
  EXPECT_EQ(ids.Get(2, 2), 20);
  ids.RemoveRow(2, 3);
  EXPECT_EQ(ids.Get(2, 2), 30);
  ids.RemoveRow(0, 3);
  EXPECT_EQ(ids.Get(2, 2), 30);
  ids.Clear();
  EXPECT_EQ(ids.Get(2, 2), 0);
  ids.Set(1, 3, 99, 1, 0);  // no slot: nothing kept
  EXPECT_EQ(ids.Get(3, 1), 0);
}

TEST(LookupIds, EveryLookupColumnKeepsItsIdsHoweverManyThereAre) {
  FieldList fields;
  for (int k = 0; k < 25; ++k) {
    FieldDef lookup = Field(1000 + k, "引用", kIntegerCell);
    lookup.sourceTable = 9;
    fields.fields.push_back(lookup);
  }
  LookupIds ids;
  ids.AssignSlots(fields);
  EXPECT_EQ(ids.SlotOf(26), 25);
  ids.Set(1, 26, 777, 1, 0);
  ids.Set(0, 26, 888, 0, 2);  // slot 25 of the last row, as the grid fill stores it
  EXPECT_EQ(ids.Get(26, 1), 777);
  EXPECT_EQ(ids.Get(26, 2), 888);
}

TEST(BomGrid, OddRowsGetOneBlankByAlignmentHoweverOftenPadded) {
  FieldList fields;
  FieldDef left = Field(1, "l", kTextCell), centre = Field(2, "c", kTextCell),
           right = Field(3, "r", kTextCell);
  centre.align = kAlignCentre;
  right.align = kAlignRight;
  fields.fields = {left, centre, right};
  TextGrid grid(2, 5);
  grid.AddItem(" \t1\ta\tb\tc");
  grid.AddItem(" \t2\td\te\tf");
  grid.AddItem("");
  BomGrid bom(grid, fields, 2);
  bom.PadOddRows();
  bom.PadOddRows();
  EXPECT_EQ(grid.Text(3, 2), "d ");
  EXPECT_EQ(grid.Text(3, 3), " e ");
  EXPECT_EQ(grid.Text(3, 4), " f");
  EXPECT_EQ(grid.Text(3, 1), " 2 ");
  EXPECT_EQ(grid.Text(2, 2), "a");
  // The save text sends the number and the values without the blanks.
  LookupIds ids;
  ids.AssignSlots(fields);
  EXPECT_EQ(bom.GridData(ids), "1,0,0,'a','b','c',\t;2,0,0,'d','e','f',\t;");
}

TEST(ReadGridWidths, ItemsClosedBySemicolonsWithinTheFirst1200Bytes) {
  EXPECT_EQ(ReadGridWidths("300;600;-1;1500;"), (std::vector<int>{300, 600, -1, 1500}));
  EXPECT_EQ(ReadGridWidths("300;600"), (std::vector<int>{300}));
  EXPECT_TRUE(ReadGridWidths("").empty());
  std::string many;
  for (int i = 0; i < 400; ++i) many += "1;";
  EXPECT_EQ(ReadGridWidths(many).size(), 300u);
  std::string late(1199, ' ');
  late.append("5;");
  EXPECT_EQ(ReadGridWidths(late).size(), 0u);
}

TEST(BomTreeLabel, NodesByCodeProductsWithNumberAndShowTexts) {
  PackedGridWriter writer(18);
  auto row = [&](const char* detail, const char* name, const char* second, const char* third) {
    const std::vector<std::string> cells = {"10000", "1",  "1",      "0",  "0",        "0",
                                            "0",     "0",  "333333", name, detail,     second,
                                            third,   "t4", "t5",     "7",  "产品资料", "001"};
    for (const std::string& cell : cells) writer.AddCell(cell);
  };
  row("0", "产成品", "", "");
  row("10007", "螺丝", "M6", "钢");
  row("10008", "螺母", "", "钢");
  const PackedGrid answer = *PackedGrid::Parse(writer.FinishBytes());
  EXPECT_EQ(BomTreeLabel(answer, 0), "001 产成品");
  EXPECT_EQ(BomTreeLabel(answer, 1), "001007 螺丝 M6 钢 t4 t5");
  EXPECT_EQ(BomTreeLabel(answer, 2), "001 螺母");
}

}  // namespace
}  // namespace koval::client::master
