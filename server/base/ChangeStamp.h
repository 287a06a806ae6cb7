#pragma once
// Who changed a stored bill, code-table row or product last, and a version that every change
// moves on. A window keeps the version it read with what it shows and sends it with its change;
// the change is refused, naming who came first, when another workstation stored one since, so
// two workstations never silently undo each other's work. Bills are kept by their head table and
// number, rows by their table and row id.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// What a caller sends when it read no version (a new bill, an older caller): no check is made.
inline constexpr int32_t kNoChangeStamp = -1;

// The table of the marks, made where it is missing (new account sets and the login upgrade).
void MakeChangeStampTable(db::Connection& db);

// The version of the bill or row as it stands: 0 when it never changed since the marks were kept.
int32_t ReadChangeStamp(db::Connection& db, int32_t tableId, int32_t rowId);

// The versions of the rows of one table that ever changed: row id, version, row id, version, ...
std::vector<int32_t> ReadChangeStamps(db::Connection& db, int32_t tableId);

// Who makes a change: this workstation and its session's operator. Finding the operator reads the
// settings files, so a call that holds a lock others wait for finds it before taking the lock.
struct ChangeAuthor {
  std::string computer;
  std::string operatorName;
};
ChangeAuthor ThisSessionAuthor();

// In the change's own transaction, before it writes: holds the mark until the transaction ends,
// refuses (db::Error naming `what`, the workstation, the operator and the time) when the version
// moved past `read`, and moves it on as this workstation's change. Answers the new version.
int32_t AdvanceChangeStamp(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                           std::string_view what = "此单据");
int32_t AdvanceChangeStamp(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                           const ChangeAuthor& author, std::string_view what = "此单据");

// The making or moving on of a row's mark as a change, for a statement that writes the row too:
// the part `mark as (…)` of its WITH, answering l_version, its values bound at the parameters
// numbered `table`, `row`, `computer` and `operatorName` (from 1).
std::string ChangeMarkPart(size_t table, size_t row, size_t computer, size_t operatorName);

}  // namespace koval::server
