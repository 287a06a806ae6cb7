#pragma once
// What a login reads of its account set, in one statement: the marks of the build that last
// upgraded it and the names stored too long for the workstations. On a set this build has
// brought along, the login asks the set nothing else.
#include <string>

#include "platform/db/Connection.h"
#include "server/admin/quotawatch/SchemaChanges.h"

namespace koval::quotawatch {

struct SetAtLogin {
  SchemaChanges::Marks marks;
  // NamesToChange's text; empty when every name fits.
  std::string namesToChange;
};

SetAtLogin ReadSetAtLogin(db::Connection& db);

}  // namespace koval::quotawatch
