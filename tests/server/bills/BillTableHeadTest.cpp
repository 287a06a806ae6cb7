/*
 * Checks what the bill component answers about the head controls of a bill type: first the whole
 * grid of them, then single lookups by control id. The tests ask either about a bill type freshly
 * defined through the creators or about types that exist already, such as 52 and 28.
 */
#include "tests/server/bills/BillTableFixture.h"

namespace koval::test {
namespace {

class BillTableHead : public BillTableFixture {};

TEST_F(BillTableHead, TheHeadFieldsOfABillType) {
  const TestBill bill = DefineTestBill();
  const std::string table = "ta_" + S(bill.id);
  auto field = [&](int i) { return "ll_" + S(bill.head[i]); };
  // The type in the last column follows the lookup, not the control: 经办人 is an edit box like 备注,
  // but it points at table 4, field 19, so it is int where 备注, with 0 and 0, is varchar.
  EXPECT_EQ(GridLines(Bills()->BillHead(bill.id)),
            (Lines{"columns 13",
                   Row(bill.head[0], 1, "仓库", "组合框", 72, 3013, table, field(0), bill.id,
                       "仓库", "仓库名称", 0, "int"),
                   Row(bill.head[1], 1, "备注", "编辑框", 0, 0, table, field(1), bill.id, "", "", 0,
                       "varchar"),
                   Row(bill.head[2], 1, "产品", "组合框", 9, 20, table, field(2), bill.id,
                       "产品资料", "品名", 0, "int"),
                   Row(bill.head[3], 1, "经办人", "编辑框", 4, 19, table, field(3), bill.id, "部门",
                       "部门名称", 0, "int")}));
}

TEST_F(BillTableHead, AnOrderShowsTheHeadOfItsBillType) {
  // Asked for 52, the rows name 54 throughout, as table and as bill type id.
  EXPECT_EQ(
      GridLines(Bills()->BillHead(52)),
      (Lines{"columns 13",
             Row(145, 1, "购货单位", "组合框", 70, 3011, "ta_54", "ll_145", 54, "往来单位",
                 "单位名称", 0, "int"),
             Row(151, 1, "结算单号", "数字", 0, 0, "ta_54", "ll_151", 54, "", "", 0, "varchar")}));
  // An unknown type still yields the 13 columns, without rows or a message.
  EXPECT_EQ(GridLines(Bills()->BillHead(9999)), Lines{"columns 13"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableHead, OneHeadFieldAndTheNameOfABillType) {
  const TestBill bill = DefineTestBill();
  // A control word padded with blanks, as older sets stored it: no writer pads one.
  accountSet_.Exec("update ta_billstruct set l_property = '编辑框  ' where l_id = $1",
                   {bill.head[3]});
  // A source of 0 is ambiguous: head[1] and the unknown 99999 both give it, and Property tells
  // them apart, 1 against 0. The padded head[3] must still read 1.
  struct Case {
    int32_t field;
    int32_t source;
    int32_t property;  // 1 an edit box, 2 anything else
  } cases[] = {
      {bill.head[0], 72, 2}, {bill.head[1], 0, 1}, {bill.head[3], 4, 1}, {151, 0, 2}, {99999, 0, 0},
  };
  auto bills = Bills();
  for (const Case& c : cases) {
    EXPECT_EQ(bills->SourceTableID(c.field), Variant::Int(c.source)) << c.field;
    EXPECT_EQ(bills->Property(c.field), Variant::Int(c.property)) << c.field;
  }
  EXPECT_EQ(bills->BillName(bill.id), Variant::Text("领料单"));
  EXPECT_EQ(bills->BillName(28), Variant::Text("其他应付单"));
  EXPECT_EQ(bills->BillName(99999), Variant::Text(""));
}

}  // namespace
}  // namespace koval::test
