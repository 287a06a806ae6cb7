#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <utility>

#include "platform/com/CallStatus.h"
#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/Command.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TableHold.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

// A head and rows of the test bill, as the bill window writes them.
const std::string kStaleHead = "1,'急件',50004,7,";
const std::string kStaleRow = "50004,'2.5','2024-03-01',3,'电汇',50004,'第一行',\t;";
const std::string kStaleRowHere = "50004,'333','2024-03-01',3,'电汇',50004,'第一行',\t;";
const std::string kStaleRowThere = "50004,'444','2024-03-01',3,'电汇',50004,'第一行',\t;";

// Two workstations on one bill: this test's own, and another where 李四 is logged in. A call
// goes as the workstation that As() named last.
class BillTableStale : public BillTableFixture {
 protected:
  void SetUp() override {
    bill_ = DefineTestBill();
    other_ = std::make_unique<Workstation>(
        Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
    // Made by a third operator, so that either workstation's may audit it.
    As(workstation_);
    OtherMaker(accountSet_.ztId(), "张三").Make([&] {
      EXPECT_EQ(Save(bill_.id, Record(0, true), kStaleRow, kStaleHead), Variant::Int(1));
    });
  }
  void TearDown() override {
    As(*other_);
    other_.reset();
  }

  static void As(const Workstation& ws) { setenv("COMPUTERNAME", ws.computerName().c_str(), 1); }

  int32_t ReadStamp() { return Bills()->BillStamp(bill_.id, 1).asInt(); }
  // The saved bill 1 stored again with one row, as a window that read `stamp` with it; the
  // answer, and whether the call failed.
  std::pair<Variant, bool> SaveRead(int32_t stamp, const std::string& row) {
    auto bills = Bills();
    Variant answer = bills->SaveBillDataStamped(bill_.id, Record(1, false).ToVariant(), row,
                                                kStaleHead, "", "", stamp);
    return {answer, bills.Failed()};
  }
  // A call made by the other workstation as a program of its own (the call tool): its output and
  // exit status.
  std::pair<std::string, int> ThereByProgram(const std::string& call) {
    int status = -1;
    const std::string output = CallAsWorkstation(KOVAL_MTCALL, other_->computerName(),
                                                 "Billcore.BillTable " + call, status);
    return {output, status};
  }
  Lines Audit() {
    return Query("select l_Aid, coalesce(l_aidmen, '') from ta_" + S(bill_.id) +
                 " where l_billid = 1");
  }
  std::string Told() {
    return messages_.Count() ? messages_.Messages().back().text : std::string();
  }
  Lines Quantities() {
    return Query("select l_billid, l_" + S(bill_.body[1]) + " from ta_" + S(bill_.id + 1) +
                 " order by l_billid, l_id");
  }

  TestBill bill_;
  std::unique_ptr<Workstation> other_;
};

TEST_F(BillTableStale, ASaveOfABillStoredElsewhereSinceItWasReadIsRefused) {
  const int32_t readHere = ReadStamp();
  As(*other_);
  const int32_t readThere = ReadStamp();
  EXPECT_EQ(SaveRead(readThere, kStaleRowThere),
            std::make_pair(Variant::IntList({1, readThere + 1}), false));

  As(workstation_);
  messages_.Clear();
  EXPECT_EQ(SaveRead(readHere, kStaleRowHere), std::make_pair(Variant(), true));
  EXPECT_EQ(Quantities(), Lines{Row(1, 444)});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text,
                               std::regex("此单据已被" + other_->computerName() +
                                          "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!")))
      << messages_.Messages()[0].text;

  // Read again, the bill is this workstation's to store.
  const int32_t again = ReadStamp();
  EXPECT_EQ(again, readThere + 1);
  EXPECT_EQ(SaveRead(again, kStaleRowHere),
            std::make_pair(Variant::IntList({1, again + 1}), false));
  EXPECT_EQ(Quantities(), Lines{Row(1, 333)});
}

