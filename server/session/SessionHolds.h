#pragma once
// Whether a workstation is logged in: one rule for every reader of the session rows that decides
// it (the host record, the login's readers, the notice of an operator logged in elsewhere, the
// workstations of an account set that its restore and its deletion count). A row counts while a
// program that runs holds it (server::HoldSessionRow): this one, or another, seen by its lock.
#include <chrono>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/HeldLock.h"

namespace koval::gatehouse {

// How long a reader that finds every row of a workstation unheld looks again before it takes
// them for rows left by programs that are gone. A database server that stopped let every lock
// go; once it is back, the programs that hold rows take their locks again, each trying once per
// db::kRetakeRetry; the rest is the margin for a session opened under load.
inline constexpr std::chrono::milliseconds kRetakeBound = db::kRetakeRetry + std::chrono::seconds(4);

// The rows of l_CurrUser AS s that `where` selects (its parameters `params`, $1 on) serving as
// logins: `columns` of them, then `tail` (ORDER BY, LIMIT). A workstation whose selected rows are
// all unheld is looked at again until one of them is held or kRetakeBound has passed; then the
// rows still unheld are no login, and those that were unheld from the first look are removed
// (each while no program holds it), so that no later reader waits for them.
db::Recordset LoginRows(db::Connection& db, std::string_view columns, std::string_view where,
                        db::Params params, std::string_view tail);

// The computers working in account set ztId (their rows serving as logins), one name a row,
// trimmed, in order.
db::Recordset WorkstationsIn(db::Connection& db, int32_t ztId);

}  // namespace koval::gatehouse
