/*
 * Fills an account set with fixed master rows, then with January bills worked out from the day
 * number, so a given year yields the same bills. AddShopGoods writes the master rows by direct
 * SQL, and WriteMonthOfWork uses their ids in what it sends to the bill, template and settlement
 * services. Each bill is saved under a second operator's login and audited under the caller's.
 * Settlement comes last, once the bills are in. Failed expectations are not fatal, so the bill
 * counters returned count only bills that got a number.
 */
#include "tests/support/MonthOfWork.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "common/BillSaveRecord.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "server/billcore/ISaveBillMoBan.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

constexpr int32_t kReceipt = 14;   // 采购入库单: head 2 the warehouse
constexpr int32_t kDelivery = 54;  // 销售发货单: head 145 the customer, the warehouse per row
constexpr int32_t kOrder = 22;     // 订货单: body 141 the quantity

// Picked by day % 2: even days use 41, odd days 42.
constexpr int32_t kWarehouses[] = {41, 42};
struct Good {
  int32_t id;
  double price;
};
// These ids and prices repeat the ta_9 rows that AddShopGoods inserts, so change both together.
constexpr Good kGoods[] = {{131, 1.5}, {132, 3}, {141, 6}};

}  // namespace

void AddShopGoods(const AccountSet& set) {
  set.Exec(
      "insert into ta_8 (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Code,"
      " l_Grade, l_IsDetail, l_Struct, l_type, l_3002) values"
      " (60100, 1, 2, 0, 0, 0, 0, '001002', 2, 1, '333333', 0, '饮料')");
  // Row 10000 must already be in the set: an update that matches no row raises no error.
  set.Exec("update ta_8 set l_IsDetail = 0 where l_id = 10000");
  set.Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_1245) values"
      " (131, 60100, 8, 1, '矿泉水', 1.5), (132, 60100, 8, 2, '可乐', 3),"
      " (141, 20000, 8, 2, '白糖', 6)");
  // The category and the goods are entered again in ta_ID under their table's number, 8 or 9, with
  // the same ids and names.
  set.Exec(
      "insert into ta_ID (l_id, l_tablenameid, l_type, l_code, l_name) values"
      " (60100, 8, 2, '001002', '饮料'), (131, 9, 2, null, '矿泉水'), (132, 9, 2, null, '可乐'),"
      " (141, 9, 2, null, '白糖')");
  set.Exec("insert into ta_72 (l_id, l_3013) values (41, '东库'), (42, '西库')");
  set.Exec(
      "insert into ta_70 (l_id, l_Code, l_Grade, l_IsDetail, l_3011) values"
      " (17, '001', 1, 1, '老主顾')");
  set.Exec(
      "insert into ta_ID (l_id, l_tablenameid, l_type, l_code, l_name) values"
      " (17, 70, 2, '001', '老主顾')");
}

namespace {

// %g drops trailing zeros (3 gives "3", 1.5 gives "1.5") and keeps six significant digits, ample
// for the largest amount here, 216.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Day(int year, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-01-%02d", year, day);
  return text;
}

}  // namespace

MonthOfWork WriteMonthOfWork(const AccountSet& set, const std::string& auditor, int year,
                             bool monthEnd) {
  AddShopGoods(set);
  MonthOfWork work;
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  // ASSERT_TRUE cannot be used in a function that returns a value, hence the expectation followed
  // by a return.
  EXPECT_TRUE(bills);
  if (!bills) return work;
  // The bills are made by an operator of their own: the auditor audits them.
  const OtherMaker maker(set.ztId());
  const auto made = [&](int32_t bill, const std::string& date, const FieldValues& head,
                        const std::vector<FieldValues>& rows) {
    // Make returns nothing, so the bill number comes out through the captured variable.
    int32_t number = 0;
    maker.Make([&] { number = SaveBillByFields(set.name(), bill, date, head, rows); });
    return number;
  };
  for (int day = 2; day <= 28; ++day) {
    const int32_t warehouse = kWarehouses[day % 2];
    // Goods come in on weekdays, two lines a receipt; every third day some go out.
    if (day % 7 != 0) {
      std::vector<FieldValues> lines;
      // Two neighbouring goods, wrapping round: day 2 takes 141 and 131, 12 of each, for amounts
      // of 72 and 18.
      for (const Good& good : {kGoods[day % 3], kGoods[(day + 1) % 3]}) {
        const int quantity = 10 + day;
        lines.push_back({{88, std::to_string(good.id)},
                         {72, std::to_string(quantity)},
                         {3017, Number(good.price)},
                         {2017, Number(good.price * quantity)}});
      }
      const int32_t number =
          made(kReceipt, Day(year, day), {{2, std::to_string(warehouse)}}, lines);
      EXPECT_GT(number, 0) << "receipt of day " << day;
      if (number > 0) ++work.receipts;
      if (number > 0) bills->SetAid(kReceipt, number, auditor);
    }
    if (day % 3 == 0) {
      // The remainder is 0 in this branch, so the good is 131. Day 6 sells 2 at twice the price,
      // 3, for 6 in all, from warehouse 41, which that day's receipt has just stocked with 16.
      const Good& good = kGoods[day % 3];
      const int quantity = day / 3;
      const int32_t number = made(kDelivery, Day(year, day), {{145, "17"}},
                                  {{{230, std::to_string(good.id)},
                                    {236, std::to_string(quantity)},
                                    {3079, Number(good.price * 2)},
                                    {247, Number(good.price * 2 * quantity)},
                                    {1074, std::to_string(warehouse)}}});
      EXPECT_GT(number, 0) << "delivery of day " << day;
      if (number > 0) ++work.deliveries;
      if (number > 0) bills->SetAid(kDelivery, number, auditor);
    }
    if (day % 9 == 0) {
      const int32_t number = made(kOrder, Day(year, day), {}, {{{141, "12"}}, {{141, "30"}}});
      EXPECT_GT(number, 0) << "order of day " << day;
      if (number > 0) ++work.orders;
      if (number > 0) bills->SetAid(kOrder, number, auditor);
    }
  }

  for (const char* name : {"常用入库", "两库入库"}) {
    auto templates = com::CreateInstance<ISaveBillMoBan>("Billcore.SaveBillMoBan");
    EXPECT_TRUE(templates);
    if (!templates) break;
    templates->NewBill(kReceipt, 5, std::string(name) + "\t131\t10\t", "41,");
    const std::optional<PackedGrid> made = PackedGrid::FromVariant(templates->Bill(kReceipt));
    // The list must hold more rows than templates made so far, or the last row, whose first cell
    // is read as the new id, might be an earlier one.
    EXPECT_TRUE(made && made->Rows() > work.templates);
    if (!made || made->Rows() <= work.templates) break;
    const int32_t id = std::stoi(made->CellString(made->Rows() - 1, 0));
    EXPECT_EQ(templates->AlterBill(kReceipt, id, 2, name), Variant());
    ++work.templates;
  }

  auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
  EXPECT_TRUE(settlement);
  if (!settlement) return work;
  // Period 0 is settled before period 1, and also when January is to stay open.
  EXPECT_EQ(settlement->Settle(year, Variant::IntList({0}), 0), Variant::Int(0));
  if (!monthEnd) return work;
  work.settled = settlement->Settle(year, Variant::IntList({1}), 0) == Variant::Int(0);
  EXPECT_TRUE(work.settled);
  return work;
}

}  // namespace koval::test
