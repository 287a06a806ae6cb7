#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "common/SuperUser.h"
#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/FailureTold.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TableHold.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

// Bills of the delivered payable (其他应付单) and expense (费用单) bill types.
constexpr int32_t kBill = 28;
constexpr int32_t kOtherBill = 30;

using BillsRef = com::Ref<IBillTable>;

const std::string kOperator = LoggedInOperator();
// An operator of the set, and the super user, whom every window lets use every command.
constexpr int32_t kClerk = 1, kSuperUser = 0;

class BillTableAudit : public BillTableFixture {
 protected:
  // Each bill with one row.
  void StoreBill(int32_t table, int32_t number, const std::string& date = "2024-03-05",
                 const std::string& recordMen = "张三", int32_t aid = 0) {
    StoreHead(table, number, date, recordMen, aid);
    accountSet_.Exec("insert into ta_" + S(table + 1) + " (l_id, l_billid) values (1, $1)",
                     {number});
  }
  // What the server log holds beyond its first `from` bytes.
  std::string LogFrom(size_t from) const {
    const std::string log = workstation_.install().ServerLog();
    return log.size() > from ? log.substr(from) : std::string();
  }
  size_t LogSize() const { return workstation_.install().ServerLog().size(); }
  Lines Audits(int32_t table) {
    return Query(
        "select l_billid, coalesce(l_Aid::text, 'null'), coalesce(l_aidmen, 'null') "
        "from ta_" +
        S(table) + " order by l_billid");
  }
};

TEST_F(BillTableAudit, DeletingABillTakesItsHeadAndRowsOnly) {
  StoreBill(kBill, 1);
  StoreBill(kBill, 2);
  StoreBill(kOtherBill, 1);
  EXPECT_EQ(Bills()->BillDel(kBill, 1), Variant());
  EXPECT_EQ(Query("select l_billid from ta_28"), Lines{"2"});
  EXPECT_EQ(Query("select l_billid from ta_29"), Lines{"2"});
  EXPECT_EQ(Query("select count(*) from ta_30 join ta_31 using (l_billid)"), Lines{"1"});
  EXPECT_EQ(messages_.Count(), 0u);
  // A number that is not stored deletes nothing, and the caller is told so.
  auto bills = Bills();
  EXPECT_EQ(bills->BillDel(kBill, 9), Variant());
  EXPECT_TRUE(bills.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "第9号单据不存在,不能删除!");
  EXPECT_EQ(Query("select l_billid from ta_28"), Lines{"2"});
}

TEST_F(BillTableAudit, AuditingOneBill) {
  StoreBill(kBill, 1);
  StoreBill(kBill, 2);
  auto bills = Bills();
  EXPECT_EQ(bills->CheckAid(kBill, 1), Variant::Int(0));
  EXPECT_EQ(bills->SetAid(kBill, 1, kOperator), Variant());
  EXPECT_EQ(Audits(kBill), (Lines{Row(1, 1, kOperator), Row(2, 0, "null")}));
  EXPECT_EQ(bills->CheckAid(kBill, 1), Variant::Int(1));
  EXPECT_EQ(bills->CanelAid(kBill, 1), Variant());
  EXPECT_EQ(Audits(kBill), (Lines{Row(1, 0, ""), Row(2, 0, "null")}));
  EXPECT_EQ(bills->CheckAid(kBill, 9), Variant::Int(0));
}

