// Item cards on the delivered item table (ta_6), departments (ta_4), states (ta_2), item
// information (ta_11) and the bills that name items.
#include <regex>

#include "tests/server/bills/BillSetsFixture.h"
#include "tests/support/Command.h"
#include "tests/support/FailureTold.h"
#include "tests/support/TableHold.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

// Items: rows of ta_6.
constexpr int32_t kA = 50000000;
constexpr int32_t kB = 50010000;
constexpr int32_t kC = 50020000;
constexpr int32_t kD = 50030000;
constexpr int32_t kE = 50040000;

class BillTableItemCards : public BillSetsFixture {
 protected:
  void SetUp() override {
    accountSet_.Exec(
        "insert into ta_4 (l_id, l_19) values (7, '销售部'), (8, '质检部');"
        "insert into ta_2 (l_id, l_4) values (1, '在用'), (2, '报废  ');");
    Card(kA, "K-1", 7, 2);
    Card(kB, "K-2", 0, 1);
  }
  void Card(int32_t item, const std::string& card, int32_t department, int32_t state) {
    accountSet_.Exec("update ta_6 set l_225 = $1, l_729 = $2, l_752 = $3 where l_id = $4",
                     {card, department, state, item});
  }
  Lines CardOf(int32_t item) {
    return Query("select l_225, l_729, l_752 from ta_6 where l_id = $1", {item});
  }
  // A bill of `table` whose rows name the items in `column`, with further head columns.
  void Bill(int32_t table, int32_t number, const std::string& column,
            const std::vector<int32_t>& items, const std::string& head = "",
            const db::Params& values = {}) {
    PutHead(table, number, "2024-03-01", 0, head, values);
    int32_t row = 0;
    for (int32_t item : items) PutRow(table + 1, number, ++row, column, {item});
  }
};

