// What every master-data window computes the same way: the type of a field's cells and their
// checks, the field list of a grid head, the texts of a print request and of an export.
#include <gtest/gtest.h>

#include "client/master/CellCheck.h"
#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterText.h"
#include "common/PackedGrid.h"
#include "platform/ui/MessageHook.h"

namespace koval::client::master {
namespace {

TEST(TypeCodeOf, OnlyTheExactLowerCaseTypeTextsAreChecked) {
  const struct {
    const char* text;
    int32_t code;
  } cases[] = {{"varchar", 1}, {"int", 2},   {"float", 3}, {"datetime", 4}, {"VARCHAR", 1},
               {"Int", 1},     {"FLOAT", 1}, {"", 1},      {"text", 1},     {"int ", 1}};
  for (const auto& c : cases) EXPECT_EQ(TypeCodeOf(c.text), c.code) << c.text;
}

TEST(JudgeCell, EachTypeRefusesWhatItCannotRead) {
  const struct {
    int32_t type;
    const char* text;
    CellVerdict verdict;
  } cases[] = {
      {kIntegerCell, "12", CellVerdict::Accepted},
      {kIntegerCell, "-7", CellVerdict::Accepted},
      {kIntegerCell, "1.5", CellVerdict::NotAnInteger},
      {kIntegerCell, "1,000", CellVerdict::NotAnInteger},
      {kIntegerCell, "12a", CellVerdict::NotANumber},
      {kIntegerCell, "", CellVerdict::NotANumber},
      {kIntegerCell, "2147483647", CellVerdict::Accepted},
      {kIntegerCell, "-2147483648", CellVerdict::Accepted},
      {kIntegerCell, "3000000000", CellVerdict::NotANumber},
      {kIntegerCell, "-2147483649", CellVerdict::NotANumber},
      {kRealCell, "3.25", CellVerdict::Accepted},
      {kRealCell, "1,234.5", CellVerdict::Accepted},
      {kRealCell, " 8 ", CellVerdict::Accepted},
      {kRealCell, "1,,2", CellVerdict::NotANumber},
      {kRealCell, "abc", CellVerdict::NotANumber},
      {kRealCell, "", CellVerdict::NotANumber},
      {kRealCell, "7,65.4", CellVerdict::NotANumber},
      {kRealCell, "1e5", CellVerdict::NotANumber},
      {kRealCell, "12元", CellVerdict::NotANumber},
      {kRealCell, "999,999,999,999.99", CellVerdict::Accepted},
      {kRealCell, "1,000,000,000,000", CellVerdict::BeyondBound},
      {kRealCell, "922337203685477.5807", CellVerdict::BeyondBound},
      {kDateCell, "2001-01-01", CellVerdict::Accepted},
      {kDateCell, "2024/2/29", CellVerdict::Accepted},
      {kDateCell, "2001-01-01 12:30", CellVerdict::Accepted},
      {kDateCell, "2023-02-29", CellVerdict::NotADate},
      {kDateCell, "2001-13-01", CellVerdict::NotADate},
      {kDateCell, "", CellVerdict::NotADate},
      {kDateCell, "01-01-2001", CellVerdict::NotADate},
      {kTextCell, "", CellVerdict::Accepted},
      {kTextCell, "any'text", CellVerdict::Accepted},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JudgeCell(c.type, c.text), c.verdict) << c.type << " [" << c.text << "]";
}

TEST(CheckCellType, ARefusalIsToldWithTheExclamationIcon) {
  ui::MessageRecorder messages;
  EXPECT_FALSE(CheckCellType(kIntegerCell, "1.5"));
  EXPECT_FALSE(CheckCellType(kRealCell, "x"));
  EXPECT_FALSE(CheckCellType(kDateCell, "yesterday"));
  EXPECT_TRUE(CheckCellType(kRealCell, "2"));
  const std::vector<ui::Message> shown = messages.Messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "请输入整数!");
  EXPECT_EQ(shown[1].text, "数据格式错误!");
  EXPECT_EQ(shown[2].text, "您录入的日期格式错误，请参照下列格式录入'2001-01-01'");
  for (const ui::Message& m : shown) {
    EXPECT_EQ(m.caption, "提示");
    EXPECT_EQ(m.icon, ui::MessageIcon::Warning);
  }
}

// A GridHead answer of two fields: thirty columns each.
PackedGrid TwoFieldHead() {
  PackedGridWriter head(30);
  auto row = [&](const char* id, const char* caption, const char* type, const char* align,
                 const char* source, const char* formula, const char* bit) {
    for (int c = 0; c < 30; ++c) {
      const char* cell = "0";
      switch (c) {
        case 0:
          cell = id;
          break;
        case 1:
          cell = "ta_9";
          break;
        case 3:
          cell = "2";
          break;
        case 5:
          cell = caption;
          break;
        case 6:
          cell = type;
          break;
        case 8:
          cell = "12";
          break;
        case 9:
          cell = align;
          break;
        case 10:
          cell = "产品资料";
          break;
        case 11:
          cell = source;
          break;
        case 15:
          cell = formula;
          break;
        case 24:
          cell = "组";
          break;
        case 26:
          cell = bit;
          break;
      }
      head.AddCell(cell);
    }
  };
  row("20", "品名", "varchar", "1", "0", "", "2");
  row("766", "主单位", "int", "7", "1", "[3]=[2]*2.0", "4");
  return *PackedGrid::Parse(head.FinishBytes());
}

TEST(FieldList, ReadsOneFieldPerHeadRowAndTheTableValuesOfTheLastRow) {
  const FieldList list = FieldList::FromGridHead(TwoFieldHead());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.title, "产品资料");
  EXPECT_EQ(list.tableName, "ta_9");
  EXPECT_EQ(list.declaredCount, 2);
  EXPECT_EQ(list.fields[0].caption, "品名");
  EXPECT_EQ(list.fields[1].id, 766);
  EXPECT_EQ(list.fields[1].typeCode, kIntegerCell);
  EXPECT_EQ(list.fields[1].align, kAlignRight);
  EXPECT_TRUE(list.fields[1].IsLookup());
  EXPECT_FALSE(list.fields[0].IsLookup());
  EXPECT_EQ(list.fields[1].formula, "[3]=[2]*2.0");
  EXPECT_EQ(list.fields[1].decimals, 4);
  EXPECT_EQ(list.fields[0].group, "组");
  EXPECT_EQ(list.ForColumn(3), &list.fields[1]);
  EXPECT_EQ(list.ForColumn(1), nullptr);
  EXPECT_EQ(list.ForColumn(4), nullptr);
}