// What the window showed may be gone or audited by now: the call itself looks at the bill.
TEST_F(BillTableAudit, ABillAuditedOrGoneIsRefusedNamingIt) {
  StoreBill(kBill, 1);
  StoreBill(kBill, 2, "2024-03-05", "张三", 1);
  const Lines before = Snapshot();
  struct Case {
    const char* why;
    std::function<void(BillsRef&)> call;
    std::string told;
  } cases[] = {
      {"deleting an audited bill", [](BillsRef& b) { b->BillDel(kBill, 2); },
       "第2号单据已经审核,不能删除!"},
      {"auditing a bill not stored", [](BillsRef& b) { b->SetAid(kBill, 9, kOperator); },
       "第9号单据不存在,不能审核!"},
      {"un-auditing a bill not stored", [](BillsRef& b) { b->CanelAid(kBill, 9); },
       "第9号单据不存在,不能取消审核!"},
      {"a batch audit of the one number of a bill not stored",
       [](BillsRef& b) { b->AllAudit(kBill, "", "", 9, 9, "", kOperator, "2024-12-31"); },
       "第9号单据不存在,不能审核!"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    auto bills = Bills();
    c.call(bills);
    EXPECT_TRUE(bills.Failed()) << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
  }
}

// Whatever caller asks, the bill's maker does not audit it, a bill without a maker is not
// audited and a bill not audited is not withdrawn from: each is refused, saying why.
TEST_F(BillTableAudit, WhatTheWindowRefusesIsRefusedToEveryCaller) {
  StoreBill(kBill, 1, "2024-03-05", kOperator);
  StoreBill(kBill, 2);
  accountSet_.Exec("update ta_28 set l_recordmen = null where l_billid = 2");
  const Lines before = Snapshot();
  struct Case {
    const char* why;
    std::function<void(BillsRef&)> call;
    std::string told;
  } cases[] = {
      {"the maker auditing", [](BillsRef& b) { b->SetAid(kBill, 1, kOperator); },
       "审核和录入不能为同一个人!"},
      {"the maker named with trailing blanks",
       [](BillsRef& b) { b->SetAid(kBill, 1, kOperator + "  "); }, "审核和录入不能为同一个人!"},
      {"the maker auditing on the version read",
       [](BillsRef& b) { b->SetAidStamped(kBill, 1, kOperator, b->BillStamp(kBill, 1).asInt()); },
       "审核和录入不能为同一个人!"},
      {"a bill without a maker", [](BillsRef& b) { b->SetAid(kBill, 2, kOperator); },
       "录入人不能为空!"},
      {"withdrawing from a bill not audited", [](BillsRef& b) { b->CanelAid(kBill, 1); },
       "第1号单据尚未审核,不能取消审核!"},
      {"withdrawing on the version read from a bill not audited",
       [](BillsRef& b) { b->CanelAidStamped(kBill, 1, b->BillStamp(kBill, 1).asInt()); },
       "第1号单据尚未审核,不能取消审核!"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    const size_t logged = LogSize();
    auto bills = Bills();
    c.call(bills);
    EXPECT_TRUE(bills.Failed()) << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
    // A refused audit or withdrawal is logged, naming the workstation, as every refusal.
    const std::string log = LogFrom(logged);
    EXPECT_NE(log.find(c.told), std::string::npos) << c.why << log;
    EXPECT_NE(log.find(workstation_.computerName()), std::string::npos) << c.why << log;
  }
}

// The auditor a call names is the operator logged in on the calling workstation, its name
// compared as the batch audit compares names (case and trailing blanks aside); any other name is
// refused, naming it, and nothing is audited.
TEST_F(BillTableAudit, TheAuditorIsTheOperatorLoggedInHere) {
  LogInAgain({.ztId = accountSet_.ztId(), .userName = "Admin", .rights = BillRightsOf(accountSet_.ztId()) + "5017,"},
             workstation_.computerName());
  struct Case {
    const char* why;
    std::function<void(BillsRef&)> call;
    std::string told;  // empty: audited by what was named
    std::string stored;
  } cases[] = {
      {"another name", [](BillsRef& b) { b->SetAid(kBill, 1, "李四"); },
       "审核人李四不是当前登录的操作员!"},
      {"another name on the version read",
       [](BillsRef& b) { b->SetAidStamped(kBill, 1, "李四", b->BillStamp(kBill, 1).asInt()); },
       "审核人李四不是当前登录的操作员!"},
      {"another name in a batch",
       [](BillsRef& b) { b->AllAudit(kBill, "", "", 0, 0, "", "李四", "2024-12-31"); },
       "审核人李四不是当前登录的操作员!"},
      {"another name in a batch over every bill type",
       [](BillsRef& b) { b->AllAudit(0, "", "", 0, 0, "", "Admi", "2024-12-31"); },
       "审核人Admi不是当前登录的操作员!"},
      {"the own name padded with blanks", [](BillsRef& b) { b->SetAid(kBill, 1, "Admin  "); }, "",
       "Admin  "},
      {"the own name in another case", [](BillsRef& b) { b->SetAid(kBill, 1, "admin"); }, "",
       "admin"},
      {"the own name in another case in a batch",
       [](BillsRef& b) { b->AllAudit(kBill, "", "", 0, 0, "", "ADMIN", "2024-12-31"); }, "",
       "ADMIN"},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_28; delete from ta_29");
    StoreBill(kBill, 1);
    messages_.Clear();
    auto bills = Bills();
    c.call(bills);
    if (c.told.empty()) {
      EXPECT_FALSE(bills.Failed()) << c.why;
      EXPECT_EQ(messages_.Count(), 0u) << c.why;
      EXPECT_EQ(Audits(kBill), Lines{Row(1, 1, c.stored)}) << c.why;
      continue;
    }
    EXPECT_TRUE(bills.Failed()) << c.why;
    EXPECT_EQ(Audits(kBill), Lines{Row(1, 0, "null")}) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
  }
  // The maker logged in here is the auditor, and is refused as its bill's maker.
  accountSet_.Exec("update ta_28 set l_Aid = 0, l_aidmen = null, l_recordmen = 'ADMIN '");
  messages_.Clear();
  auto bills = Bills();
  bills->SetAid(kBill, 1, "Admin");
  EXPECT_TRUE(bills.Failed());
  EXPECT_EQ(Audits(kBill), Lines{Row(1, 0, "null")});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "审核和录入不能为同一个人!");
}

// Whoever calls, an audit is made by a login holding the audit right of the bill's type, a
// withdrawal by one holding its 反审核 right and a deletion by one holding its 修改 right, as the
// login stored them in the session row; the others are refused in the window's words and change
// nothing. A type that defines no such right
// leaves the command to everyone; a batch over every type audits only the types whose right the
// login holds.
TEST_F(BillTableAudit, AuditsWithdrawalsAndDeletionsAreMadeOnlyUnderTheirRightsOfTheBillType) {
  const auto right = [&](int32_t table, const char* name) {
    return Query(
               "select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = $1 and "
               "l_Name = $2",
               {table, std::string(name)})
        .at(0);
  };
  const std::string audit = right(kBill, "审核") + ",", withdraw = right(kBill, "反审核") + ",";
  const std::string otherAudit = right(kOtherBill, "审核") + ",";
  const std::string change = right(kBill, "修改") + ",";
  // The system right of batch audits (批量审核 of 月末结账).
  const std::string batch = "5017,";
  struct Case {
    const char* why;
    std::string rights;
    std::function<void(BillsRef&)> call;
    std::string told;  // empty: done
    Lines audits;      // of both types afterwards: bill 1 of kBill audited by 李四 beforehand
    int32_t userId = kClerk;
  } cases[] = {
      {"auditing without rights", "", [](BillsRef& b) { b->SetAid(kBill, 2, "Admin"); },
       "您没有审核功能的权限!"},
      {"auditing on the version read without rights", "",
       [](BillsRef& b) { b->SetAidStamped(kBill, 2, "Admin", b->BillStamp(kBill, 2).asInt()); },
       "您没有审核功能的权限!"},
      {"a batch of the type without rights", batch,
       [](BillsRef& b) { b->AllAudit(kBill, "", "", 0, 0, "", "Admin", "2024-12-31"); },
       "您没有审核功能的权限!"},
      {"a batch holding the type's audit right but not the batch right", audit,
       [](BillsRef& b) { b->AllAudit(kBill, "", "", 0, 0, "", "Admin", "2024-12-31"); },
       "您没有操作此功能的权限!"},
      {"a batch over every type without the batch right", audit + otherAudit,
       [](BillsRef& b) { b->AllAudit(0, "", "", 0, 0, "", "Admin", "2024-12-31"); },
       "您没有操作此功能的权限!"},
      {"withdrawing holding only the audit right", audit,
       [](BillsRef& b) { b->CanelAid(kBill, 1); }, "您没有反审核功能的权限!"},
      {"withdrawing on the version read holding only the audit right", audit,
       [](BillsRef& b) { b->CanelAidStamped(kBill, 1, b->BillStamp(kBill, 1).asInt()); },
       "您没有反审核功能的权限!"},
      {"auditing another type than the one whose right is held", audit,
       [](BillsRef& b) { b->SetAid(kOtherBill, 1, "Admin"); }, "您没有审核功能的权限!"},
      {"auditing holding only the withdrawal right", withdraw,
       [](BillsRef& b) { b->SetAid(kBill, 2, "Admin"); }, "您没有审核功能的权限!"},
      {"deleting without the right to change the bill", audit + withdraw,
       [](BillsRef& b) { b->BillDel(kBill, 2); }, "您没有操作此功能的权限!"},
      {"deleting on the version read without the right to change the bill", audit,
       [](BillsRef& b) { b->BillDelStamped(kBill, 2, b->BillStamp(kBill, 2).asInt()); },
       "您没有操作此功能的权限!"},
      {"deleting under the right to change the bill",
       change,
       [](BillsRef& b) { b->BillDel(kBill, 2); },
       "",
       {Row(kBill, 1, 1, "李四"), Row(kOtherBill, 1, 0, "null")}},
      {"auditing under the right",
       audit,
       [](BillsRef& b) { b->SetAid(kBill, 2, "Admin"); },
       "",
       {Row(kBill, 1, 1, "李四"), Row(kBill, 2, 1, "Admin"), Row(kOtherBill, 1, 0, "null")}},
      {"withdrawing under the right",
       withdraw,
       [](BillsRef& b) { b->CanelAid(kBill, 1); },
       "",
       {Row(kBill, 1, 0, ""), Row(kBill, 2, 0, "null"), Row(kOtherBill, 1, 0, "null")}},
      {"a batch over every type audits the types whose right is held",
       otherAudit + batch,
       [](BillsRef& b) { b->AllAudit(0, "", "", 0, 0, "", "Admin", "2024-12-31"); },
       "",
       {Row(kBill, 1, 1, "李四"), Row(kBill, 2, 0, "null"), Row(kOtherBill, 1, 1, "Admin")}},
      {"the super user holds every right, as the windows let it",
       "",
       [](BillsRef& b) { b->SetAid(kBill, 2, std::string(kSuperUserName)); },
       "",
       {Row(kBill, 1, 1, "李四"), Row(kBill, 2, 1, std::string(kSuperUserName)),
        Row(kOtherBill, 1, 0, "null")},
       kSuperUser},
  };
  const std::string audits =
      "select t, l_billid, coalesce(l_Aid::text, 'null'), coalesce(l_aidmen, 'null') from "
      "(select 28 as t, l_billid, l_Aid, l_aidmen from ta_28 union all "
      "select 30, l_billid, l_Aid, l_aidmen from ta_30) b order by 1, 2";
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_28; delete from ta_29; delete from ta_30; delete from ta_31");
    StoreBill(kBill, 1, "2024-03-05", "张三", 1);
    accountSet_.Exec("update ta_28 set l_aidmen = '李四'");
    StoreBill(kBill, 2);
    StoreBill(kOtherBill, 1);
    // The operator logged in anew, holding these rights.
    // The super user goes by its own name.
    LogInAgain(
        {.ztId = accountSet_.ztId(),
         .userId = c.userId,
         .userName = c.userId == kSuperUser ? std::nullopt : std::optional<std::string>("Admin"),
         .rights = c.rights},
        workstation_.computerName());
    messages_.Clear();
    const Lines before = Query(audits);
    const size_t logged = LogSize();
    auto bills = Bills();
    c.call(bills);
    if (c.told.empty()) {
      EXPECT_FALSE(bills.Failed()) << c.why;
      EXPECT_EQ(messages_.Count(), 0u) << c.why;
      EXPECT_EQ(Query(audits), c.audits) << c.why;
      continue;
    }
    EXPECT_TRUE(bills.Failed()) << c.why;
    EXPECT_EQ(Query(audits), before) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
    EXPECT_NE(LogFrom(logged).find(c.told), std::string::npos) << c.why << " not logged";
  }
  // A type that defines no audit right leaves its audit to every login.
  accountSet_.Exec("update ta_30 set l_Aid = 0, l_aidmen = null");
  accountSet_.Exec("delete from TA_SmallPurview where l_PurivewID = $1 and l_Name = '审核'",
                   {kOtherBill});
  LogInAgain({.ztId = accountSet_.ztId(), .userId = kClerk, .userName = "Admin", .rights = ""},
             workstation_.computerName());
  messages_.Clear();
  auto bills = Bills();
  bills->SetAid(kOtherBill, 1, "Admin");
  EXPECT_FALSE(bills.Failed());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Query("select l_Aid, l_aidmen from ta_30"), Lines{Row(1, "Admin")});
}