// Whatever stores a bill moves its version on: a save made on the version read, and a save that
// sends none while the bill carries none (a bill stored before versions were kept).
TEST_F(BillTableStale, EverySaveMovesTheVersionOn) {
  struct Case {
    const char* why;
    std::function<void()> store;
    bool unmarked;  // the bill's versions forgotten first
  } cases[] = {
      {"a save made on the version read",
       [&] { EXPECT_EQ(SaveRead(ReadStamp(), kStaleRowThere).second, false); }, false},
      {"a save through the method that sends none, of a bill that carries none",
       [&] { EXPECT_EQ(Save(bill_.id, Record(1, false), kStaleRow, kStaleHead), Variant::Int(1)); },
       true},
  };
  for (const Case& c : cases) {
    if (c.unmarked) accountSet_.Exec("delete from ta_ChangeStamp");
    const int32_t before = ReadStamp();
    c.store();
    EXPECT_EQ(ReadStamp(), before + 1) << c.why;
  }
  messages_.Clear();
  EXPECT_EQ(SaveRead(0, kStaleRowHere).second, true);
  EXPECT_EQ(Quantities(), Lines{Row(1, "2.5")});
}

// A new bill's version starts with its first save and is answered with its number.
TEST_F(BillTableStale, ANewBillAnswersItsVersion) {
  auto bills = Bills();
  const Variant answer = bills->SaveBillDataStamped(bill_.id, Record(0, true).ToVariant(),
                                                    kStaleRow, kStaleHead, "", "", -1);
  ASSERT_FALSE(bills.Failed());
  EXPECT_EQ(answer, Variant::IntList({2, 1}));
  EXPECT_EQ(Bills()->BillStamp(bill_.id, 2), Variant::Int(1));
  EXPECT_EQ(Bills()->BillStamp(bill_.id, 3), Variant::Int(0));
}

// A new bill's number and its mark are taken together: a save that fails once they are drawn
// leaves neither; a number given again once its bill is gone moves on the mark that bill left, as
// this workstation's change.
TEST_F(BillTableStale, ANewBillsNumberAndMarkGoTogether) {
  const auto saveNew = [&](bool& failed) {
    auto bills = Bills();
    const Variant answer = bills->SaveBillDataStamped(bill_.id, Record(0, true).ToVariant(),
                                                      kStaleRow, kStaleHead, "", "", -1);
    failed = bills.Failed();
    return answer;
  };
  const std::string heads = "ta_" + S(bill_.id), rows = "ta_" + S(bill_.id + 1);
  bool failed = false;
  {
    const TableHold hold(accountSet_.name(), {rows});
    saveNew(failed);
    EXPECT_TRUE(failed);
  }
  EXPECT_EQ(Query("select count(*) from ta_ChangeStamp where l_rowid = 2"), Lines{"0"});
  EXPECT_EQ(Query("select count(*) from " + heads + " where l_billid = 2"), Lines{"0"});

  As(*other_);
  EXPECT_EQ(saveNew(failed), Variant::IntList({2, 1}));
  accountSet_.Exec("delete from " + heads + " where l_billid = 2; delete from " + rows +
                   " where l_billid = 2");
  As(workstation_);
  EXPECT_EQ(saveNew(failed), Variant::IntList({2, 2}));
  EXPECT_FALSE(failed);
  EXPECT_EQ(Query("select l_tableid, l_version, l_computer, l_operator from ta_ChangeStamp"
                  " where l_rowid = 2"),
            Lines{Row(bill_.id, 2, workstation_.computerName(), "超级用户")});
}

// An audit is a change: another workstation's audit, made by a program of its own, moves the bill's
// version, and a save from a window that read the bill before it is refused in the save's own
// transaction, naming the auditor; the audit and the rows stay. The withdrawal moves it again.
TEST_F(BillTableStale, AStaleSaveNeverGoesOverAnAuditMadeElsewhere) {
  const int32_t readHere = ReadStamp();
  const auto [output, status] = ThereByProgram("SetAid " + S(bill_.id) + " 1 李四");
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(ReadStamp(), readHere + 1);

  messages_.Clear();
  EXPECT_EQ(SaveRead(readHere, kStaleRowHere), std::make_pair(Variant(), true));
  EXPECT_EQ(Told(), "此单据已经由李四审核,不能再次保存!");
  EXPECT_EQ(Quantities(), Lines{Row(1, "2.5")});
  EXPECT_EQ(Audit(), Lines{Row(1, "李四")});
  // Read again, it is still audited: no save goes over it.
  EXPECT_EQ(SaveRead(ReadStamp(), kStaleRowHere), std::make_pair(Variant(), true));
  EXPECT_EQ(Audit(), Lines{Row(1, "李四")});

  As(*other_);
  const int32_t audited = ReadStamp();
  ASSERT_EQ(Bills()->CanelAid(bill_.id, 1), Variant());
  EXPECT_EQ(ReadStamp(), audited + 1);
  As(workstation_);
  messages_.Clear();
  EXPECT_EQ(SaveRead(audited, kStaleRowHere), std::make_pair(Variant(), true));
  EXPECT_TRUE(std::regex_match(Told(), std::regex("此单据已被" + other_->computerName() +
                                                  "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!")))
      << Told();
  EXPECT_EQ(Quantities(), Lines{Row(1, "2.5")});
}

