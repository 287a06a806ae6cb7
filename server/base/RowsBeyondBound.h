#pragma once
// A report that sums the stock bills' rows fails for everyone when one stored row holds a figure
// no sum can carry (stored before such figures were refused): the database answers "value out of
// range" (SQLSTATE 22003) to every workstation. The operator reads instead which bills hold such
// figures, to correct them.
#include <string>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace koval::server {

// The server's SQLSTATE for a number out of its type's range, an overflowing sum among them.
inline constexpr const char* kOutOfRangeState = "22003";

// The stored rows of the stock bills that hold a figure beyond the figures' bound, or no finite
// figure, one line each ("采购入库单第3号单据第1行的数量: 1e+308"), at most a few; empty when
// there is none.
std::string RowsBeyondBound(db::Connection& db);

// Runs `work` inside the open transaction; when it fails for a number out of range and stored
// rows beyond the bound are found, the refusal names them in place of the database's failure.
template <class Work>
decltype(auto) NamingRowsBeyondBound(db::Connection& db, Work&& work) {
  db.Execute("savepoint before_sums");
  try {
    return std::forward<Work>(work)();
  } catch (const db::Error& error) {
    if (error.sqlState() != kOutOfRangeState) throw;
    db.Execute("rollback to savepoint before_sums");
    const std::string rows = RowsBeyondBound(db);
    if (rows.empty()) throw;
    throw db::Error("以下单据的数字超出范围,请更正后再试:\n" + rows);
  }
}

}  // namespace koval::server