// A workstation with more than one session row is one login to the middle tier: the operator an
// audit is made as and the rights it is made under are those of one row, the workstation's first
// row a running program holds (its login), never the operator of one row with the rights of
// another; a row no running program holds is no login.
TEST_F(BillTableAudit, TheOperatorAndTheRightsOfACallAreThoseOfOneRow) {
  const std::string audit =
      Query("select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = $1 and l_Name = $2",
            {kBill, std::string("审核")})
          .at(0) +
      ",";
  const std::string computer = workstation_.computerName();
  // Not the super user (0), who holds every right whatever a row lists.
  constexpr int kOrdinaryOperatorId = 1;
  struct Written {
    std::string userName;
    std::string rights;
    bool held;  // written by a login that runs, else left behind by a program that is gone
  };
  struct Case {
    const char* why;
    std::vector<Written> rows;  // in the order they were written
    std::string told;           // empty: Admin's audit is done
  } cases[] = {
      {"the login with the right, a later one without it",
       {{"Admin", audit, true}, {"王五", "", true}},
       ""},
      {"the login without the right, a later one with it",
       {{"Admin", "", true}, {"王五", audit, true}},
       "您没有审核功能的权限!"},
      {"a row left behind with the right, then the login without it",
       {{"王五", audit, false}, {"Admin", "", true}},
       "您没有审核功能的权限!"},
      {"a row left behind of another operator, then the login with the right",
       {{"王五", audit, false}, {"Admin", audit, true}},
       ""},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_28; delete from ta_29");
    StoreBill(kBill, 2);
    workstation_.systemDatabase().Exec("DELETE FROM l_CurrUser WHERE l_ComputerName = $1",
                                       {computer});
    for (const Written& row : c.rows) {
      if (row.held) {
        StoreLogin({.ztId = accountSet_.ztId(),
                    .userId = kOrdinaryOperatorId,
                    .userName = row.userName,
                    .rights = row.rights},
                   computer);
        continue;
      }
      workstation_.systemDatabase().Exec(
          "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_ServerPassword, "
          "l_StartDate, l_UserID, l_UserName, l_LoginTime, l_Right, l_ManagerID, l_ManagerName, "
          "l_PayBillDate, l_ComputerName, l_Bwb, l_TradeName, l_Property, l_Extern) "
          "VALUES ($1, '测试账套', $2, $3, '', current_date, $7, $4, current_date, $5, 0, '', "
          "current_date, $6, '人民币', '', 0, '')",
          {accountSet_.ztId(), TestServer::Get().Address(), TestServer::Get().user, row.userName,
           row.rights, computer, kOrdinaryOperatorId});
    }
    messages_.Clear();
    auto bills = Bills();
    bills->SetAid(kBill, 2, "Admin");
    if (c.told.empty()) {
      EXPECT_FALSE(bills.Failed()) << c.why;
      EXPECT_EQ(messages_.Count(), 0u) << c.why;
      EXPECT_EQ(Audits(kBill), Lines{Row(2, 1, "Admin")}) << c.why;
      continue;
    }
    EXPECT_TRUE(bills.Failed()) << c.why;
    EXPECT_EQ(Audits(kBill), Lines{Row(2, 0, "null")}) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
  }
}

