/*
 * These tests drive the month settlement object through its interface and compare its answers, the
 * messages shown and the database rows it leaves. A test enters bills or settlement records, makes
 * the call, then reads the tables back, often against a snapshot taken before the call. The
 * settling and reversing calls answer 0 for done and 1 for failed, whereas the yes-or-no readers
 * answer 1 for yes. Month 0 stands for the opening period, which is recorded under year 0 whatever
 * year is passed. Failures are provoked by malformed month lists, periods out of order, an
 * overflowing cost, or tables and rows held by another connection.
 */
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "tests/server/period/MonthSettleFixture.h"
#include "tests/support/Command.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

// An answer a call gave, beside the one it should have given.
struct AnswerCase {
  // Printed when the comparison fails, since the answers alone do not tell which call gave them.
  const char* what;
  Variant answer;
  Variant expected;
};

// The array is taken by reference so that its length is deduced, and a test can add a case without
// keeping a count.
template <size_t N>
void ExpectAnswers(const AnswerCase (&cases)[N]) {
  for (const AnswerCase& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
}

// The helpers prepare states in two ways. Settled writes records directly, without costing
// anything, so a test can start from a pattern of periods that has no balances behind it.
// OpeningReceipt saves a real bill, which gives later issues a unit cost of 10.
class MonthSettleService : public MonthSettleFixture {
 protected:
  // Periods recorded as the settling methods record them.
  void Settled(std::initializer_list<std::pair<int32_t, int32_t>> periods, int32_t tag = 1) {
    // Each pair is a year and a month, with {0, 0} for the opening period. Tag 1 marks a period
    // settled and 0 reversed. Existing records are not removed, so a test that loops over cases
    // has to empty the table first. The amount l_money is left out and stays null.
    for (const auto& [year, month] : periods)
      accountSet_.Exec(
          "insert into ta_MonthSettle (l_Year, l_Month, l_tag, l_SettleDate)"
          " values ($1, $2, $3, localtimestamp)",
          {year, month, tag});
  }
  // A receipt of 10 of product A into warehouse A for 100, dated in the opening period.
  void OpeningReceipt() {
    SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
             {{{88, S(kProductA)}, {72, "10"}, {3017, "10"}, {2017, "100"}}});
  }
  std::string LastMessage() {
    // With no message shown the answer is an empty text, so a test that expects one fails on the
    // comparison instead of reading the back of an empty list.
    const auto messages = messages_.Messages();
    return messages.empty() ? "" : messages.back().text;
  }
};

// An empty opening period, then a month with one receipt and one issue: balance rows and the
// cost of the issued row.
TEST_F(MonthSettleService, SettlesAnEmptyPeriodThenAMonthWithAReceiptAndAnIssue) {
  EXPECT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0));
  // The year passed was 2006, yet the record carries year 0 and month 0. The columns are year,
  // month, tag and amount, and the rows that Settled inserts with a date show the same final t.
  EXPECT_EQ(Records(), Lines{Row(0, 0, 1, "null", "t")});
  EXPECT_EQ(Query("select count(*) from ta_cb"), Lines{"0"});

  SaveBill(bills::kPurchaseReceipt, "2006-03-05", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "10"}, {3017, "10"}, {2017, "100"}}});
  SaveBill(bills::kSalesIssue, "2006-03-20", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "4"}}});
  EXPECT_EQ(Settlement()->Settle(2006, Months({3}), 0), Variant::Int(0));

  // The receipt brings 10 for 100, a unit cost of 10, so the issue of 4 costs 40. What remains is
  // 6 for 60.00, and the balance row carries the date of the month's last bill, the 20th.
  EXPECT_EQ(Column(27, "l_cb"), Lines{"40"});
  EXPECT_EQ(Balances(), Lines{Row(kProductA, 0, 6, "60.00", 2006, 3, "2006-03-20")});
  EXPECT_EQ(Query("select count(*) from ta_cb where l_id = 1"), Lines{"0"});
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t")}));
  // The grid holds the tag and the amount. An amount that is null in the record comes out as zero
  // here.
  EXPECT_EQ(GridLines(Settlement()->State(2006, 3)), (Lines{"columns 2", "1|0.00000000"}));
  EXPECT_EQ(Settlement()->CanBuildBill(2006, 3), Variant::Int(1));
  // April has no record at all, and that is answered like a reversed month.
  EXPECT_EQ(Settlement()->CanBuildBill(2006, 4), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(MonthSettleService, SettlingAPeriodAgainReplacesItsRecord) {
  Settled({{0, 0}}, 0);
  // The old amount and date are there to be lost: after settling, the amount is null again and the
  // date is later than 2000. Had the call changed just the tag, the 5 would still be there.
  accountSet_.Exec("update ta_MonthSettle set l_money = 5, l_SettleDate = '2000-01-01'");
  EXPECT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0));
  // The second run starts from a settled record instead of a reversed one. The query below has no
  // condition, so a duplicate left by either run would show as a second line.
  EXPECT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0));
  EXPECT_EQ(Query("select l_year, l_month, l_tag, coalesce(l_money::text, 'null'),"
                  " l_SettleDate > '2000-01-01' from ta_MonthSettle"),
            Lines{Row(0, 0, 1, "null", "t")});
}

