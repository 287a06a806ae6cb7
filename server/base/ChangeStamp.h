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

// What a caller sends when it read no version (a new bill, a caller of the calls without one). A
// change of a stored bill or row that read none counts as one made on what stood before any
// change was marked: once the bill or row carries a version, such a change is refused (the
// writers first take a last change of the caller's own as known to it: VersionKnownTo, OwnRows.h).
inline constexpr int32_t kNoChangeStamp = -1;
// What a call that names a bill and acts on it as it stands at the call passes (an audit, a
// deletion by number): it writes nothing it read, so it has no version to compare; what it finds
// under the bill's lock (audited, not there) decides.
inline constexpr int32_t kAsItStands = -2;

// The version a caller sent as the one it read: any negative number is none (kNoChangeStamp).
inline int32_t SentVersion(int32_t sent) {
  return sent < 0 ? kNoChangeStamp : sent;
}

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

// What a refusal calls the bill or row: its subject in "<subject>已被<who>于<when>修改", and
// the words for one gone since it was read.
struct ChangeWords {
  std::string_view subject;
  std::string_view gone;
};
inline constexpr ChangeWords kBillWords{"此单据", "此单据已被删除"};
inline constexpr ChangeWords kRowWords{"此行数据", "此行已被删除"};

// The mark of a bill or row as a change holds it: made where missing, held until the
// transaction ends. Every change of one bill or row holds its mark first and only then reads or
// writes it, so two changes of it come one after the other and the second sees the first.
struct ChangeMark {
  int32_t version = 0;
  std::string computer;
  std::string operatorName;
  std::string time;
};
ChangeMark HoldChangeMark(db::Connection& db, int32_t tableId, int32_t rowId);
// The mark as it stands, neither made nor held: for a call that only looks whether a change would
// be refused, and must not wait for a change under way elsewhere.
ChangeMark PeekChangeMark(db::Connection& db, int32_t tableId, int32_t rowId);

// Refuses (db::Error) a change made on version `read` (kNoChangeStamp: none was read) when the
// mark moved since: in `words`, naming who made the last change, or as gone when the bill or row
// no longer `exists`. kAsItStands is never refused here.
void RequireUnchanged(const ChangeMark& mark, int32_t read, bool exists, const ChangeWords& words);

// The mark of row rowId of ta_<tableId> and then the row, for a change made on version `read`:
// refused when the row changed or went since, or is not there (a row that is not there is never
// changed). Held until the transaction ends when `hold`, else only looked at. Answers the mark.
ChangeMark RowForChange(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                        bool hold);

// Row rowId of ta_<tableId> and its ta_ID entry deleted, for a change made on version `read`
// (refused when the row changed or went since): the row's mark moves on as `author`'s change, so
// a window still showing the row is told it went, and its id is not given to a new row. A row that
// is not there is refused as gone, whatever version was read: its caller is not answered as if it
// had deleted it, nor goes on as if a row went. Answers the version after.
int32_t RemoveMarkedRow(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                        const ChangeAuthor& author);

// For a call that changed nothing after all (or only looked): the marks it held are let go and
// made ones are not kept, its transaction begun anew for the frame to end.
void KeepNothing(db::Connection& db);

// Moves the held mark on as `author`'s change; answers the new version.
int32_t MoveChangeMark(db::Connection& db, int32_t tableId, int32_t rowId,
                       const ChangeAuthor& author);

// The same for several rows of one table at once (a batch audit): held in the order of their ids,
// so two batches never wait for each other; moved on as one change each (an id named more than
// once moves once). A mark not held (a row found changed only by the write) is made as it moves.
// Answers the rows and their versions after, in pairs, in the order of their ids.
void HoldChangeMarks(db::Connection& db, int32_t tableId, const std::vector<int32_t>& rowIds);
std::vector<int32_t> MoveChangeMarks(db::Connection& db, int32_t tableId,
                                     const std::vector<int32_t>& rowIds,
                                     const ChangeAuthor& author);

// The making or moving on of a row's mark as a change, for a statement that writes the row too:
// the part `mark as (…)` of its WITH, answering l_version, its values bound at the parameters
// numbered `table`, `row`, `computer` and `operatorName` (from 1).
std::string ChangeMarkPart(size_t table, size_t row, size_t computer, size_t operatorName);

}  // namespace koval::server
