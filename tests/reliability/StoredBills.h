#pragma once
// What an account set holds of the bills the save processes of the reliability tests write
// (SavedBills.h): its bills, and every fault of wholeness found.
#include <cstdint>
#include <set>

#include "tests/support/AccountSet.h"

namespace koval::reliability {

struct Stored {
  std::set<int> bills;
  int64_t rows = 0;
  int64_t partBills = 0;   // heads whose rows are not 1 to rowsPerBill
  int64_t orphanRows = 0;  // rows whose head is missing
  int64_t repeatedHeads = 0;
  double stock = 0;  // the product's stock in the warehouse, from the stock procedures
};

Stored ReadStored(const test::AccountSet& accountSet, int rowsPerBill);

// Every bill whole, and the stock what the bills move.
void ExpectWhole(const Stored& stored, int rowsPerBill);

}  // namespace koval::reliability