TEST_F(MonthSettleService, ReadersAnswerTheRecordsOfAPeriod) {
  Settled({{0, 0}, {2005, 12}, {2006, 4}});
  Settled({{2006, 3}, {2006, 12}}, 0);
  accountSet_.Exec(
      "update ta_MonthSettle set l_money = 150.25 where l_year = 2006 and l_month = 3");
  auto settlement = Settlement();
  // The calls are made while the array is filled, in the order written, and the answers are
  // compared afterwards. IsCanEnter looks at December of the year before: 2006 finds the settled
  // record of 2005, 2007 finds that of 2006 with tag 0, and 2008 finds none.
  const AnswerCase cases[] = {
      {"IsCanEnter: December of the year before settled", settlement->IsCanEnter(2006),
       Variant::Int(1)},
      {"IsCanEnter: December of the year before reversed", settlement->IsCanEnter(2007),
       Variant::Int(0)},
      {"IsCanEnter: no record of December", settlement->IsCanEnter(2008), Variant::Int(0)},
      {"CanBuildBill: a settled month", settlement->CanBuildBill(2006, 4), Variant::Int(1)},
      {"CanBuildBill: a reversed month", settlement->CanBuildBill(2006, 3), Variant::Int(0)},
      {"CanBuildBill: the opening period", settlement->CanBuildBill(0, 0), Variant::Int(1)},
      {"CanBuildBill: an open month", settlement->CanBuildBill(2006, 5), Variant::Int(0)},
  };
  ExpectAnswers(cases);

  // A period without a record gives a grid with its columns and no line. That differs from the
  // empty Variant which a failed read answers.
  struct GridCase {
    const char* what;
    Variant answer;
    Lines expected;
  } grids[] = {
      {"State of the opening period", settlement->State(0, 0), {"columns 2", "1|0.00000000"}},
      {"State with month 0 ignores the year",
       settlement->State(2006, 0),
       {"columns 2", "1|0.00000000"}},
      {"State of a reversed month", settlement->State(2006, 3), {"columns 2", "0|150.25000000"}},
      {"State of an open month", settlement->State(2006, 5), {"columns 2"}},
      {"Money of a month", settlement->Money(2006, 3), {"columns 1", "150.25000000"}},
      {"Money of the opening period", settlement->Money(2007, 0), {"columns 1", "0.00000000"}},
  };
  for (const GridCase& c : grids) EXPECT_EQ(GridLines(c.answer), c.expected) << c.what;
  EXPECT_EQ(messages_.Count(), 0u);
}

