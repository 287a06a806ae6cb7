#include "server/session/SessionHolds.h"

#include <functional>
#include <string>
#include <thread>

#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/ServerLog.h"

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

// Removes the rows of `ids` still unheld, each while its lock is taken here for the statement, so
// that a program taking its lock back meanwhile keeps its row; logs each removal.
void RemoveDead(db::Connection& db, const std::vector<int32_t>& ids, const std::string& held) {
  db::Recordset removed = Run(
      db,
      "WITH unheld AS MATERIALIZED (SELECT s.l_ID FROM l_CurrUser AS s WHERE s.l_ID = ANY($1) "
      "AND NOT " + held + "), taken AS MATERIALIZED (SELECT l_ID FROM unheld WHERE "
      "pg_try_advisory_xact_lock(" + std::to_string(server::kSessionLockKey) + ", l_ID)) "
      "DELETE FROM l_CurrUser AS d USING taken WHERE d.l_ID = taken.l_ID "
      "RETURNING trim(d.l_ComputerName::text)",
      {db::Param::IntArray(ids), db::Param::IntArray(server::RowsHeldHere())});
  for (; !removed.IsEOF(); removed.MoveNext())
    server::LogServerError(db.DefaultDatabase(),
                           db::Error("工作站" + removed.Fields(0).AsText() +
                                     "的登录已没有程序使用,已删除。"));
}

}  // namespace

db::Recordset LoginRows(db::Connection& db, std::string_view columns, std::string_view where,
                        db::Params params, std::string_view tail) {
  const std::string heldHere = "$" + std::to_string(params.size() + 1);
  params.push_back(db::Param::IntArray(server::RowsHeldHere()));
  // The rows of the workstations whose every selected row is unheld.
  const std::string unheldRows =
      "SELECT s.l_ID FROM l_CurrUser AS s WHERE (" + std::string(where) +
      ") AND lower(trim(s.l_ComputerName)) IN (SELECT lower(trim(s.l_ComputerName)) FROM "
      "l_CurrUser AS s WHERE " + std::string(where) +
      " GROUP BY lower(trim(s.l_ComputerName)) HAVING NOT bool_or(" + Held(heldHere) + "))";
  std::vector<int32_t> dead;
  for (db::Recordset rs = Run(db, unheldRows, params); !rs.IsEOF(); rs.MoveNext())
    dead.push_back(rs.Fields(0).AsInt());
  if (!dead.empty()) {
    server::NoteWaitForRetake();
    const std::string unheldWorkstation = unheldRows + " LIMIT 1";
    const Clock::time_point until = Clock::now() + kRetakeBound;
    bool unheld = true;
    while (unheld && Clock::now() < until) {
      std::this_thread::sleep_for(kLookAgain);
      unheld = !Run(db, unheldWorkstation, params).IsEOF();
    }
    // Unheld through the whole look: left by programs that are gone. Removed, a row costs no
    // later reader the wait again.
    if (unheld) RemoveDead(db, dead, Held("$2"));
  }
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
