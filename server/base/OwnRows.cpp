/*
 * Keeps a process-wide set of rows noted per login, and works out which version an unversioned
 * change is made on. NoteOwnRow fills the set and IsOwnRow looks rows up in it, both under one
 * mutex; nothing here removes an entry. VersionKnownTo leaves the set alone and goes by the row's
 * change mark in the database.
 */
#include "server/base/OwnRows.h"

#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "platform/text/Trim.h"

namespace koval::server {

namespace {

using OwnRow = std::tuple<std::string, std::string, std::string, int32_t, int32_t>;

std::mutex ownRowsMutex;
std::set<OwnRow> ownRows;

OwnRow Key(std::string_view database, const ChangeAuthor& author, int32_t tableId,
           int32_t rowId) {
  return {std::string(database), author.computer, author.operatorName, tableId, rowId};
}

}  // namespace

void NoteOwnRow(std::string_view database, const ChangeAuthor& author, int32_t tableId,
                int32_t rowId) {
  const std::lock_guard lock(ownRowsMutex);
  ownRows.insert(Key(database, author, tableId, rowId));
}

bool IsOwnRow(std::string_view database, const ChangeAuthor& author, int32_t tableId,
              int32_t rowId) {
  const std::lock_guard lock(ownRowsMutex);
  return ownRows.contains(Key(database, author, tableId, rowId));
}

int32_t VersionKnownTo(db::Connection& db, const ChangeAuthor& author, int32_t tableId,
                       int32_t rowId, int32_t read) {
  if (read != kNoChangeStamp) return read;
  const ChangeMark mark = PeekChangeMark(db, tableId, rowId);
  // A mark of version 0 or below is not own even when both names match; `read`, here
  // kNoChangeStamp, then goes back.
  const bool own = mark.version > 0 && text::Trim(mark.computer) == text::Trim(author.computer) &&
                   text::Trim(mark.operatorName) == text::Trim(author.operatorName);
  return own ? mark.version : read;
}

}  // namespace koval::server