// Bills and orders whose audit flag is 0 in the periods asked; the opening period is bounded by
// the date given.
TEST_F(MonthSettleService, JudgeIsCanSettleLooksForUnauditedBills) {
  OpeningReceipt();  // 2006-02-10, not audited
  SaveBill(bills::kSalesIssue, "2006-03-05", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "1"}}});
  // This issue has no quantity, because the check looks at the audit flag and not at what the bill
  // moves. April then holds an audited bill and nothing else.
  const int32_t april =
      SaveBill(bills::kSalesIssue, "2006-04-05", {{904, S(kWarehouseA)}}, {{{163, S(kProductA)}}});
  Audit(bills::kSalesIssue, april);
  // An order is entered directly with l_Aid 0, the unaudited state, and is May's sole entry. May's
  // answer therefore shows that orders are looked at as well as bills.
  accountSet_.Exec("insert into ta_52 (l_billid, l_date, l_Aid) values (1, '2006-05-03', 0)");

  // Expected 1 means nothing unaudited was found, 0 that something was. For month 0 the date is
  // the start date, and the receipt of February 10th counts when it lies before it: with March 1st
  // it is found, with February 1st it is not. One unaudited month is enough for 0, as {4, 3} shows
  // with April audited and March not.
  struct Case {
    std::initializer_list<int32_t> months;
    int32_t year;
    const char* date;
    int32_t expected;
  } cases[] = {
      {{0}, 2006, "2006-03-01", 0},  // the receipt lies before the start date
      {{0}, 2006, "2006-02-01", 1},    {{0}, 2006, "", 1},            // an empty date is 1900-01-01
      {{3}, 2006, "2006-03-01", 0},    {{4}, 2006, "2006-03-01", 1},  // audited
      {{5}, 2006, "2006-03-01", 0},                                   // an order
      {{4, 3}, 2006, "2006-03-01", 0}, {{3}, 2007, "2006-03-01", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Settlement()->JudgeIsCanSettle(c.year, Months(c.months), c.date),
              Variant::Int(c.expected))
        << c.year << " " << c.months.size() << " months, date " << c.date;
  EXPECT_EQ(messages_.Count(), 0u);
}

// A month list that names no period (no text, or too short to hold four bytes) or a period that
// is none is refused: the call fails with the methods' failure answer and writes nothing, where
// it would otherwise have answered "settled" or "nothing unaudited".
TEST_F(MonthSettleService, AMonthListThatNamesNoPeriodIsRefused) {
  // With the opening period settled, March would be next in order, so the refusals below come from
  // the lists themselves and not from the order rule.
  Settled({{0, 0}});
  // The control case: a proper list for the same year answers 1, as no bills are dated in 2026.
  // The 0 expected from the malformed lists can thus come from nothing but the refusal.
  EXPECT_EQ(Settlement()->JudgeIsCanSettle(2026, Months({3}), "2026-01-01"), Variant::Int(1));
  const Lines before = Snapshot();
  const std::string none = "结账期间列表中没有任何期间!";
  struct Case {
    const char* what;
    // The call takes the reference itself and not the bare interface, because the failed state is
    // asked of that same reference afterwards.
    std::function<Variant(com::Ref<IMonthSettle>&)> call;
    Variant answer;
    std::string message;
  } cases[] = {
      {"Settle with an integer", [](auto& s) { return s->Settle(2026, Variant::Int(7), 0); },
       Variant::Int(1), none},
      {"Settle with an empty list", [](auto& s) { return s->Settle(2006, Variant::Bytes(""), 0); },
       Variant::Int(1), none},
      {"UnSettle with three bytes",
       [](auto& s) { return s->UnSettle(2006, Variant::Bytes("abc")); }, Variant::Int(1), none},
      {"Settle_FillCB with nothing",
       [](auto& s) { return s->Settle_FillCB(2006, Variant(), "", 0); }, Variant::Int(1), none},
      {"SettleDW with an integer",
       [](auto& s) { return s->SettleDW(2006, Variant::Int(3), "100"); }, Variant::Int(1), none},
      {"SettleDW_FillCB with an empty list",
       [](auto& s) { return s->SettleDW_FillCB(2006, Variant::Bytes(""), "100"); }, Variant::Int(1),
       none},
      {"JudgeIsCanSettle with a text of three bytes",
       [](auto& s) { return s->JudgeIsCanSettle(2026, Variant::Text("abc"), "2026-01-01"); },
       Variant::Int(0), none},
      {"JudgeIsCanSettle with an empty list",
       [](auto& s) { return s->JudgeIsCanSettle(2026, Months({}), "2026-01-01"); }, Variant::Int(0),
       none},
      {"JudgeIsCanSettle with month 13",
       [](auto& s) { return s->JudgeIsCanSettle(2026, Months({13}), "2026-01-01"); },
       Variant::Int(0), "结账期间不正确: 2026年13月"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    com::Ref<IMonthSettle> settlement = Settlement();
    EXPECT_EQ(c.call(settlement), c.answer) << c.what;
    // For JudgeIsCanSettle the answer 0 also means that unaudited bills were found. The failed
    // state is what tells a refused call from that ordinary answer.
    EXPECT_TRUE(settlement.Failed()) << c.what;
    EXPECT_EQ(LastMessage(), c.message) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
}

TEST_F(MonthSettleService, MonthVarIsReadFourBytesAPeriod) {
  // Nine bytes are two periods; the ninth is ignored.
  std::string nine = Months({0, 3}).str() + "\x05";
  // Four bytes give month 0, the next four month 3, and the single 5 is left over. A reader that
  // took it for a period would fail on the skipped April or leave a record more.
  EXPECT_EQ(Settlement()->Settle(2006, Variant::Bytes(nine), 0), Variant::Int(0));
  // A list of integers is accepted as well as raw bytes. April can be settled alone here because
  // the call before it settled March.
  EXPECT_EQ(Settlement()->Settle(2006, Variant::IntList({4}), 0), Variant::Int(0));
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t"),
                              Row(2006, 4, 1, "null", "t")}));
}

