#include <functional>

#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

// Bills of the delivered payable bill type (其他应付单).
constexpr int32_t kBill = 28;

class BillTableNumbers : public BillTableFixture {};

TEST_F(BillTableNumbers, AnEmptyBillType) {
  auto bills = Bills();
  EXPECT_EQ(bills->billid(kBill), Variant::Int(1));
  EXPECT_EQ(bills->BillCounts(kBill), Variant::Int(1));
  EXPECT_EQ(bills->MaxMinNumber(kBill, 1, "2024-12-31"), Variant::Int(0));
  EXPECT_EQ(bills->MaxMinNumber(kBill, 0, "2024-12-31"), Variant::Int(0));
  EXPECT_EQ(bills->ReturnCheckRecord(kBill, 1), Variant::Int(0));
  EXPECT_EQ(bills->BillTableID(kBill, 1), Variant());
  EXPECT_EQ(bills->CurBilllDateID(kBill, 1), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableNumbers, NumbersOfStoredBills) {
  StoreHead(kBill, 5, "2024-03-02");
  StoreHead(kBill, 3, "2024-03-01");
  StoreHead(kBill, 7, "2024-03-04");
  auto bills = Bills();
  EXPECT_EQ(bills->billid(kBill), Variant::Int(8));
  EXPECT_EQ(bills->BillCounts(kBill), Variant::Int(8));
  EXPECT_EQ(bills->ReturnCheckRecord(kBill, 5), Variant::Int(1));
  EXPECT_EQ(bills->ReturnCheckRecord(kBill, 4), Variant::Int(0));
  EXPECT_EQ(bills->BillTableID(kBill, 5), Variant::Int(5));
  EXPECT_EQ(bills->BillTableID(kBill, 4), Variant());
  struct Case {
    int32_t flag;
    const char* date;
    int32_t number;
  } cases[] = {
      {1, "2024-03-04", 7}, {1, "2024-03-03", 5}, {0, "2024-03-03", 3},
      {1, "2024-03-01", 3}, {0, "2024-02-29", 0}, {7, "2024-12-31", 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bills->MaxMinNumber(kBill, c.flag, c.date), Variant::Int(c.number))
        << c.flag << " " << c.date;
}

// The next number is always the highest + 1: gaps stay, a deleted highest number comes again.
TEST_F(BillTableNumbers, TheHighestNumberIsGivenAgainOnceDeleted) {
  StoreHead(kBill, 1);
  StoreHead(kBill, 4);
  EXPECT_EQ(Bills()->billid(kBill), Variant::Int(5));
  Bills()->BillDel(kBill, 4);
  EXPECT_EQ(Bills()->billid(kBill), Variant::Int(2));
}

TEST_F(BillTableNumbers, SerialsWithinADate) {
  StoreHead(kBill, 1, "2024-03-05");
  StoreHead(kBill, 2, "2024-03-05");
  StoreHead(kBill, 3, "2024-03-06");
  auto bills = Bills();
  EXPECT_EQ(bills->BilllDateID(kBill, "2024-03-05", 1, 1, 0), Variant::Int(1));
  EXPECT_EQ(bills->BilllDateID(kBill, "2024-03-05", 2, 1, 0), Variant::Int(2));
  // billid 0 asks for the serial without storing it.
  EXPECT_EQ(bills->BilllDateID(kBill, "2024-03-05", 0, 1, 0), Variant::Int(3));
  EXPECT_EQ(bills->BilllDateID(kBill, "2024-03-07", 0, 1, 0), Variant::Int(1));
  // Any other tag stores the serial it is given.
  EXPECT_EQ(bills->BilllDateID(kBill, "", 3, 0, 9), Variant::Int(9));
  EXPECT_EQ(Query("select l_billid, l_BillDateID from ta_28 order by l_billid"),
            (Lines{Row(1, 1), Row(2, 2), Row(3, 9)}));
  EXPECT_EQ(bills->CurBilllDateID(kBill, 2), Variant::Int(2));
  EXPECT_EQ(bills->CurBilllDateID(kBill, 4), Variant::Int(0));
  // A date whose bills have no serial yet starts at 1 again.
  accountSet_.Exec("update ta_28 set l_BillDateID = null");
  EXPECT_EQ(bills->BilllDateID(kBill, "2024-03-05", 2, 1, 0), Variant::Int(1));
}

}  // namespace
}  // namespace koval::test

namespace koval::test {
namespace {

// A workstation whose client has not logged in reaches no account set: every method ends at once,
// shows nothing and answers as it presets its answer; a quantity check answers so that the save
// it guards is refused.
TEST(BillTableWithoutLogin, MethodsEndQuietlyWithTheirPresetAnswers) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_TRUE(bills);
  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = "2024-03-05";
  struct Case {
    const char* method;
    Variant answer;
    Variant preset;
  } cases[] = {
      {"billid", bills->billid(kBill), Variant()},
      {"SaveBillData",
       bills->SaveBillData(kBill, record.ToVariant(), "'1','摘要',\t;", "0,", "", ""),
       Variant::Int(0)},
      {"FillBill", bills->FillBill(kBill, 1), Variant()},
      {"BillHead", bills->BillHead(kBill), Variant()},
      {"BillName", bills->BillName(kBill), Variant::Text("")},
      {"CheckAid", bills->CheckAid(kBill, 1), Variant::Int(0)},
      {"DDStop", bills->DDStop(kBill, 1, 1), Variant()},
      {"CheckCK", bills->CheckCK("2024-03-05", "1,1,1,0;", 1, kBill),
       Variant::Text("数量检查未能完成,不能保存单据!\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.preset) << c.method;
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  db::Connection c;
  accountSet.Open(c);
  EXPECT_EQ(Rows(c, "select count(*) from ta_28"), Lines{"0"});
}

// The commands checked under a right read the login before any frame: without one each is still
// told its login ended as every call is (shown once), and leaves its line in the server log.
TEST(BillTableWithoutLogin, CommandsUnderARightAreToldTheLoginEndedAndLogIt) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_TRUE(bills);
  auto ended = [&] {
    const std::string log = workstation.install().ServerLog();
    size_t lines = 0;
    for (size_t at = log.find(server::kSessionEnded); at != std::string::npos;
         at = log.find(server::kSessionEnded, at + 1))
      ++lines;
    return lines;
  };
  struct Case {
    const char* method;
    std::function<Variant()> call;
    Variant preset;
  } cases[] = {
      {"SetAid", [&] { return bills->SetAid(kBill, 1, "王五"); }, Variant()},
      {"SetAidStamped", [&] { return bills->SetAidStamped(kBill, 1, "王五", 0); }, Variant()},
      {"CanelAid", [&] { return bills->CanelAid(kBill, 1); }, Variant()},
      {"CanelAidStamped", [&] { return bills->CanelAidStamped(kBill, 1, 0); }, Variant()},
      {"BillDel", [&] { return bills->BillDel(kBill, 1); }, Variant()},
      {"BillDelStamped", [&] { return bills->BillDelStamped(kBill, 1, 0); }, Variant()},
      {"AllAudit",
       [&] { return bills->AllAudit(kBill, "2024-01-01", "2024-12-31", 0, 0, "", "王五", ""); },
       Variant::Int(0)},
  };
  for (const Case& c : cases) {
    const size_t before = ended();
    EXPECT_EQ(c.call(), c.preset) << c.method;
    EXPECT_TRUE(bills.Failed()) << c.method;
    EXPECT_EQ(ended(), before + 1) << c.method;
  }
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
