#pragma once
// The older finance program's ledger of one account set and year (ly.mdb, in Data/zt<number>/
// <year> of the program's folder): one table of voucher lines per month, l_pz1 to l_pz12.
#include <filesystem>
#include <string>
#include <vector>

#include "standins/oldfin/AccessFile.h"

namespace koval::oldfin {

// "l_pz<month>", the month without a leading zero.
std::string MonthTable(int month);

// The columns of a month table, in the order the program declares them.
const std::vector<Column>& VoucherLineColumns();

// An empty ledger: the twelve month tables without rows. Fails when the path exists.
void CreateLedger(const std::filesystem::path& path);

}  // namespace koval::oldfin
