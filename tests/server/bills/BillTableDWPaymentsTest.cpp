// Payment links of the DW bill set on the delivered tables: receipts (62) settling deliveries
// (54), and the open-items statements.
#include "tests/server/bills/BillSetsFixture.h"

namespace koval::test {
namespace {

constexpr int32_t kReceipt = 62;   // rows in 63: amount l_317, text l_3085; partner ll_177
constexpr int32_t kDelivery = 54;  // the bills a receipt settles
const std::string kHead = "5,";

std::string Rows(int count) {
  std::string rows;
  for (int i = 1; i <= count; ++i) rows += "'" + S(i * 10) + "','第" + S(i) + "笔',\t;";
  return rows;
}

class BillTableDWPayments : public BillSetsFixture {
 protected:
  void SetUp() override {
    for (int32_t number : {1, 2, 3}) PutHead(kDelivery, number, "2024-03-01", 1);
  }
  Variant SaveDW(const BillSaveRecord& record, int rows, const std::string& tables,
                 const std::string& sources, const std::string& marks, int32_t table = kReceipt,
                 const std::string& grid = "", const std::string& head = kHead) {
    return Bills()->SaveBillDataDW(table, record.ToVariant(), grid.empty() ? Rows(rows) : grid,
                                   head, tables, sources, marks, "", "");
  }
  Lines Marks() {
    return Query("select l_billid, coalesce(l_FKtag::text, 'null') from ta_54 order by l_billid");
  }
  Lines Links() {
    return Query("select l_id, l_317, l_DWFHTableID, l_DWFHBillID from ta_63 order by l_id");
  }
};

TEST_F(BillTableDWPayments, ANewBillKeepsTheLinksOfItsRowsAndMarksTheirBills) {
  BillSaveRecord record = Record(0, true);
  record.DDDate = "2024-02-01";
  // Row 3 links without a mark; row 4 lies past the ends of the lists.
  EXPECT_EQ(SaveDW(record, 4, "54;54;54;", "1;2;3;", "1;2;0;"), Variant::Int(1));
  EXPECT_EQ(Links(), (Lines{"1|10|54|1", "2|20|54|2", "3|30|54|3", "4|40|0|0"}));
  EXPECT_EQ(Marks(), (Lines{"1|1", "2|2", "3|null"}));
  EXPECT_EQ(Query("select l_billid, ll_177, l_DDdate is null from ta_62"), Lines{"1|5|t"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableDWPayments, SavingAgainReleasesTheOldLinksFirst) {
  ASSERT_EQ(SaveDW(Record(0, true), 3, "54;54;54;", "1;2;3;", "1;1;1;"), Variant::Int(1));
  // Bill 2 is named again, bill 1 and 3 no longer; the last row naming a bill decides its mark.
  EXPECT_EQ(SaveDW(Record(1, false), 3, "54;0;54;", "2;0;2;", "1;0;2;"), Variant::Int(1));
  EXPECT_EQ(Links(), (Lines{"1|10|54|2", "2|20|0|0", "3|30|54|2"}));
  EXPECT_EQ(Marks(), (Lines{"1|0", "2|2", "3|0"}));
}

TEST_F(BillTableDWPayments, AReceiptOfFinishedGoodsDropsRowsWithoutQuantities) {
  // 13 fields: product, four item lookups, quantity, warehouse, weight (the second quantity),
  // unit cost, amount, two lookups, note.
  const auto row = [](const std::string& quantity, const std::string& second) {
    return "0,0,0,0,0,'" + quantity + "',0,'" + second + "','','',0,0,'',\t;";
  };
  EXPECT_EQ(
      SaveDW(Record(0, true), 0, "", "", "", 40, row("5", "1") + row("", "") + row("0", "2"), "1,"),
      Variant::Int(1));
  EXPECT_EQ(Query("select l_id, l_159, l_162 from ta_41 order by l_id"), (Lines{"1|5|1", "3|0|2"}));
}

TEST_F(BillTableDWPayments, AFailedOrRefusedSaveChangesNothing) {
  ASSERT_EQ(SaveDW(Record(0, true), 2, "54;54;", "1;2;", "1;1;"), Variant::Int(1));
  const Lines before = Snapshot();
  struct Case {
    const char* why;
    int32_t number;
    std::string grid;
    size_t messages;
  } cases[] = {
      {"a saved bill numbered 0", 0, "", 0},
      {"an amount the database cannot read", 1, "'十元','第1笔',\t;", 1},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(SaveDW(Record(c.number, false), 1, "54;54;", "1;2;", "0;0;", kReceipt, c.grid),
              Variant::Int(0))
        << c.why;
    EXPECT_EQ(messages_.Count(), c.messages) << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
  }
}

// Each token is the number it begins with (0 for none), and a last token without its closing ";"
// reads 0, as rows past the end of a list do.
TEST_F(BillTableDWPayments, TokensAreTheNumbersTheyBeginWith) {
  EXPECT_EQ(SaveDW(Record(0, true), 3, "54;x;54", "1号;2;3;", "1;1;1;"), Variant::Int(1));
  EXPECT_EQ(Links(), (Lines{"1|10|54|1", "2|20|0|2", "3|30|0|3"}));
  EXPECT_EQ(Marks(), (Lines{"1|1", "2|null", "3|null"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableDWPayments, LinksAndMarksAreReadAndReleased) {
  ASSERT_EQ(SaveDW(Record(0, true), 2, "54;54;", "1;2;", "1;2;"), Variant::Int(1));
  PutRow(63, 1, 3, "l_317", {5});  // a row saved without links
  EXPECT_EQ(GridLines(Bills()->FillBillGridDW(kReceipt, 1)),
            (Lines{"columns 2", "54|1", "54|2", "|"}));
  struct Case {
    int32_t bill;
    int32_t mark;
  } cases[] = {{1, 1}, {2, 2}, {3, 0}, {9, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->BillTagDW(kDelivery, c.bill), Variant::Int(c.mark)) << c.bill;

  EXPECT_EQ(Bills()->DelDataDW(kReceipt, 1), Variant::Int(0));
  EXPECT_EQ(Marks(), (Lines{"1|0", "2|0", "3|null"}));
  EXPECT_EQ(Links(), (Lines{"1|10|54|1", "2|20|54|2", "3|5|null|null"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

class BillTableOpenItems : public BillSetsFixture {
 protected:
  // A bill of `table` with its partner in `partner`, its amount rows in `amount` of the next
  // table, and further head columns.
  void Bill(int32_t table, int32_t number, const std::string& date, int32_t aid,
            const std::string& partner, int32_t gys, const std::string& amount,
            const std::vector<double>& amounts, const std::string& columns = "",
            const db::Params& values = {}) {
    db::Params all{gys};
    all.insert(all.end(), values.begin(), values.end());
    PutHead(table, number, date, aid, partner + (columns.empty() ? "" : ", " + columns), all);
    int32_t row = 0;
    for (double value : amounts) PutRow(table + 1, number, ++row, amount, {value});
  }
  // A receipt: its rows' amounts, each with the bill it settles (0, 0 for none).
  struct Payment {
    double amount;
    int32_t table = 0;
    int32_t bill = 0;
  };
  void Receipt(int32_t number, const std::string& date, const std::vector<Payment>& rows) {
    PutHead(62, number, date, 1, "ll_177", {5});
    int32_t row = 0;
    for (const Payment& p : rows)
      PutRow(63, number, ++row, "l_317, l_DWFHTableID, l_DWFHBillID", {p.amount, p.table, p.bill});
  }
};

TEST_F(BillTableOpenItems, TheStatementListsWhatIsOpenOfThePartnersBills) {
  const std::string dated = "2024-03-01";
  Bill(54, 1, dated, 1, "ll_145", 5, "l_247", {100, 50});
  Bill(54, 2, dated, 1, "ll_145", 6, "l_247", {1});                  // another partner
  Bill(54, 3, dated, 0, "ll_145", 5, "l_247", {1});                  // not audited
  Bill(54, 4, dated, 1, "ll_145", 5, "l_247", {1}, "l_FKtag", {2});  // settled
  Bill(54, 5, "2999-01-01", 1, "ll_145", 5, "l_247", {1});           // after the login date
  Bill(54, 6, "2024-03-02", 1, "ll_145", 5, "l_247", {20}, "l_FKtag, l_BillDateID", {1, 3});
  Bill(56, 1, dated, 1, "ll_153", 5, "l_267", {30});
  Bill(66, 1, "2024-03-03", 1, "ll_193", 5, "l_332", {10});
  Bill(14, 1, dated, 1, "ll_1", 5, "l_2017", {8});
  Bill(28, 1, dated, 1, "ll_49", 5, "l_3025", {7});
  Receipt(3, dated, {{40, 54, 1}, {25}});    // listed: a row of its own
  Receipt(4, "2024-03-04", {{5, 62, 3}});    // settles receipt 3, nothing of its own
  Receipt(7, dated, {{0.0000001}});          // nothing of its own that counts
  Receipt(12, dated, {{30, 54, 1}, {100}});  // numbered from the statement's receipt on
  struct Case {
    const char* why;
    int32_t tag;
    Lines grid;
  } cases[] = {
      {"the first set",
       1,
       {"columns 8",
        Row(54, 1, 0, "销售发货单", dated, "150.00000000", "40.00000000", "110.00000000"),
        Row(56, 1, 0, "销售退货单", dated, "-30.00000000", "0.00000000", "-30.00000000"),
        Row(62, 3, 0, "收款单", dated, "-65.00000000", "5.00000000", "-70.00000000"),
        Row(54, 6, 3, "销售发货单", "2024-03-02", "20.00000000", "0.00000000", "20.00000000"),
        Row(66, 1, 0, "其他应收单", "2024-03-03", "10.00000000", "0.00000000", "10.00000000")}},
      {"the second set",
       2,
       {"columns 8", Row(14, 1, 0, "采购入库单", dated, "8.00000000", "0.00000000", "8.00000000"),
        Row(28, 1, 0, "其他应付单", dated, "7.00000000", "0.00000000", "7.00000000")}},
      {"any other tag",
       0,
       {"columns 8", Row(14, 1, 0, "采购入库单", dated, "8.00000000", "0.00000000", "8.00000000"),
        Row(28, 1, 0, "其他应付单", dated, "7.00000000", "0.00000000", "7.00000000")}},
  };
  for (const Case& c : cases) EXPECT_EQ(GridLines(Bills()->DWHKD(10, 5, c.tag)), c.grid) << c.why;
  EXPECT_EQ(GridLines(Bills()->DWHKD(10, 99, 1)), Lines{"columns 8"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// The LH set's bill types lie on tables that the delivered set uses otherwise; the statement
// still runs on them.
TEST_F(BillTableOpenItems, TheLhStatementIgnoresTheTag) {
  Put(17, "l_billid, l_id, l_date, ll_5, l_Aid", {1, 1, "2024-03-01", 5, 1});
  PutHead(18, 1, "2024-03-01", 0, "l_49", {12});
  const Lines expected{"columns 8", Row(17, 1, 0, "部门领用单", "2024-03-01", "12.00000000",
                                        "0.00000000", "12.00000000")};
  EXPECT_EQ(GridLines(Bills()->LHTHKD(10, 5, 1)), expected);
  EXPECT_EQ(GridLines(Bills()->LHTHKD(10, 5, 2)), expected);
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
