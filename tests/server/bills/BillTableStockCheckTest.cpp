#include <functional>

#include "server/billcore/IDeleteTable.h"
#include "tests/server/bills/BillTableFixture.h"

namespace koval::test {
namespace {

// A product (kept by count) and a material (kept by quantity), in the delivered product
// categories 10000 (产成品) and 20000 (原材料).
constexpr int32_t kScrew = 10001;
constexpr int32_t kSheet = 20001;
// Stock bill types of the delivered bill set: other receipts bring stock into the warehouse of
// their head control 114, product issues take it out of that of control 107, transfers move it
// from control 130 to control 129.
constexpr int32_t kReceipt = 44;
constexpr int32_t kIssue = 42;
constexpr int32_t kTransfer = 48;
constexpr int32_t kProject = 60001;

// A row's quantity (数量, what stock counts) and its second quantity (辅数量, which it does not).
struct StockRow {
  int32_t item;
  double quantity;
  double second;
};

class BillTableStockCheck : public BillTableFixture {
 protected:
  void SetUp() override {
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_21) values"
        " (10001, 10000, 8, 1, '螺丝', 'M6'), (20001, 20000, 8, 1, '钢板', null);"
        "insert into ta_72 (l_id, l_3013) values (1, '成品库'), (2, '原料库')");
    // In on 03-01, out on 03-02: 7 screws and 5.5 of sheet in store 1 from then on; the sheet's
    // second quantity counts for nothing.
    Store(kReceipt, 114, 1, "2024-03-01", 1, {{kScrew, 10, 0}, {kSheet, 5.5, 11}});
    Store(kIssue, 107, 1, "2024-03-02", 1, {{kScrew, 3, 0}});
  }

  // A stock bill with its warehouse in head control `control`, its rows in the item, quantity
  // and second quantity fields of its type.
  void Store(int32_t table, int32_t control, int32_t number, const std::string& date,
             int32_t warehouse, const std::vector<StockRow>& rows) {
    accountSet_.Exec("insert into ta_" + S(table) + " (l_billid, l_date, ll_" + S(control) +
                         ") values ($1, $2, $3)",
                     {number, date, warehouse});
    const Fields& f = FieldsOf(table);
    int32_t id = 0;
    for (const StockRow& row : rows)
      accountSet_.Exec("insert into ta_" + S(table + 1) + " (l_id, l_billid, l_date, l_" +
                           S(f.item) + ", l_" + S(f.quantity) + ", l_" + S(f.second) +
                           ") values ($1, $2, $3, $4, $5, $6)",
                       {++id, number, date, row.item, row.quantity, row.second});
  }

  struct Fields {
    int32_t item, quantity, second;
  };
  static const Fields& FieldsOf(int32_t table) {
    static const Fields receipt{179, 182, 185}, issue{166, 172, 175}, transfer{202, 208, 211};
    return table == kReceipt ? receipt : table == kIssue ? issue : transfer;
  }
};

TEST_F(BillTableStockCheck, TheStockProceduresAnswerWhenAQuantityOffends) {
  struct Case {
    const char* call;
    Lines answer;
  } cases[] = {
      {"p_CPKC('2024-03-05', 10001, 1, 8, 0, 0)", {"7"}},
      {"p_CPKC('2024-03-05', 10001, 1, 7, 0, 0)", {}},
      {"p_CPKC('2024-03-05', 10001, 1, 8, 1, 43)", {}},  // the bill's own rows left out
      {"p_CPKC('2024-03-01', 10001, 1, 8, 0, 0)", {}},
      {"p_CPKC('', 10001, 1, 1, 0, 0)", {"0"}},
      {"p_YLKC('2024-03-05', 20001, 1, 5.6, 0, 0)", {"5.5"}},
      {"p_YLKC('2024-03-05', 20001, 2, 0.1, 0, 0)", {"0"}},
      {"p_CPKC_rk(10001, 1, -8, '2024-03-05')", {"7"}},
      {"p_CPKC_rk(10001, 1, -7, '2024-03-05')", {}},
      {"p_YLKC_rk(20001, 1, -6, '2024-03-05')", {"5.5"}},
      {"p_CPKC_rk1(10001, 1, -8, '2024-02-01')", {"7"}},
      {"p_YLKC_rk1(20001, 1, -5.5, '2024-02-01')", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Query("select * from " + std::string(c.call)), c.answer) << c.call;
  // A stock bill type the designer deletes (one no query sums) leaves the others counted.
  auto deletion = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deletion);
  EXPECT_EQ(deletion->DelTable(46, 4, "半成品入库单"), Variant());
  EXPECT_FALSE(deletion.Failed());
  EXPECT_EQ(Query("select count(*) from pg_class where relname in ('ta_46', 'ta_47')"), Lines{"0"});
  EXPECT_EQ(Query("select * from p_CPKC('2024-03-05', 10001, 1, 8, 0, 0)"), Lines{"7"});
}

