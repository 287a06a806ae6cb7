#pragma once
// The outside finance program's database of one account set and year, "FerrowSoft<set><year>",
// on the server of the account sets. Of its tables the system reads two: the employees
// (TA_employee) and the accounting subjects (TA_Subject, l_IsDetail 1 for a detail subject).
#include <cstdint>
#include <string>

#include "delivered/DatabaseCreation.h"

namespace koval::financedb {

// "FerrowSoft%04d%04d" with the account-set number and the year.
std::string FinanceDatabaseName(int32_t ztId, int32_t year);

// Creates the database with its tables, empty, unless it exists; true when it made it.
bool CreateFinanceDatabase(const delivered::ServerLogin& login, int32_t ztId, int32_t year);

}  // namespace koval::financedb
