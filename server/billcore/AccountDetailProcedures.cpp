// The ledger procedures as PL/pgSQL functions. Their texts name the work tables, the bill tables
// and columns of the items, and each other through tokens ({acc}, {total}, ...) that are filled
// with quoted names built from ids; the items' numbers and signs are integers read from the
// definition. Nothing an operator types reaches these texts.
#include "server/billcore/AccountDetailProcedures.h"

#include <utility>

#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::ledger {
namespace {

using Tokens = std::vector<std::pair<std::string_view, std::string>>;

std::string Fill(std::string_view text, const Tokens& tokens) {
  std::string out(text);
  for (const auto& [token, value] : tokens)
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at)) {
      out.replace(at, token.size(), value);
      at += value.size();
    }
  return out;
}

// The work tables of a run: the result lines, the lines of every item, and one item's bill rows.
std::string WorkTable(int32_t ledgerId, std::string_view suffix) {
  return "pg_temp." +
         server::SqlName(server::DataTableName(ledgerId) + "account" + std::string(suffix));
}

// What every procedure of a ledger names.
Tokens LedgerTokens(int32_t ledgerId) {
  return {{"{acc1}", WorkTable(ledgerId, "1")},
          {"{acc2}", WorkTable(ledgerId, "2")},
          {"{acc}", WorkTable(ledgerId, "")},
          {"{total}", server::SqlName(ProcedureName(ledgerId, "_total"))},
          {"{detail}", server::SqlName(ProcedureName(ledgerId, "_detail"))},
          {"{main}", server::SqlName(ProcedureName(ledgerId))}};
}

// The period: from the first month of BeginMonth to that of EndMonth (dates as "yyyy-mm-dd"; an
// empty text is 1900-01-01). The month loops walk it with month_no 1, 2, ...
constexpr std::string_view kDeclarations = R"(
  first_month timestamp :=
    date_trunc('month', coalesce(nullif(trim(BeginMonth), ''), '1900-01-01')::timestamp);
  last_month timestamp :=
    date_trunc('month', coalesce(nullif(trim(EndMonth), ''), '1900-01-01')::timestamp);
  month_count int := ((extract(year from last_month) - extract(year from first_month)) * 12
                      + extract(month from last_month) - extract(month from first_month))::int + 1;
  month_no int;
  month_start timestamp;
  month_end timestamp;
  sort_str varchar;)";

// Opens the loop over the period's months; the sort flag of month n is '2' and n in six digits,
// so the lines of every month, however long the period, sort after those before it.
constexpr std::string_view kMonthLoop = R"(
  for month_no in 1 .. month_count loop
    month_start := first_month + (month_no - 1) * interval '1 month';
    month_end := month_start + interval '1 month';
    sort_str := '2' || lpad(month_no::text, 6, '0');)";

// p_<id>_total and p_<id>_detail: one item's bill rows ({acc2}) become its carried-forward line,
// its opening cumulative line, its lines and total per month, added to {acc1}.
constexpr std::string_view kItemProcedure = R"(
create function {name}(BeginMonth varchar, EndMonth varchar) returns void
language plpgsql as $body$
declare{declarations}
begin
  -- 上年结转: the rows of the years before the period's.
  insert into {acc} values ('0', '1900-01-01', '', '', '', 1, '上年结转', 0, 0, 0, 0);
  update {acc} set
    l_DebitCurrency = coalesce((select sum(coalesce(l_Currency, 0)) from {acc2}
                                where l_Date < date_trunc('year', first_month)), 0),
    l_LoanCurrency = coalesce((select sum(coalesce(l_Currency1, 0)) from {acc2}
                               where l_Date < date_trunc('year', first_month)), 0)
  where l_SortFlag = '0';
  -- 承（1-m月）累计: the rows of the period's year before its first month.
  if extract(month from first_month) <> 1 then
    insert into {acc} values ('1', '1900-01-01', '', '', '', 1,
      '承（1-' || (extract(month from first_month)::int - 1) || '月）累计', 0, 0, 0, 0);
    update {acc} set
      l_DebitCurrency = coalesce((select sum(l_Currency) from {acc2}
                                  where l_Date >= date_trunc('year', first_month)
                                    and l_Date < first_month), 0),
      l_LoanCurrency = coalesce((select sum(l_Currency1) from {acc2}
                                 where l_Date >= date_trunc('year', first_month)
                                   and l_Date < first_month), 0)
    where l_SortFlag = '1';
  end if;
  -- A month without rows has no lines at all.{monthLoop}
    continue when not exists (select 1 from {acc2}
                              where l_Billid is not null
                                and l_Date >= month_start and l_Date < month_end);{monthLines}
    insert into {acc}
      select sort_str || '2H', '1900-01-01', extract(year from max(l_Date))::int::text,
             (month_no - 1 + extract(month from first_month)::int)::text, '', 1, '本月合计',
             coalesce(sum(l_Currency), 0), coalesce(sum(l_Currency1), 0), 0, 0
      from {acc2} where l_Date >= month_start and l_Date < month_end;
  end loop;
  -- The item's lines join those of the items before it; the next item starts afresh.
  insert into {acc1} select * from {acc};
  delete from {acc};
  delete from {acc2};