// An audit names its auditor, and a bill audited already is audited by nobody else: refused,
// naming who audited it; the stored audit stays.
TEST_F(BillTableStale, AnAuditNamesItsAuditorAndAnAuditedBillIsNotAuditedAgain) {
  const std::string here = LoggedInOperator();
  ASSERT_EQ(Bills()->SetAid(bill_.id, 1, here), Variant());
  const std::string again = "第1号单据已经由" + here + "审核,不能再次审核!";
  struct Case {
    const Workstation* from;
    std::string auditor;
    std::string told;
  } cases[] = {
      {other_.get(), "李四", again},
      {&workstation_, here, again},
      {&workstation_, "李四", "审核人李四不是当前登录的操作员!"},
      {&workstation_, "", "审核人不能为空!"},
      {&workstation_, "  ", "审核人不能为空!"},
  };
  for (const Case& c : cases) {
    As(*c.from);
    messages_.Clear();
    auto bills = Bills();
    bills->SetAid(bill_.id, 1, c.auditor);
    EXPECT_TRUE(bills.Failed()) << c.auditor;
    EXPECT_EQ(Told(), c.told) << c.auditor;
    EXPECT_EQ(Audit(), Lines{Row(1, here)}) << c.auditor;
  }
  As(workstation_);
  // Nor is an unaudited bill audited by nobody.
  ASSERT_EQ(Bills()->CanelAid(bill_.id, 1), Variant());
  messages_.Clear();
  auto bills = Bills();
  bills->SetAid(bill_.id, 1, "");
  EXPECT_TRUE(bills.Failed());
  EXPECT_EQ(Audit(), Lines{Row(0, "")});
}

// A save that carries no version saves over a bill only while the bill carries none or the
// caller's own last change: the call without one, from a program of its own, does not store an
// old copy over a bill another workstation changed.
TEST_F(BillTableStale, ASaveWithoutAVersionDoesNotGoOverABillAnotherWorkstationChanged) {
  ASSERT_GT(ReadStamp(), 0);
  const auto [output, status] =
      ThereByProgram("SaveBillData " + S(bill_.id) + " " +
                     HexWord(Record(1, false, "2024-03-05", "李四").ToBytes()) + " \"" +
                     kStaleRowThere + "\" \"" + kStaleHead + "\" '' ''");
  EXPECT_NE(status, 0) << output;
  EXPECT_NE(output.find("此单据已被"), std::string::npos) << output;
  EXPECT_EQ(Quantities(), Lines{Row(1, "2.5")});
  // The same from this process.
  messages_.Clear();
  EXPECT_EQ(Save(bill_.id, Record(1, false), kStaleRowHere, kStaleHead), Variant::Int(0));
  EXPECT_EQ(Quantities(), Lines{Row(1, "2.5")});
  EXPECT_NE(Told().find("请重新打开后再改!"), std::string::npos) << Told();

  // Once this workstation changed it last, its save without a version goes over it.
  ASSERT_EQ(SaveRead(ReadStamp(), kStaleRowThere).second, false);
  EXPECT_EQ(Quantities(), Lines{Row(1, 444)});
  messages_.Clear();
  EXPECT_EQ(Save(bill_.id, Record(1, false), kStaleRowHere, kStaleHead), Variant::Int(1));
  EXPECT_EQ(Quantities(), Lines{Row(1, 333)});
  EXPECT_EQ(messages_.Count(), 0u) << Told();
}