// Audits and deletions of the same bills from many workstations at once: of each pair exactly
// one is done, and the other is told; an audited bill is never gone.
TEST_F(BillTableAudit, OfAnAuditAndADeletionOfOneBillExactlyOneIsDone) {
  constexpr int kPairs = 8;
  for (int n = 1; n <= kPairs; ++n) StoreBill(kBill, n);
  const auto done = [&](std::function<void(BillsRef&)> call) {
    return std::async(std::launch::async, [this, call] {
      auto bills = Bills();
      call(bills);
      return !bills.Failed();
    });
  };
  std::vector<std::future<bool>> audits, deletions;
  for (int n = 1; n <= kPairs; ++n) {
    audits.push_back(done([n](BillsRef& b) { b->SetAid(kBill, n, kOperator); }));
    deletions.push_back(done([n](BillsRef& b) { b->BillDel(kBill, n); }));
  }
  for (int n = 1; n <= kPairs; ++n) {
    const bool audited = audits[n - 1].get(), deleted = deletions[n - 1].get();
    EXPECT_NE(audited, deleted) << n;
    EXPECT_EQ(Query("select l_Aid from ta_28 where l_billid = $1", {n}),
              audited ? Lines{"1"} : Lines{})
        << n;
  }
  EXPECT_EQ(messages_.Count(), static_cast<size_t>(kPairs));
}

