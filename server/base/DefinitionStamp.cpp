#include "server/base/DefinitionStamp.h"

#include <charconv>

namespace koval::server {
namespace {

// The tables whose rows make up the definitions.
constexpr std::string_view kDefinitionTables[] = {"ta_tablename", "ta_tablestruct",
                                                  "ta_billstruct"};

// A new random value, once per transaction (the row's version is the transaction's own after the
// first write): a backup restored over a set never meets a process with a value it kept
// something of the set under, as a counter's values would.
constexpr std::string_view kMoveFunction = R"(
create or replace function ta_definitionversion_move(p_id integer) returns void
language plpgsql as $$
begin
  if p_id is null then return; end if;
  update ta_DefinitionVersion set l_version = (random() * 9e18)::bigint
   where l_tableid = p_id and xmin <> pg_current_xact_id()::xid;
  if not found then
    insert into ta_DefinitionVersion (l_tableid, l_version)
    values (p_id, (random() * 9e18)::bigint) on conflict (l_tableid) do nothing;
  end if;
end
$$)";

// A row moves the version of the definition it belonged to and of the one it belongs to; a
// TRUNCATE, every version.
constexpr std::string_view kChangeFunction = R"(
create or replace function ta_definitionversion_change() returns trigger language plpgsql as $$
begin
  if TG_LEVEL = 'STATEMENT' then
    update ta_DefinitionVersion set l_version = (random() * 9e18)::bigint
     where xmin <> pg_current_xact_id()::xid;
  elsif TG_TABLE_NAME = 'ta_tablename' then
    if TG_OP <> 'INSERT' then perform ta_definitionversion_move(OLD.l_id); end if;
    if TG_OP <> 'DELETE' then perform ta_definitionversion_move(NEW.l_id); end if;
  else
    if TG_OP <> 'INSERT' then perform ta_definitionversion_move(OLD.l_tablenameid); end if;
    if TG_OP <> 'DELETE' then perform ta_definitionversion_move(NEW.l_tablenameid); end if;
  end if;
  return null;
end
$$)";

// The stamp over what a window or call of definition {id} is built from (DefinitionVersionSql).
constexpr std::string_view kStampQuery = R"(
  with near as (select {id} as id
                union select n.l_id from ta_tablename as t, ta_tablename as n
                 where t.l_id = {id} and n.l_id in ({id} - 1, {id} + 1)
                   and (t.l_tableDetail = n.l_id or n.l_tableDetail = t.l_id
                        or (t.l_sourcetableid > 0 and n.l_sourcetableid = t.l_sourcetableid))),
  made_on as (select n.l_id as id from ta_tablename as t, ta_tablename as s, ta_tablename as n
               where t.l_id in (select id from near) and s.l_id = t.l_sourcetableid
                 and n.l_id in (s.l_id - 1, s.l_id, s.l_id + 1)
                 and (n.l_id = s.l_id or s.l_tableDetail = n.l_id or n.l_tableDetail = s.l_id)),
  made_from as (select l_id as id from ta_tablename
                 where l_sourcetableid in (select id from near)),
  taken as (select id from near union select id from made_on union select id from made_from),
  looked_up as (select l_tableSouceID as id from ta_tablestruct
                 where L_tablenameID in (select id from taken)
                union select l_tableSouceID from ta_billstruct
                 where L_tablenameID in (select id from taken))
  select hashtextextended(string_agg(v.l_tableid || ':' || v.l_version, ','
                                     order by v.l_tableid), 0)
    from ta_DefinitionVersion as v
   where exists (select 1 from ta_tablename where l_id = {id})
     and v.l_tableid in (select id from taken union select id from looked_up)
)";

std::string StampQuery(std::string_view id) {
  std::string sql(kStampQuery);
  for (size_t at = sql.find("{id}"); at != std::string::npos; at = sql.find("{id}", at + id.size()))
    sql.replace(at, 4, id);
  return sql;
}

std::string StampFunction() {
  return "\ncreate or replace function ta_definitionversion(p_id integer) returns bigint\n"
         "language sql stable as $$" +
         StampQuery("p_id") + "$$";
}

}  // namespace