// A confirmation stored by another workstation (a program of its own) is a change of the bill: a
// window that read the bill before it is told who changed it instead of saving over it (which
// would have undone the confirmation), and its own confirmation made on that version is refused
// too; storing the flag the bill holds already moves nothing. Read again, the window's change goes
// through and answers the version it leaves.
TEST_F(BillTableStale, AConfirmationMadeElsewhereIsAChangeOfTheBill) {
  const int32_t read = ReadStamp();
  for (int confirmed = 0; confirmed < 2; ++confirmed) {
    const auto [output, status] = ThereByProgram("DDStop " + S(bill_.id) + " 1 1");
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(ReadStamp(), read + 1);
  }
  const std::regex changed("此单据已被" + other_->computerName() +
                           "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!");
  messages_.Clear();
  EXPECT_EQ(SaveRead(read, kStaleRowHere), std::make_pair(Variant(), true));
  EXPECT_TRUE(std::regex_match(Told(), changed)) << Told();
  messages_.Clear();
  {
    auto bills = Bills();
    bills->DDStopStamped(bill_.id, 1, 0, read);
    EXPECT_TRUE(bills.Failed());
  }
  EXPECT_TRUE(std::regex_match(Told(), changed)) << Told();
  const std::string flag = "select l_stopDD from ta_" + S(bill_.id);
  EXPECT_EQ(Query(flag), Lines{"1"});
  EXPECT_EQ(Quantities(), Lines{Row(1, "2.5")});

  EXPECT_EQ(Bills()->DDStopStamped(bill_.id, 1, 0, read + 1), Variant::Int(read + 2));
  EXPECT_EQ(Query(flag), Lines{"0"});
}

// A bill saved from an order by another workstation is a change of the order: the order's state
// moves on and with it the order's version, so the order's window, which read it before, is told
// who changed it instead of saving the old state back. The window that saved the bill goes on
// from the version it was answered; a save that leaves the order's state as it was moves nothing;
// the bill's deletion, putting the state back, moves it again.
TEST_F(BillTableStale, AnOrderCarriedByABillSavedElsewhereIsAChangeOfTheOrder) {
  const int32_t order = DefineOrderOf(bill_);
  ASSERT_GT(order, 0);
  const std::string orderRow = "50004,'10','2024-03-01',3,'电汇',50004,'订单行',\t;";
  const auto saveStamped = [&](int32_t table, const BillSaveRecord& record, const std::string& row,
                               const std::string& list, int32_t read) {
    auto bills = Bills();
    const Variant answer =
        bills->SaveBillDataStamped(table, record.ToVariant(), row, kStaleHead, list, list, read);
    return std::make_pair(answer, bills.Failed());
  };
  const auto orderStamp = [&] { return Bills()->BillStamp(order, 1); };
  const std::string state = "select l_DDTag from ta_" + S(order) + " where l_billid = 1";
  // The order, entered in its window here.
  ASSERT_EQ(saveStamped(order, Record(0, true), orderRow, "", -1),
            std::make_pair(Variant::IntList({1, 1}), false));
  EXPECT_EQ(Query(state), Lines{"0"});

  As(*other_);
  BillSaveRecord made = Record(0, true);
  made.DDBillID = 1;
  EXPECT_EQ(saveStamped(bill_.id, made, kStaleRow, "1,", -1),
            std::make_pair(Variant::IntList({2, 1}), false));
  EXPECT_EQ(Query(state), Lines{"1"});
  EXPECT_EQ(orderStamp(), Variant::Int(2));
  made = Record(2, false);
  made.DDBillID = 1;
  EXPECT_EQ(saveStamped(bill_.id, made, kStaleRow, "1,", 1),
            std::make_pair(Variant::IntList({2, 2}), false));
  EXPECT_EQ(orderStamp(), Variant::Int(2));

  As(workstation_);
  messages_.Clear();
  EXPECT_EQ(saveStamped(order, Record(1, false), orderRow, "", 1), std::make_pair(Variant(), true));
  EXPECT_TRUE(std::regex_match(Told(), std::regex("此单据已被" + other_->computerName() +
                                                  "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!")))
      << Told();
  EXPECT_EQ(Query(state), Lines{"1"});

  As(*other_);
  EXPECT_EQ(Bills()->BillDelStamped(bill_.id, 2, 2), Variant::Int(3));
  EXPECT_EQ(Query(state), Lines{"0"});
  EXPECT_EQ(orderStamp(), Variant::Int(3));
}

