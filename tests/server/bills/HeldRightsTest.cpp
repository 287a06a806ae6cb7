// The commands a window guards with a right are refused by the middle tier to a login without it,
// whoever calls: in the window's words, logged, and with nothing written.
#include <functional>

#include "server/billcore/IAlterData.h"
#include "server/billcore/IAlterMainControl.h"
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
// 控制台设置 of 权限设置.
const std::string kConsoleRight = "5006,";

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
    const char* function;        // what the server log names as refused
  } cases[] = {
      {"saving over a stored bill without the type's 修改 right", kClearBillsRight + kSettleRight,
       [&] {
         const int32_t read = Bills()->BillStamp(bill_.id, 1).asInt();
         auto bills = Bills();
         bills->SaveBillDataStamped(bill_.id, Record(1, false).ToVariant(), kSavedRow,
                                    "2,'改',0,0,", "", "", read);
         return bills.Failed();
       },
       "领料单/修改"},
      {"clearing every bill without 清除单据", change_ + kSettleRight,
       [&] {
         auto deletion = clearing();
         deletion->DelBillData();
         return deletion.Failed();
       },
       "数据备份/清除单据"},
      {"clearing bills by number without 清除单据", change_,
       [&] {
         auto deletion = clearing();
         deletion->DelFilterBillData(bill_.id, 1, 1, 1, 0, "", "");
         return deletion.Failed();
       },
       "数据备份/清除单据"},
      {"settling a month without 结帐", kClearBillsRight,
       [&] {
         auto settle = settlement();
         EXPECT_EQ(settle->Settle(2024, SettledMonths({0}), 0), Variant::Int(1));
         return settle.Failed();
       },
       "月末结账/结帐"},
      {"settling the whole year without 结帐", kClearBillsRight,
       [&] {
         auto settle = settlement();
         EXPECT_EQ(settle->SettleWhole(2024, SettledMonths({0}), 0, 1), Variant::Int(1));
         return settle.Failed();
       },
       "月末结账/结帐"},
      {"reversing a settlement without 结帐", kClearBillsRight,
       [&] {
         auto settle = settlement();
         EXPECT_EQ(settle->UnSettle(2024, SettledMonths({0})), Variant::Int(1));
         return settle.Failed();
       },
       "月末结账/结帐"},
      {"subdividing rights without 权限细分", kSettleRight,
       [&] {
         auto title = titles();
         title->SetPurview("99999,1,'细分',28;", 0);
         return title.Failed();
       },
       "权限设置/权限细分"},
      {"storing the console's pictures without 控制台设置", kSettleRight,
       [&] {
         auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
         EXPECT_TRUE(console);
         EXPECT_EQ(console->AlterPic(Variant::IntList({490}), Variant::IntList({14})),
                   Variant::Int(1));
         return console.Failed();
       },
       "权限设置/控制台设置"},
  };
  for (const Case& c : cases) {
    LogInHolding(c.rights);
    messages_.Clear();
    const Lines before = Snapshot();
    const size_t logged = Log().size();
    EXPECT_TRUE(c.call()) << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
    EXPECT_EQ(test::MessageTexts(messages_), Lines{"您没有操作此功能的权限!"}) << c.why;
    // The line names the workstation, the operator and what it was refused.
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find(workstation_.computerName()), std::string::npos) << c.why << log;
    const std::string name =
        Query("select coalesce(trim(l_Name), '') from TA_EnterEmployee where l_ID = $1",
              {kOperatorOne})
            .at(0);
    EXPECT_NE(log.find("操作员1(" + name + ")使用" + std::string(c.function) +
                       "被拒绝: 您没有操作此功能的权限!"),
              std::string::npos)
        << c.why << log;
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
  LogInHolding(kConsoleRight);
  auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
  ASSERT_TRUE(console);
  EXPECT_EQ(console->AlterPic(Variant::IntList({490}), Variant::IntList({14})), Variant::Int(0));
  EXPECT_EQ(Query("select l_picture from ta_tablename where l_id = 14"), Lines{"490"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// The row editor changes the rows of code tables as their window does: a change or deletion under
// the table's 修改 (a row the same login added aside), a new row under its 新增. The rows of a
// bill are changed by saving the bill, never row by row: a row id names a row of every bill.
TEST_F(HeldRights, CodeTableRowsAreChangedUnderTheirWindowsRightsAndBillRowsNeverRowByRow) {
  constexpr int32_t kWarehouses = 72, kWarehouseName = 3013;
  // The rights of the warehouses' window are the test's own.
  accountSet_.Exec("delete from TA_SmallPurview where l_PurivewID = $1", {kWarehouses});
  const auto rightOf = [&](const char* name) {
    return Query(
               "insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
               "select max(l_SmallPurivewID) + 1, 1, $1, $2 from TA_SmallPurview "
               "returning l_SmallPurivewID",
               {std::string(name), kWarehouses})
               .at(0) +
           ",";
  };
  const std::string modify = rightOf("修改"), add = rightOf("新增");
  const auto alterer = [] {
    auto a = com::CreateInstance<IAlterData>("Billcore.AlterData");
    EXPECT_TRUE(a);
    return a;
  };
  const auto version = [&](int32_t table, int32_t row) {
    const Variant stamps = alterer()->RowStamps(table);
    for (size_t i = 0; stamps.isIntList() && i + 1 < stamps.intList().size(); i += 2)
      if (stamps.intList()[i] == row) return stamps.intList()[i + 1];
    return 0;
  };
  // A cell of a row stored on the version read just before; whether it was refused.
  const auto alter = [&](int32_t table, int32_t field, int32_t row, const std::string& text) {
    auto a = alterer();
    const Variant answer = a->AlterStamped(table, "aa", field, row, text, 1, version(table, row));
    return a.Failed() || !answer.isIntList() || answer.intList()[0] != 1;
  };
  const auto remove = [&](int32_t table, int32_t row) {
    auto a = alterer();
    a->DeleteRowStamped(table, row, version(table, row));
    return a.Failed();
  };
  const auto addRow = [&](int32_t table) {
    auto a = alterer();
    const Variant id = a->NewRow(table, 1);
    return a.Failed() ? 0 : id.asInt();
  };
  // Bill 1, audited by 李四, and bill 2 hold a row of the same id.
  ASSERT_EQ(Save(bill_.id, Record(0, true), kSavedRow, kSavedHead), Variant::Int(2));
  accountSet_.Exec("update ta_" + S(bill_.id) +
                   " set l_Aid = 1, l_aidmen = '李四' where l_billid = 1");
  const int32_t billRow =
      std::stoi(Query("select min(l_id) from ta_" + S(bill_.id + 1) + " where l_billid = 1").at(0));
  const std::string named = "select l_3013 from ta_72 order by l_id";
  const std::string kBillRows = "单据的数据只能在单据中修改!";
  struct Case {
    const char* why;
    std::string rights;
    std::function<bool()> refused;
    std::string told;  // empty: done
    Lines names;       // the warehouses afterwards, when done
    int32_t userId = kOperatorOne;
  } cases[] = {
      {"a name changed without 修改", add,
       [&] { return alter(kWarehouses, kWarehouseName, 1, "改名"); }, "您没有操作此功能的权限!"},
      {"a name changed by the call without a version, without 修改", add,
       [&] {
         auto a = alterer();
         a->Alter(kWarehouses, "aa", kWarehouseName, 1, "改名", 1);
         return a.Failed();
       },
       "您没有操作此功能的权限!"},
      {"a row deleted without 修改", add, [&] { return remove(kWarehouses, 2); },
       "您没有操作此功能的权限!"},
      {"a row added without 新增", modify, [&] { return addRow(kWarehouses) == 0; },
       "您没有操作此功能的权限!"},
      {"a row of a bill's body, by the super user",
       "",
       [&] { return alter(bill_.id + 1, bill_.body[5], billRow, "改"); },
       kBillRows,
       {},
       0},
      {"a head cell of the audited bill, by the super user",
       "",
       [&] { return alter(bill_.id, bill_.head[1], 1, "改"); },
       kBillRows,
       {},
       0},
      {"a row of a bill's body deleted, by the super user",
       "",
       [&] { return remove(bill_.id + 1, billRow); },
       kBillRows,
       {},
       0},
      {"a row added to a bill's body, by the super user",
       "",
       [&] { return addRow(bill_.id + 1) == 0; },
       kBillRows,
       {},
       0},
      {"a name changed under 修改", modify,
       [&] { return alter(kWarehouses, kWarehouseName, 1, "改名"); }, "", Lines{"改名", "原料库"}},
      {"a row deleted under 修改", modify, [&] { return remove(kWarehouses, 2); }, "",
       Lines{"成品库"}},
      {"a name changed by the super user", "",
       [&] { return alter(kWarehouses, kWarehouseName, 2, "改名"); }, "", Lines{"成品库", "改名"},
       0},
      {"a row added under 新增 is the login's own: named and deleted without 修改", add,
       [&] {
         const int32_t id = addRow(kWarehouses);
         return id == 0 || alter(kWarehouses, kWarehouseName, id, "新库") ||
                alter(kWarehouses, kWarehouseName, id, "新库二") || remove(kWarehouses, id);
       },
       "", Lines{"成品库", "原料库"}},
  };
  for (const Case& c : cases) {
    accountSet_.Exec(
        "delete from ta_72; delete from ta_ID where l_tablenameid = 72;"
        "insert into ta_72 (l_id, l_3013) values (1, '成品库'), (2, '原料库')");
    LogInHolding(c.rights, c.userId);
    messages_.Clear();
    const Lines before = Snapshot();
    const size_t logged = Log().size();
    const bool refused = c.refused();
    if (c.told.empty()) {
      EXPECT_FALSE(refused) << c.why;
      EXPECT_EQ(test::MessageTexts(messages_), Lines{}) << c.why;
      EXPECT_EQ(Query(named), c.names) << c.why;
      continue;
    }
    EXPECT_TRUE(refused) << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
    EXPECT_EQ(test::MessageTexts(messages_), Lines{c.told}) << c.why;
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find(c.told), std::string::npos) << c.why << log;
  }
  // The bills kept their rows, the audited one its audit, and their versions stood.
  EXPECT_EQ(Query("select l_billid, l_Aid, coalesce(l_aidmen, '') from ta_" + S(bill_.id) +
                  " order by 1"),
            (Lines{"1|1|李四", "2|0|"}));
}

}  // namespace
}  // namespace koval::test
