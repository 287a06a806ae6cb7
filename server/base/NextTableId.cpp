#include "server/base/NextTableId.h"

#include <string>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::server {

void LockTableIds(db::Connection& db, std::string_view table) {
  if (!db.InTransaction()) throw db::Error("取号须在事务中进行: " + std::string(table));
  db.Execute("select pg_advisory_xact_lock(hashtextextended($1, 0))",
             {"koval.ids." + text::AsciiLower(table)});
}

int32_t NextTableId(db::Connection& db, std::string_view table) {
  LockTableIds(db, table);
  return db.Execute("select coalesce(max(l_id), 0) + 1 from " + SqlName(table)).Fields(0).AsInt();
}

}  // namespace koval::server
