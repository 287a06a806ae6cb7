#pragma once
#include <string>

#include "platform/com/Object.h"
#include "platform/db/Connection.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"

namespace koval::quotawatch {

// The component class AddDataBaseField ("Quotawatch.AddDataBaseField"): the schema upgrade of the
// account set (at every login) and of the system database (at start-up and after new server
// settings). A run with anything to change is one transaction, so it applies whole or not at all,
// and takes a lock of its database first, so two workstations never change it side by side; every
// step looks before it changes. On an account set already current a run is one read.
class AddDataBaseField final : public com::Component<IAddDataBaseField> {
 public:
  Variant AddField(int32_t Flag) override;
  Variant AddField1(int32_t Flag) override;
  Variant MainDatabase() override;
  Variant DataBaseDate() override;

 private:
  // The account set's steps, in a transaction of their own begun only when the set needs any;
  // answers the names the login tells (NamesToChange).
  static std::string UpgradeAccountSet(db::Connection& db);
  // The system database's steps, inside the connection's transaction.
  static void UpgradeSystemDatabase(db::Connection& db);
};

}  // namespace koval::quotawatch
