#pragma once
// A month of a small shop's work in an account set, written through the services as the windows
// write it, for the tests that need a set that has been used (a backup restored, a program
// killed): goods in categories of their own, two warehouses, a customer; in January of the start
// year purchase receipts, sales deliveries and order bills, all audited, bill templates, and the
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

// A bill of the account set `database` saved through BillTable as the bill window saves a new
// one: the head's and every row's values in field order, empty fields as 0 or ''. Answers its
// number, 0 when the save failed.
int32_t SaveBillByFields(const std::string& database, int32_t bill, const std::string& date,
                         const FieldValues& head, const std::vector<FieldValues>& rows);

// The goods (131 矿泉水 and 132 可乐 in 饮料, 141 白糖 in the delivered 原材料), the warehouses
// 41 东库 and 42 西库, the customer 17 老主顾.
void AddShopGoods(const AccountSet& set);

struct MonthOfWork {
  int receipts = 0;
  int deliveries = 0;
  int orders = 0;
  int templates = 0;
  bool settled = false;
};

// Adds the goods, then writes the month; without `monthEnd`, January is left unsettled (the
// opening period is settled either way). A refused call fails the calling test.
MonthOfWork WriteMonthOfWork(const AccountSet& set, int year, bool monthEnd = true);

}  // namespace koval::test
