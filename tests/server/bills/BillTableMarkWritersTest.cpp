// The bill-set services that write into stored bills are changes of the bills they write: the
// settled figures of settlement bills (36/37), a bill's serial of its date, and the settlement
// marks receipts (62/63) leave on the deliveries (54) they settle.
#include <functional>
#include <utility>

#include "tests/server/bills/BillSetsFixture.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

class BillTableMarkWriters : public BillSetsFixture {};

// Each writer moves the version of the bill it changes once, so the bill's deletion by another
// workstation (a program of its own) on the version read before is refused naming the change and
// deletes nothing; the same write again changes nothing and moves nothing.
TEST_F(BillTableMarkWriters, AWriteIntoABillIsAChangeOfTheBillToldToAStaleWindow) {
  // Settlement bill 3: its row settles its quantity. Bill 4, of the stale kind, its row dated 15
  // days back without quantity: it settles nothing.
  PutHead(36, 3, "2024-03-01");
  PutRow(37, 3, 1, "l_2148, l_2158, l_250", {2, 5, 99});
  PutHead(36, 4, "2024-01-01", 0, "ll_96", {10000});
  accountSet_.Exec(
      "insert into ta_37 (l_billid, l_id, l_date, l_2148, l_250)"
      " values (4, 2, current_date - 15, 0, 7)");
  // Delivery 5 takes a serial; deliveries 7 and 8 are settled by receipts 1 and 2.
  for (int32_t number : {5, 7, 8}) PutHead(54, number, "2024-03-01");
  accountSet_.Exec("update ta_54 set l_FKtag = 2 where l_billid = 8");
  PutHead(62, 2, "2024-03-01", 1, "ll_177", {5});
  PutRow(63, 2, 1, "l_317, l_DWFHTableID, l_DWFHBillID", {10, 54, 8});
  // A new receipt settling delivery 7, then the same receipt saved again as it stands.
  int32_t receipt = 0;
  const auto settles7 = [&] {
    const Variant saved =
        Bills()->SaveBillDataDW(62, Record(receipt, receipt == 0).ToVariant(), "'10','第1笔',\t;",
                                "5,", "54;", "7;", "1;", "", "");
    receipt = saved.asInt();
    return saved;
  };

  struct Case {
    const char* writer;
    int32_t table;
    int32_t bill;
    std::function<Variant()> write;
    // What the write stored: a query and its answer.
    std::pair<std::string, Lines> stored;
  } cases[] = {
      {"RQ_DBD_AlterData",
       36,
       3,
       [&] { return Bills()->RQ_DBD_AlterData(36, 3, 0); },
       {"select l_250 from ta_37 where l_billid = 3", Lines{"2"}}},
      {"RQ_DBDZF",
       36,
       4,
       [&] { return Bills()->RQ_DBDZF(); },
       {"select l_250 from ta_37 where l_billid = 4", Lines{"0"}}},
      {"BilllDateID",
       54,
       5,
       [&] { return Bills()->BilllDateID(54, "", 5, 0, 9); },
       {"select l_BillDateID from ta_54 where l_billid = 5", Lines{"9"}}},
      {"SaveBillDataDW",
       54,
       7,
       settles7,
       {"select l_FKtag from ta_54 where l_billid = 7", Lines{"1"}}},
      {"DelDataDW",
       54,
       8,
       [&] { return Bills()->DelDataDW(62, 2); },
       {"select l_FKtag from ta_54 where l_billid = 8", Lines{"0"}}},
  };
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    const int32_t read = Bills()->BillStamp(c.table, c.bill).asInt();
    messages_.Clear();
    c.write();
    EXPECT_EQ(messages_.Count(), 0u);
    EXPECT_EQ(Query(c.stored.first), c.stored.second);
    EXPECT_EQ(Bills()->BillStamp(c.table, c.bill).asInt(), read + 1);
    c.write();
    EXPECT_EQ(Query(c.stored.first), c.stored.second);
    EXPECT_EQ(Bills()->BillStamp(c.table, c.bill).asInt(), read + 1);

    int status = -1;
    const std::string output = CallAsWorkstation(
        KOVAL_MTCALL, other.computerName(),
        "Billcore.BillTable BillDelStamped " + S(c.table) + " " + S(c.bill) + " " + S(read),
        status);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("此单据已被"), std::string::npos) << output;
    EXPECT_EQ(Query("select count(*) from ta_" + S(c.table) + " where l_billid = " + S(c.bill)),
              Lines{"1"});
  }
}

// A write into a bill that is not there changes nothing and is no success: it is refused naming
// the bill, and no mark is kept for it.
TEST_F(BillTableMarkWriters, AWriteIntoABillThatIsNotThereIsRefusedNamingIt) {
  PutHead(52, 1, "2024-03-01");
  PutHead(54, 1, "2024-03-01");
  struct Case {
    const char* writer;
    std::function<void(com::Ref<IBillTable>&)> write;
    std::string told;
  } cases[] = {
      {"DDStop confirming", [](auto& b) { b->DDStop(52, 9, 1); }, "第9号单据不存在,不能确认!"},
      {"DDStop withdrawing", [](auto& b) { b->DDStop(52, 9, 0); },
       "第9号单据不存在,不能撤销确认!"},
      {"DDStop with another tag", [](auto& b) { b->DDStop(52, 9, 5); },
       "第9号单据不存在,不能确认!"},
      {"DDStopStamped", [](auto& b) { b->DDStopStamped(52, 9, 1, 0); },
       "第9号单据不存在,不能确认!"},
      {"DWSaveSJ", [](auto& b) { b->DWSaveSJ(54, 9, 31); }, "第9号单据不存在,不能保存结算单号!"},
      {"SetCheckUNAID", [](auto& b) { b->SetCheckUNAID(28, 9, 0); },
       "第9号单据不存在,不能标记为已打印!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    messages_.Clear();
    auto bills = Bills();
    c.write(bills);
    EXPECT_TRUE(bills.Failed());
    EXPECT_EQ(test::MessageTexts(messages_), Lines{c.told});
  }
  EXPECT_EQ(Query("select count(*) from ta_ChangeStamp where l_rowid = 9"), Lines{"0"});
  EXPECT_EQ(Query("select coalesce(l_stopDD, 0) from ta_52"), Lines{"0"});
  EXPECT_EQ(Query("select coalesce(ll_151::text, 'null') from ta_54"), Lines{"null"});
}

}  // namespace
}  // namespace koval::test
