#include "common/serverframe/WorkKind.h"

#include <array>

#include "common/serverframe/MethodFrame.h"

namespace koval::server {
namespace {

struct Kind {
  Work work;
  std::string_view sessionName;
  const char* words;
};

constexpr std::array<Kind, 5> kKinds{{
    {Work::Query, "koval/query", "数据查询"},
    {Work::Change, "koval/change", "单据或资料修改"},
    {Work::Settlement, "koval/settle", "月末结账"},
    {Work::Backup, "koval/backup", "数据备份"},
    {Work::Modification, "koval/modify", "设计平台修改"},
}};

// A session of the calls' own that holds a lock of this database (a table of its own, or a lock
// a call takes by name) and is neither waiting for one nor failed already (another call that gave
// up at the same moment): among such, the one whose transaction began first has held its locks
// longest, which the wait that gave up needs.
constexpr const char* kHolderSql =
    "SELECT a.application_name FROM pg_stat_activity a"
    " WHERE a.datname = $1 AND a.pid <> pg_backend_pid() AND a.xact_start IS NOT NULL"
    " AND a.application_name LIKE 'koval/%' AND a.wait_event_type IS DISTINCT FROM 'Lock'"
    " AND a.state <> 'idle in transaction (aborted)'"
    " AND EXISTS (SELECT 1 FROM pg_locks l JOIN pg_database d ON d.oid = l.database"
    "  WHERE l.pid = a.pid AND l.granted AND d.datname = $1"
    "  AND (l.locktype = 'advisory' OR (l.locktype = 'relation' AND l.relation >= 16384)))"
    " ORDER BY a.xact_start LIMIT 1";

}  // namespace

std::string_view SessionNameOf(Work work) {
  for (const Kind& kind : kKinds)
    if (kind.work == work) return kind.sessionName;
  return kKinds[0].sessionName;
}

std::string WorkOfSessionName(std::string_view sessionName) {
  for (const Kind& kind : kKinds)
    if (kind.sessionName == sessionName) return kind.words;
  return {};
}

std::string LockHolderWork(db::Connection& db, std::string_view database) {
  try {
    db::Recordset holder = db.Execute(kHolderSql, {std::string(database)});
    return holder.IsEOF() ? std::string() : WorkOfSessionName(holder.Fields(0).AsText());
  } catch (const std::exception&) {
    // Whatever hides the holder, the operator still reads that the rows are held.
    return {};
  }
}

std::string InUseElsewhereText(std::string_view holderWork) {
  if (holderWork.empty()) return kInUseElsewhere;
  std::string text = kInUseElsewhere;
  return text.insert(text.find(','), "(" + std::string(holderWork) + ")");
}

}  // namespace koval::server
