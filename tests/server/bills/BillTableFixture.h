#pragma once
// What the bill-storage tests share: the BillTable component, a save record, a bill type of the
// test's own defined through the creators, and bills written straight into their tables.
#include <algorithm>
#include <string>
#include <vector>

#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "tests/server/bills/LoginUpgrade.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {

// A bill type defined as the designer defines one: a head of four controls (a warehouse combo, a
// free text, a product from the product tree, a handler looked up in the departments) and a body
// of six columns (a product, a quantity, a date, a payment way marked 不改变, a product looked up
// through the rows of the sales deliveries, a note).
struct TestBill {
  int32_t id = 0;
  int32_t head[4] = {};
  int32_t body[6] = {};
};

inline constexpr const char* kTestBillHead =
    "1\t1\t仓库\t组合框\t72\t3013\t允许\t\t;"
    "1\t2\t备注\t编辑框\t0\t0\t允许\t\t;"
    "1\t3\t产品\t组合框\t9\t20\t允许\t\t;"
    "1\t4\t经办人\t编辑框\t4\t19\t允许\t\t;";
inline constexpr const char* kTestBillBody =
    "产品\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t;"
    "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
    "日期\t日期型\t60\t居中\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
    "付款方式\t整数型\t60\t居左\t0\t0\t5\t12\t\t0\t0\t允许\t不改变\t否\t\t;"
    "发货产品\t整数型\t60\t居左\t0\t0\t55\t230\t\t0\t0\t允许\t改变\t否\t\t;"
    "备注\t字符型\t100\t居左\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;";

// Rows of the lookup tables the test bill shows: warehouses, departments, aids; and the
// delivered product 50004 (称重商品).
constexpr int32_t kProduct = 50004;

inline Lines Joined(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

class BillTableFixture : public DefinitionsFixture {
 protected:
  com::Ref<IBillTable> Bills() {
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    EXPECT_TRUE(bills);
    return bills;
  }

  // Made by the operator logged in on the calling workstation, as every saved bill is.
  static BillSaveRecord Record(int32_t billId, bool isNew, const std::string& date = "2024-03-05",
                               const std::string& recordMen = OperatorLoggedInHere()) {
    BillSaveRecord record;
    record.BillID = billId;
    record.IsNew = isNew ? 1 : 0;
    record.Date = date;
    record.RecordMen = recordMen;
    return record;
  }

  Variant Save(int32_t table, const BillSaveRecord& record, const std::string& grid,
               const std::string& head, const std::string& strBillId = "",
               const std::string& strNumberId = "") {
    return Bills()->SaveBillData(table, record.ToVariant(), grid, head, strBillId, strNumberId);
  }

  // A stored bill saved again as the bill window saves it: with the version it read just before.
  // SaveBillData's answer: the number, 0 when it was refused.
  Variant SaveAsRead(int32_t table, const BillSaveRecord& record, const std::string& grid,
                     const std::string& head, const std::string& strBillId = "",
                     const std::string& strNumberId = "") {
    const int32_t read = Bills()->BillStamp(table, record.BillID).asInt();
    auto bills = Bills();
    const Variant answer = bills->SaveBillDataStamped(table, record.ToVariant(), grid, head,
                                                      strBillId, strNumberId, read);
    if (bills.Failed() || !answer.isIntList()) return Variant::Int(0);
    return Variant::Int(answer.intList()[0]);
  }

  // The test's own bill type, with the columns the schema upgrade gives bill tables at the next
  // login, and rows of the lookup tables it shows.
  TestBill DefineTestBill(const std::string& name = "领料单") {
    TestBill bill;
    bill.id = NextId("ta_tablename");
    const int32_t h = NextId("ta_billstruct"), f = NextId("ta_tablestruct");
    for (int i = 0; i < 4; ++i) bill.head[i] = h + i;
    for (int i = 0; i < 6; ++i) bill.body[i] = f + i;
    EXPECT_EQ(
        Creator()->CreateNewBill(name, kTestBillHead, 4, 6, kTestBillBody, "库存管理", "", ""),
        Variant());
    UpgradeAtLogin();
    accountSet_.Exec(
        "insert into ta_72 (l_id, l_3013) values (1, '成品库'), (2, '原料库');"
        "insert into ta_4 (l_id, l_19) values (7, '销售部');"
        "insert into ta_5 (l_id, l_12) values (3, '电汇');");
    return bill;
  }

  // An order table defined on the bill type, over its product and quantity: its id.
  int32_t DefineOrderOf(const TestBill& bill) {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    EXPECT_EQ(orders->CreateDD("领料订单", "库存管理", 11, bill.id, bill.body[0], bill.body[1], 0),
              Variant());
    const int32_t order = orders->CheckDD(bill.id).asInt();
    EXPECT_GT(order, 0);
    return order;
  }

  // A head row written straight into ta_<table>.
  void StoreHead(int32_t table, int32_t number, const std::string& date = "2024-03-05",
                 const std::string& recordMen = "张三", int32_t aid = 0) {
    accountSet_.Exec("insert into ta_" + S(table) +
                         " (l_billid, l_tableDetail, l_date, l_recordmen, l_Aid)"
                         " values ($1, $2, $3, $4, $5)",
                     {number, table + 1, date, recordMen, aid});
  }

  Lines Snapshot() {
    db::Connection c;
    accountSet_.Open(c);
    return DatabaseSnapshot(c);
  }
  // What the database holds now that it did not hold at `before` ("+ ") and the other way ("- ").
  Lines ChangesSince(const Lines& before) { return SnapshotChanges(before, Snapshot()); }
};

}  // namespace koval::test
