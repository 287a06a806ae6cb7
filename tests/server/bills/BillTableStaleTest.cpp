#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <utility>

#include "tests/server/bills/BillTableFixture.h"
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
    As(workstation_);
    ASSERT_EQ(Save(bill_.id, Record(0, true), kStaleRow, kStaleHead), Variant::Int(1));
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

// Whatever stores a bill moves its version on, a caller that read none included; such a caller
// is never refused.
TEST_F(BillTableStale, EverySaveMovesTheVersionOn) {
  const int32_t read = ReadStamp();
  struct Case {
    const char* why;
    std::function<void()> store;
  } cases[] = {
      {"a save that read no version",
       [&] { EXPECT_EQ(SaveRead(-1, kStaleRowThere).second, false); }},
      {"a save through the method that sends none",
       [&] {
         EXPECT_EQ(Save(bill_.id, Record(1, false), kStaleRow, kStaleHead), Variant::Int(1));
       }},
  };
  int32_t before = read;
  for (const Case& c : cases) {
    c.store();
    EXPECT_EQ(ReadStamp(), before + 1) << c.why;
    before = ReadStamp();
  }
  messages_.Clear();
  EXPECT_EQ(SaveRead(read, kStaleRowHere).second, true);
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
            Lines{Row(bill_.id, 2, workstation_.computerName(), "测试员")});
}

}  // namespace
}  // namespace koval::test
