/*
 * Tests the clearing of bills, which two models share: conditions_ turns the chosen mode, bill
 * type, numbers and dates into a request, and panel_ counts the matching bills, asks and has them
 * deleted. The constructor lays out five dated bills over two types, with cost, settlement and
 * basic data beside them, so each test can check both what went and what stayed. Both models are
 * initialised after the login, and an answer to the question must be queued before ClearBills
 * runs.
 */
#include "client/admin/BackupModel.h"
#include "client/admin/BillClearModel.h"
#include "common/serverframe/MethodFrame.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// Four purchase bills (table 14, numbers 1 to 4) and one sales bill (table 26), each with a line,
// one cost row and one settlement row, and a unit of the basic data.
class ClearBillsTest : public AdminTest {
 protected:
  ClearBillsTest() {
    const struct {
      int table, bill;
      const char* date;
    } bills[] = {{14, 1, "2005-01-05"},
                 {14, 2, "2005-01-10"},
                 {14, 3, "2005-02-01"},
                 {14, 4, "2005-03-01"},
                 {26, 1, "2005-01-20"}};
    // A bill type's detail lines lie in the table numbered one above its head table, so bill 1 of
    // table 14 also gets a row in ta_15.
    for (const auto& b : bills)
      for (int table : {b.table, b.table + 1})
        Exec("INSERT INTO ta_" + std::to_string(table) +
                 " (l_billid, l_date) VALUES ($1, $2::timestamp)",
             {b.bill, b.date});
    Exec("INSERT INTO ta_cb DEFAULT VALUES");
    Exec("INSERT INTO ta_monthsettle DEFAULT VALUES");
    // Stands for the basic data, which must survive even a full clearing.
    Exec("INSERT INTO ta_1 (l_id, l_1) VALUES (900, '件')");
    LogIn();
    panel_.OnInitDialog();
    conditions_.OnInitDialog();
  }

  // "head bills / detail lines" of a bill table.
  std::string Bills(int table) const {
    const std::string t = std::to_string(table);
    // string_agg gives NULL when the table has no rows, so a cleared type reads "NULL/NULL" and
    // bills 1 and 4 read "1,4/1,4".
    return Query("SELECT string_agg(l_billid::text, ',' ORDER BY l_billid) FROM ta_" + t).at(0) +
           "/" +
           Query("SELECT string_agg(l_billid::text, ',' ORDER BY l_billid) FROM ta_" +
                 std::to_string(table + 1))
               .at(0);
  }
  Lines Others() const {
    // The three counts are cost rows, settlement rows and the unit 900, so "1|1|1" means
    // untouched.
    return Query(
        "SELECT (SELECT count(*) FROM ta_cb) || '|' || (SELECT count(*) FROM "
        "ta_monthsettle) || '|' || (SELECT count(*) FROM ta_1 WHERE l_id = 900)");
  }

  // The model selects by place in its list, so the head table has to be looked up first. Without a
  // match the selection stays as it was.
  void SelectType(int headTable) {
    for (size_t i = 0; i < conditions_.BillTypes().size(); ++i)
      if (conditions_.BillTypes()[i].headId == headTable)
        conditions_.SelectType(static_cast<int>(i));
  }

  static std::string Question(int count) {
    return "此操作将删除当前账套内指定的单据内容(不包含基本数据),共" + std::to_string(count) +
           "张单据,\r\n 一旦执行该操作将不可恢复,请提前做好备份!是否继续?";
  }

  BackupModel panel_{app_};
  BillClearModel conditions_{app_};
};

TEST_F(ClearBillsTest, EverythingGoesButTheBasicDataAndTheClearingIsLogged) {
  EXPECT_EQ(conditions_.BillTypes().front().name, "全部类型");
  EXPECT_FALSE(conditions_.Controls().typeListEnabled);
  // In the mode set at the start the dates play no part, so empty ones are accepted.
  const std::optional<BillClearRequest> request = conditions_.OnOK({}, {});
  ASSERT_TRUE(request);
  EXPECT_EQ(panel_.CountBills(*request), 5);
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(panel_.ClearBills(*request));
  EXPECT_EQ(answers_.Texts(), (Lines{Question(5), "删除数据成功!请重新登录!"}));
  EXPECT_EQ(Bills(14), "NULL/NULL");
  EXPECT_EQ(Bills(26), "NULL/NULL");
  // Clearing everything takes the cost and settlement rows too, but not the unit.
  EXPECT_EQ(Others(), Lines{"0|0|1"});
  EXPECT_EQ(LogTexts(), Lines{"执行删除账套单据内容操作"});
}

TEST_F(ClearBillsTest, AnsweringNoDeletesNothing) {
  answers_.Next({MessageResult::No});
  EXPECT_FALSE(panel_.ClearBills(*conditions_.OnOK({}, {})));
  EXPECT_EQ(Bills(14), "1,2,3,4/1,2,3,4");
  EXPECT_EQ(Others(), Lines{"1|1|1"});
  EXPECT_TRUE(LogTexts().empty());
}