end
$body$)";

// p_<id>_total: one line per month, dated with its earliest row.
constexpr std::string_view kMonthSummaryLines = R"(
    insert into {acc}
      select sort_str || '1', min(l_Date), min(extract(year from l_Date))::int::text,
             min(extract(month from l_Date))::int::text, '', min(l_number), max(l_DetachBrief),
             sum(coalesce(l_Currency, 0)), sum(coalesce(l_Currency1, 0)), 0, min(l_Billid)
      from {acc2} where l_Date >= month_start and l_Date < month_end;)";

// p_<id>_detail: one line per bill and date, with its day.
constexpr std::string_view kMonthDetailLines = R"(
    insert into {acc}
      select sort_str || '1', l_Date, extract(year from l_Date)::int::text,
             extract(month from l_Date)::int::text, extract(day from l_Date)::int::text,
             min(l_number), max(l_DetachBrief), sum(coalesce(l_Currency, 0)),
             sum(coalesce(l_Currency1, 0)), 0, min(l_Billid)
      from {acc2} where l_Date >= month_start and l_Date < month_end
      group by l_Billid, l_Date;)";

// p_<id>: a whole ledger run. Tag 0 folds each item's rows into month lines, 1 into bill lines.
constexpr std::string_view kLedgerProcedure = R"(
create function {main}(BeginMonth varchar, EndMonth varchar, id1 int, Tag int)
returns table (l_Year varchar, l_Month varchar, l_Day varchar, l_DetachBrief varchar,
               l_DebitCurrency double precision, {creditColumn}
               l_BalanceCurrency double precision, l_Billid int)
language plpgsql as $body$
#variable_conflict use_column
declare{declarations}
begin
  drop table if exists {acc}, {acc1}, {acc2};
  create temp table {acc} (
    l_SortFlag varchar(20), l_Date timestamp, l_Year varchar, l_Month varchar, l_Day varchar,
    l_number int, l_DetachBrief varchar, l_DebitCurrency double precision,
    l_LoanCurrency double precision, l_BalanceCurrency double precision, l_Billid int);
  create temp table {acc1} (like {acc});
  create temp table {acc2} (
    l_Date timestamp, l_Billid int, l_number int, l_DetachBrief varchar,
    l_Currency double precision, l_Currency1 double precision);
{items}
  -- Bill lines stay as they are; every other line is summed over the items.
  insert into {acc} select * from {acc1} where l_Day <> '';
  insert into {acc}
    select l_SortFlag, l_Date, l_Year, l_Month, l_Day, min(l_number), l_DetachBrief,
           sum(l_DebitCurrency), sum(l_LoanCurrency), sum(l_BalanceCurrency), min(l_Billid)
    from {acc1} where l_Day = ''
    group by l_SortFlag, l_Date, l_Year, l_Month, l_Day, l_DetachBrief;
  -- 累  计 after each month with lines: everything but 上年结转 and the totals up to its end.{monthLoop}
    continue when not exists (select 1 from {acc1}
                              where l_DetachBrief <> '本月合计'
                                and l_Date >= month_start and l_Date < month_end);
    insert into {acc}
      select sort_str || '3H', '1900-01-01', '', '', '', 1, '累  计',
             coalesce(sum(l_DebitCurrency), 0), coalesce(sum(l_LoanCurrency), 0), 0, 0
      from {acc1}
      where l_SortFlag <> '0' and l_DetachBrief <> '本月合计' and l_Date < month_end;
  end loop;
  -- Each line's own balance, not a running one.
  update {acc} set l_BalanceCurrency = coalesce(l_DebitCurrency, 0) - coalesce(l_LoanCurrency, 0);
  -- Totals of a period across a year end count their months on past 12.
  update {acc} set l_Month = ((l_Month::int - 1) % 12 + 1)::text
  where nullif(l_Month, '')::int > 12;
  return query
    select l_Year, l_Month, l_Day, l_DetachBrief, l_DebitCurrency, {creditSelect}
           l_BalanceCurrency, l_Billid
    from {acc}
    order by l_SortFlag, l_Date, l_number, l_DetachBrief;
  drop table {acc2}, {acc1}, {acc};
