#include "server/session/SessionHolds.h"

#include <functional>
#include <string>
#include <thread>

#include "common/serverframe/HeldSessionRows.h"

namespace koval::gatehouse {
namespace {

using Clock = std::chrono::steady_clock;

// How often the rows are looked at again while their programs may be taking their locks back.
constexpr std::chrono::milliseconds kLookAgain{200};

// The session row `s` is held: by this program (its ids, the parameter `heldHere`), or by
// another that runs, its lock seen on the server.
std::string Held(std::string_view heldHere) {
  return "(s.l_ID = ANY(" + std::string(heldHere) +
         ") OR exists (select 1 from pg_locks as h where h.locktype = 'advisory' and h.granted"
         " and h.database = (select oid from pg_database where datname = current_database())"
         " and h.classid = " +
         std::to_string(server::kSessionLockKey) +
         " and h.objid = s.l_ID::oid and h.objsubid = 2))";
}

// Every reader runs its statements on every call: the server keeps them planned, one name for
// one text.
db::Recordset Run(db::Connection& db, const std::string& sql, const db::Params& params) {
  return db.ExecutePrepared("login_rows_" + std::to_string(std::hash<std::string>{}(sql)), sql,
                            params);
}

}  // namespace

db::Recordset LoginRows(db::Connection& db, std::string_view columns, std::string_view where,
                        db::Params params, std::string_view tail) {
  const std::string heldHere = "$" + std::to_string(params.size() + 1);
  params.push_back(db::Param::IntArray(server::RowsHeldHere()));
  const std::string unheldWorkstation =
      "SELECT 1 FROM l_CurrUser AS s WHERE " + std::string(where) +
      " GROUP BY lower(trim(s.l_ComputerName)) HAVING NOT bool_or(" + Held(heldHere) + ") LIMIT 1";
  const Clock::time_point until = Clock::now() + kRetakeBound;
  while (!Run(db, unheldWorkstation, params).IsEOF() && Clock::now() < until)
    std::this_thread::sleep_for(kLookAgain);
  return Run(db,
             "SELECT " + std::string(columns) + " FROM l_CurrUser AS s WHERE (" +
                 std::string(where) + ") AND " + Held(heldHere) + " " + std::string(tail),
             params);
}

db::Recordset WorkstationsIn(db::Connection& db, int32_t ztId) {
  return LoginRows(db, "DISTINCT trim(s.l_ComputerName::text)", "s.l_ZtID = $1", {ztId},
                   "ORDER BY 1");
}

}  // namespace koval::gatehouse
