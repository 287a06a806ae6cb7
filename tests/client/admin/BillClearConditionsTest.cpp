/*
 * Checks the rules behind the dialog that clears bills, without a window or a database. The
 * controls decide which conditions can be used, the number range keeps its two ends consistent,
 * and BillClearRequestOf turns both, with the mode and bill type, into a request or none. Mode 0
 * stands for all bills and mode 1 for bills chosen by conditions.
 */
#include "client/admin/BillClearConditions.h"

#include <gtest/gtest.h>

namespace koval::client {
namespace {

// "dates dateBox(enabled,checked) numbers numberBox(enabled,checked) types", 1 or 0 each.
std::string Show(const BillClearControls& c) {
  // Each flag becomes one character, so a single string compares all seven at once and a failure
  // shows which differs.
  auto b = [](bool on) { return on ? '1' : '0'; };
  return {b(c.datesEnabled),   ' ', b(c.dateBoxEnabled),   b(c.dateBoxChecked),   ' ',
          b(c.numbersEnabled), ' ', b(c.numberBoxEnabled), b(c.numberBoxChecked), ' ',
          b(c.typeListEnabled)};
}

TEST(BillClearConditionsTest, TheModeAndTheBillTypeDecideWhatCanBeUsed) {
  BillClearControls controls;
  controls.EnableConditions(0, true);
  EXPECT_EQ(Show(controls), "0 00 0 00 0");
  // With every type the number range cannot be used and the date range is ticked.
  controls.EnableConditions(1, true);
  EXPECT_EQ(Show(controls), "1 11 0 00 1");
  // A single bill type makes the number range usable, and both boxes start ticked.
  controls.EnableConditions(1, false);
  EXPECT_EQ(Show(controls), "1 11 1 11 1");
  // Back to all bills: everything off and cleared.
  controls.EnableConditions(0, false);
  EXPECT_EQ(Show(controls), "0 00 0 00 0");

  controls.EnableConditions(1, true);
  // Changing the type later only enables the number box; it stays unticked and the numbers stay
  // off until it is clicked.
  controls.BillTypeChanged(false);
  EXPECT_EQ(Show(controls), "1 11 0 10 1");
  controls.NumberBoxClicked(true);
  EXPECT_EQ(Show(controls), "1 11 1 11 1");
  controls.DateBoxClicked(false);
  EXPECT_EQ(Show(controls), "0 10 1 11 1");
  // Going back to every type unticks and disables the number box, but the date box keeps the
  // operator's choice and is not ticked again.
  controls.BillTypeChanged(true);
  EXPECT_EQ(Show(controls), "0 10 0 00 1");
}

TEST(BillClearConditionsTest, TheToNumberNeverFallsBelowTheFromNumber) {
  BillNumberRange range;
  // The lowest and highest bill numbers become the limits of both ends and also their starting
  // values.
  range.SetBills(3, 40);
  EXPECT_EQ(range.fromLow, 3);
  EXPECT_EQ(range.fromHigh, 40);
  EXPECT_EQ(range.toLow, 3);
  EXPECT_EQ(range.toHigh, 40);
  EXPECT_EQ(range.from, 3);
  EXPECT_EQ(range.to, 40);

  const struct {
    int from, to;
    int wantFrom, wantTo, wantToLow;
  } cases[] = {
      {10, 20, 10, 20, 10},
      {25, 20, 25, 25, 25},  // to raised to from
      {50, 45, 40, 45, 50},  // from above the limit is lowered to it
      {40, 40, 40, 40, 40},
  };
  for (const auto& c : cases) {
    // Each case works on a fresh copy, so limits moved by one edit do not carry over to the next.
    BillNumberRange r = range;
    r.from = c.from;
    r.to = c.to;
    r.NumbersEdited();
    EXPECT_EQ(r.from, c.wantFrom) << c.from << "-" << c.to;
    EXPECT_EQ(r.to, c.wantTo) << c.from << "-" << c.to;
    EXPECT_EQ(r.toLow, c.wantToLow) << c.from << "-" << c.to;
  }
  BillNumberRange none;
  none.SetBills(0, 0);
  EXPECT_EQ(none.to, 0);
}

TEST(BillClearConditionsTest, TheRequestCarriesOnlyTheTickedRanges) {
  BillNumberRange numbers;
  numbers.SetBills(2, 9);
  BillClearControls controls;
  const Day from{2026, 1, 5}, to{2026, 2, 28};

  // All bills: nothing else is read.
  auto all = BillClearRequestOf(0, 14, controls, numbers, from, to);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->mode, 0);
  EXPECT_EQ(all->billTypeId, 0);
  EXPECT_EQ(all->numberRangeFlag + all->dateRangeFlag, 0);

  controls.EnableConditions(1, false);
  // EnableConditions ticked both boxes, so both are cleared to reach the state with no range
  // chosen. In mode 1 that yields no request at all.
  controls.DateBoxClicked(false);
  controls.NumberBoxClicked(false);
  EXPECT_FALSE(BillClearRequestOf(1, 14, controls, numbers, from, to));

  controls.NumberBoxClicked(true);
  auto numbered = BillClearRequestOf(1, 14, controls, numbers, from, to);
  ASSERT_TRUE(numbered);
  EXPECT_EQ(numbered->billTypeId, 14);
  EXPECT_EQ(numbered->numberRangeFlag, 1);
  EXPECT_EQ(numbered->fromNumber, 2);
  EXPECT_EQ(numbered->toNumber, 9);
  EXPECT_EQ(numbered->dateRangeFlag, 0);
  // A range that is not ticked leaves its fields empty or zero, even though dates were passed in.
  EXPECT_EQ(numbered->fromDate, "");

  controls.NumberBoxClicked(false);
  controls.DateBoxClicked(true);
  // Type 0 with a date range is accepted. Months and days are padded to two digits, so 2026, 1, 5
  // becomes "2026-01-05".
  auto dated = BillClearRequestOf(1, 0, controls, numbers, from, to);
  ASSERT_TRUE(dated);
  EXPECT_EQ(dated->numberRangeFlag, 0);
  EXPECT_EQ(dated->fromNumber, 0);
  EXPECT_EQ(dated->dateRangeFlag, 1);
  EXPECT_EQ(dated->fromDate, "2026-01-05");
  EXPECT_EQ(dated->toDate, "2026-02-28");
}

}  // namespace
}  // namespace koval::client
