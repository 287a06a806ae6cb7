#include "server/base/OwnRows.h"

#include <mutex>
#include <set>
#include <string>
#include <tuple>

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

}  // namespace koval::server