TEST_F(BillTableItemCards, TheCardIsWrittenWithADepartmentOnly) {
  struct Case {
    const char* card;
    int32_t department;
    int32_t state;
    Lines after;
  } cases[] = {
      {"K-9", 8, 0, {"K-9|8|2"}},  // the state is kept
      {"K-9", 8, 1, {"K-9|8|1"}},
      {"K-9", 0, 1, {"K-1|7|2"}},  // nothing without a department
      {"K'9", 8, 0, {"K'9|8|2"}},
  };
  for (const Case& c : cases) {
    Card(kA, "K-1", 7, 2);
    EXPECT_EQ(Bills()->G_SaveKPID(kA, c.card, c.department, c.state), Variant()) << c.card;
    EXPECT_EQ(CardOf(kA), c.after) << c.card;
  }
  Card(kA, "K-1", 7, 2);
  Bills()->G_ZYBMID(kA, 8, 1);
  EXPECT_EQ(CardOf(kA), Lines{"K-1|8|1"});
  Bills()->G_AlterZT(kA, 2);
  EXPECT_EQ(CardOf(kA), Lines{"K-1|8|2"});
  EXPECT_EQ(CardOf(kB), Lines{"K-2|0|1"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A card, its department and its state are changes of the item: each moves the item's version on
// as the change of the workstation that made it (another, a program of its own), so a window that
// read the item before is told; what the item holds already moves nothing.
TEST_F(BillTableItemCards, ACardsDepartmentOrStateIsAChangeOfTheItem) {
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  const std::string marks =
      "select l_rowid, l_version, l_computer from ta_ChangeStamp where l_tableid = 6 and "
      "l_version > 0 order by l_rowid";
  struct Case {
    std::string call;
    int32_t version;  // of kA's mark afterwards
  } cases[] = {
      {"G_SaveKPID " + S(kA) + " K-1 7 2", 0}, {"G_SaveKPID " + S(kA) + " K-3 7 0", 1},
      {"G_ZYBMID " + S(kA) + " 7 2", 1},       {"G_ZYBMID " + S(kA) + " 8 2", 2},
      {"G_AlterZT " + S(kA) + " 2", 2},        {"G_AlterZT " + S(kA) + " 1", 3},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::string output = CallAsWorkstation(KOVAL_MTCALL, other.computerName(),
                                                 "Billcore.BillTable " + c.call, status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(Query(marks),
              c.version ? Lines{S(kA) + "|" + S(c.version) + "|" + other.computerName()} : Lines{})
        << c.call;
  }
  EXPECT_EQ(CardOf(kA), Lines{"K-3|8|1"});
}

TEST_F(BillTableItemCards, WhereTheCardsItemIsAndWhatStateItIsIn) {
  struct Case {
    const char* card;
    const char* text;
  } cases[] = {
      {"K-1", "当前所在部门:销售部    当前状态:报废"},
      {"k-1 ", "当前所在部门:销售部    当前状态:报废"},
      {"K-2", "    当前状态:在用"},  // no department
      {"K-9", ""},
      {"K-1' or ''='", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->G_CPIDToBMName(c.card), Variant::Text(c.text)) << c.card;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableItemCards, TheItemsInformation) {
  Put(11, "l_id, l_45, l_50, l_51, l_52, l_53", {1, kA, 1.5, 2, nullptr, 4});
  EXPECT_EQ(GridLines(Bills()->G_CPINFor(kA)),
            (Lines{"columns 4", "1.50000000|2.00000000|0.00000000|4.00000000"}));
  EXPECT_EQ(GridLines(Bills()->G_CPINFor(kB)), Lines{"columns 4"});
}

// Bills of type 24 hold the item in l_45 and a department in ll_10; issues (16) name the
// department in ll_26 and the item in l_67; scrappings (119) the item in l_753.
TEST_F(BillTableItemCards, TheBillsThatNameAnItem) {
  Bill(24, 1, "l_45", {kA}, "ll_10", {7});
  Bill(24, 2, "l_45", {kB}, "ll_10", {8});
  Bill(16, 1, "l_67", {kC}, "ll_26", {8});
  Bill(119, 1, "l_753", {kD});
  struct Case {
    const char* why;
    int32_t item;
    int32_t bill;
    int32_t department;
    int32_t code;
  } cases[] = {
      {"on another bill of the type", kA, 2, 7, 1},
      {"only on the bill itself", kA, 1, 7, 0},
      {"issued to the bill's department", kC, 2, 7, 2},
      {"the bill's department is the card's: issued anywhere", kC, 2, 8, 3},
      {"scrapped", kD, 2, 7, 3},
      {"a bill without rows: issued anywhere", kC, 9, 7, 3},
      {"named nowhere", kE, 2, 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->G_CheckCPBiLL(24, c.item, c.bill, c.department, 0), Variant::Int(c.code))
        << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableItemCards, ClearingACardRemovesTheBillsThatHoldTheItem) {
  Bill(12, 1, "l_57", {kA, kB});
  Bill(12, 2, "l_57", {kA});
  Bill(12, 3, "l_57", {kB});
  PutRow(86, 1, 1, "l_3089", {1});
  PutHead(85, 1, "2024-03-01", 0, "ll_115", {kA});
  PutHead(85, 2, "2024-03-01", 0, "ll_115", {kB});
  PutHead(58, 4, "2024-03-01", 0, "l_228", {kA});
  PutRow(57, 4, 1, "l_267", {1});

  EXPECT_EQ(Bills()->G_AlterKPNumber(kA), Variant());
  EXPECT_EQ(CardOf(kA), Lines{"|0|0"});
  // The head of the first bill holding the item goes, and every row that holds it.
  EXPECT_EQ(Query("select l_billid from ta_12 order by l_billid"), (Lines{"2", "3"}));
  EXPECT_EQ(Query("select l_billid, l_57 from ta_13 order by l_billid, l_id"),
            (Lines{Row(1, kB), Row(3, kB)}));
  // An item held in a head: the rows of the first such bill, then every such head.
  EXPECT_EQ(Query("select l_billid from ta_85 order by l_billid"), Lines{"2"});
  EXPECT_EQ(Query("select count(*) from ta_86"), Lines{"0"});
  EXPECT_EQ(Query("select count(*) from ta_57"), Lines{"0"});
  EXPECT_EQ(Query("select count(*) from ta_58"), Lines{"0"});
  EXPECT_EQ(CardOf(kB), Lines{"K-2|0|1"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// Clearing a card is a change of the item and of every bill whose rows or head it deletes: each
// mark moves on once as the change of the workstation that cleared it (another, a program of its
// own), so a window that read such a bill before is told instead of storing over it; a bill left
// whole keeps its version. Cleared again, nothing changes and nothing moves.
TEST_F(BillTableItemCards, ClearingACardIsAChangeOfTheItemAndOfTheBillsItTakesFrom) {
  Bill(12, 1, "l_57", {kA, kB, kA});
  Bill(12, 2, "l_57", {kA});
  Bill(12, 3, "l_57", {kB});
  PutHead(85, 1, "2024-03-01", 0, "ll_115", {kA});
  PutRow(86, 1, 1, "l_3089", {1});
  PutHead(85, 2, "2024-03-01", 0, "ll_115", {kB});
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  const auto clearThere = [&] {
    int status = -1;
    const std::string output = CallAsWorkstation(
        KOVAL_MTCALL, other.computerName(), "Billcore.BillTable G_AlterKPNumber " + S(kA), status);
    EXPECT_EQ(status, 0) << output;
  };
  const Lines moved{Row(6, kA, 1, other.computerName()), Row(12, 1, 1, other.computerName()),
                    Row(12, 2, 1, other.computerName()), Row(85, 1, 1, other.computerName())};
  const std::string marks =
      "select l_tableid, l_rowid, l_version, l_computer from ta_ChangeStamp where l_version > 0"
      " order by l_tableid, l_rowid";
  clearThere();
  EXPECT_EQ(Query(marks), moved);
  clearThere();
  EXPECT_EQ(Query(marks), moved);

  struct Case {
    int32_t table, bill;
    std::string told;  // a pattern
  } cases[] = {
      {12, 1, "此单据已被删除"},
      {12, 2, "此单据已被" + other.computerName() + "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!"},
      {85, 1, "此单据已被删除"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    auto bills = Bills();
    bills->BillDelStamped(c.table, c.bill, 0);
    EXPECT_TRUE(bills.Failed()) << c.table << " " << c.bill;
    ASSERT_EQ(messages_.Count(), 1u) << c.table << " " << c.bill;
    EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text, std::regex(c.told)))
        << messages_.Messages()[0].text;
  }
  EXPECT_EQ(Query("select l_billid from ta_12 order by l_billid"), (Lines{"2", "3"}));
  EXPECT_EQ(Query("select l_billid from ta_85 order by l_billid"), Lines{"2"});
  // A bill the clearing left whole is this window's to delete.
  EXPECT_EQ(Bills()->BillDelStamped(12, 3, 0), Variant::Int(1));
}

TEST_F(BillTableItemCards, AFailedClearingUndoesEverything) {
  Bill(12, 1, "l_57", {kA});
  const Lines before = Snapshot();
  {
    // Another workstation holds the rows of one of the bills.
    const TableHold hold(accountSet_.name(), {"ta_120"});
    EXPECT_EQ(Bills()->G_AlterKPNumber(kA), Variant());
  }
  EXPECT_TRUE(InUseElsewhereTold(messages_, workstation_.install()));
  EXPECT_EQ(ChangesSince(before), Lines{});
}

}  // namespace
}  // namespace koval::test
