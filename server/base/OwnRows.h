#pragma once
// The rows a login added through this program. The code-table and product windows let an
// operator without a table's 修改 right name and delete the rows it added itself; the middle tier
// lets it as well, and no other rows.
#include <cstdint>
#include <string_view>

#include "platform/db/Connection.h"
#include "server/base/ChangeStamp.h"

namespace koval::server {

// Row rowId of ta_<tableId> in database `database` was added by `author`'s login.
void NoteOwnRow(std::string_view database, const ChangeAuthor& author, int32_t tableId,
                int32_t rowId);

// Whether `author`'s login added that row through this program.
bool IsOwnRow(std::string_view database, const ChangeAuthor& author, int32_t tableId,
              int32_t rowId);

// The version an unversioned change (kNoChangeStamp: `read`) of `author`'s is made on: the row's
// when its last change was that login's own, which it knows of, so it is never told a stranger
// changed the row; else none. A versioned change's is the version it read.
int32_t VersionKnownTo(db::Connection& db, const ChangeAuthor& author, int32_t tableId,
                       int32_t rowId, int32_t read);

}  // namespace koval::server