// Every change of a stored bill made on what the window read (a save, a deletion, an audit, its
// withdrawal, and the look before a question) is refused once the bill was changed, audited or
// deleted elsewhere since, in words saying which; nothing is stored.
TEST_F(BillTableStale, EveryStampedChangeIsRefusedOnABillChangedAuditedOrDeletedElsewhere) {
  using Change = std::function<void(IBillTable&, int32_t read)>;
  const std::map<std::string, Change> writers = {
      {"save",
       [&](IBillTable& b, int32_t read) {
         b.SaveBillDataStamped(bill_.id, Record(1, false).ToVariant(), kStaleRowHere, kStaleHead,
                               "", "", read);
       }},
      {"deletion", [&](IBillTable& b, int32_t read) { b.BillDelStamped(bill_.id, 1, read); }},
      {"audit", [&](IBillTable& b,
                    int32_t read) { b.SetAidStamped(bill_.id, 1, LoggedInOperator(), read); }},
      {"withdrawal", [&](IBillTable& b, int32_t read) { b.CanelAidStamped(bill_.id, 1, read); }},
      {"look", [&](IBillTable& b, int32_t read) { b.CheckBillStamp(bill_.id, 1, read); }},
  };
  const std::map<std::string, std::function<void()>> meanwhiles = {
      {"changed", [&] { ASSERT_FALSE(SaveRead(ReadStamp(), kStaleRowThere).second); }},
      {"audited", [&] { ASSERT_EQ(Bills()->SetAid(bill_.id, 1, "李四"), Variant()); }},
      {"deleted", [&] { ASSERT_EQ(Bills()->BillDel(bill_.id, 1), Variant()); }},
  };
  const std::string changed =
      "此单据已被" + other_->computerName() + "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!";
  const struct Case {
    const char* meanwhile;
    const char* writer;
    std::string told;  // a pattern
  } cases[] = {
      {"changed", "save", changed},
      {"changed", "deletion", changed},
      {"changed", "audit", changed},
      {"changed", "withdrawal", changed},
      {"changed", "look", changed},
      {"audited", "save", "此单据已经由李四审核,不能再次保存!"},
      {"audited", "deletion", "第1号单据已经由李四审核,不能删除!"},
      {"audited", "audit", "第1号单据已经由李四审核,不能再次审核!"},
      // Changed since and audited now: the audit is named, as the audit refusal names it.
      {"audited", "withdrawal", "第1号单据已经由李四审核,请重新打开后再改!"},
      {"audited", "look", "此单据已经由李四审核,请重新打开后再改!"},
      {"deleted", "save", "此单据已被删除"},
      {"deleted", "deletion", "此单据已被删除"},
      {"deleted", "audit", "此单据已被删除"},
      {"deleted", "withdrawal", "此单据已被删除"},
      {"deleted", "look", "此单据已被删除"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.writer) + " of a bill " + c.meanwhile + " elsewhere");
    // Made here, so that 李四 may audit it elsewhere.
    accountSet_.Exec("delete from ta_ChangeStamp; delete from ta_" + S(bill_.id) +
                     "; delete from ta_" + S(bill_.id + 1));
    ASSERT_EQ(Save(bill_.id, Record(0, true), kStaleRow, kStaleHead), Variant::Int(1));
    const int32_t read = ReadStamp();
    As(*other_);
    meanwhiles.at(c.meanwhile)();
    As(workstation_);
    const Lines before = Snapshot();
    messages_.Clear();
    auto bills = Bills();
    com::CallScope call;
    writers.at(c.writer)(*bills, read);
    EXPECT_EQ(call.Status(), com::CallStatus::Failed);
    EXPECT_EQ(ChangesSince(before), Lines{});
    EXPECT_TRUE(std::regex_match(Told(), std::regex(c.told))) << Told();
  }
}

}  // namespace
}  // namespace koval::test
