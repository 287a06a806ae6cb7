#pragma once
#include "platform/com/Object.h"
#include "platform/db/Connection.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"

namespace koval::quotawatch {

// The component class AddDataBaseField ("Quotawatch.AddDataBaseField"): the schema upgrade of the
// account set (at every login) and of the system database (at start-up and after new server
// settings). Each run is one transaction, so it applies whole or not at all; a run with anything
// to change takes a lock of its database first, so two workstations never change it side by side,
// and every step looks before it changes. On an account set already current a run only reads.
class AddDataBaseField final : public com::Component<IAddDataBaseField> {
 public:
  Variant AddField(int32_t Flag) override;
  Variant AddField1(int32_t Flag) override;
  Variant MainDatabase() override;
  Variant DataBaseDate() override;

 private:
  // The steps on each database, on the connection's database inside its transaction.
  static void UpgradeAccountSet(db::Connection& db);
  static void UpgradeSystemDatabase(db::Connection& db);
};

}  // namespace koval::quotawatch