// The month-end window's order rule holds for every caller: no settled period is left without
// the balances it was costed from.
TEST_F(MonthSettleService, PeriodsOutOfOrderAreRefusedAndNothingChanges) {
  OpeningReceipt();
  struct Case {
    const char* what;
    // The records present before the call. They decide which period is next: with {0, 0} alone
    // that is March, the month the start date opens, so April is a skip.
    std::initializer_list<std::pair<int32_t, int32_t>> settled;
    std::function<Variant(IMonthSettle&)> call;
    const char* message;
  } cases[] = {
      {"a month before the opening period",
       {},
       [](IMonthSettle& s) { return s.Settle(2006, Months({3}), 0); },
       "必须按月进行结账!"},
      {"a month listed before the one it follows",
       {},
       [](IMonthSettle& s) {
         // The list is worked in the order given and is not sorted first. The same two periods as
         // {0, 3} would be accepted.
         return s.Settle(2006, Months({3, 0}), 0);
       },
       "必须按月进行结账!"},
      {"a month skipped",
       {{0, 0}},
       [](IMonthSettle& s) { return s.Settle(2006, Months({4}), 0); },
       "必须按月进行结账!"},
      {"a settled later month left without balances",
       {{0, 0}, {2006, 3}},
       [](IMonthSettle& s) { return s.Settle(2006, Months({0}), 0); },
       "必须按月进行结账!"},
      {"costs of a month skipped",
       {{0, 0}},
       [](IMonthSettle& s) { return s.Settle_FillCB(2006, Months({4}), "", 0); },
       "必须按月进行计算成本!"},
      {"production costs of a month skipped",
       {},
       [](IMonthSettle& s) { return s.SettleDW(2006, Months({3}), "100"); },
       "必须按月进行结账!"},
      {"production costs computed out of order",
       {},
       [](IMonthSettle& s) { return s.SettleDW_FillCB(2006, Months({3}), "100"); },
       "必须按月进行计算成本!"},
      {"a reversal that leaves a later month settled",
       {{0, 0}, {2006, 3}, {2006, 4}},
       [](IMonthSettle& s) { return s.UnSettle(2006, Months({3})); },
       "必须按月进行反结账!"},
      {"no such month",
       {{0, 0}},
       [](IMonthSettle& s) { return s.Settle(2006, Months({13}), 0); },
       "结账期间不正确: 2006年13月"},
      {"no such month to reverse",
       {{0, 0}},
       [](IMonthSettle& s) { return s.UnSettle(2006, Months({-1})); },
       "结账期间不正确: 2006年-1月"},
  };
  for (const Case& c : cases) {
    // Each case starts from its own records alone. One left by an earlier case could make a
    // skipped month look like the next one.
    accountSet_.Exec("delete from ta_MonthSettle");
    Settled(c.settled);
    const Lines before = Snapshot();
    messages_.Clear();
    EXPECT_EQ(c.call(*Settlement()), Variant::Int(1)) << c.what;
    // The text matters as well as the answer, since settling, costing and reversing each have
    // their own refusal, and a bad month number is named together with its year.
    EXPECT_EQ(LastMessage(), c.message) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
}

TEST_F(MonthSettleService, PeriodsInOrderAreWorked) {
  OpeningReceipt();
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int32_t, int32_t>> settled;
    std::function<Variant(IMonthSettle&)> call;
    Lines records;
  } cases[] = {
      {"the opening period and the months after it",
       {},
       [](IMonthSettle& s) {
         // Neither later period is settled when the call begins. Each becomes allowed as the one
         // listed before it is done.
         return s.Settle(2006, Months({0, 3, 4}), 0);
       },
       {Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t"), Row(2006, 4, 1, "null", "t")}},
      {"the month after the last settled",
       {{0, 0}, {2006, 3}},
       [](IMonthSettle& s) { return s.Settle(2006, Months({4}), 0); },
       {Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t"), Row(2006, 4, 1, "null", "t")}},
      {"settled months again, the later ones after",
       {{0, 0}, {2006, 3}, {2006, 4}},
       [](IMonthSettle& s) {
         // Settling March again is allowed here because April, settled after it, is in the list
         // too and is costed anew from the new balances. With March alone, April would keep costs
         // drawn from balances that were replaced.
         return s.Settle(2006, Months({3, 4}), 0);
       },
       {Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t"), Row(2006, 4, 1, "null", "t")}},
      {"the last settled months reversed",
       {{0, 0}, {2006, 3}, {2006, 4}},
       [](IMonthSettle& s) {
         // Months to reverse are listed earliest first, like those to settle. The rule looks at
         // what the whole list leaves behind, and here no settled month remains after March. The
         // records are kept with tag 0, not deleted.
         return s.UnSettle(2006, Months({3, 4}));
       },
       {Row(0, 0, 1, "null", "t"), Row(2006, 3, 0, "null", "t"), Row(2006, 4, 0, "null", "t")}},
      {"costs of the next month, not recorded",
       {{0, 0}},
       [](IMonthSettle& s) { return s.Settle_FillCB(2006, Months({3}), "", 0); },
       {Row(0, 0, 1, "null", "t")}},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_MonthSettle");
    Settled(c.settled);
    EXPECT_EQ(c.call(*Settlement()), Variant::Int(0)) << c.what;
    EXPECT_EQ(Records(), c.records) << c.what;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// The cost movements and balances from the month on go, in later years too; the records of the
// periods become reversed; the costs written into bill rows stay.
TEST_F(MonthSettleService, UnSettleRemovesTheCostRowsFromTheMonthOn) {
  // The start date decides which rows belong to month 0: those of the month before it. With March
  // 1st, reversing month 0 also takes the row of February 28th; with January 1st it takes that of
  // December 31st, across the turn of the year. Older rows stay in each case.
  struct Case {
    const char* startDate;
    std::initializer_list<int32_t> months;
    Lines kept;
  } cases[] = {
      {"2006-03-01", {3, 4}, {"2005-11-30", "2005-12-31", "2006-01-31", "2006-02-28"}},
      {"2006-03-01", {0, 3, 4}, {"2005-11-30", "2005-12-31", "2006-01-31"}},
      {"2006-01-01", {0, 1, 2, 3, 4}, {"2005-11-30"}},
  };
  for (const Case& c : cases) {
    LogIn(c.startDate);
    accountSet_.Exec("delete from ta_cb; delete from ta_MonthSettle");
    // One row for each month end, from before the earliest opening period to the year after the
    // months reversed. The row of January 2007 is in no list and still has to go, because the
    // balances after a reversed month rest on it.
    for (const char* date : {"2005-11-30", "2005-12-31", "2006-01-31", "2006-02-28", "2006-03-31",
                             "2006-04-30", "2007-01-31"})
      accountSet_.Exec(
          "insert into ta_cb (l_id, l_tablenameid, l_billid, l_date, l_CK, l_count, l_Money,"
          " l_state, l_CPID, l_dj, l_year, l_month) values (0, 0, 0, $1::timestamp, 0, 1, 1, 0,"
          " $2, 0, extract(year from $1::timestamp), extract(month from $1::timestamp))",
          {date, kProductA});
    Settled({{0, 0}, {2006, 1}, {2006, 2}, {2006, 3}, {2006, 4}});
    accountSet_.Exec("insert into ta_27 (l_billid, l_date, l_cb) values (1, '2006-03-10', 5)");

    EXPECT_EQ(Settlement()->UnSettle(2006, Months(c.months)), Variant::Int(0)) << c.startDate;
    EXPECT_EQ(Query("select l_date::date from ta_cb order by l_date"), c.kept) << c.startDate;
    // Month 0 has to be asked under year 0, where its record is kept.
    for (int32_t month : c.months)
      EXPECT_EQ(Settlement()->CanBuildBill(month ? 2006 : 0, month), Variant::Int(0));
    EXPECT_EQ(Query("select l_cb from ta_27"), Lines{"5"});
    // The next case inserts the same bill row again, so this one has to go first.
    accountSet_.Exec("delete from ta_27");
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// Each period commits whole: the month that fails is left as it was, the months before it stay
// settled, and the months after it are not worked.
TEST_F(MonthSettleService, AFailingMonthIsLeftAsItWas) {
  OpeningReceipt();
  SaveBill(bills::kSalesIssue, "2006-03-10", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "2"}}});
  SaveBill(bills::kPurchaseReceipt, "2006-04-02", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "5"}, {2017, "60"}}});
  // An issue whose cost overflows: its month cannot be costed.
  accountSet_.Exec(
      "insert into ta_26 (l_billid, l_date, l_Aid, ll_904) values (9, '2006-04-20', 0, $1)",
      {kWarehouseA});
  // The quantity 1e308 still fits a double, whose limit is about 1.8e308. Multiplied by a unit
  // cost near 10 it no longer does, so the failure comes while the cost is computed and not when
  // the row is entered.
  accountSet_.Exec(
      "insert into ta_27 (l_billid, l_date, l_163, l_174) values (9, '2006-04-20', $1, 1e308)",
      {kProductA});

  // May is listed after the failing April to show that the run stops there: no record of it
  // appears below.
  EXPECT_EQ(Settlement()->Settle(2006, Months({0, 3, 4, 5}), 0), Variant::Int(1));
  // The operator reads the system's message, not the database's English.
  EXPECT_TRUE(FailureTold(messages_, workstation_.install(),
                          "有一个数值超出它的字段所能容纳的范围,请更正后再试!",
                          "value out of range: overflow"));
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t")}));
  // Balance rows hold the movement of their own period, not a running total. The opening period
  // has 10 for 100, and March has -2 for -20, although 8 remain in stock.
  EXPECT_EQ(Balances(), (Lines{Row(kProductA, 0, 10, "100.00", 2006, 2, "2006-02-10"),
                               Row(kProductA, 0, -2, "-20.00", 2006, 3, "2006-03-10")}));
  // March's issue of 2 at 10 keeps its cost of 20. April's is null, as it was before the run.
  EXPECT_EQ(Column(27, "l_cb"), (Lines{"20", "null"}));
}

// A whole run is one transaction: when April cannot be costed (another workstation holds its
// issue), March, costed first, and every record and cost row are as the call found them; with
// nothing held the same run settles both, and without records only costs them.
TEST_F(MonthSettleService, AWholeRunThatFailsPartWayChangesNothing) {
  OpeningReceipt();
  SaveBill(bills::kSalesIssue, "2006-03-10", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "2"}}});
  SaveBill(bills::kSalesIssue, "2006-04-10", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "3"}}});
  // The opening period is settled beforehand in its own call, so it belongs to the snapshot and
  // the failing runs must leave it alone too.
  ASSERT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0));
  const Lines before = Snapshot();
  // The last argument tells whether the periods are recorded: 1 writes settlement records, 0 just
  // costs them. Both ways have to undo March when April fails.
  for (int32_t record : {1, 0}) {
    // The condition limits the hold to April's rows, so March can be costed before the run fails.
    // The hold ends with each pass of the loop, and with the last one the calls after it find the
    // rows free.
    const TableHold hold(accountSet_.name(), "ta_27", "l_date >= '2006-04-01'");
    EXPECT_EQ(Settlement()->SettleWhole(2006, Months({3, 4}), 0, record), Variant::Int(1))
        << record;
  }
  // One message for each failed run, not one for each period in it.
  EXPECT_EQ(messages_.Count(), 2u);
  EXPECT_EQ(Snapshot(), before);

  EXPECT_EQ(Settlement()->SettleWhole(2006, Months({3, 4}), 0, 0), Variant::Int(0));
  EXPECT_EQ(Records(), Lines{Row(0, 0, 1, "null", "t")});
  // At the unit cost of 10, the issue of 2 in March costs 20 and that of 3 in April costs 30. The
  // costs are written although the records still show the opening period alone.
  EXPECT_EQ(Column(27, "l_cb"), (Lines{"20", "30"}));
  EXPECT_EQ(Settlement()->SettleWhole(2006, Months({3, 4}), 0, 1), Variant::Int(0));
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t"),
                              Row(2006, 4, 1, "null", "t")}));
  // The order rule holds as for Settle.
  EXPECT_EQ(Settlement()->SettleWhole(2006, Months({6}), 0, 1), Variant::Int(1));
  EXPECT_EQ(LastMessage(), "必须按月进行结账!");
}