TextGrid SmallGrid() {
  TextGrid grid(1, 4);
  grid.SetText(0, 1, "序号");
  grid.SetText(0, 2, "名称");
  grid.SetText(0, 3, "数量");
  grid.AddItem("★\t1\t螺丝\t5");
  grid.AddItem(" \t2\t\t7");
  return grid;
}

TEST(PrintRequest, CarriesHeadsRowsAndKindsAsPressroomSplitsThem) {
  const TextGrid grid = SmallGrid();
  EXPECT_EQ(PrintHeads(grid), "序号\t名称\t数量\t");
  EXPECT_EQ(PrintRows(grid), "1\t螺丝\t5\t\t;2\t\t7\t\t;");
  EXPECT_EQ(PrintKinds({1, 4, 7}), "4,1,4,7");
  EXPECT_EQ(PrintKinds({}), "4");
  EXPECT_EQ(LayoutPath("/inst", 2, 8), "/inst/Pelmarix/SysParameter/2/8.sam");
  EXPECT_EQ(LayoutPath("/inst", 2, 8, true), "/inst/Pelmarix/SysParameter/2/8_detail.sam");
  PrintRequest request;
  request.title = "部门";
  request.preview = 1;
  request.ztId = 2;
  const std::vector<Variant> arguments = request.Arguments();
  ASSERT_EQ(arguments.size(), 14u);
  EXPECT_EQ(arguments[1], Variant::Text("部门"));
  EXPECT_EQ(arguments[8], Variant::Int(1));
  EXPECT_EQ(arguments[9], Variant::Int(2));
}

TEST(ExportText, WritesTheTitleThenEveryRowWithoutTheMarkerColumn) {
  EXPECT_EQ(ExportText("部门", SmallGrid()),
            "部门\r\n序号\t名称\t数量\r\n1\t螺丝\t5\r\n2\t\t7\r\n");
  TextGrid headsOnly(1, 3);
  headsOnly.SetText(0, 1, "序号");
  headsOnly.SetText(0, 2, "名称");
  EXPECT_EQ(ExportText("部门", headsOnly), "部门\r\n序号\t名称\r\n");
}

TEST(MasterText, NumbersAndBlanks) {
  EXPECT_EQ(NumberText(7), "007");
  EXPECT_EQ(NumberText(999), "999");
  EXPECT_EQ(NumberText(1000), "1000");
  EXPECT_EQ(PaddedNumber(3, 3), "003");
  EXPECT_EQ(PaddedNumber(1234, 3), "234");
  EXPECT_EQ(PaddedNumber(5, 0), "");
  EXPECT_EQ(Fill("执行增加%s操作", "部门"), "执行增加部门操作");
  EXPECT_EQ(BeforeFirstBlank("001002 钢材 板"), "001002");
  EXPECT_EQ(AfterFirstBlank("001002 钢材 板"), "钢材 板");
  EXPECT_EQ(AfterFirstBlank("001"), "");
}

}  // namespace
}  // namespace koval::client::master
