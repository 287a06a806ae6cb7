#include <gtest/gtest.h>

#include <algorithm>

#include "tests/delivered/account/OlderStockProcedures.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;

// The stock-detail dialog's list (p_DW_KC_ShowDJ) reads one product's movements; for a column
// of no figure of the stock-cost query (0, 2) it answers what it answered when it read the ledger
// of every movement and kept the product's afterwards.
TEST(StockDocumentList, AnswersAsTheWholeLedgerDid) {
  AccountSet set;
  db::Connection db;
  set.Open(db);
  db.Execute(OlderDocumentList("p_older_list"));
  // Screws (10001) and sheet (20001) through other receipts (44, warehouse in head control 114),
  // an issue (42, control 107), a transfer from warehouse 1 to 2 (48, controls 130 and 129), a
  // sales delivery (54, warehouse in its rows) and a purchase receipt (14, control 2) on the
  // last day of March after midnight.
  db.Execute(
      "insert into ta_44 (l_billid, l_date, ll_114) values"
      " (1, '2024-03-01', 1), (2, '2024-03-15', 1), (3, '2024-04-01', 2);"
      "insert into ta_45 (l_id, l_billid, l_date, l_179, l_182, l_185) values"
      " (1, 1, '2024-03-01', 10001, 10, 0), (2, 1, '2024-03-01', 20001, 0, 5.5),"
      " (1, 2, '2024-03-15', 10001, 1, 0), (2, 2, '2024-03-15', 20001, 0, 2),"
      " (1, 3, '2024-04-01', 10001, 4, 0);"
      "insert into ta_42 (l_billid, l_date, ll_107) values (1, '2024-03-02', 1);"
      "insert into ta_43 (l_id, l_billid, l_date, l_166, l_172, l_175) values"
      " (1, 1, '2024-03-02', 10001, 3, 0);"
      "insert into ta_48 (l_billid, l_date, ll_129, ll_130) values (1, '2024-03-05', 2, 1);"
      "insert into ta_49 (l_id, l_billid, l_date, l_202, l_208, l_211) values"
      " (1, 1, '2024-03-05', 10001, 2, 0), (2, 1, '2024-03-05', 20001, 0, 1.5);"
      "insert into ta_54 (l_billid, l_date) values (1, '2024-03-06');"
      "insert into ta_55 (l_id, l_billid, l_date, l_230, l_1074, l_236, l_239) values"
      " (1, 1, '2024-03-06', 10001, 2, 1, 0.25), (2, 1, '2024-03-06', 10001, 1, 1, 0);"
      "insert into ta_14 (l_billid, l_date, ll_2) values (7, '2024-03-31 10:00', 2);"
      "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_75) values"
      " (1, 7, '2024-03-31 10:00', 10001, 6, 3)");

  EXPECT_EQ(Rows(db, "select * from p_DW_KC_ShowDJ('2024-03-01', '2024-03-31', 10001, 0, 1)"),
            (Lines{"其他入库单 1|10|0", "产品出库单 1|-3|0", "调拨单 1|-2|0", "销售发货单 1|-1|0",
                   "其他入库单 2|1|0"}));
  struct Case {
    const char* begin;
    const char* end;
    int32_t product;
    int32_t tag;
    int32_t warehouse;
    size_t rows;
  } cases[] = {
      {"2024-03-01", "2024-03-31", 10001, 2, 2, 2}, {"2024-03-05", "2024-03-05", 20001, 0, 1, 1},
      {"2024-03-05", "2024-03-05", 20001, 0, 2, 1}, {"2024-03-01", "2024-03-31", 20001, 0, 1, 3},
      {"", "2024-12-31", 10001, 0, 2, 4},  // an empty begin is 1900-01-01
      {"2024-01-01", "2024-12-31", 10001, 0, 2, 4}, {" 2024-03-06 ", "2024-04-01", 10001, 0, 2, 3},
      {"2024-03-01", "", 10001, 0, 1, 0},  // an empty end too
      {"2024-04-01", "2024-03-01", 10001, 0, 1, 0}, {"2024-01-01", "2024-12-31", 99999, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const db::Params params{c.begin, c.end, c.product, c.tag, c.warehouse};
    Lines now = Rows(db, "select * from p_DW_KC_ShowDJ($1, $2, $3, $4, $5)", params);
    Lines before = Rows(db, "select * from p_older_list($1, $2, $3, $4, $5)", params);
    // Rows of one bill come in no fixed order.
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(now, before) << c.begin << " " << c.end << " " << c.product << " " << c.warehouse;
    EXPECT_EQ(now.size(), c.rows) << c.begin << " " << c.end << " " << c.product;
  }
}

}  // namespace
}  // namespace koval::test
