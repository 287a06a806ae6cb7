/*
 * Keeps one mark per table and row id in ta_ChangeStamp and uses it both as a version to compare
 * and as a lock. A change first holds the mark, then checks the version it read against it, writes
 * its data, and finally moves the mark on, all in one transaction. The peeking variants make the
 * same check without locking. Single marks are moved by an update that needs the mark to exist,
 * batches by an upsert that makes absent ones.
 */
#include "server/base/ChangeStamp.h"

#include <algorithm>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::server {
namespace {

// Makes the mark of a row, or moves it on, as the change of a computer and operator: the
// statement's text, its values given by {values} (an id table, row, computer and operator).
std::string MarkSql(std::string_view values) {
  // A row without a mark is inserted with the version the values carry, 1 for a first change; one
  // with a mark gets its stored version plus 1 and that 1 is ignored. The conflict target relies
  // on the table's primary key.
  std::string sql =
      "insert into ta_ChangeStamp (l_tableid, l_rowid, l_version, l_computer, l_operator, l_time)"
      " {values} on conflict (l_tableid, l_rowid) do update set"
      " l_version = ta_ChangeStamp.l_version + 1, l_computer = excluded.l_computer,"
      " l_operator = excluded.l_operator, l_time = excluded.l_time returning l_rowid, l_version";
  sql.replace(sql.find("{values}"), 8, values);
  return sql;
}

// The values of a mark made as the change of the given parameters (numbered from 1).
std::string MarkValues(size_t table, size_t row, size_t computer, size_t operatorName) {
  // Builds a placeholder, so at(3) is "$3". The casts give the parameters their types.
  auto at = [](size_t n) { return "$" + std::to_string(n); };
  return "values (" + at(table) + "::int, " + at(row) + "::int, 1, " + at(computer) +
         "::varchar, " + at(operatorName) + "::varchar, localtimestamp(0))";
}

}  // namespace

void MakeChangeStampTable(db::Connection& db) {
  db.Execute(
      "create table if not exists ta_ChangeStamp ("
      " l_tableid integer not null, l_rowid integer not null, l_version integer not null,"
      " l_computer varchar(64), l_operator varchar(20), l_time timestamp,"
      " primary key (l_tableid, l_rowid))");
}

