#pragma once
// The conditions of clearing bills, without widgets: which controls of the condition dialog are
// usable and ticked as the operator switches mode, bill type and ranges; the bill-number range
// the spins allow; and what the dialog hands the clearing run.
#include <cstdint>
#include <optional>
#include <string>

#include "client/admin/DayText.h"

namespace koval::client {

// The dialog's controls: the two date pickers with their box 1009, the two number edits with
// their spins and their box 1010, and the bill-type list.
struct BillClearControls {
  bool datesEnabled = false;
  bool dateBoxEnabled = false;
  bool dateBoxChecked = false;
  bool numbersEnabled = false;
  bool numberBoxEnabled = false;
  bool numberBoxChecked = false;
  bool typeListEnabled = false;

  // Mode 0 删除全部单据, 1 条件删除单据; allTypes: "全部类型" is selected.
  void EnableConditions(int mode, bool allTypes);
  void BillTypeChanged(bool allTypes);
  void DateBoxClicked(bool checked);
  void NumberBoxClicked(bool checked);
};

// The bill numbers: the ranges of the two spins and the numbers in the two edits.
struct BillNumberRange {
  int32_t fromLow = 0, fromHigh = 0;  // spin 12041
  int32_t toLow = 0, toHigh = 0;      // spin 12042
  int32_t from = 0, to = 0;

  // A bill type's lowest and highest numbers: both spins and both numbers.
  void SetBills(int32_t lowest, int32_t highest);
  // After the operator changed a number: "to" never below "from", "from" never above the limit.
  void NumbersEdited();
};

// What the clearing run is given.
struct BillClearRequest {
  int mode = 0;
  int32_t billTypeId = 0;  // the head table; 0 every bill and order type
  int32_t numberRangeFlag = 0;
  int32_t fromNumber = 0, toNumber = 0;
  int32_t dateRangeFlag = 0;
  std::string fromDate, toDate;  // "%04d-%02d-%02d"
};

// The request of the dialog's state, or the refusal "请选择条件!" (nullopt) when conditions are
// asked for and neither range is ticked.
std::optional<BillClearRequest> BillClearRequestOf(int mode, int32_t billTypeId,
                                                   const BillClearControls& controls,
                                                   const BillNumberRange& numbers, const Day& from,
                                                   const Day& to);

}  // namespace koval::client
