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
#include "tests/support/BillByFields.h"

namespace koval::test {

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

// Adds the goods, then writes the month, its bills audited by `auditor` (the operator logged in
// here); without `monthEnd`, January is left unsettled (the opening period is settled either
// way). A refused call fails the calling test.
MonthOfWork WriteMonthOfWork(const AccountSet& set, const std::string& auditor, int year,
                             bool monthEnd = true);

}  // namespace koval::test
