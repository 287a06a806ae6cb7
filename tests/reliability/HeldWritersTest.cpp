// Every writer behind rows or tables another workstation holds, as in a shop (no wait of the
// database's own): it answers within its bound, stores nothing, and the operator reads that the
// bill or table is in use elsewhere and by what kind of work; once the hold ends the same call
// goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/WorkKind.h"
#include "platform/com/CreateObject.h"
#include "server/admin/vaultkeep/IDatabase.h"
#include "server/billcore/IDeleteTable.h"
#include "server/bills/ICreateBOM.h"
#include "server/bills/ICreateDD.h"
#include "server/trees/ITree.h"
#include "tests/server/period/MonthSettleFixture.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/TableHold.h"
#include "tests/support/TempInstall.h"

namespace koval::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

// What a loaded machine may add to a bound before the answer counts as late.
constexpr milliseconds kSlack{6000};

// The delivered product 50004 in the product tree (ta_8 nodes, ta_9 rows), a purchase bill and an
// order of the delivered bill set.
constexpr int32_t kProduct = 50004;
constexpr int32_t kBill = 28;
constexpr int32_t kOrder = 52;

template <class I>
bool Completed(const com::Ref<I>& object) {
  return !object.Failed();
}

// What is held, by whom: rows of one table meeting a condition, or whole tables.
struct Hold {
  std::string table;
  std::string condition;  // empty: the whole table
  server::Work holder = server::Work::Change;
};

// A writer: its call, answering whether it completed, and how long it may wait.
struct Writer {
  const char* name;
  Hold hold;
  std::function<bool()> call;
  milliseconds bound = server::kLockWait;
};

class HeldWriters : public MonthSettleFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    std::string whyNot;
    ASSERT_EQ(com::RegisterServerLibrary(TempInstall::LibraryPath("Vaultkeep"), &whyNot), 0)
        << whyNot;
    firstId_ = std::stoi(Query("select l_firstid from ta_9 where l_id = $1", {kProduct}).at(0));
    number_ = std::stoi(Query("select l_number from ta_9 where l_id = $1", {kProduct}).at(0));
    accountSet_.Exec("insert into ta_28 (l_billid, l_date) values (1, '2006-03-05')");
    accountSet_.Exec("insert into ta_52 (l_billid, l_date) values (1, '2006-03-05')");
    accountSet_.Exec("insert into ta_248 (l_id, l_Fatherid, l_number) values (9, $1, 1)",
                     {kProduct});
  }

  std::vector<Writer> Writers() {
    const fs::path backup = workstation_.install().folder() / "held.bak";
    return {
        {"Tree.FillTreeDetail",
         {"ta_9", ""},
         [this] {
           auto trees = com::CreateInstance<ITree>("Billcore.Tree");
           trees->FillTreeDetail(9, firstId_, 2);
           return Completed(trees);
         }},
        {"Tree.DeleteMX",
         {"ta_9", "l_id = 50004"},
         [this] {
           auto trees = com::CreateInstance<ITree>("Billcore.Tree");
           trees->DeleteMX(9, kProduct, number_, firstId_);
           return Completed(trees);
         }},
        {"Tree.AlterTreeNumber",
         {"ta_9", "l_id = 50004", server::Work::Settlement},
         [this] {
           auto trees = com::CreateInstance<ITree>("Billcore.Tree");
           trees->AlterTreeNumber(9, kProduct, 999, firstId_);
           return Completed(trees);
         }},
        {"BillTable.SetCheckUNAID",
         {"ta_28", "l_billid = 1"},
         [this] {
           auto bills = Bills();
           bills->SetCheckUNAID(kBill, 1, 0);
           return Completed(bills);
         }},
        {"BillTable.DDStop",
         {"ta_52", "l_billid = 1", server::Work::Settlement},
         [this] {
           auto bills = Bills();
           bills->DDStop(kOrder, 1, 1);
           return Completed(bills);
         }},
        {"CreateDD.AlterDD",
         {"ta_52", "", server::Work::Modification},
         [] {
           auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
           orders->AlterDD(kOrder, 1, 1, "1,");
           return Completed(orders);
         }},
        {"CreateBOM.SaveData",
         {"ta_248", "l_Fatherid = 50004"},
         [] {
           auto boms = com::CreateInstance<ICreateBOM>("Billcore.CreateBOM");
           boms->SaveData(248, 8, kProduct, "");
           return Completed(boms);
         }},
        {"DeleteTable.DelBillData",
         {"ta_28", "l_billid = 1"},
         [] {
           auto tables = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
           tables->DelBillData();
           return Completed(tables);
         }},
        {"MonthSettle.Settle",
         {"ta_MonthSettle", ""},
         [this] {
           auto settlement = Settlement();
           return settlement->Settle(2006, Months({0}), 0) == Variant::Int(0) &&
                  Completed(settlement);
         },
         server::kLongWorkLockWait},
        {"Vaultkeep.data",
         {"ta_28", "", server::Work::Modification},
         [this, backup] {
           auto vault = com::CreateInstance<IDatabase>("Vaultkeep.Database");
           vault->data(1, accountSet_.name(), backup.string(), "x");
           return Completed(vault) && fs::exists(backup);
         },
         server::kLongWorkLockWait},
        {"CreateTable.ModifyBill",
         {"ta_27", "true", server::Work::Query},
         [this] {
           db::Connection c;
           accountSet_.Open(c);
           std::vector<Field> body = DesignedFields(c, 27);
           body.push_back({.name = "备注"});
           return ModifyBillAsDesigned(26, "销售出库单", DesignedHead(c, 26), body, 1, "销售管理")
               .has_value();
         },
         server::kModificationLockWait},
    };
  }

  int32_t firstId_ = 0, number_ = 0;
};

