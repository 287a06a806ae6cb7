/*
 * Decides which clearing conditions can be used and turns them into a request. BillClearControls
 * keeps the enabled and ticked flags, BillNumberRange keeps the two numbers in order, and
 * BillClearRequestOf reads both at the end. The ticks, not the enabled flags, decide which ranges
 * enter the request.
 */
#include "client/admin/BillClearConditions.h"

namespace koval::client {

void BillClearControls::EnableConditions(int mode, bool allTypes) {
  if (mode == 0) {
    datesEnabled = dateBoxEnabled = numbersEnabled = numberBoxEnabled = typeListEnabled = false;
    numberBoxChecked = dateBoxChecked = false;
    return;
  }
  datesEnabled = dateBoxEnabled = numbersEnabled = true;
  // Across all types the number range is switched off, which leaves the date range as the one
  // ticked condition.
  if (allTypes) {
    numbersEnabled = numberBoxEnabled = false;
    numberBoxChecked = false;
    dateBoxChecked = true;
  } else {
    dateBoxEnabled = numbersEnabled = numberBoxEnabled = true;
    numberBoxChecked = dateBoxChecked = true;
  }
  typeListEnabled = true;
}

void BillClearControls::BillTypeChanged(bool allTypes) {
  if (allTypes) {
    numbersEnabled = false;
    numberBoxChecked = false;
    numberBoxEnabled = false;
  } else {
    // Only the box is freed. Its tick and the edits keep their state, so after all types the
    // operator has to tick it before typing numbers.
    numberBoxEnabled = true;
  }
}

void BillClearControls::DateBoxClicked(bool checked) {
  dateBoxChecked = checked;
  datesEnabled = checked;
}

void BillClearControls::NumberBoxClicked(bool checked) {
  numberBoxChecked = checked;
  numbersEnabled = checked;
}

void BillNumberRange::SetBills(int32_t lowest, int32_t highest) {
  fromLow = toLow = lowest;
  fromHigh = toHigh = highest;
  from = lowest;
  to = highest;
}

void BillNumberRange::NumbersEdited() {
  toLow = from;
  // The cap on from comes before the comparison with to: with toHigh 20, from 25 and to 10, both
  // end at 20.
  if (toHigh < from) from = toHigh;
  if (to < from) to = from;
}

std::optional<BillClearRequest> BillClearRequestOf(int mode, int32_t billTypeId,
                                                   const BillClearControls& controls,
                                                   const BillNumberRange& numbers, const Day& from,
                                                   const Day& to) {
  BillClearRequest request;
  request.mode = mode;
  // Without conditions the remaining fields keep their zero and empty defaults.
  if (mode != 1) return request;
  if (!controls.numberBoxChecked && !controls.dateBoxChecked) return std::nullopt;
  request.billTypeId = billTypeId;
  request.numberRangeFlag = controls.numberBoxChecked ? 1 : 0;
  if (request.numberRangeFlag == 1) {
    request.fromNumber = numbers.from;
    request.toNumber = numbers.to;
  }
  request.dateRangeFlag = controls.dateBoxChecked ? 1 : 0;
  if (request.dateRangeFlag == 1) {
    request.fromDate = DayText(from);
    request.toDate = DayText(to);
  }
  return request;
}

}  // namespace koval::client