// Another workstation holds a bill: the service waits its bound, refuses in its words and clears
// nothing; the window adds no box of its own.
TEST_F(ClearBillsTest, ARefusalOfTheServiceIsTheOneAnswer) {
  db::Connection other;
  client_.accountSet().Open(other);
  other.BeginTrans();
  // The lock lasts as long as the transaction, so it is still held while ClearBills tries to
  // delete bill 2.
  other.Execute("SELECT 1 FROM ta_14 WHERE l_billid = 2 FOR UPDATE");
  answers_.Next({MessageResult::Yes});
  EXPECT_FALSE(panel_.ClearBills(*conditions_.OnOK({}, {})));
  // Ends the transaction and so frees the row before the tables are checked.
  other.RollbackTrans();
  EXPECT_EQ(answers_.Texts(), (Lines{Question(5), server::kInUseElsewhere}));
  // The other bills were not locked, yet they stay as well: the clearing is done whole or not at
  // all.
  EXPECT_EQ(Bills(14), "1,2,3,4/1,2,3,4");
  EXPECT_EQ(Others(), Lines{"1|1|1"});
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(ClearBillsTest, OneTypeWithinARangeOfNumbers) {
  // Mode 1 limits the clearing by conditions.
  conditions_.SetMode(1);
  // Every type: the numbers cannot be used, the dates are ticked.
  EXPECT_FALSE(conditions_.Controls().numberBoxEnabled);
  EXPECT_TRUE(conditions_.Controls().dateBoxChecked);
  SelectType(14);
  // The type's numbers up to the login date fill the range.
  EXPECT_EQ(conditions_.Numbers().from, 1);
  EXPECT_EQ(conditions_.Numbers().to, 4);
  EXPECT_TRUE(conditions_.Controls().numberBoxEnabled);
  conditions_.DateBoxClicked(false);
  conditions_.NumberBoxClicked(false);
  // With both boxes unticked there is no condition left, so no request is made.
  EXPECT_FALSE(conditions_.OnOK({}, {}));
  EXPECT_EQ(answers_.Texts(), Lines{"请选择条件!"});
  conditions_.NumberBoxClicked(true);
  // A to number below the from number is raised to it.
  conditions_.NumbersEdited(4, 3);
  EXPECT_EQ(conditions_.Numbers().to, 4);
  conditions_.NumbersEdited(2, 3);
  const std::optional<BillClearRequest> request = conditions_.OnOK({}, {});
  ASSERT_TRUE(request);
  EXPECT_EQ(request->billTypeId, 14);
  answers_.Clear();
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(panel_.ClearBills(*request));
  // Numbers 2 and 3 are both inside the range, which makes two bills.
  EXPECT_EQ(answers_.Texts().front(), Question(2));
  EXPECT_EQ(Bills(14), "1,4/1,4");
  EXPECT_EQ(Bills(26), "1/1");
  // A clearing by conditions leaves the cost and settlement rows in place, unlike the full one.
  EXPECT_EQ(Others(), Lines{"1|1|1"});
}

TEST_F(ClearBillsTest, EveryTypeWithinARangeOfDays) {
  conditions_.SetMode(1);
  // Both end days belong to the range: purchase bills 2 and 3, the latter dated on the last day,
  // and the sales bill of 20 January make three.
  const std::optional<BillClearRequest> request = conditions_.OnOK({2005, 1, 6}, {2005, 2, 1});
  ASSERT_TRUE(request);
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(panel_.ClearBills(*request));
  EXPECT_EQ(answers_.Texts().front(), Question(3));
  EXPECT_EQ(Bills(14), "1,4/1,4");
  EXPECT_EQ(Bills(26), "NULL/NULL");
}

TEST_F(ClearBillsTest, ConditionsThatMatchNoBillAskNothing) {
  conditions_.SetMode(1);
  const std::optional<BillClearRequest> request = conditions_.OnOK({2004, 1, 1}, {2004, 12, 31});
  ASSERT_TRUE(request);
  EXPECT_FALSE(panel_.ClearBills(*request));
  EXPECT_EQ(answers_.Texts(), Lines{"没有符合条件的单据!"});
  // With nothing to delete, the message comes instead of the question.
  EXPECT_EQ(answers_.Questions(), 0);
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(ClearBillsTest, ATypeWithoutBillsGivesTheRangeNothingToNothing) {
  conditions_.SetMode(1);
  // Starts at 1 because the first entry stands for all types.
  for (size_t i = 1; i < conditions_.BillTypes().size(); ++i) {
    const int head = conditions_.BillTypes()[i].headId;
    if (head == 14 || head == 26) continue;
    conditions_.SelectType(static_cast<int>(i));
    EXPECT_EQ(conditions_.Numbers().from, 0);
    EXPECT_EQ(conditions_.Numbers().to, 0);
    // One type without bills is enough; the failure below is reached only if the list has none.
    return;
  }
  FAIL() << "the set has no bill type without bills";
}

}  // namespace
}  // namespace koval::client
