#include "delivered/account/AccountSetDatabase.h"

#include "delivered/account/AccountSetBuilder.h"

namespace koval::delivered {

void BuildAccountSet(db::Connection& db) {
  db.BeginTrans();
  AccountSetBuilder(db).Build();
  db.CommitTrans();
}

bool CreateAccountSetDatabase(const ServerLogin& login, const std::string& name) {
  return CreateDatabaseOnce(login, name, BuildAccountSet);
}

}  // namespace koval::delivered
