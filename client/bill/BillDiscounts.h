#pragma once
// The bill window's discounts of the unit prices: the whole bill or the current row at a rate
// asked in the discount dialog, noted in the row's note column ("打8.5折"), and taken back exactly
// to the price each row had before its first discount (or, for a row discounted before the bill
// was loaded, through the rate its note names). The computed columns and totals follow.
#include <optional>
#include <string>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillDiscounts {
 public:
  BillDiscounts(BillState& bill, BillSession& session, BillRules& rules,
                const BillWindowHooks& hooks);

  // 折扣 (mode 1: the dialog decides the scope) or 取消折扣 of the whole bill (mode 0); the window
  // has read again a bill audited meanwhile.
  void Discount(int mode);
  void ApplyToBill();
  void ApplyToRow();
  void Cancel();

 private:
  // The discount column (first unit-price column) and the note column (the last).
  int DiscountColumn() const;
  int NoteColumn() const;
  bool DiscountRow(int row, double rowRate);

  BillState& bill_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
