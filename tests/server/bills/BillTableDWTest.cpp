// The DW bill set's other services on the delivered products (ta_9), plan bills (50), receipts
// (40), sales orders (52) and deliveries (54).
#include <regex>

#include "tests/server/bills/BillSetsFixture.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

constexpr int32_t kSpecial = 1560000;  // the category the counts leave out

class BillTableDW : public BillSetsFixture {
 protected:
  void SetUp() override {
    Put(9, "l_id, l_firstid, l_1245, l_27, l_28, l_29", {10001, kSpecial, 9, 9, 9, 9});
    Put(9, "l_id, l_firstid, l_1245, l_27, l_28, l_29", {10002, 10000, 9, 9, 9, 9});
  }
  Lines Prices() {
    return Query(
        "select l_id, l_1245, l_27, l_28, l_29 from ta_9 where l_id in (10001, 10002)"
        " order by l_id");
  }
  // A bill of `table` made from bill `from` (its l_DDBillID).
  void MadeFrom(int32_t table, int32_t number, int32_t from) {
    PutHead(table, number, "2024-03-01", 0, "l_DDBillID", {from});
    PutRow(table + 1, number, 1, "l_DDbillid", {from});
  }
};

// Each value is its whole figure, thousands marks read past; a missing one reads 0, and so do the
// levels after it. (A value that is no figure or lacks its closing ",", a group without its
// closing ";" and a product that is not there are refused: see the refusals' tests.)
TEST_F(BillTableDW, PriceLevelsAreWrittenPerProduct) {
  struct Case {
    const char* text;
    Lines prices;
  } cases[] = {
      {"10001,5,6,7,8,;", {"10001|5|6|7|8", "10002|9|9|9|9"}},
      {"10001,5,;", {"10001|5|0|0|0", "10002|9|9|9|9"}},
      {"10001,1.25,-2,3,4,;10002,1,2,3,4,;", {"10001|1.25|-2|3|4", "10002|1|2|3|4"}},
      {"", {"10001|9|9|9|9", "10002|9|9|9|9"}},
      {"10001,5,6,7,8,9,;", {"10001|5|6|7|8", "10002|9|9|9|9"}},
      {"10001, 1234.5 ,,; ", {"10001|1234.5|0|0|0", "10002|9|9|9|9"}},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("update ta_9 set l_1245 = 9, l_27 = 9, l_28 = 9, l_29 = 9");
    com::Ref<IBillTable> bills = Bills();
    EXPECT_EQ(bills->DW_TJD(0, c.text), Variant()) << c.text;
    EXPECT_FALSE(bills.Failed()) << c.text;
    EXPECT_EQ(Prices(), c.prices) << c.text;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// Price levels are a change of each product whose prices they change: its version moves on as the
// change of the workstation that stored them (another, a program of its own), so a product window
// that read it before is told; prices a product holds already move nothing.
TEST_F(BillTableDW, PriceLevelsAreAChangeOfTheProductsTheyChange) {
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  const auto storeThere = [&](const std::string& text) {
    int status = -1;
    const std::string output = CallAsWorkstation(
        KOVAL_MTCALL, other.computerName(), "Billcore.BillTable DW_TJD 0 \"" + text + "\"", status);
    EXPECT_EQ(status, 0) << output;
  };
  const std::string marks =
      "select l_rowid, l_version, l_computer from ta_ChangeStamp where l_tableid = 9 and "
      "l_version > 0 order by l_rowid";
  storeThere("10001,5,6,7,8,;10002,9,9,9,9,;");
  EXPECT_EQ(Prices(), (Lines{"10001|5|6|7|8", "10002|9|9|9|9"}));
  EXPECT_EQ(Query(marks), Lines{"10001|1|" + other.computerName()});
  storeThere("10001,5,6,7,8,;");
  EXPECT_EQ(Query(marks), Lines{"10001|1|" + other.computerName()});
  storeThere("10002,9,9,9,1,;10001,5,6,7,9,;");
  EXPECT_EQ(Query(marks),
            (Lines{"10001|2|" + other.computerName(), "10002|1|" + other.computerName()}));
}

// Undoing the bills made from an order changes them and the order: each plan bill deleted and the
// order move their versions on, so a window that read one of them before is told instead of
// storing it back; an order with nothing left to undo moves nothing.
TEST_F(BillTableDW, UndoingIsAChangeOfTheBillsItDeletesAndOfTheOrder) {
  PutHead(52, 1, "2024-03-01", 0, "l_ddBillid, l_ddtag", {8, 2});
  PutRow(53, 1, 1, "l_ddBillid, l_ddtag", {8, 2});
  MadeFrom(50, 1, 1);
  MadeFrom(50, 2, 1);
  const int32_t plan = Bills()->BillStamp(50, 1).asInt();
  const int32_t order = Bills()->BillStamp(52, 1).asInt();
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  const auto undoThere = [&] {
    int status = -1;
    const std::string output = CallAsWorkstation(KOVAL_MTCALL, other.computerName(),
                                                 "Billcore.BillTable DelteDDDW 52 1", status);
    EXPECT_EQ(status, 0) << output;
  };
  undoThere();
  const auto stamps = [&] {
    return std::vector<Variant>{Bills()->BillStamp(50, 1), Bills()->BillStamp(50, 2),
                                Bills()->BillStamp(52, 1)};
  };
  const std::vector<Variant> after{Variant::Int(plan + 1), Variant::Int(1),
                                   Variant::Int(order + 1)};
  EXPECT_EQ(stamps(), after);
  undoThere();
  EXPECT_EQ(stamps(), after);

  messages_.Clear();
  auto bills = Bills();
  bills->BillDelStamped(50, 1, plan);
  EXPECT_TRUE(bills.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此单据已被删除");
  EXPECT_EQ(Query("select count(*) from ta_50"), Lines{"0"});
}

TEST_F(BillTableDW, TheNumberGoesIntoTheHeadControlOfTheBillType) {
  for (int32_t table : {54, 56}) {
    PutHead(table, 1, "2024-03-01");
    PutHead(table, 2, "2024-03-01");
  }
  Bills()->DWSaveSJ(54, 1, 31);
  Bills()->DWSaveSJ(56, 2, 32);
  EXPECT_EQ(Query("select l_billid, coalesce(ll_151::text, 'null') from ta_54 order by l_billid"),
            (Lines{"1|31", "2|null"}));
  EXPECT_EQ(Query("select l_billid, coalesce(ll_159::text, 'null') from ta_56 order by l_billid"),
            (Lines{"1|null", "2|32"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// The number stored into a bill's head is a change of the bill: a window that read the bill before
// another workstation (a program of its own) stored it is told who changed it, and its deletion
// deletes nothing. The number the bill holds already, stored again, changes nothing.
TEST_F(BillTableDW, ANumberStoredElsewhereIsToldToAWindowThatReadTheBillBefore) {
  PutHead(54, 1, "2024-03-01");
  const int32_t read = Bills()->BillStamp(54, 1).asInt();
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  const auto storeThere = [&](int32_t number) {
    int status = -1;
    const std::string output =
        CallAsWorkstation(KOVAL_MTCALL, other.computerName(),
                          "Billcore.BillTable DWSaveSJ 54 1 " + S(number), status);
    EXPECT_EQ(status, 0) << output;
  };
  storeThere(31);
  EXPECT_EQ(Bills()->BillStamp(54, 1), Variant::Int(read + 1));
  storeThere(31);
  EXPECT_EQ(Bills()->BillStamp(54, 1), Variant::Int(read + 1));

  messages_.Clear();
  auto bills = Bills();
  bills->BillDelStamped(54, 1, read);
  EXPECT_TRUE(bills.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text,
                               std::regex("此单据已被" + other.computerName() +
                                          "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!")))
      << messages_.Messages()[0].text;
  EXPECT_EQ(Query("select l_billid, ll_151 from ta_54"), Lines{"1|31"});
}

TEST_F(BillTableDW, AnOrderCarriedFurtherDownItsChain) {
  for (int32_t order : {1, 2, 3, 4}) PutHead(52, order, "2024-03-01");
  MadeFrom(50, 1, 1);
  MadeFrom(40, 1, 1);  // a receipt of plan bill 1
  MadeFrom(50, 2, 2);  // a plan bill that nothing follows
  MadeFrom(54, 1, 3);  // a delivery
  struct Case {
    int32_t order;
    int32_t carried;
  } cases[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}};
  for (const Case& c : cases) EXPECT_EQ(Bills()->UnAidDW(52, c.order), Variant::Int(c.carried));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableDW, UndoingTheBillsMadeFromAnOrder) {
  for (int32_t order : {1, 2, 4}) {
    PutHead(52, order, "2024-03-01", 0, "l_ddBillid, l_ddtag", {8, 2});
    PutRow(53, order, 1, "l_ddBillid, l_ddtag", {8, 2});
  }
  MadeFrom(50, 1, 1);
  MadeFrom(50, 2, 1);
  MadeFrom(50, 3, 2);
  for (int32_t order : {1, 4}) EXPECT_EQ(Bills()->DelteDDDW(52, order), Variant());
  EXPECT_EQ(Query("select l_billid from ta_50 order by l_billid"), Lines{"3"});
  EXPECT_EQ(Query("select l_billid from ta_51 order by l_billid"), Lines{"3"});
  const Lines states{"1|0|0", "2|8|2", "4|0|0"};
  EXPECT_EQ(Query("select l_billid, l_ddBillid, l_ddtag from ta_52 order by l_billid"), states);
  EXPECT_EQ(Query("select l_billid, l_ddBillid, l_ddtag from ta_53 order by l_billid"), states);
  EXPECT_EQ(messages_.Count(), 0u);
}

// The plan bills made from an order go as the bill window deletes a bill: none once one of them is
// audited (naming it), and only by a login holding the plan bills' 修改 right; an order that is not
// there is named; a refusal is logged and changes nothing.
TEST_F(BillTableDW, PlanBillsAreUndoneUnderTheirDeletionRightAndNeverOnceAudited) {
  const std::string change =
      Query(
          "select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = 50 and "
          "l_Name = '修改'")
          .at(0) +
      ",";
  PutHead(52, 1, "2024-03-01", 0, "l_ddBillid, l_ddtag", {8, 2});
  MadeFrom(50, 1, 1);
  MadeFrom(50, 2, 1);
  accountSet_.Exec("update ta_50 set l_Aid = 1, l_aidmen = '李四' where l_billid = 2");
  const std::string stored =
      "select 'plan', l_billid, coalesce(l_Aid, 0) from ta_50 union all "
      "select 'order', l_ddBillid, l_ddtag from ta_52 order by 1, 2";
  struct Case {
    const char* why;
    std::string rights;
    int32_t userId;
    std::string told;  // empty: undone
    int32_t order = 1;
  } cases[] = {
      {"an order that is not there", "", 0, "第9号单据不存在,不能删除!", 9},
      {"one of them audited, by the super user", "", 0, "第2号单据已经审核,不能删除!"},
      {"a login without the plan bills' 修改 right", "", 1, "您没有操作此功能的权限!"},
      {"a login holding it", change, 1, ""},
  };
  for (const Case& c : cases) {
    if (c.told.empty()) accountSet_.Exec("update ta_50 set l_Aid = 0, l_aidmen = ''");
    LogInAgain({.ztId = accountSet_.ztId(), .userId = c.userId, .rights = c.rights},
               workstation_.computerName());
    messages_.Clear();
    const Lines before = Query(stored);
    const size_t logged = workstation_.install().ServerLog().size();
    auto bills = Bills();
    EXPECT_EQ(bills->DelteDDDW(52, c.order), Variant()) << c.why;
    if (c.told.empty()) {
      EXPECT_FALSE(bills.Failed()) << c.why;
      EXPECT_EQ(messages_.Count(), 0u) << c.why;
      EXPECT_EQ(Query(stored), Lines{"order|0|0"}) << c.why;
      continue;
    }
    EXPECT_TRUE(bills.Failed()) << c.why;
    EXPECT_EQ(Query(stored), before) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(c.told), std::string::npos)
        << c.why;
  }
}

TEST_F(BillTableDW, TheQuantitiesOfADeliveryLeaveTheSpecialCategoryOut) {
  const db::Param null = nullptr;
  struct Line {
    int32_t bill;
    int32_t product;
    db::Param quantity;
    db::Param second;
  } lines[] = {{1, 10001, 5, 1}, {1, 10002, 2, 0.5}, {1, 10002, null, 1}, {3, 10001, 4, 4}};
  int32_t row = 0;
  for (const Line& l : lines)
    PutRow(55, l.bill, ++row, "l_230, l_236, l_239", {l.product, l.quantity, l.second});
  struct Case {
    const char* why;
    int32_t table;
    int32_t bill;
    Lines grid;
  } cases[] = {
      {"a delivery", 54, 1, {"columns 2", "2.00000000|1.50000000"}},
      {"a delivery without rows", 54, 2, {"columns 2", "|"}},
      {"only products of the category", 54, 3, {"columns 2", "|"}},
      {"another bill type", 56, 1, {"columns 2", "0|0"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Bills()->FillCountDW(c.table, c.bill)), c.grid) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableDW, TheProductsOfTheSpecialCategoryBetweenCommas) {
  accountSet_.Exec("update ta_9 set l_firstid = 10000 where l_id = 10001");
  EXPECT_EQ(Bills()->DWGJID(), Variant::Text(","));
  Put(9, "l_id, l_firstid", {10007, kSpecial});
  Put(9, "l_id, l_firstid", {10003, kSpecial});
  EXPECT_EQ(Bills()->DWGJID(), Variant::Text(",10003,10007,"));
}

// Without a login there is nothing to connect to: every answer is the failure's, nothing is
// shown.
TEST(BillTableBillSetsWithoutLogin, AnswerFailureAndShowNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_TRUE(bills);
  EXPECT_EQ(bills->DWGJID(), Variant::Text(""));
  EXPECT_EQ(bills->SaveBillDataDW(62, BillSaveRecord{}.ToVariant(), "", "5,", "", "", "", "", ""),
            Variant::Int(0));
  for (const Variant& answer : {bills->DWHKD(1, 5, 1), bills->FillCBBillGrid(183, 1, "2024-03-05"),
                                bills->RQ_FillBill(20, 1), bills->RQ_CheckHT("HT-01", 1),
                                bills->G_CheckCPBiLL(24, 1, 1, 1, 0), bills->G_CPIDToBMName("K-1"),
                                bills->DW_TJD(0, "1,2,;"), bills->RQ_DBDZF()})
    EXPECT_EQ(answer, Variant());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