// A product's stock is the quantity its bills moved, whole: past 2^31, up to the figures' bound
// (and a sum beyond it), and with its fraction. The procedures answer it as it is, and the checks
// name it so.
TEST_F(BillTableStockCheck, TheStockProceduresCarryEveryFigureWhole) {
  // 7 screws, then 3,000,000,000.75 more on 03-03 and 999,999,999,999.75 more on 03-04.
  Store(kReceipt, 114, 2, "2024-03-03", 1, {{kScrew, 3000000000.75, 0}});
  Store(kReceipt, 114, 3, "2024-03-04", 1, {{kScrew, 999999999999.75, 0}});
  struct Case {
    const char* call;
    Lines answer;
  } cases[] = {
      {"p_CPKC('2024-03-03', 10001, 1, 3000000008, 0, 0)", {"3000000007.75"}},
      {"p_CPKC('2024-03-03', 10001, 1, 3000000007.75, 0, 0)", {}},
      {"p_CPKC('2024-03-03', 10001, 1, 3000000007.8, 0, 0)", {"3000000007.75"}},
      {"p_CPKC('2024-03-05', 10001, 1, 1003000000008, 0, 0)", {"1003000000007.5"}},
      {"p_CPKC_rk(10001, 1, -3000000008, '2024-03-03')", {"3000000007.75"}},
      {"p_CPKC_rk(10001, 1, -3000000007.75, '2024-03-03')", {}},
      {"p_CPKC_rk1(10001, 1, -1003000000008, '2024-03-05')", {"1003000000007.5"}},
      {"p_CPKC_rk1(10001, 1, -2.8, '2024-03-05')", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Query("select * from " + std::string(c.call)), c.answer) << c.call;

  // The checks take such counts and stored rows as they are, and name the stock whole.
  EXPECT_EQ(
      Bills()->CheckCK("2024-03-03", "10001,1,3000000008,0;10001,1,3000000007.5,0;", 0, kIssue),
      Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_EQ(Bills()->CheckCK_RKD("2024-03-03", "10001,1,3000000007.8,0;", 2, 1, kIssue, 0),
            Variant::Text("第1行螺丝M6数量保存后将产生负库存,现有库存数量为3000000007.75\n"));
  // An issue of 3,000,000,005 on 03-03 leaves 2.75: taking the receipt of that day away would
  // leave less than nothing, its stored quantity weighed whole.
  Store(kIssue, 107, 2, "2024-03-03", 1, {{kScrew, 3000000005, 0}});
  EXPECT_EQ(Bills()->CheckCK_RKD("2024-03-03", "", 2, 0, kReceipt, 0),
            Variant::Text("第1行螺丝M6数量保存后将产生负库存,现有库存数量为2.75\n"));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableStockCheck, CheckCKListsTheRowsAboveStock) {
  struct Case {
    const char* why;
    std::string date;
    std::string rows;
    int32_t billid;
    std::string lines;
  } cases[] = {
      {"by count for a product and by quantity for a material", "2024-03-05",
       "10001,1,7,0;10001,1,8,0;20001,1,0,5.5;20001,1,0,6;10001,2,1,0;", 0,
       "  第2行的产品数量大于现有库存数量,\n  第4行的产品数量大于现有库存数量,\n"
       "  第5行的产品数量大于现有库存数量,\n"},
      {"the bill's own stored rows are left out", "2024-03-05", "10001,1,10,0;10001,1,11,0;", 1,
       "  第2行的产品数量大于现有库存数量,\n"},
      {"stock on the bill's date", "2024-02-28", "10001,1,1,0;", 0,
       "  第1行的产品数量大于现有库存数量,\n"},
      {"a part left out reads 0", "2024-03-05", "10001,1;", 0, ""},
      {"no row closed by ;", "2024-03-05", "10001,1,99,0", 0, ""},
      {"the quantity is the rest of the row, thousands marks read past", "2024-03-05",
       "20001, 1, 0, 5.6 ;20001,1,0,1,000.5;", 0,
       "  第1行的产品数量大于现有库存数量,\n  第2行的产品数量大于现有库存数量,\n"},
  };
  for (const Case& c : cases) {
    com::Ref<IBillTable> bills = Bills();
    EXPECT_EQ(bills->CheckCK(c.date, c.rows, c.billid, kIssue), Variant::Text(c.lines)) << c.why;
    EXPECT_FALSE(bills.Failed()) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// CheckCK reads every row's stock in one statement; it answers what calling p_CPKC or p_YLKC row
// by row answers, on rows where the two could part: an item twice in one warehouse (each row on
// its own), warehouses a transfer moved stock between, the bill's own rows, moves after the
// date, a material whose count would pass, items not in the catalogue or without a category
// (counted as products), an unknown warehouse.
TEST_F(BillTableStockCheck, CheckCKAnswersAsTheProceduresRowByRow) {
  accountSet_.Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
      " (20002, 20000, 8, 2, '铜板'), (30001, 99999, 8, 1, '无类别')");
  Store(kReceipt, 114, 2, "2024-03-03", 2,
        {{kScrew, 4, 0}, {kSheet, 1, 2.25}, {20002, 0, 3}, {30001, 2, 0}});
  Store(kIssue, 107, 2, "2024-03-04", 2, {{kScrew, 1, 0}, {30001, 1, 0}});
  Store(kIssue, 107, 3, "2024-03-10", 1, {{kScrew, 2, 0}});
  accountSet_.Exec(
      "insert into ta_48 (l_billid, l_date, ll_129, ll_130) values (1, '2024-03-03', 2, 1);"
      "insert into ta_49 (l_id, l_billid, l_date, l_202, l_208, l_211)"
      " values (1, 1, '2024-03-03', 10001, 2, 0), (2, 1, '2024-03-03', 20001, 0, 1.5)");
  struct Row {
    int32_t item, warehouse, count;
    double quantity;
    bool product;
  };
  const std::vector<Row> rows = {
      {kScrew, 1, 5, 0, true},    {kScrew, 1, 6, 0, true},     {kScrew, 2, 5, 0, true},
      {kScrew, 2, 6, 0, true},    {kScrew, 3, 1, 0, true},     {kSheet, 1, 9, 4, false},
      {kSheet, 1, 0, 4.5, false}, {kSheet, 2, 0, 3.75, false}, {kSheet, 2, 0, 3.8, false},
      {20002, 2, 5, 3, false},    {20002, 2, 0, 3.1, false},   {30001, 2, 1, 0, true},
      {30001, 2, 2, 0, true},     {40001, 1, 1, 0, true},      {40001, 1, 0, 0, true},
  };
  std::string cpid;
  for (const Row& row : rows)
    cpid += S(row.item) + "," + S(row.warehouse) + "," + S(row.count) + "," +
            std::to_string(row.quantity) + ";";
  for (const char* date : {"2024-03-05", "2024-03-03", "2024-03-31", "2024-02-01"})
    for (int32_t billid : {0, 1, 2}) {
      std::string expected;
      for (size_t n = 0; n < rows.size(); ++n) {
        const Row& row = rows[n];
        const std::string call = row.product
                                     ? "p_CPKC('" + std::string(date) + "', " + S(row.item) + ", " +
                                           S(row.warehouse) + ", " + S(row.count) + ", " +
                                           S(billid) + ", " + S(kIssue + 1) + ")"
                                     : "p_YLKC('" + std::string(date) + "', " + S(row.item) + ", " +
                                           S(row.warehouse) + ", " + std::to_string(row.quantity) +
                                           ", " + S(billid) + ", " + S(kIssue + 1) + ")";
        if (!Query("select * from " + call).empty())
          expected += "  第" + std::to_string(n + 1) + "行的产品数量大于现有库存数量,\n";
      }
      EXPECT_EQ(Bills()->CheckCK(date, cpid, billid, kIssue), Variant::Text(expected))
          << date << " bill " << billid;
    }
  EXPECT_EQ(messages_.Count(), 0u);
}

// A check that cannot be made refuses the save it guards: it answers a line, as an offending
// row does, and the call fails.
TEST_F(BillTableStockCheck, AFailedCheckRefusesTheSave) {
  const Variant refused = Variant::Text("数量检查未能完成,不能保存单据!\n");
  struct Case {
    const char* why;
    std::function<Variant(com::Ref<IBillTable>&)> call;
  } cases[] = {
      {"a date the database cannot read",
       [](auto& b) { return b->CheckCK("2024-13-45", "10001,1,1,0;", 0, kIssue); }},
      {"a stored-rows check of a bill type that moves no stock",
       [](auto& b) { return b->CheckCK_RKD("2024-03-05", "10001,1,1,0;", 1, 1, 28, 0); }},
      {"a stored-rows check with a date the database cannot read",
       [](auto& b) { return b->CheckCK_RKD("2024-02-30", "", 1, 0, kReceipt, 0); }},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    com::Ref<IBillTable> bills = Bills();
    EXPECT_EQ(c.call(bills), refused) << c.why;
    EXPECT_TRUE(bills.Failed()) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示") << c.why;
  }
}

TEST_F(BillTableStockCheck, CheckCKRKDWeighsTheNewRowsAgainstTheStoredOnes) {
  // A later issue leaves 1 screw over all dates.
  Store(kIssue, 107, 2, "2024-03-20", 1, {{kScrew, 6, 0}});
  struct Case {
    const char* why;
    std::string rows;
    int32_t billid;
    int32_t tag;
    int32_t table;
    std::string lines;
  } cases[] = {
      {"an issue raised from 3 to 12 of the 7 in store", "10001,1,12,0;", 1, 1, kIssue,
       "第1行螺丝M6数量保存后将产生负库存,现有库存数量为7\n"},
      {"an issue raised from 3 to 8: the later issue goes negative", "10001,1,8,0;", 1, 1, kIssue,
       "第1行螺丝M6数量保存后将产生负库存,现有库存数量为1\n"},
      {"an issue raised from 3 to 4", "10001,1,4,0;", 1, 1, kIssue, ""},
      {"new rows that cancel the stored ones", "10001,1,3,0;", 1, 1, kIssue, ""},
      {"taking a receipt away: the product goes negative, the material reaches 0", "", 1, 0,
       kReceipt, "第1行螺丝M6数量保存后将产生负库存,现有库存数量为7\n"},
      {"a receipt lowered to less than was issued", "10001,1,1,0;20001,1,0,5.5;", 1, 1, kReceipt,
       "第1行螺丝M6数量保存后将产生负库存,现有库存数量为7\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->CheckCK_RKD("2024-03-05", c.rows, c.billid, c.tag, c.table, 0),
              Variant::Text(c.lines))
        << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

// Each checked bill type is read by the fields the bill set's stock bills name for it, those
// the stock procedures count: a purchase receipt's product in l_88 and its warehouse in head
// control 2, a project settlement's in its rows (3046); the project rows of table 35 (under head
// control 75 of the project tree) are checked as issues and move no stock of their own.
TEST_F(BillTableStockCheck, EachBillTypeIsReadByItsStockFields) {
  accountSet_.Exec(
      "insert into ta_14 (l_billid, l_date, ll_2) values (1, '2024-03-03', 1);"
      "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_75)"
      " values (1, 1, '2024-03-03', 10001, 5, 0);"
      "insert into ta_36 (l_billid, l_date) values (1, '2024-03-03');"
      "insert into ta_37 (l_id, l_billid, l_date, l_246, l_2148, l_3047, l_3046)"
      " values (1, 1, '2024-03-03', 10001, 4, 0, 1);"
      "insert into ta_34 (l_id, l_billid, ll_75) values (60001, 1, 1);"
      "insert into ta_35 (l_id, l_billid, l_date, l_123, l_126, l_129)"
      " values (1, 1, '2024-03-03', 10001, 2, 0)");
  // 7 + 5 + 4 screws in store 1, then 14 issued: 2 left.
  Store(kIssue, 107, 2, "2024-03-04", 1, {{kScrew, 14, 0}});
  EXPECT_EQ(Query("select * from p_CPKC('2024-03-05', 10001, 1, 3, 0, 0)"), Lines{"2"});
  struct Case {
    const char* why;
    std::string rows;
    int32_t tag;
    int32_t table;
    std::string lines;
  } cases[] = {
      {"taking the purchase receipt away", "", 0, 14,
       "第1行螺丝M6数量保存后将产生负库存,现有库存数量为2\n"},
      {"taking the project settlement away", "", 0, 36,
       "第1行螺丝M6数量保存后将产生负库存,现有库存数量为2\n"},
      {"project rows raised from 2 to 5", "10001,1,5,0;", 1, 34,
       "第1行螺丝M6数量保存后将产生负库存,现有库存数量为2\n"},
      {"project rows raised from 2 to 4", "10001,1,4,0;", 1, 34, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->CheckCK_RKD("2024-03-05", c.rows, 1, c.tag, c.table, 0),
              Variant::Text(c.lines))
        << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableStockCheck, ATransferIsCheckedOnTheSideItNames) {
  // 2 screws moved from store 1 to store 2 on 03-03: 5 left in store 1, 2 in store 2.
  accountSet_.Exec(
      "insert into ta_48 (l_billid, l_date, ll_129, ll_130) values (1, '2024-03-03', 2, 1);"
      "insert into ta_49 (l_id, l_billid, l_date, l_202, l_208, l_211)"
      " values (1, 1, '2024-03-03', 10001, 2, 0)");
  struct Case {
    std::string rows;
    int32_t dbTag;
    std::string lines;
  } cases[] = {
      {"10001,1,6,0;", 0, ""},
      {"10001,1,8,0;", 0, "第1行螺丝M6数量保存后将产生负库存,现有库存数量为5\n"},
      {"10001,2,1,0;", 1, "第1行螺丝M6数量保存后将产生负库存,现有库存数量为2\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->CheckCK_RKD("2024-03-05", c.rows, 1, 1, kTransfer, c.dbTag),
              Variant::Text(c.lines))
        << c.rows << " " << c.dbTag;
}

// A receipt stored before such figures were refused holds a quantity no stock sum can carry: the
// check names that bill, in place of a failure every workstation would meet alike.
TEST_F(BillTableStockCheck, AStoredFigureNoSumCanCarryIsNamedByItsBill) {
  Store(kReceipt, 114, 2, "2024-03-03", 1, {{kScrew, 1e308, 0}, {kScrew, 1e308, 0}});
  const std::string bill = Query("select rtrim(l_name) from ta_tablename where l_id = 44")[0];
  const std::string field =
      Query("select rtrim(L_FliedName) from ta_tablestruct where l_id = 182")[0];
  com::Ref<IBillTable> bills = Bills();
  EXPECT_EQ(bills->CheckCK("2024-03-05", "10001,1,1,0;", 0, kIssue),
            Variant::Text("数量检查未能完成,不能保存单据!\n"));
  EXPECT_TRUE(bills.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "以下单据的数字超出范围,请更正后再试:\n" + bill +
                                              "第2号单据第1行的" + field + ": 1e+308\n" + bill +
                                              "第2号单据第2行的" + field + ": 1e+308\n");
}

TEST_F(BillTableStockCheck, RQCheckCKComparesAProjectWithItsPlan) {
  // A plan of 10 screws for the project, 4 already issued to it, and the bill being saved.
  accountSet_.Exec(
      "insert into ta_50 (l_billid, ll_139) values (1, 60001), (2, 60002);"
      "insert into ta_51 (l_id, l_billid, l_3076, l_3077) values (1, 1, 10001, 6), (2, 1, 10001, "
      "4),"
      " (1, 2, 10001, 100);"
      "insert into ta_12 (l_billid, ll_4) values (1, 60001), (2, 60001);"
      "insert into ta_13 (l_id, l_billid, l_80, l_3014) values (1, 1, 10001, 4), (1, 2, 10001, "
      "50)");
  struct Case {
    const char* why;
    std::string rows;
    std::string line;
  } cases[] = {
      {"the third row passes the plan by 2", "10001,3;20001,50;10001,5,备注;",
       "第3行数量保存后将超过计划数，超出2.00,\n"},
      {"within the plan", "10001,3;10001,3;", ""},
      {"only the first offending row", "10001,7;10001,1;",
       "第1行数量保存后将超过计划数，超出1.00,\n"},
      {"no rows", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->RQ_CheckCK(c.rows, 2, kProject), Variant::Text(c.line)) << c.why;
  // Decimals no designer sets: only account sets the older system made carry l_bit.
  accountSet_.Exec("update ta_tablestruct set l_bit = 3 where l_id = 250");
  EXPECT_EQ(Bills()->RQ_CheckCK("10001,8.5;", 2, kProject),
            Variant::Text("第1行数量保存后将超过计划数，超出2.500,\n"));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
