#include "server/base/DefinitionStamp.h"

#include <charconv>

namespace koval::server {
namespace {

// The tables whose writes change the stamp.
constexpr std::string_view kDefinitionTables[] = {"ta_tablename", "ta_tablestruct",
                                                  "ta_billstruct"};

// A new random value, once per transaction (the row's version is the transaction's own after the
// first write): a backup restored over a set never meets a process with a value it kept
// something of the set under, as a counter's values would.
constexpr std::string_view kStampFunction = R"(
create or replace function ta_definitionstamp_change() returns trigger language plpgsql as $$
begin
  update ta_DefinitionStamp set l_stamp = (random() * 9e18)::bigint
   where xmin <> pg_current_xact_id()::xid;
  return null;
end
$$)";

}  // namespace

DefinitionStamp StampOf(const db::Field& field) {
  if (field.IsNull()) return std::nullopt;
  const std::string_view text = field.Text();
  int64_t stamp = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stamp);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return stamp;
}

void MakeDefinitionStamp(db::Connection& db, FirstStamp first) {
  std::string tables;
  for (std::string_view table : kDefinitionTables)
    tables += (tables.empty() ? "array[" : ", ") + ("to_regclass('" + std::string(table) + "')");
  tables += "]";
  // Two triggers on each table: its rows, and a TRUNCATE.
  const bool whole = db.Execute(
                           "select to_regclass('ta_definitionstamp') is not null and"
                           " (select count(*) from pg_trigger where tgrelid = any(" +
                           tables +
                           ") and tgname in ('ta_definitionstamp_rows',"
                           " 'ta_definitionstamp_truncate')) = " +
                           std::to_string(2 * std::size(kDefinitionTables)))
                         .Fields(0)
                         .AsText() == "t";
  if (whole) return;
  db.Execute("create table if not exists ta_DefinitionStamp (l_stamp bigint not null)");
  db.Execute(std::string("insert into ta_DefinitionStamp (l_stamp) select ") +
             (first == FirstStamp::NewSet ? "0" : "(random() * 9e18)::bigint") +
             " where not exists (select 1 from ta_DefinitionStamp)");
  db.Execute(kStampFunction);
  for (std::string_view table : kDefinitionTables) {
    const std::string name(table);
    db.Execute("drop trigger if exists ta_definitionstamp_rows on " + name);
    db.Execute("drop trigger if exists ta_definitionstamp_truncate on " + name);
    db.Execute("create trigger ta_definitionstamp_rows after insert or update or delete on " +
               name + " for each row execute function ta_definitionstamp_change()");
    db.Execute("create trigger ta_definitionstamp_truncate after truncate on " + name +
               " for each statement execute function ta_definitionstamp_change()");
  }
}

}  // namespace koval::server
