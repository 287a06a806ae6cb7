#include "server/base/NextTableId.h"

#include <string>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::server {

namespace {

constexpr std::string_view kLock = "select pg_advisory_xact_lock(hashtextextended($1, 0))";

std::string LockKey(db::Connection& db, std::string_view table) {
  if (!db.InTransaction()) throw db::Error("取号须在事务中进行: " + std::string(table));
  return "koval.ids." + text::AsciiLower(table);
}

}  // namespace

void LockTableIds(db::Connection& db, std::string_view table) {
  db.Execute(kLock, {LockKey(db, table)});
}

DefinitionStamp LockTableIdsReadingStamp(db::Connection& db, std::string_view table) {
  static const std::string sql = std::string(kLock) + ", " + std::string(kDefinitionStampSql);
  return StampOf(db.ExecutePrepared("koval_lock_ids_stamp", sql, {LockKey(db, table)}).Fields(1));
}

int32_t NextTableId(db::Connection& db, std::string_view table) {
  LockTableIds(db, table);
  return db.Execute("select coalesce(max(l_id), 0) + 1 from " + SqlName(table)).Fields(0).AsInt();
}

}  // namespace koval::server
