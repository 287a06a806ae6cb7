#include "standins/financedb/FinanceDatabase.h"

#include <cstdio>

namespace koval::financedb {

std::string FinanceDatabaseName(int32_t ztId, int32_t year) {
  char name[48];
  std::snprintf(name, sizeof name, "FerrowSoft%04d%04d", ztId, year);
  return name;
}

bool CreateFinanceDatabase(const delivered::ServerLogin& login, int32_t ztId, int32_t year) {
  return delivered::CreateDatabaseOnce(
      login, FinanceDatabaseName(ztId, year), [](db::Connection& finance) {
        finance.Execute("create table TA_employee (l_employeeID int, l_Name varchar(50))");
        finance.Execute(
            "create table TA_Subject (l_subjectid int, l_subjectcode varchar(40),"
            " l_subjectdescription varchar(200), l_IsDetail int)");
      });
}

}  // namespace koval::financedb
