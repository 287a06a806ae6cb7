#include "delivered/gatehouse/SystemDatabase.h"

namespace koval::embedded {
std::string_view GatehouseSql();
}

namespace koval::delivered {

std::string_view SystemDatabaseSql() { return embedded::GatehouseSql(); }

bool CreateSystemDatabase(const ServerLogin& login, const std::string& name) {
  return CreateDatabaseOnce(login, name, [](db::Connection& target) {
    target.BeginTrans();
    target.Execute(SystemDatabaseSql());
    target.CommitTrans();
  });
}

}  // namespace koval::delivered
