#pragma once
// The outside finance program's databases on the server of the account sets:
// - its directory ("FerrowSoft", or KOVAL_FINANCE_DATABASE where tests give each installation a
//   copy of its own): the finance account sets, the last finance login of each computer and the
//   online record of each computer logged in to the finance program;
// - one database per account set and year, "FerrowSoft<set><year>": the employees, who are also
//   the finance operators (TA_employee), the accounting subjects (TA_Subject, l_IsDetail 1 for a
//   detail subject), the voucher types, the vouchers and their lines, the cashier bill types and
//   the cashier records with their lines.
// The finance program's operator passwords are kept as salted hashes, never in the clear.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/DatabaseCreation.h"

namespace koval::financedb {

// "FerrowSoft%04d%04d" with the account-set number and the year.
std::string FinanceDatabaseName(int32_t ztId, int32_t year);

// Creates the database with its tables unless it exists, then `fill` on it as part of making it;
// true when it made it.
bool CreateFinanceDatabase(const db::ServerLogin& login, int32_t ztId, int32_t year,
                           const std::function<void(db::Connection&)>& fill = {});

// The directory's name, in lower case.
std::string FinanceDirectoryName();

// Creates the directory with its tables, empty, unless it exists; true when it made it.
bool CreateFinanceDirectory(const db::ServerLogin& login);

// Removes an account set's finance side: its finance databases of every year and its entries in
// the directory. What is not there is passed over. Throws db::Error.
void DropFinanceSide(const db::ServerLogin& login, int32_t ztId);

}  // namespace koval::financedb
