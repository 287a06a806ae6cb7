#pragma once
// Whether a session row belongs to a program that still runs. The program that writes a row holds
// a lock of the system database keyed by the row's id, on a session of its own, for as long as it
// runs and keeps the row (db::HeldLock): a program that dies lets the lock go with its session,
// and its row, left behind, stops counting as a live login. A live row counts wherever
// workstations are counted: the deletion and restore of an account set, the notice of an operator
// logged in elsewhere.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::gatehouse {

// The first key of the session rows' locks; the second is the row's id.
inline constexpr int32_t kSessionLockKey = 20651;
// How long after the database server started the programs that hold rows may take to hold them
// again (each tries once a second).
inline constexpr int kRetakeSeconds = 10;

// The row `rowId` of `computer`, just written by this program, held from now on.
void HoldSessionRow(int32_t rowId, const std::string& computer);
// The rows of `computer` this program holds, let go (they were removed).
void LetGoSessionRows(const std::string& computer);

// An SQL condition: the session row named by `alias` is held by a running program.
std::string LiveSession(std::string_view alias);

// The rows this program holds, by id.
std::vector<int32_t> RowsHeldHere();

// An SQL condition: the session row named by `alias` serves the calls of its workstation as its
// login. It is held by a running program: this one (its ids, RowsHeldHere, given as the int array
// parameter `heldHere`, "$2" say) or another; or the database server started moments ago and the
// programs that hold rows are still taking their locks back, which a restart let go. A row no
// program holds is left from a program that is gone: no login.
std::string ServingSession(std::string_view alias, std::string_view heldHere);

// The computers working in account set ztId (their rows held by running programs), one name a
// row, trimmed, in order.
db::Recordset WorkstationsIn(db::Connection& db, int32_t ztId);

}  // namespace koval::gatehouse
