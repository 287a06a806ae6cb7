// The commands a window guards with a right are refused by the middle tier to a login without it,
// whoever calls: in the window's words, logged, and with nothing written.
#include <functional>

#include "server/billcore/IDeleteTable.h"
#include "server/billcore/IShowTitle.h"
#include "server/period/IMonthSettle.h"
#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// A head and a row of the test bill, as the bill window writes them.
const std::string kSavedHead = "1,'急件',50004,7,";
const std::string kSavedRow = "50004,'2.5','2024-03-01',3,'电汇',50004,'第一行',\t;";

// An operator of the set, not the super user.
constexpr int32_t kOperatorOne = 1;
// The system rights, as every set numbers them: 清除单据 of 数据备份 and 结帐 of 月末结账.
const std::string kClearBillsRight = "5016,", kSettleRight = "5018,";

Variant SettledMonths(std::initializer_list<int32_t> numbers) {
  std::string bytes;
  for (int32_t number : numbers)
    for (int shift = 0; shift < 32; shift += 8)
      bytes += static_cast<char>((static_cast<uint32_t>(number) >> shift) & 0xff);
  return Variant::Bytes(bytes);
}

class HeldRights : public BillTableFixture {
 protected:
  void SetUp() override {
    bill_ = DefineTestBill();
    // The test bill type's 修改 right, as the rights window subdivides a new type's rights.
    change_ = Query(
                  "insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
                  "select max(l_SmallPurivewID) + 1, 2, '修改', $1 from TA_SmallPurview "
                  "returning l_SmallPurivewID",
                  {bill_.id})
                  .at(0) +
              ",";
    ASSERT_EQ(Save(bill_.id, Record(0, true), kSavedRow, kSavedHead), Variant::Int(1));
  }
  void LogInHolding(const std::string& rights, int32_t userId = kOperatorOne) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = userId, .rights = rights},
               workstation_.computerName());
  }
  std::string Log() const { return workstation_.install().ServerLog(); }

  TestBill bill_;
  std::string change_;
};

TEST_F(HeldRights, ACommandTheWindowGuardsIsRefusedToALoginWithoutItsRight) {
  const auto clearing = [] {
    auto deletion = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
    EXPECT_TRUE(deletion);
    return deletion;
  };
  const auto settlement = [] {
    auto settle = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
    EXPECT_TRUE(settle);
    return settle;
  };
  const auto titles = [] {
    auto title = com::CreateInstance<IShowTitle>("Billcore.ShowTitle");
    EXPECT_TRUE(title);
    return title;
  };
  struct Case {
    const char* why;
    std::string rights;
    std::function<bool()> call;  // whether the call failed
  } cases[] = {
      {"saving over a stored bill without the type's 修改 right", kClearBillsRight + kSettleRight,
       [&] {
         const int32_t read = Bills()->BillStamp(bill_.id, 1).asInt();
         auto bills = Bills();
         bills->SaveBillDataStamped(bill_.id, Record(1, false).ToVariant(), kSavedRow,
                                    "2,'改',0,0,", "", "", read);
         return bills.Failed();
       }},
      {"clearing every bill without 清除单据", change_ + kSettleRight,
       [&] {
         auto deletion = clearing();
         deletion->DelBillData();
         return deletion.Failed();
       }},
      {"clearing bills by number without 清除单据", change_,
       [&] {
         auto deletion = clearing();
         deletion->DelFilterBillData(bill_.id, 1, 1, 1, 0, "", "");
         return deletion.Failed();
       }},
      {"settling a month without 结帐", kClearBillsRight,
       [&] {
         auto settle = settlement();
         EXPECT_EQ(settle->Settle(2024, SettledMonths({0}), 0), Variant::Int(1));
         return settle.Failed();
       }},
      {"settling the whole year without 结帐", kClearBillsRight,
       [&] {
         auto settle = settlement();
         EXPECT_EQ(settle->SettleWhole(2024, SettledMonths({0}), 0, 1), Variant::Int(1));
         return settle.Failed();
       }},
      {"reversing a settlement without 结帐", kClearBillsRight,
       [&] {
         auto settle = settlement();
         EXPECT_EQ(settle->UnSettle(2024, SettledMonths({0})), Variant::Int(1));
         return settle.Failed();
       }},
      {"subdividing rights without 权限细分", kSettleRight,
       [&] {
         auto title = titles();
         title->SetPurview("99999,1,'细分',28;", 0);
         return title.Failed();
       }},
  };
  for (const Case& c : cases) {
    LogInHolding(c.rights);
    messages_.Clear();
    const Lines before = Snapshot();
    const size_t logged = Log().size();
    EXPECT_TRUE(c.call()) << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
    EXPECT_EQ(test::MessageTexts(messages_), Lines{"您没有操作此功能的权限!"}) << c.why;
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find("您没有操作此功能的权限!"), std::string::npos) << c.why << log;
    EXPECT_NE(log.find(workstation_.computerName()), std::string::npos) << c.why << log;
  }
}

// Holding the right, or being the super user, the same commands are made.
TEST_F(HeldRights, ALoginHoldingTheRightOrTheSuperUserIsServed) {
  LogInHolding(change_);
  EXPECT_EQ(SaveAsRead(bill_.id, Record(1, false), kSavedRow, "2,'改',0,0,"), Variant::Int(1));
  EXPECT_EQ(Query("select ll_" + S(bill_.head[1]) + " from ta_" + S(bill_.id)), Lines{"改"});
  // A new bill needs no right to change one.
  LogInHolding("");
  EXPECT_EQ(Save(bill_.id, Record(0, true), kSavedRow, kSavedHead), Variant::Int(2));
  LogInHolding(kClearBillsRight);
  auto deletion = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deletion);
  EXPECT_EQ(deletion->DelFilterBillData(bill_.id, 1, 1, 1, 0, "", ""), Variant::Int(0));
  EXPECT_EQ(Query("select l_billid from ta_" + S(bill_.id)), Lines{"2"});
  LogInHolding("", 0);
  EXPECT_EQ(deletion->DelBillData(), Variant::Int(0));
  EXPECT_EQ(Query("select l_billid from ta_" + S(bill_.id)), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