end
$body$)";

// One item of p_<id>: its bill rows, named by the bill type, then folded into lines.
constexpr std::string_view kItem = R"(
  insert into {acc2}
    select l_date, l_billid, {number},
           (select d.l_name from ta_tablename d where d.l_id = {detailId}
            order by d.l_number limit 1),
           {debit}, {credit}
    from {detailTable}
    where {condition};
  if {main}.Tag = 0 then perform {total}({main}.BeginMonth, {main}.EndMonth); end if;
  if {main}.Tag = 1 then perform {detail}({main}.BeginMonth, {main}.EndMonth); end if;)";

// An item with a head field reads only bills whose head holds the filter id (all when it is 0).
constexpr std::string_view kHeadFilter =
    "l_billid in (select h.l_billid from {headTable} h"
    " where h.{headColumn}::text = {main}.id1::text or {main}.id1 = 0)";

std::string ItemText(const LedgerItem& item) {
  const std::string amount = std::to_string(item.sign) + " * coalesce(" +
                             server::SqlName(server::FieldColumnName(item.amountField)) +
                             "::double precision, 0)";
  const bool debit = item.headRow == kDebitRow;
  const std::string condition =
      item.headField > 0
          ? Fill(kHeadFilter,
                 {{"{headTable}", server::SqlName(server::DataTableName(item.detailTable - 1))},
                  {"{headColumn}", server::SqlName(server::HeadColumnName(item.headField))}})
          : "true";
  return Fill(kItem, {{"{number}", std::to_string(item.number)},
                      {"{detailId}", std::to_string(item.detailTable)},
                      {"{debit}", debit ? amount : "0"},
                      {"{credit}", debit ? "0" : amount},
                      {"{detailTable}", server::SqlName(server::DataTableName(item.detailTable))},
                      {"{condition}", condition}});
}

std::string ItemProcedure(std::string_view name, std::string_view monthLines) {
  return Fill(kItemProcedure, {{"{name}", std::string(name)},
                               {"{declarations}", std::string(kDeclarations)},
                               {"{monthLoop}", std::string(kMonthLoop)},
                               {"{monthLines}", std::string(monthLines)}});
}

}  // namespace

std::vector<LedgerItem> ReadLedgerItems(std::string_view text) {
  std::vector<LedgerItem> items;
  for (size_t end = text.find("\t;"); end != std::string_view::npos; end = text.find("\t;")) {
    std::string_view row = text.substr(0, end);
    text.remove_prefix(end + 2);
    int32_t cells[5] = {};
    for (int32_t& cell : cells) {
      // A cell with no TAB after it reads empty and leaves the row as it is.
      const size_t tab = row.find('\t');
      if (tab == std::string_view::npos) continue;
      cell = text::LeadingInt(row.substr(0, tab));
      row.remove_prefix(tab + 1);
    }
    items.push_back({.number = cells[0],
                     .headRow = cells[1],
                     .sign = cells[2],
                     .detailTable = cells[3],
                     .amountField = cells[4],
                     .headField = text::LeadingInt(row)});
  }
  return items;
}

std::string ProcedureName(int32_t ledgerId, std::string_view suffix) {
  return "p_" + std::to_string(ledgerId) + std::string(suffix);
}

std::vector<std::string> ProcedureSignatures(int32_t ledgerId) {
  return {server::SqlName(ProcedureName(ledgerId, "_total")) + "(varchar, varchar)",
          server::SqlName(ProcedureName(ledgerId, "_detail")) + "(varchar, varchar)",
          server::SqlName(ProcedureName(ledgerId)) + "(varchar, varchar, int, int)"};
}

std::vector<std::string> ProcedureStatements(int32_t ledgerId, const std::vector<LedgerItem>& items,
                                             bool withCredit) {
  const Tokens names = LedgerTokens(ledgerId);
  std::string itemTexts;
  for (const LedgerItem& item : items) itemTexts += ItemText(item);
  const std::string ledger = Fill(
      kLedgerProcedure, {{"{declarations}", std::string(kDeclarations)},
                         {"{monthLoop}", std::string(kMonthLoop)},
                         {"{items}", itemTexts},
                         {"{creditColumn}", withCredit ? "l_LoanCurrency double precision," : ""},
                         {"{creditSelect}", withCredit ? "l_LoanCurrency," : ""}});
  return {Fill(ItemProcedure("{total}", kMonthSummaryLines), names),
          Fill(ItemProcedure("{detail}", kMonthDetailLines), names), Fill(ledger, names)};
}

}  // namespace koval::ledger