// A reversal is one transaction: when a later period of it cannot be reversed, the earlier ones
// keep their records and cost rows too.
TEST_F(MonthSettleService, AReversalThatFailsPartWayChangesNothing) {
  OpeningReceipt();
  SaveBill(bills::kSalesIssue, "2006-03-10", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "2"}}});
  SaveBill(bills::kSalesIssue, "2006-04-10", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "3"}}});
  ASSERT_EQ(Settlement()->Settle(2006, Months({0, 3, 4}), 0), Variant::Int(0));
  const Lines before = Snapshot();
  // Makes sure that March has cost rows to lose. Without them, the equal snapshots below would say
  // nothing about cost rows being restored.
  ASSERT_NE(Query("select count(*) from ta_cb where l_month = 3"), Lines{"0"});
  {
    // April's record cannot be marked reversed: another workstation holds it.
    const TableHold hold(accountSet_.name(), "ta_MonthSettle", "l_year = 2006 and l_month = 4");
    EXPECT_EQ(Settlement()->UnSettle(2006, Months({3, 4})), Variant::Int(1));
  }
  EXPECT_TRUE(InUseElsewhereTold(messages_, workstation_.install()));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MonthSettleService, AnUnreadableCostingModeStopsTheRun) {
  OpeningReceipt();
  const Lines before = Snapshot();
  {
    // Another workstation holds the account-set directory.
    const TableHold hold(workstation_.systemDatabase().name(), {"tz_ztinfo"});
    // The run has to fail instead of going on with some assumed costing mode, which could write
    // wrong costs into the bills without anyone being told.
    EXPECT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(1));
  }
  EXPECT_TRUE(InUseElsewhereTold(messages_, workstation_.install()));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MonthSettleService, ADatabaseErrorIsShownAndAnswersThePreset) {
  // Another workstation holds the settlement records.
  const TableHold hold(accountSet_.name(), {"ta_MonthSettle"});
  auto settlement = Settlement();
  const AnswerCase cases[] = {
      {"State", settlement->State(2006, 3), Variant()},
      {"Money", settlement->Money(2006, 3), Variant()},
      {"IsCanEnter", settlement->IsCanEnter(2006), Variant::Int(0)},
      {"CanBuildBill", settlement->CanBuildBill(2006, 3), Variant::Int(0)},
      {"Settle", settlement->Settle(2006, Months({0}), 0), Variant::Int(1)},
      {"UnSettle", settlement->UnSettle(2006, Months({0})), Variant::Int(1)},
  };
  ExpectAnswers(cases);
  // One message for each of the six calls. The readers show theirs too, although their 0 or empty
  // answer could pass for an ordinary one.
  EXPECT_EQ(messages_.Count(), 6u);
  for (const ui::Message& message : messages_.Messages()) EXPECT_EQ(message.caption, "提示");
}

