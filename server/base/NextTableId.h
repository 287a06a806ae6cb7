#pragma once
// Ids taken as "the largest plus one" (definition ids, field ids, row ids, bill numbers): taken
// inside the writing transaction under a transaction-scoped advisory lock for the table, so two
// workstations never take the same id. The lock holds until the transaction ends, and the id is
// read by a statement after the lock is granted, so it sees what the previous holder committed.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/Connection.h"
#include "server/base/DefinitionStamp.h"

namespace koval::server {

// Every writer of such ids of `table` takes this lock first. Throws db::Error outside a
// transaction, where the lock would end with the statement.
void LockTableIds(db::Connection& db, std::string_view table);

// LockTableIds by a statement that also reads the stamp of definition `definition`: a writer that
// keeps what it read of the definitions learns from the lock it takes anyway whether that still
// stands.
DefinitionStamp LockTableIdsReadingStamp(db::Connection& db, std::string_view table,
                                         int32_t definition);

// LockTableIdsReadingStamp and a statement that draws an id by `nextId` (one column, one row,
// no parameters) under the lock, both sent in one round trip: the lock is held only for the
// server's own work until the caller has the id. The stamp and the id.
std::pair<DefinitionStamp, int32_t> LockTableIdsDrawing(db::Connection& db, std::string_view table,
                                                        int32_t definition,
                                                        const std::string& nextId);

// LockTableIds, then the largest l_id of the table plus one (1 for an empty table). Of the
// definition table (ta_tablename) the ids a deleted definition held count as taken too: no
// definition id is handed out twice.
int32_t NextTableId(db::Connection& db, std::string_view table);

// A definition deleted in the caller's transaction held the ids up to `highest` (its own, and its
// detail table's): they stay taken. What names a definition's id outside its rows (a
// workstation's column-width files, a console picture, an alarm list, a right) lives on where no
// deletion can reach it, the workstations' files among them; given to the next definition, it
// would attach to that one.
void KeepDefinitionIdsTaken(db::Connection& db, int32_t highest);

}  // namespace koval::server
