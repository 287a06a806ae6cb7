#pragma once
// A month of a small shop's work in an account set, written through the services as the windows
// write it, for the tests that need a set that has been used (a backup restored, a program
// killed): goods in categories of their own, two warehouses; in January of the start year
// purchase receipts and sales deliveries, some audited, order bills, bill templates, and the
// month-end of the opening period and of January. The workstation must be logged in to the set,
// its start date January 1st of `year`.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/AccountSet.h"

namespace koval::test {

// Field values by field id, as SQL literals ("5", "2.5", "'text'"); other fields stay empty.
using FieldValues = std::map<int32_t, std::string>;

// A bill of the account set saved through BillTable as the bill window saves a new one: the
// head's and every row's values in field order, empty fields as 0 or ''. Answers its number, 0
// when the save failed.
int32_t SaveBillByFields(const AccountSet& set, int32_t bill, const std::string& date,
                         const FieldValues& head, const std::vector<FieldValues>& rows);

struct MonthOfWork {
  int receipts = 0;
  int deliveries = 0;
  int orders = 0;
  int templates = 0;
  bool settled = false;
};

// Adds the goods and warehouses, then writes the month. A refused call fails the calling test.
MonthOfWork WriteMonthOfWork(const AccountSet& set, int year);

}  // namespace koval::test