std::string DefinitionVersionSql(std::string_view id) {
  // A scalar subquery: evaluated once, not once per row of the statement it stands in.
  return "(select ta_definitionversion(" + std::string(id) + "))";
}

std::string DefinitionVersionQuery(std::string_view id) {
  return "(" + StampQuery(id) + ")";
}

std::string SetDefinitionVersionQuery(std::string_view id) {
  // Versions only ever move to new random values: a sum and a count stand still exactly while no
  // version moved, no row was added and none was taken away.
  return "(select case when exists (select 1 from ta_tablename where l_id = " + std::string(id) +
         ") then hashtextextended(count(*) || ':' || coalesce(sum(v.l_version), 0), 0) end"
         " from ta_DefinitionVersion as v)";
}

DefinitionStamp StampOf(const db::Field& field) {
  if (field.IsNull()) return std::nullopt;
  const std::string_view text = field.Text();
  int64_t stamp = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stamp);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return stamp;
}

void MakeDefinitionVersions(db::Connection& db, FirstStamp first) {
  std::string tables;
  for (std::string_view table : kDefinitionTables)
    tables += (tables.empty() ? "array[" : ", ") + ("to_regclass('" + std::string(table) + "')");
  tables += "]";
  // Three triggers on each table: its rows added or taken away, its rows changed (a write that
  // changes nothing moves nothing), and a TRUNCATE.
  const bool whole = db.Execute(
                           "select to_regclass('ta_definitionversion') is not null"
                           " and to_regclass('ta_definitionstamp') is null"
                           " and to_regprocedure('ta_definitionversion(integer)') is not null"
                           " and to_regclass('ta_tablestruct_owner') is not null"
                           " and to_regclass('ta_billstruct_owner') is not null"
                           " and (select count(*) from pg_trigger where tgrelid = any(" +
                           tables +
                           ") and tgname in ('ta_definitionversion_rows',"
                           " 'ta_definitionversion_changes', 'ta_definitionversion_truncate')) = " +
                           std::to_string(3 * std::size(kDefinitionTables)))
                         .Fields(0)
                         .AsText() == "t";
  if (whole) return;
  db.Execute("drop table if exists ta_DefinitionStamp");
  db.Execute("drop function if exists ta_definitionstamp_change() cascade");
  db.Execute(
      "create table if not exists ta_DefinitionVersion"
      " (l_tableid integer primary key, l_version bigint not null)");
  db.Execute(std::string("insert into ta_DefinitionVersion (l_tableid, l_version)"
                         " select distinct l_id, ") +
             (first == FirstStamp::NewSet ? "0" : "(random() * 9e18)::bigint") +
             " from ta_tablename where l_id is not null on conflict (l_tableid) do nothing");
  // What the stamp of a definition looks up by the definition its rows belong to.
  db.Execute("create index if not exists ta_tablestruct_owner on ta_tablestruct (L_tablenameID)");
  db.Execute("create index if not exists ta_billstruct_owner on ta_billstruct (L_tablenameID)");
  db.Execute(kMoveFunction);
  db.Execute(kChangeFunction);
  db.Execute(StampFunction());
  for (std::string_view table : kDefinitionTables) {
    const std::string name(table);
    db.Execute("drop trigger if exists ta_definitionversion_rows on " + name);
    db.Execute("drop trigger if exists ta_definitionversion_changes on " + name);
    db.Execute("drop trigger if exists ta_definitionversion_truncate on " + name);
    db.Execute("create trigger ta_definitionversion_rows after insert or delete on " + name +
               " for each row execute function ta_definitionversion_change()");
    db.Execute("create trigger ta_definitionversion_changes after update on " + name +
               " for each row when (old.* is distinct from new.*)"
               " execute function ta_definitionversion_change()");
    db.Execute("create trigger ta_definitionversion_truncate after truncate on " + name +
               " for each statement execute function ta_definitionversion_change()");
  }
}

void MoveDefinitionVersions(db::Connection& db, const std::vector<int32_t>& ids) {
  if (ids.empty() ||
      db.Execute("select to_regclass('ta_definitionversion') is null").Fields(0).AsText() == "t")
    return;
  db.Execute("select ta_definitionversion_move(id) from unnest($1::int[]) as id",
             {db::Param::IntArray(ids)});
}

}  // namespace koval::server
