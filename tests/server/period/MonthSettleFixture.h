#pragma once
// What the month-settlement tests share: the component, a login to an account set that starts on
// 2006-03-01 (its opening period is February 2006), the account set's costing mode, bills of the
// delivered bill set saved through BillTable, and the cost table read back.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "common/BillSaveRecord.h"
#include "common/GlobalInfoBlock.h"
#include "platform/com/CreateObject.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "server/session/ICNewInfo.h"
#include "tests/support/BillByFields.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TestServer.h"

namespace koval::test {

// Bill types of the delivered set and the fields the tests fill (see the bill-set profile).
namespace bills {
constexpr int32_t kPurchaseReceipt = 14;  // inbound; head 2 the receiving warehouse
constexpr int32_t kArrival = 20;          // inbound; head 903 the receiving warehouse
constexpr int32_t kSalesIssue = 26;       // outbound; head 904 the issuing warehouse
constexpr int32_t kTransfer = 48;         // inbound; head 129 receiving, 130 issuing
constexpr int32_t kDelivery = 54;         // outbound; row field 1074 the warehouse
constexpr int32_t kSalesReturn = 56;      // valued at cost; row field 1075 the warehouse
}  // namespace bills

constexpr int32_t kWarehouseA = 1;
constexpr int32_t kWarehouseB = 2;
constexpr int32_t kProductA = 50004;
constexpr int32_t kProductB = 50005;
constexpr int32_t kProductC = 50006;

// Field values by field id, as SQL literals ("5", "2.5", "'text'"); other fields stay empty.
using Values = std::map<int32_t, std::string>;

inline std::string N(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// What else a save carries: the bill type whose fields an order table saves by, the texts of
// the fields marked 不改变 (every row alike), and the orders the rows were taken from
// (StrBillID, StrNumberID and the record's order).
using SaveOptions = BillSaveOptions;

class MonthSettleFixture : public DefinitionsFixture {
 protected:
  static constexpr const char* kStartDate = "2006-03-01";

  MonthSettleFixture() { LogIn(kStartDate); }

  com::Ref<IMonthSettle> Settlement() {
    auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
    EXPECT_TRUE(settlement);
    return settlement;
  }
  com::Ref<IBillTable> Bills() {
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    EXPECT_TRUE(bills);
    return bills;
  }

  // The login the client stores again, with the account set's start date.
  void LogIn(const std::string& startDate) {
    auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo");
    ASSERT_TRUE(info);
    info->DelInfo(workstation_.computerName());
    GlobalInfoBlock block;
    block.ztId = accountSet_.ztId();
    block.userName = LoggedInOperator();
    block.ztName = "测试账套";
    block.server = TestServer::Get().Address();
    block.serverUser = TestServer::Get().user;
    block.loginTime = "2006-12-31";
    block.startDate = startDate;
    block.computerName = workstation_.computerName();
    block.bwb = "人民币";
    block.rights = BillRightsOf(accountSet_.ztId());
    ASSERT_EQ(info->AddInfo(block.ToVariant()), Variant::Int(1));
  }

  // The account set's directory row with its costing mode (l_cbtype).
  void SetCostingMode(int32_t cbtype) {
    workstation_.systemDatabase().Exec(
        "insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_cbtype) values ($1, $1, $2, $3)",
        {accountSet_.ztId(), "测试账套", cbtype});
  }

  // MonthVar as the month-end window writes it: 4 bytes per period number.
  static Variant Months(std::initializer_list<int32_t> numbers) {
    std::string bytes;
    for (int32_t number : numbers)
      for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<uint32_t>(number) >> shift) & 0xff);
    return Variant::Bytes(bytes);
  }

  // A bill saved as the bill window saves one (test::SaveBillByFields), made by an operator of
  // its own so that the one logged in here audits it. Answers its number.
  int32_t SaveBill(int32_t bill, const std::string& date, const Values& head,
                   const std::vector<Values>& rows, const SaveOptions& options = {}) {
    int32_t number = 0;
    maker_.Make(
        [&] { number = SaveBillByFields(accountSet_.name(), bill, date, head, rows, options); });
    EXPECT_GT(number, 0) << "bill " << bill << " not saved";
    return number;
  }
  void Audit(int32_t bill, int32_t number) { Bills()->SetAid(bill, number, LoggedInOperator()); }

  // The balance rows: product, warehouse, count, money, year, month, date. Counts and money are
  // sums of the month's movements, shown to 6 and 2 decimals.
  Lines Balances() {
    return Query(
        "select l_CPID, l_CK, round(l_count::numeric, 6)::float8,"
        " round(l_Money::numeric, 2), l_year, l_month, l_date::date from ta_cb where l_id = 0"
        " order by l_year, l_month, l_CPID, l_CK");
  }
  // A column of the rows of a detail table as stored, in row order.
  Lines Column(int32_t table, const std::string& column) {
    return Query("select " + column + " from ta_" + S(table) + " order by l_billid, l_id");
  }
  // The settlement records: year, month, tag, amount, whether a settlement time is kept.
  Lines Records() {
    return Query(
        "select l_year, l_month, l_tag, coalesce(l_money::text, 'null'),"
        " l_SettleDate is not null from ta_MonthSettle order by l_year, l_month");
  }
  Lines Snapshot() {
    db::Connection c;
    accountSet_.Open(c);
    return DatabaseSnapshot(c);
  }

  const OtherMaker maker_{accountSet_.ztId()};
};

}  // namespace koval::test
