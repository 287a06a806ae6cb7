// The print, export and template texts of a bill.
#include <gtest/gtest.h>

#include "client/bill/BillSheetTexts.h"
#include "common/BillTemplateText.h"

namespace koval::client {
namespace {

// A bill with one header row, one data row and the total row; 序号 and two fields.
GridTextTable OneRowBill() {
  // The first column holds only the row marker, so print and export leave it out. The blank after
  // 苹果 is deliberate: print and export keep it, a template trims it.
  return GridTextTable(
      {{"", "序号", "产品", "数量"}, {"★", "1", "苹果 ", "2.00"}, {"", "合 计", "", "2.00"}});
}

BillHeadTexts Head() {
  BillHeadTexts head;
  // Slots left unset, here 3, 4, 6 and 7, add neither label nor value to any text.
  head.slotTexts.resize(8);
  head.slotTexts[0] = {true, true, "客户:", "甲"};
  head.slotTexts[1] = {true, false, "仓库:", "一库"};
  head.slotTexts[2] = {true, true, "备注:", "急"};
  head.slotTexts[5] = {true, false, "部门:", "销售"};
  head.date = "2024-03-05";
  head.number = "0012";
  head.auditor = "";
  head.recorder = "王五";
  return head;
}

TEST(BillSheetTextsTest, PrintTextsCarryTheGridAndTheHeadItems) {
  const BillPrintTexts t = MakePrintTexts(OneRowBill(), false, {1, 7}, Head(), 7);
  EXPECT_EQ(t.columnHeads, "序号\t产品\t数量\t");
  // Each cell ends in a tab and each row in one more tab before its semicolon; the column heads
  // lack that extra tab.
  EXPECT_EQ(t.bodyRows, "1\t苹果 \t2.00\t\t;合 计\t\t2.00\t\t;");
  // A 4 precedes the alignments passed in, so {1, 7} gives three entries and an empty list gives
  // "4" alone.
  EXPECT_EQ(t.alignments, "4,1,7");
  // Slot 0 as an edit has no blanks in front, slot 1 as a combo six.
  EXPECT_EQ(t.topNote,
            "客户:甲      仓库:一库      日期:2024-03-05      单号:0012      当日单号:007");
  EXPECT_EQ(t.bottomNote, " 备注:急 审核人: 录入人:王五");
  // Slot 5 is filled, but its text is printed only once secondRow is set.
  EXPECT_EQ(t.secondRowNote, "");
  EXPECT_EQ(t.headerLabels,
            "客户:\t;仓库:\t;日期:\t;单号:\t;当日单号:\t;备注:\t;审核人:\t;录入人:\t;");
  // Values pair with headerLabels by position, so the empty auditor still takes an entry of its
  // own.
  EXPECT_EQ(t.headerValues, "甲\t;一库\t;2024-03-05\t;0012\t;007\t;急\t;\t;王五\t;");
}

TEST(BillSheetTextsTest, TheSecondHeadRowAndTwoHeaderGrids) {
  BillHeadTexts head = Head();
  head.secondRow = true;
  head.slotTexts[1].isEdit = true;
  GridTextTable grid({{"", "序号", "货品", "货品"},
                      {"", "序号", "名称", "数量"},
                      {"", "1", "苹果", "2"},
                      {"", "", "合    计", "2"}});
  // With two header rows the heads come from the second, and the body starts at grid row 2.
  const BillPrintTexts t = MakePrintTexts(grid, true, {1, 7}, head, 1000);
  EXPECT_EQ(t.columnHeads, "序号\t名称\t数量\t");
  EXPECT_EQ(t.bodyRows, "1\t苹果\t2\t\t;\t合    计\t2\t\t;");
  EXPECT_EQ(t.secondRowNote, " 部门:销售");
  EXPECT_NE(t.topNote.find("客户:甲       仓库:一库"), std::string::npos);  // seven blanks
  EXPECT_NE(t.topNote.find("当日单号:1000"), std::string::npos);
  EXPECT_EQ(MakePrintTexts(grid, true, {}, head, 0).alignments, "4");
}

// A bill given no serial of its date (0) prints the label with nothing after it.
TEST(BillSheetTextsTest, DailyNumbers) {
  EXPECT_EQ(DailyNumberText(0), "");
  EXPECT_EQ(DailyNumberText(7), "007");
  EXPECT_EQ(DailyNumberText(999), "999");
  EXPECT_EQ(DailyNumberText(1000), "1000");
}

TEST(BillSheetTextsTest, TheExportHasTheHeadTheGridAndTheTail) {
  // Unlike the print texts, the export puts date and number before the slots, omits the daily
  // number and shows slot 5 without secondRow.
  const std::string text = MakeExportText(OneRowBill(), "销售单", Head());
  EXPECT_EQ(text,
            "销售单\r\n"
            "日期:2024-03-05      单号:0012      客户:甲      仓库:一库\r\n"
            "      部门:销售\r\n"
            "\r\n"
            "序号\t产品\t数量\r\n"
            "1\t苹果 \t2.00\r\n"
            "合 计\t\t2.00\r\n"
            "      备注:急 审核人: 录入人:王五\r\n");
}

TEST(BillSheetTextsTest, TemplateRowsAreTrimmedAndReadBack) {
  const std::string text = MakeTemplateGridText(OneRowBill(), false);
  // The ★ becomes an empty first field, which keeps the later columns in place.
  EXPECT_EQ(text, "\t1\t苹果\t2.00;\t合 计\t\t2.00;");
  // Only a semicolon completes a row, so the unfinished tail is dropped.
  const auto rows = ReadTemplateRows(text + "\tno end");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", "1", "苹果", "2.00"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "合 计", "", "2.00"}));
}

TEST(BillSheetTextsTest, ACellCannotEndItsTemplateRowOrShiftItsColumns) {
  GridTextTable grid(
      {{"", "序号", "备注", "数量"}, {"", "1", "a;b\\tc\tx", "2"}, {"", "合 计", "", "2"}});
  const std::string text = MakeTemplateGridText(grid, false);
  // Semicolon, backslash and tab inside a cell are escaped with a backslash, leaving the bare ones
  // as separators.
  EXPECT_EQ(text, "\t1\ta\\;b\\\\tc\\tx\t2;\t合 计\t\t2;");
  const auto rows = ReadTemplateRows(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", "1", "a;b\\tc\tx", "2"}));
}

}  // namespace
}  // namespace koval::client
