#include "server/base/ChangeStamp.h"

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"

namespace koval::server {
namespace {

// Makes the mark of a row, or moves it on, as the change of a computer and operator: the
// statement's text, its values given by {values} (an id table, row, computer and operator).
std::string MarkSql(std::string_view values) {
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
  auto at = [](size_t n) { return "$" + std::to_string(n); };
  return "values (" + at(table) + "::int, " + at(row) + "::int, 1, " + at(computer) +
         "::varchar, " + at(operatorName) + "::varchar, localtimestamp(0))";
}

// The row and its version.
std::pair<int32_t, int32_t> MarkedRow(const db::Recordset& rs) {
  return {rs.Fields(0).AsInt(), rs.Fields(1).AsInt()};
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
    stamps.push_back(rs.Fields(0).AsInt());
    stamps.push_back(rs.Fields(1).AsInt());
  }
  return stamps;
}

ChangeAuthor ThisSessionAuthor() {
  ConnectData helper;
  const std::optional<HostInfoRecord> host = FrameHost(helper);
  return {sys::ComputerName(), host ? std::string(text::TrimRight(host->userName)) : std::string()};
}

int32_t AdvanceChangeStamp(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                           std::string_view what) {
  return AdvanceChangeStamp(db, tableId, rowId, read, ThisSessionAuthor(), what);
}

std::string ChangeMarkPart(size_t table, size_t row, size_t computer, size_t operatorName) {
  return "mark as (" + MarkSql(MarkValues(table, row, computer, operatorName)) + ")";
}

int32_t AdvanceChangeStamp(db::Connection& db, int32_t tableId, int32_t rowId, int32_t read,
                           const ChangeAuthor& author, std::string_view what) {
  // Nothing to compare: the mark is made or moved on in one statement.
  if (read == kNoChangeStamp)
    return MarkedRow(db.Execute(MarkSql(MarkValues(1, 2, 3, 4)),
                                {tableId, rowId, author.computer, author.operatorName}))
        .second;
  // The row is made first so that two first changes lock the same mark.
  db.Execute(
      "insert into ta_ChangeStamp (l_tableid, l_rowid, l_version) values ($1, $2, 0)"
      " on conflict do nothing",
      {tableId, rowId});
  db::Recordset mark = db.Execute(
      "select l_version, coalesce(l_computer, ''), coalesce(l_operator, ''),"
      " coalesce(to_char(l_time, 'YYYY-MM-DD HH24:MI:SS'), '')"
      " from ta_ChangeStamp where l_tableid = $1 and l_rowid = $2 for update",
      {tableId, rowId});
  const int32_t version = mark.Fields(0).AsInt();
  if (read != kNoChangeStamp && read != version)
    throw db::Error(std::string(what) + "已被" + mark.Fields(1).AsText() + "/" +
                    mark.Fields(2).AsText() + "于" + mark.Fields(3).AsText() +
                    "修改,请重新打开后再改!");
  db.Execute(
      "update ta_ChangeStamp set l_version = l_version + 1, l_computer = $3, l_operator = $4,"
      " l_time = localtimestamp(0) where l_tableid = $1 and l_rowid = $2",
      {tableId, rowId, author.computer, author.operatorName});
  return version + 1;
}

}  // namespace koval::server