TEST_P(HeldWriters, AnswerWithinTheirBoundStoreNothingAndSayWhy) {
  const Writer writer = Writers().at(GetParam());
  SCOPED_TRACE(writer.name);
  const Lines before = Snapshot();
  const Holding holding{.asInAShop = true, .work = writer.hold.holder};
  auto hold = writer.hold.condition.empty()
                  ? std::make_unique<TableHold>(
                        accountSet_.name(), std::vector<std::string>{writer.hold.table}, holding)
                  : std::make_unique<TableHold>(accountSet_.name(), writer.hold.table,
                                                writer.hold.condition, holding);
  messages_.Clear();
  const Clock::time_point start = Clock::now();
  std::future<bool> call = std::async(std::launch::async, writer.call);
  const bool answered = call.wait_until(start + writer.bound + kSlack) == std::future_status::ready;
  const milliseconds waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  hold.reset();
  const bool completed = call.get();
  EXPECT_TRUE(answered) << "still waiting after " << waited.count() << " ms";
  EXPECT_GE(waited, writer.bound - milliseconds(500));
  EXPECT_FALSE(completed);
  EXPECT_EQ(SnapshotChanges(before, Snapshot()), Lines{});
  std::vector<std::string> told;
  for (const ui::Message& message : messages_.Messages()) told.push_back(message.text);
  const std::string holder = server::WorkOfSessionName(server::SessionNameOf(writer.hold.holder));
  EXPECT_EQ(told, std::vector<std::string>{server::InUseElsewhereText(holder)});
  EXPECT_NE(workstation_.install().ServerLog().find("timeout"), std::string::npos);

  // Nothing holds them now: the same call goes through.
  messages_.Clear();
  EXPECT_TRUE(writer.call());
  EXPECT_EQ(messages_.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, HeldWriters, ::testing::Range(0, 11));

class ModificationBehindAReader : public MonthSettleFixture {
 protected:
  // Whether a session waits for a lock on the table.
  bool SomeoneWaitsFor(const std::string& table) {
    return Query("select count(*) from pg_locks where not granted and relation = $1::regclass",
                 {table}) != Lines{"0"};
  }
};

// A modification in Formsmith waits for a table a whole period is being read from; a query of
// the same table started meanwhile queues behind the modification's change, and is let go as soon
// as the modification gives up, long before the reading ends.
TEST_F(ModificationBehindAReader, NeverKeepsTheQueriesQueuedBehindIt) {
  accountSet_.Exec("insert into ta_26 (l_billid, l_date) values (1, '2006-03-05')");
  const Lines before = Snapshot();
  auto reading = std::make_unique<TableHold>(
      accountSet_.name(), "ta_27", "true", Holding{.asInAShop = true, .work = server::Work::Query});
  messages_.Clear();
  std::future<bool> modification = std::async(std::launch::async, [this] {
    db::Connection c;
    accountSet_.Open(c);
    std::vector<Field> body = DesignedFields(c, 27);
    body.push_back({.name = "备注"});
    return ModifyBillAsDesigned(26, "销售出库单", DesignedHead(c, 26), body, 1, "销售管理")
        .has_value();
  });
  const Clock::time_point deadline = Clock::now() + kSlack;
  while (!SomeoneWaitsFor("ta_27") && Clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(5));
  ASSERT_TRUE(SomeoneWaitsFor("ta_27"));

  const Clock::time_point start = Clock::now();
  std::future<bool> query = std::async(std::launch::async, [this] {
    auto bills = Bills();
    bills->FillBillGrid(26, 1);
    return Completed(bills);
  });
  const bool answered =
      query.wait_until(start + server::kModificationLockWait + kSlack) == std::future_status::ready;
  // The reading goes on until the modification has told what kept it.
  modification.wait_until(start + server::kModificationLockWait + kSlack);
  reading.reset();
  EXPECT_TRUE(answered) << "the query stayed queued behind the modification";
  EXPECT_TRUE(query.get());
  EXPECT_FALSE(modification.get());
  EXPECT_EQ(SnapshotChanges(before, Snapshot()), Lines{});
  std::vector<std::string> told;
  for (const ui::Message& message : messages_.Messages()) told.push_back(message.text);
  EXPECT_EQ(told, std::vector<std::string>{server::InUseElsewhereText("数据查询")});
}

}  // namespace
}  // namespace koval::test
