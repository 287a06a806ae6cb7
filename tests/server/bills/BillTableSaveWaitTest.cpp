// A save behind tables other workstations hold one after the other, each let go a while after the
// save began to wait for it, as in a busy shop: the save waits its bound as a whole, however many
// of its statements meet a held table, then stores nothing and says the bill is in use elsewhere.
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/WorkKind.h"
#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A head and a row of the test bill, as the bill window writes them.
const std::string kHeldHead = "1,'急件',50004,7,";
const std::string kHeldRow = "50004,'2.5','2024-03-01',3,'电汇',50004,'第一行',\t;";

// How long the save waits for a held table before its holder lets it go: less than the bound, so
// that a bound per statement lets every wait pass.
constexpr milliseconds kHeldForAWhile{2000};
// What a loaded machine may add to the bound before the answer counts as late.
constexpr milliseconds kLoadedMargin{4000};

class BillTableSaveWait : public BillTableFixture {
 protected:
  void SetUp() override { bill_ = DefineTestBill(); }

  // The held table the save waits for, once it has waited kHeldForAWhile; empty while there is
  // none.
  std::string TableWaitedForLong() {
    const Lines waited = Query(
        "select c.relname from pg_locks as l join pg_class as c on c.oid = l.relation"
        " where l.locktype = 'relation' and not l.granted and l.database = (select oid from"
        " pg_database where datname = current_database())"
        " and l.waitstart <= clock_timestamp() - $1::interval",
        {std::to_string(kHeldForAWhile.count()) + " milliseconds"});
    return waited.empty() ? std::string() : waited[0];
  }

  TestBill bill_;
};

TEST_F(BillTableSaveWait, ASaveWaitsItsBoundAsAWholeBehindTablesHeldInTurn) {
  // Every table a new bill's save reads or writes: the type's definitions and their version, the
  // bill's head and rows, and the change marks.
  const std::vector<std::string> touched = {
      "ta_definitionversion", "ta_tablename",      "ta_tablestruct",       "ta_billstruct",
      "ta_changestamp",       "ta_" + S(bill_.id), "ta_" + S(bill_.id + 1)};
  const Lines before = Snapshot();
  std::map<std::string, std::unique_ptr<TableHold>> holds;
  for (const std::string& table : touched)
    holds[table] =
        std::make_unique<TableHold>(accountSet_.name(), std::vector<std::string>{table},
                                    Holding{.asInAShop = true, .work = server::Work::Change});
  messages_.Clear();

  const Clock::time_point start = Clock::now();
  std::future<Variant> save = std::async(std::launch::async, [this] {
    return Bills()->SaveBillData(bill_.id, Record(0, true).ToVariant(), kHeldRow, kHeldHead, "",
                                 "");
  });
  // Each table the save waits for is let go once it has waited kHeldForAWhile for it; it goes on to
  // the next held one.
  std::vector<std::string> letGo;
  const Clock::time_point giveUp = start + milliseconds(60000);
  while (save.wait_for(milliseconds(10)) != std::future_status::ready && Clock::now() < giveUp) {
    const std::string waited = TableWaitedForLong();
    if (waited.empty() || !holds.count(waited)) continue;
    holds.erase(waited);
    letGo.push_back(waited);
  }
  ASSERT_EQ(save.wait_until(giveUp), std::future_status::ready) << "the save is still waiting";
  const milliseconds took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  holds.clear();

  EXPECT_GE(letGo.size(), 1u) << "the save met none of the held tables";
  EXPECT_LE(took, server::kLockWait + kLoadedMargin)
      << "waited " << took.count() << " ms, behind " << letGo.size() << " tables in turn";
  EXPECT_EQ(save.get(), Variant::Int(0));
  std::vector<std::string> told;
  for (const ui::Message& message : messages_.Messages()) told.push_back(message.text);
  EXPECT_EQ(told, std::vector<std::string>{server::InUseElsewhereText(
                      server::WorkOfSessionName(server::SessionNameOf(server::Work::Change)))});
  EXPECT_EQ(ChangesSince(before), Lines{});

  // Nothing holds them now: the same save goes through at once.
  messages_.Clear();
  EXPECT_EQ(Save(bill_.id, Record(0, true), kHeldRow, kHeldHead), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
