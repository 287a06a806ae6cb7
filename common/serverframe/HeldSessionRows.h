#pragma once
// The session rows this program holds, the one registry of them. The program that writes a row
// holds a lock of the system database keyed by the row's id, on a session of its own, for as long
// as it runs and keeps the row (db::HeldLock): a program that dies lets the lock go with its
// session, and its row, left behind, stops counting as a login. A row this program holds stays a
// login for as long as it runs, so FrameHost keeps the host record made of it between calls;
// a host record made of another program's row is read again at every call, as that program may
// have died since, which no notice announces.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::server {

// The first key of the session rows' locks; the second is the row's id.
inline constexpr int32_t kSessionLockKey = 20651;

// The row `rowId` of `computer`, just written by this program, held from now on.
void HoldSessionRow(int32_t rowId, const std::string& computer);
// The rows of `computer` this program holds, let go (they were removed).
void LetGoSessionRows(const std::string& computer);
// The rows this program holds, by id.
std::vector<int32_t> RowsHeldHere();
bool HoldsSessionRow(int32_t rowId);

// A reader of the session rows found a workstation whose rows no program held and looked again:
// counted, so that what costs a reader the wait can be counted.
void NoteWaitForRetake();
// How many times readers of this process have looked again so.
int WaitsForRetake();

// The row the host record this thread read last was made of (none: no row was found), noted by
// the reader of the host record for the frame that asked for it.
void NoteHostRow(std::optional<int32_t> rowId);
// The row the host record this thread read last was made of.
std::optional<int32_t> HostRow();

}  // namespace koval::server