TEST_F(BillTableAudit, BatchAuditOfOneBillType) {
  struct Bill {
    int32_t number;
    const char* date;
    const char* recordMen;
    int32_t aid;
  } stored[] = {
      {1, "2024-03-01", "张三", 0}, {2, "2024-03-10", "张三", 0},   {3, "2024-03-05", "李四", 0},
      {4, "2024-04-01", "张三", 0}, {5, "2024-03-02", "Admin ", 0}, {6, "2024-03-03", "张三", 2},
  };
  LogInAgain({.ztId = accountSet_.ztId(), .userName = "admin", .rights = BillRightsOf(accountSet_.ztId()) + "5017,"},
             workstation_.computerName());
  struct Case {
    const char* why;
    std::string date1, date2;
    int32_t min, max;
    std::string makeBillName;
    Lines audited;                // the bills audited by admin
    std::vector<int32_t> answer;  // audited, left as admin's own, left without a maker
  } cases[] = {
      {"no condition: up to the login date, not the auditor's own, not audited yet",
       "",
       "",
       0,
       100,
       "",
       {"1", "2", "3", "6"},
       {4, 1, 0}},
      {"a date range", "2024-03-02", "2024-03-05", 0, 0, "", {"3", "6"}, {2, 1, 0}},
      {"a number range", "", "", 2, 3, "", {"2", "3"}, {2, 0, 0}},
      {"the bills one operator entered", "", "", 0, 0, "张三", {"1", "2", "6"}, {3, 0, 0}},
      {"a date range ending after the login date",
       "2024-03-01",
       "2024-12-31",
       0,
       0,
       "",
       {"1", "2", "3", "6"},
       {4, 1, 0}},
  };
  const std::string auditedByAdmin =
      "select l_billid from ta_28 where l_aidmen = 'admin' order by l_billid";
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_28; delete from ta_29");
    for (const Bill& b : stored) StoreBill(kBill, b.number, b.date, b.recordMen, b.aid);
    // Counting first audits nothing and says what the audit will do.
    EXPECT_EQ(Bills()->AllAuditCounts(kBill, c.date1, c.date2, c.min, c.max, c.makeBillName,
                                      "admin", "2024-03-20"),
              Variant::IntList(c.answer))
        << c.why;
    EXPECT_EQ(Query(auditedByAdmin), Lines{}) << c.why;
    EXPECT_EQ(Bills()->AllAudit(kBill, c.date1, c.date2, c.min, c.max, c.makeBillName, "admin",
                                "2024-03-20"),
              Variant::IntList(c.answer))
        << c.why;
    EXPECT_EQ(Query(auditedByAdmin), c.audited) << c.why;
  }
  // A bill without a maker is left and counted as such.
  accountSet_.Exec("update ta_28 set l_Aid = 0 where l_billid = 1");
  accountSet_.Exec("update ta_28 set l_recordmen = null where l_billid = 1");
  EXPECT_EQ(Bills()->AllAudit(kBill, "", "", 1, 1, "", "admin", "2024-03-20"),
            Variant::IntList({0, 0, 1}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableAudit, BatchAuditOverEveryBillTypeIsWholeOrNothing) {
  LogInAgain(
      {.ztId = accountSet_.ztId(), .userName = "李四", .rights = BillRightsOf(accountSet_.ztId()) + "5017,"},
      workstation_.computerName());
  StoreBill(kBill, 1);
  StoreBill(kOtherBill, 1);
  StoreBill(52, 1);
  StoreBill(kBill, 2, "2024-03-05", "李四");
  EXPECT_EQ(Bills()->AllAudit(0, "", "", 0, 0, "", "李四", "2024-03-20"),
            Variant::IntList({3, 1, 0}));
  EXPECT_EQ(Audits(kBill), (Lines{Row(1, 1, "李四"), Row(2, 0, "null")}));
  EXPECT_EQ(Audits(kOtherBill), Lines{Row(1, 1, "李四")});
  EXPECT_EQ(Audits(52), Lines{Row(1, 1, "李四")});

  // One bill type that cannot be audited (another workstation holds its bills) fails the
  // whole batch, the operator told the bills are in use elsewhere.
  accountSet_.Exec(
      "update ta_28 set l_Aid = 0, l_aidmen = null; update ta_30 set l_Aid = 0;"
      "update ta_52 set l_Aid = 0, l_aidmen = null");
  const Lines before = Snapshot();
  {
    const TableHold hold(accountSet_.name(), {"ta_52"});
    EXPECT_EQ(Bills()->AllAudit(0, "", "", 0, 0, "", "李四", "2024-03-20"), Variant::Int(0));
  }
  EXPECT_EQ(ChangesSince(before), Lines{});
  EXPECT_TRUE(InUseElsewhereTold(messages_, workstation_.install()));
}

TEST_F(BillTableAudit, TheAuditStateOfTheBills) {
  StoreBill(kBill, 3, "2024-03-01", "张三", 0);
  StoreBill(kBill, 1, "2024-03-02", "张三", 1);
  StoreBill(kBill, 2, "2024-03-09", "张三", 2);
  StoreBill(kBill, 4, "2024-03-30", "张三", 1);
  accountSet_.Exec("update ta_28 set l_aidmen = '李四' where l_Aid > 0");
  struct Case {
    int32_t flag;
    Lines grid;
  } cases[] = {
      {0, {"columns 4", Row(3, "2024-03-01", 0, "")}},
      {1, {"columns 4", Row(1, "2024-03-02", 1, "李四"), Row(2, "2024-03-09", 2, "李四")}},
      {2,
       {"columns 4", Row(3, "2024-03-01", 0, ""), Row(1, "2024-03-02", 1, "李四"),
        Row(2, "2024-03-09", 2, "李四")}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Bills()->AuditState(kBill, c.flag, "2024-03-20")), c.grid) << c.flag;
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Bills()->AuditState(kBill, 3, "2024-03-20"), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(BillTableAudit, ThePrintedMarkTheVoucherNoteAndTheConfirmation) {
  StoreBill(kBill, 1);
  auto bills = Bills();
  EXPECT_EQ(bills->SetCheckUNAID(kBill, 1, 1), Variant::Int(0));
  EXPECT_EQ(bills->SetCheckUNAID(kBill, 1, 0), Variant::Int(0));
  EXPECT_EQ(bills->SetCheckUNAID(kBill, 1, 0), Variant::Int(0));
  EXPECT_EQ(bills->SetCheckUNAID(kBill, 1, 1), Variant::Int(1));
  EXPECT_EQ(bills->SetCheckUNAID(kBill, 9, 1), Variant::Int(0));

  EXPECT_EQ(bills->CurrentPzInformation(kBill, 1), Variant::Text(""));
  accountSet_.Exec("update ta_28 set l_pzInformation = '记-12号凭证'");
  EXPECT_EQ(bills->CurrentPzInformation(kBill, 1), Variant::Text("记-12号凭证"));
  EXPECT_EQ(bills->CurrentPzInformation(kBill, 9), Variant::Text(""));

  EXPECT_EQ(bills->DDStop(kBill, 1, 2), Variant::Int(0));
  EXPECT_EQ(bills->DDStop(kBill, 1, 5), Variant::Int(0));
  EXPECT_EQ(bills->DDStop(kBill, 1, 2), Variant::Int(5));
  EXPECT_EQ(bills->DDStop(kBill, 1, 0), Variant::Int(0));
  EXPECT_EQ(bills->DDStop(kBill, 1, 2), Variant::Int(0));
  EXPECT_EQ(Query("select l_UNAid, l_stopDD from ta_28"), Lines{Row(1, 0)});
}

}  // namespace
}  // namespace koval::test