int32_t ReadChangeStamp(db::Connection& db, int32_t tableId, int32_t rowId) {
  db::Recordset rs =
      db.Execute("select l_version from ta_ChangeStamp where l_tableid = $1 and l_rowid = $2",
                 {tableId, rowId});
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

std::vector<int32_t> ReadChangeStamps(db::Connection& db, int32_t tableId) {
  std::vector<int32_t> stamps;
  for (db::Recordset rs = db.Execute(
           "select l_rowid, l_version from ta_ChangeStamp where l_tableid = $1 order by l_rowid",
           {tableId});
       !rs.IsEOF(); rs.MoveNext()) {
    // Row id and version go into one flat list, so a reader must step by two.
    stamps.push_back(rs.Fields(0).AsInt());
    stamps.push_back(rs.Fields(1).AsInt());
  }
  return stamps;
}

ChangeAuthor ThisSessionAuthor() {
  ConnectData helper;
  const std::optional<HostInfoRecord> host = FrameHost(helper);
  // Without host information the operator name is empty and the change is marked with the computer
  // alone.
  return {sys::ComputerName(), host ? std::string(text::TrimRight(host->userName)) : std::string()};
}

std::string ChangeMarkPart(size_t table, size_t row, size_t computer, size_t operatorName) {
  return "mark as (" + MarkSql(MarkValues(table, row, computer, operatorName)) + ")";
}

namespace {

// The mark as it stands (version 0 and no author where none was made), `lock` appended.
ChangeMark ReadMark(db::Connection& db, int32_t tableId, int32_t rowId, std::string_view lock) {
  db::Recordset mark = db.Execute(
      "select l_version, coalesce(l_computer, ''), coalesce(l_operator, ''),"
      " coalesce(to_char(l_time, 'YYYY-MM-DD HH24:MI:SS'), '')"
      " from ta_ChangeStamp where l_tableid = $1 and l_rowid = $2" +
          std::string(lock),
      {tableId, rowId});
  // The defaults of ChangeMark, version 0 and empty names, stand for a row that has no mark.
  if (mark.IsEOF()) return {};
  return {mark.Fields(0).AsInt(), mark.Fields(1).AsText(), mark.Fields(2).AsText(),
          mark.Fields(3).AsText()};
}

}  // namespace

// A mark made here starts at version 0, which compares like no mark at all, so holding a row does
// not count as changing it. The first move then takes it to 1.
ChangeMark HoldChangeMark(db::Connection& db, int32_t tableId, int32_t rowId) {
  // The row is made first so that two first changes lock the same mark.
  db.Execute(
      "insert into ta_ChangeStamp (l_tableid, l_rowid, l_version) values ($1, $2, 0)"
      " on conflict do nothing",
      {tableId, rowId});
  return ReadMark(db, tableId, rowId, " for update");
}

ChangeMark PeekChangeMark(db::Connection& db, int32_t tableId, int32_t rowId) {
  return ReadMark(db, tableId, rowId, "");
}

void RequireUnchanged(const ChangeMark& mark, int32_t read, bool exists, const ChangeWords& words) {
  // The max turns kNoChangeStamp (-1) into 0, so a caller that read no version passes only while
  // the mark is at 0. Having read 3 when the mark is at 4 is refused.
  if (read == kAsItStands || std::max(read, 0) == mark.version) return;
  if (!exists) throw db::Error(std::string(words.gone));
  throw db::Error(std::string(words.subject) + "已被" + mark.computer + "/" + mark.operatorName +
                  "于" + mark.time + "修改,请重新打开后再改!");
}

ChangeMark RowForChange(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                        bool hold) {
  // The mark is locked before the row. Changes that keep to this order queue at the mark and do
  // not block each other crosswise.
  const ChangeMark mark =
      hold ? HoldChangeMark(db, tableId, rowId) : PeekChangeMark(db, tableId, rowId);
  const bool exists = !db.Execute("select 1 from " + SqlName(DataTableName(tableId)) +
                                      " where l_id = $1" + (hold ? " for update" : ""),
                                  {rowId})
                           .IsEOF();
  RequireUnchanged(mark, read, exists, kRowWords);
  // Still needed after the check above, which passes a missing row when the versions agree or
  // `read` is kAsItStands.
  if (!exists) throw db::Error(std::string(kRowWords.gone));
  return mark;
}

int32_t RemoveMarkedRow(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                        const ChangeAuthor& author) {
  // The mark is held before the delete, and the delete's row count then serves as the test of
  // whether the row existed. A refusal is therefore thrown after the delete has run, so the
  // caller's transaction must be rolled back on the error.
  const ChangeMark mark = HoldChangeMark(db, tableId, rowId);
  int64_t deleted = 0;
  db.Execute("delete from " + SqlName(DataTableName(tableId)) + " where l_id = $1", {rowId},
             &deleted);
  RequireUnchanged(mark, read, deleted > 0, kRowWords);
  if (deleted == 0) throw db::Error(std::string(kRowWords.gone));
  db.Execute("delete from ta_ID where l_id = $1 and l_tablenameid = $2", {rowId, tableId});
  // The mark outlives its row: a window that read version 3 finds 4 here and is told the row is
  // gone.
  return MoveChangeMark(db, tableId, rowId, author);
}

void KeepNothing(db::Connection& db) {
  // Rolls back everything done in the transaction so far, not only the marks, so it may be called
  // only when nothing written is to be kept.
  db.RollbackTrans();
  db.BeginTrans();
}

int32_t MoveChangeMark(db::Connection& db, int32_t tableId, int32_t rowId,
                       const ChangeAuthor& author) {
  // Only updates, and reads the returned row without testing for one, so the mark must already
  // exist, as it does after HoldChangeMark.
  return db
      .Execute(
          "update ta_ChangeStamp set l_version = l_version + 1, l_computer = $3, l_operator = $4,"
          " l_time = localtimestamp(0) where l_tableid = $1 and l_rowid = $2 returning l_version",
          {tableId, rowId, author.computer, author.operatorName})
      .Fields(0)
      .AsInt();
}

void HoldChangeMarks(db::Connection& db, int32_t tableId, const std::vector<int32_t>& rowIds) {
  if (rowIds.empty()) return;
  // Absent marks are inserted first because a select for update can lock only rows that exist.
  // Both statements go by ascending id.
  db.Execute(
      "insert into ta_ChangeStamp (l_tableid, l_rowid, l_version)"
      " select $1::int, id, 0 from unnest($2::int[]) as id order by id on conflict do nothing",
      {tableId, db::Param::IntArray(rowIds)});
  db.Execute(
      "select 1 from ta_ChangeStamp where l_tableid = $1 and l_rowid = any($2)"
      " order by l_rowid for update",
      {tableId, db::Param::IntArray(rowIds)});
}

std::vector<int32_t> MoveChangeMarks(db::Connection& db, int32_t tableId,
                                     const std::vector<int32_t>& rowIds,
                                     const ChangeAuthor& author) {
  std::vector<int32_t> versions;
  if (rowIds.empty()) return versions;
  // The distinct is required: PostgreSQL rejects an upsert that would update the same row twice.
  // Ids {7, 7, 5} with marks at 0 for 7 and 2 for 5 answer {5, 3, 7, 1}. The WITH is there to sort
  // the returned rows, which an insert cannot do itself.
  for (db::Recordset rs = db.Execute(
           "with moved as (" +
               MarkSql("select $1::int, id, 1, $3::varchar, $4::varchar, localtimestamp(0)"
                       " from (select distinct unnest($2::int[]) as id) as ids") +
               ") select l_rowid, l_version from moved order by l_rowid",
           {tableId, db::Param::IntArray(rowIds), author.computer, author.operatorName});
       !rs.IsEOF(); rs.MoveNext()) {
    versions.push_back(rs.Fields(0).AsInt());
    versions.push_back(rs.Fields(1).AsInt());
  }
  return versions;
}

}  // namespace koval::server
