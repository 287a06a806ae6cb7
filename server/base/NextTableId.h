#pragma once
// Ids taken as "the largest plus one" (definition ids, field ids, row ids, bill numbers): taken
// inside the writing transaction under a transaction-scoped advisory lock for the table, so two
// workstations never take the same id. The lock holds until the transaction ends, and the id is
// read by a statement after the lock is granted, so it sees what the previous holder committed.
#include <cstdint>
#include <string_view>

#include "platform/db/Connection.h"
#include "server/base/DefinitionStamp.h"

namespace koval::server {

// Every writer of such ids of `table` takes this lock first. Throws db::Error outside a
// transaction, where the lock would end with the statement.
void LockTableIds(db::Connection& db, std::string_view table);

// LockTableIds by a statement that also reads the definition stamp: a writer that keeps what it
// read of the definitions learns from the lock it takes anyway whether that still stands.
DefinitionStamp LockTableIdsReadingStamp(db::Connection& db, std::string_view table);

// LockTableIds, then the largest l_id of the table plus one (1 for an empty table).
int32_t NextTableId(db::Connection& db, std::string_view table);

}  // namespace koval::server
