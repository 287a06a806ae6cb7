#pragma once
// The stock procedures as account sets made by earlier builds have them: each read the ledger of
// every movement of every stock bill (p_stock_moves) and kept one product's afterwards, counted
// a material in the ledger's second quantity (l_fsl), and the stock bills carried no indexes; the
// set recorded nothing of the build that made them. The tests of the upgrade make such a set from
// a new one, and the tests and benchmark of the procedures compare their answers and speed with
// these.
#include <string>
#include <string_view>

#include "server/base/BillSetNumbers.h"

namespace koval::test {

// A product's stock in a warehouse up to a date, over every movement.
inline constexpr std::string_view kOlderStockBalance =
    "create or replace function p_stock_balance(p_item int, p_ck int, p_date varchar,"
    " p_quantity boolean, p_detail int, p_billid int) returns double precision language sql"
    " stable as $body$ "
    "select coalesce(sum(case when p_quantity then m.l_fsl else m.l_count end), 0)"
    " from p_stock_moves() as m"
    " where m.l_item = p_item and m.l_ck = p_ck"
    " and (p_date is null"
    "      or m.l_date <= coalesce(nullif(trim(p_date), ''), '1900-01-01')::timestamp)"
    " and (m.l_table, m.l_billid) is distinct from (p_detail, p_billid) $body$";

// The product forms of the stock checks, which took the count and answered the stock as integers
// (trunc(...)::int): past 2^31 they failed, and a stock of 2.75 read 2.
inline constexpr std::string_view kOlderProductChecks =
    "drop function p_CPKC(varchar, int, int, double precision, int, int);"
    "create function p_CPKC(p_date varchar, p_item int, p_ck int, p_count int, p_billid int,"
    " p_detail int) returns table (l_stock int) language sql stable as $body$ "
    "select trunc(s.b)::int from (select p_stock_balance(p_item, p_ck, p_date, false,"
    " p_detail, p_billid) as b) as s where p_count > s.b + 0.00000001 $body$;"
    "drop function p_CPKC_rk(int, int, double precision, varchar);"
    "create function p_CPKC_rk(p_item int, p_ck int, p_change int, p_date varchar)"
    " returns table (l_stock int) language sql stable as $body$ "
    "select trunc(s.b)::int from (select p_stock_balance(p_item, p_ck, p_date, false, null, null)"
    " as b) as s where s.b + p_change < -0.00000001 $body$;"
    "drop function p_CPKC_rk1(int, int, double precision, varchar);"
    "create function p_CPKC_rk1(p_item int, p_ck int, p_change int, p_date varchar)"
    " returns table (l_stock int) language sql stable as $body$ "
    "select trunc(s.b)::int from (select p_stock_balance(p_item, p_ck, null, false, null, null)"
    " as b) as s where s.b + p_change < -0.00000001 $body$";

// The tree pickers' stock of the chosen rows, by count (as an integer) and by quantity.
inline constexpr std::string_view kOlderTreeStock =
    "drop function p_CPTreeKC(varchar);"
    "create or replace function p_CPTreeKC(p_date varchar) returns table (l_id int, l_stock int)"
    " language sql stable as $body$ select c.l_id, trunc(coalesce(sum(m.l_count), 0))::int"
    " from (select distinct l_id from ta_table_cpck) as c"
    " left join p_stock_moves() as m on m.l_item = c.l_id"
    " and m.l_date <= coalesce(nullif(trim(p_date), ''), '1900-01-01')::timestamp"
    " group by c.l_id order by c.l_id $body$;"
    "create or replace function p_YLTreeKC(p_date varchar) returns table (l_id int,"
    " l_stock double precision) language sql stable as $body$"
    " select c.l_id, coalesce(sum(m.l_fsl), 0)"
    " from (select distinct l_id from ta_table_cpck) as c"
    " left join p_stock_moves() as m on m.l_item = c.l_id"
    " and m.l_date <= coalesce(nullif(trim(p_date), ''), '1900-01-01')::timestamp"
    " group by c.l_id order by c.l_id $body$";

// The stock-detail dialog's document list, made under `name`.
inline std::string OlderDocumentList(std::string_view name = "p_DW_KC_ShowDJ") {
  return "create or replace function " + std::string(name) +
         "(p_begin varchar, p_end varchar, p_product int, p_tag int,"
         " p_warehouse int) returns table (l_number varchar, l_count double precision,"
         " l_fsl double precision) language sql stable as $body$ "
         "select (coalesce(t.l_name, '') || ' ' || m.l_billid)::varchar, m.l_count, m.l_fsl"
         " from p_stock_moves() as m left join ta_tablename as t on t.l_id = m.l_table - 1"
         " where m.l_item = p_product and m.l_ck = p_warehouse"
         " and m.l_date >= coalesce(nullif(trim(p_begin), ''), '1900-01-01')::timestamp"
         " and m.l_date <= coalesce(nullif(trim(p_end), ''), '1900-01-01')::timestamp"
         " order by m.l_date, m.l_table, m.l_billid $body$";
}

// The names of the indexes a new set has on the stock bills: rows by product, heads by number.
inline std::string StockRowsIndex(int32_t bill) {
  return "ta_" + std::to_string(bill + 1) + "_item";
}
inline std::string StockHeadsIndex(int32_t bill) {
  return "ta_" + std::to_string(bill) + "_billid";
}

// What a set made by an earlier build records of it: the schema edition every login of that build
// left it at, and no mark of the procedures and the delivered definitions it holds.
inline constexpr std::string_view kEarlierBuildMarks =
    "alter table TA_Version drop column procedures_digest, drop column delivered_edition;"
    " update TA_Version set schema_edition = 3";

// Statements that make a new set's stock bills and procedures as an earlier build made them.
inline std::string MakeStockOlder() {
  std::string sql;
  for (const billset::billstorage::StockBill& bill : billset::billstorage::kStockBills)
    sql += "drop index " + StockRowsIndex(bill.bill) + "; drop index " +
           StockHeadsIndex(bill.bill) + ";";
  return sql + "drop function p_item_moves(int);" + std::string(kOlderStockBalance) + ";" +
         std::string(kOlderProductChecks) + ";" + std::string(kOlderTreeStock) + ";" +
         OlderDocumentList() + ";" + std::string(kEarlierBuildMarks);
}

// A statement that drops what sets made before the generated tables were indexed lack: every
// index of a bill, order, tree or basic table by date, number, id or node.
inline constexpr std::string_view kDropGeneratedIndexes =
    "do $$ declare i record; begin for i in select indexname from pg_indexes"
    " where schemaname = 'public' and indexname ~ '^ta_[0-9]+_(date|billid|id|firstid)$'"
    " loop execute 'drop index ' || quote_ident(i.indexname); end loop; end $$";

}  // namespace koval::test
