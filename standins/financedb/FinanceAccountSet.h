#pragma once
// The finance program's side of an account set, as an installation needs it for the finance
// login of 转凭证设置 and 转出纳: the set's entry in the finance directory, and the set's finance
// database of a year, which starts with one operator, the voucher types, a small chart of
// accounts and the cashier bill types. What is there already stays as it is.
#include <cstdint>
#include <string>

#include "platform/db/DatabaseCreation.h"

namespace koval::financedb {

struct FinanceAccountSet {
  int32_t ztId = 0;    // the account set's id, which names its finance databases
  std::string name;    // the account set's name, shown in the finance login
  std::string server;  // where its databases are, and the login the finance services use
  std::string serverUser;
  int32_t year = 0;  // the accounting year of the finance database
};

// The operator every new finance database starts with; its password is empty until the finance
// program gives it one.
inline constexpr int32_t kFirstOperatorId = 1;
inline constexpr const char* kFirstOperatorName = "会计";

// Makes what is missing of the set's finance side; true when the finance database was made now.
// Throws db::Error.
bool MakeFinanceAccountSet(const db::ServerLogin& login, const FinanceAccountSet& set);

}  // namespace koval::financedb
