// Workstations racing for the last of one order: save processes of their own
// (reliability_take_worker) each save a bill taking all that is open of the same purchase
// contract, or of the same order of an order table that checks its quantities, at one moment.
// Exactly one is stored; every other is refused at its row and stores nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/bills/ICreateDD.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

constexpr int kWorkstations = 6;
constexpr int32_t kProduct = 50004;
constexpr int32_t kOrder = 1;

// A race: the bill type taking the order, the bill each workstation saves (all of the order's 10),
// and where the order's state and its takers' rows are kept.
struct Race {
  const char* name;
  int32_t bill;
  std::string head;
  std::string grid;
  std::string stateColumn;
};

class OrderRace : public ::testing::Test {
 protected:
  OrderRace() { accountSet_.Open(db_); }

  // The order table on purchase receipts (bill type 14), its product in field 88 and its
  // quantity in 72, checked.
  int32_t ReceiptOrders() {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    EXPECT_EQ(orders->CreateDD("采购订单", "采购管理", 11, 14, 88, 72, 1), Variant());
    return orders->CheckDD(14).asInt();
  }

  // Starts the workstations, lets them save at once, and answers what each said.
  std::vector<std::string> RunRace(const Race& race) {
    std::vector<std::unique_ptr<test::ChildProcess>> takers;
    for (int i = 0; i < kWorkstations; ++i)
      takers.push_back(std::make_unique<test::ChildProcess>(
          std::vector<std::string>{KOVAL_TAKE_WORKER, std::to_string(race.bill),
                                   std::to_string(kOrder), race.head, race.grid}));
    for (auto& taker : takers) EXPECT_EQ(taker->ReadLine(), "ready");
    for (auto& taker : takers) taker->WriteLine("go");
    std::vector<std::string> said;
    for (auto& taker : takers) {
      said.push_back(taker->ReadLine());
      EXPECT_EQ(taker->Wait(), 0);
    }
    return said;
  }

  int64_t Number(const std::string& sql) { return db_.Execute(sql).Fields(0).AsInt(); }

  test::AccountSet accountSet_;
  test::Workstation workstation_{accountSet_.ztId()};
  db::Connection db_;
};

TEST_F(OrderRace, TheLastOfAnOrderIsTakenOnceAndTheOthersAreRefused) {
  // Contract 1 of 10 (its rows in ta_19: product 103, quantity 114), taken by arrivals (20).
  db_.Execute("insert into ta_18 (l_billid, l_date, ll_29) values (1, '2024-03-01', 'HT-01')");
  db_.Execute("insert into ta_19 (l_billid, l_id, l_103, l_114) values (1, 1, $1, 10)", {kProduct});
  const int32_t orders = ReceiptOrders();
  ASSERT_GT(orders, 0);
  const std::string head = "ta_" + std::to_string(orders);
  db_.Execute("insert into " + head + " (l_billid, l_date) values (1, '2024-03-01')");
  db_.Execute("insert into ta_" + std::to_string(orders + 1) +
                  " (l_billid, l_id, l_88, l_72) values (1, 1, $1, 10)",
              {kProduct});

  const Race races[] = {
      {"a purchase contract", 20, "1,", std::to_string(kProduct) + ",10,2.5,25,\t;",
       "select coalesce(l_DDTag1, 0) from ta_18 where l_billid = 1"},
      {"an order of a checked order table", 14, "1,1,0,",
       std::to_string(kProduct) + ",10,0,3.5,35,\t;",
       "select coalesce(l_DDTag, 0) from " + head + " where l_billid = 1"},
  };
  for (const Race& race : races) {
    SCOPED_TRACE(race.name);
    const std::vector<std::string> said = RunRace(race);
    int saved = 0, refused = 0;
    for (const std::string& line : said) {
      saved += line.rfind("saved ", 0) == 0;
      refused += line == "refused 1";
    }
    EXPECT_EQ(saved, 1) << ::testing::PrintToString(said);
    EXPECT_EQ(refused, kWorkstations - 1) << ::testing::PrintToString(said);
    const std::string bills = "ta_" + std::to_string(race.bill);
    EXPECT_EQ(Number("select count(*) from " + bills), 1);
    EXPECT_EQ(Number("select count(*) from ta_" + std::to_string(race.bill + 1)), 1);
    EXPECT_EQ(Number(race.stateColumn), 2);
  }
}

}  // namespace
}  // namespace koval
