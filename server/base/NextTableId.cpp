#include "server/base/NextTableId.h"

#include <string>
#include <vector>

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

// The lock of `key` taken by a statement that reads the stamp of definition `id` first: the lock
// is then held from after it.
std::string LockReadingStampSql(std::string_view key, std::string_view id) {
  return "select " + DefinitionVersionQuery(id) + ", pg_advisory_xact_lock(hashtextextended(" +
         std::string(key) + ", 0))";
}

}  // namespace

void LockTableIds(db::Connection& db, std::string_view table) {
  db.Execute(kLock, {LockKey(db, table)});
}

DefinitionStamp LockTableIdsReadingStamp(db::Connection& db, std::string_view table,
                                         int32_t definition) {
  static const std::string sql = LockReadingStampSql("$1", "$2::int");
  return StampOf(
      db.ExecutePrepared("koval_lock_ids_stamp", sql, {LockKey(db, table), definition}).Fields(0));
}

std::pair<DefinitionStamp, int32_t> LockTableIdsDrawing(db::Connection& db, std::string_view table,
                                                        int32_t definition,
                                                        const std::string& nextId) {
  // No parameters travel with statements sent together: the key is made of a table name, which
  // holds letters, digits and underscores only, and the definition is a number.
  const std::string key = LockKey(db, table);
  if (key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") != std::string::npos)
    throw db::Error("表名不能用作取号锁: " + std::string(table));
  std::vector<db::Recordset> answers = db.ExecuteInOneTrip(
      {LockReadingStampSql("'" + key + "'", std::to_string(definition)), nextId});
  return {StampOf(answers[0].Fields(0)), answers[1].Fields(0).AsInt()};
}

namespace {

constexpr std::string_view kDefinitionTable = "ta_tablename";
// The highest definition id a deletion gave up, kept by a sequence of the account set that the
// first deletion makes (a set without one has given up none).
constexpr std::string_view kGivenUpIds = "ta_tablename_given_up";

}  // namespace

int32_t NextTableId(db::Connection& db, std::string_view table) {
  LockTableIds(db, table);
  if (text::AsciiLower(table) != kDefinitionTable)
    return db.Execute("select coalesce(max(l_id), 0) + 1 from " + SqlName(table)).Fields(0).AsInt();
  return db
      .Execute(
          "select greatest(coalesce(max(l_id), 0),"
          " coalesce(pg_sequence_last_value(to_regclass($1)), 0)) + 1 from ta_tablename",
          {kGivenUpIds})
      .Fields(0)
      .AsInt();
}

void KeepDefinitionIdsTaken(db::Connection& db, int32_t highest) {
  LockTableIds(db, kDefinitionTable);
  db.Execute("create sequence if not exists " + SqlName(kGivenUpIds) + " minvalue 0");
  db.Execute(
      "select setval($1::regclass, greatest($2, coalesce(pg_sequence_last_value($1::regclass), "
      "0)))",
      {kGivenUpIds, highest});
}

}  // namespace koval::server
