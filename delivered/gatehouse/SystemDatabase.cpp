/*
 * Builds the system database by running the embedded SQL as one transaction; a separate update
 * then fills in the server of account sets that have none.
 */
#include "delivered/gatehouse/SystemDatabase.h"

namespace koval::embedded {
std::string_view GatehouseSql();
}

namespace koval::delivered {

std::string_view SystemDatabaseSql() {
  return embedded::GatehouseSql();
}

bool CreateSystemDatabase(const db::ServerLogin& login, const std::string& name) {
  return db::CreateDatabaseOnce(login, name, [](db::Connection& target) {
    // A statement that throws leaves before the commit, so tables and seed rows go in together.
    target.BeginTrans();
    target.Execute(SystemDatabaseSql());
    target.CommitTrans();
  });
}

void RecordServer(db::Connection& system, const std::string& server, const std::string& user) {
  system.Execute(
      "UPDATE TZ_ZtInfo SET l_Service = $1, l_ServiceUser = $2, l_ServicePassword = '' "
      "WHERE l_Service IS NULL",
      {server, user});
}

}  // namespace koval::delivered