// This test builds its own workstation instead of using the fixture, because it needs one with an
// account set but without a login.
TEST(MonthSettleWithoutLogin, AnswersThePresetsAndShowsNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  // Has to exist before the first call, or the messages of that call would not be recorded.
  ui::MessageRecorder messages;
  auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
  ASSERT_TRUE(settlement);
  // Four zero bytes are a well-formed list that names month 0. The answers below therefore come
  // from the missing login and not from a refused list.
  const Variant months = Variant::Bytes(std::string(4, '\0'));
  EXPECT_EQ(settlement->State(2006, 3), Variant());
  EXPECT_EQ(settlement->Money(2006, 3), Variant());
  EXPECT_EQ(settlement->IsCanEnter(2006), Variant::Int(0));
  EXPECT_EQ(settlement->CanBuildBill(2006, 3), Variant::Int(0));
  EXPECT_EQ(settlement->JudgeIsCanSettle(2006, months, "2006-03-01"), Variant::Int(0));
  EXPECT_EQ(settlement->Settle(2006, months, 0), Variant::Int(1));
  EXPECT_EQ(settlement->Settle_FillCB(2006, months, "", 0), Variant::Int(1));
  EXPECT_EQ(settlement->SettleDW(2006, months, "1"), Variant::Int(1));
  EXPECT_EQ(settlement->SettleDW_FillCB(2006, months, "1"), Variant::Int(1));
  EXPECT_EQ(settlement->UnSettle(2006, months), Variant::Int(1));
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

// A second settling run waits until the first is done.
TEST_F(MonthSettleService, TwoSettlingRunsNeverOverlap) {
  // A connection of its own plays the other run. PostgreSQL grants a session advisory lock again
  // to the session that holds it, so the holder must not be the one that settles.
  db::Connection other;
  accountSet_.Open(other);
  // The key is the one the settling run waits on. If the two differed, the run would go straight
  // through and the wait checked below would never be seen.
  other.Execute("select pg_advisory_lock(hashtextextended('koval.monthsettle', 0))");

  // The call runs on its own thread because it blocks until the lock is free, and this thread is
  // the one that frees it.
  std::future<Variant> settle =
      std::async(std::launch::async, [&] { return Settlement()->Settle(2006, Months({0}), 0); });
  // A lock request that is listed but not granted proves that the run has reached the lock. A
  // fixed sleep could not tell a waiting run from one that has not started.
  auto waits = [&] {
    return Query("select 1 from pg_locks where locktype = 'advisory' and not granted") != Lines{};
  };
  // The limit keeps a run that never asks for the lock from hanging the test. The assertion after
  // the loop then fails.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!waits() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(waits());
  // Nothing is recorded while the run waits, so the lock is taken before any record is committed.
  EXPECT_EQ(Records(), Lines{});

  // Must go through the same connection, since an advisory lock can be released only by the
  // session that holds it.
  other.Execute("select pg_advisory_unlock(hashtextextended('koval.monthsettle', 0))");
  EXPECT_EQ(settle.get(), Variant::Int(0));
  EXPECT_EQ(Records(), Lines{Row(0, 0, 1, "null", "t")});
}

TEST_F(MonthSettleService, CalledThroughMtcall) {
  // Starts at a value that is not success, so a status that was never filled in cannot pass for 0.
  int status = -1;
  EXPECT_EQ(
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.MonthSettle Settle 2006 hex:00000000 0",
                 status),
      "int\n0\n");
  EXPECT_EQ(status, 0);
  // Reads through a second process what the first one settled, so the record was committed. The
  // grid is printed as lines by columns, its values separated by tabs.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.MonthSettle State 2006 0", status),
            "grid 1 x 2\n1\t0.00000000\n");
  // Month lists that name no month are refused: the failure answers, and a failed call.
  struct Case {
    const char* arguments;
    const char* answer;
  } refused[] = {{"Settle 2026 int:7 0", "int\n1\n"},
                 {"JudgeIsCanSettle 2026 text:abc 2026-01-01", "int\n0\n"}};
  for (const Case& c : refused) {
    const std::string output =
        RunCommand(std::string(KOVAL_MTCALL) + " Billcore.MonthSettle " + c.arguments, status);
    EXPECT_EQ(output, c.answer) << c.arguments;
    // The failure answer is printed like any other, and a 0 from JudgeIsCanSettle looks ordinary.
    // A calling script can recognize the refused call by the exit status.
    EXPECT_NE(status, 0) << c.arguments;
  }
}

}  // namespace
}  // namespace koval::test
