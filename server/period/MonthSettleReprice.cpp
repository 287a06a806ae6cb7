// Repricing of the bill set's repriced rows before their month is costed: from the dated price
// records (each holds from its first day until the next later record of its product begins) for
// counterparts of the price-record kind, then from the counterpart's own price list, which wins.
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/period/MonthSettle.h"

namespace koval {
namespace {

namespace monthend = billset::monthend;
using period::FillSlots;
using server::quoted::Column;
using server::quoted::HeadColumn;
using server::quoted::Table;

// A date kept in a column of any type, as a timestamp: dates as they are; numbers as days from
// 1900-01-01 (how the original database read a number as a date); texts read as dates, an empty
// one as 1900-01-01. The column's type comes from the catalogue; a missing column stays named,
// so the statement fails on it.
std::string DayOf(db::Connection& db, int32_t table, const std::string& column,
                  std::string_view alias) {
  const std::string value = std::string(alias) + "." + server::SqlName(column);
  db::Recordset rs = db.Execute(
      "select data_type from information_schema.columns"
      " where table_schema = current_schema() and table_name = $1 and column_name = lower($2)",
      {server::DataTableName(table), column});
  const std::string type = rs.IsEOF() ? "" : rs.Fields(0).AsText();
  if (type == "integer" || type == "smallint" || type == "bigint" || type == "real" ||
      type == "double precision" || type == "numeric")
    return "(timestamp '1900-01-01' + " + value + " * interval '1 day')";
  if (type == "character varying" || type == "text" || type == "character")
    return "coalesce(nullif(btrim(" + value + "), ''), '1900-01-01')::timestamp";
  return value + "::timestamp";
}

// The price periods, one per price record: from its first day until the first day (date only)
// of the next later record of its product, the latest until now. Records of one product that
// share a bill end where the last of them read (latest first) ends.
void BuildPricePeriods(db::Connection& db) {
  const std::string firstDay =
      DayOf(db, monthend::kPriceRecordRows,
            server::FieldColumnName(monthend::kPriceRecordFirstDayField), "a");
  db.MarkSessionState();
  db.Execute(FillSlots(R"(
    create temp table price_j on commit drop as
    select a.{product} as l_id, {firstDay} as l_Bdate, localtimestamp as l_Edate,
           a.{price} as l_jg, a.l_billid
      from {records} as a)",
                       {{"product", Column(monthend::kPriceRecordProductField)},
                        {"firstDay", firstDay},
                        {"price", Column(monthend::kPriceRecordPriceField)},
                        {"records", Table(monthend::kPriceRecordRows)}}));
  db.Execute(R"(
    with ordered as (
      select l_id, l_billid, row_number() over latest_first as position,
             date_trunc('day', coalesce(lag(l_Bdate) over latest_first,
                                        timestamp '1900-01-01')) as next_start
        from price_j
      window latest_first as (partition by l_id order by l_Bdate desc nulls last)
    ), ends as (
      select distinct on (l_id, l_billid) l_id, l_billid, next_start
        from ordered where position > 1
       order by l_id, l_billid, position desc
    )
    update price_j as j set l_Edate = e.next_start
      from ends as e where j.l_id = e.l_id and j.l_billid = e.l_billid)");
}

period::SlotNames RepricedNames() {
  return {{"rows", Table(monthend::kRepricedBill + 1)},
          {"heads", Table(monthend::kRepricedBill)},
          {"product", Column(monthend::kRepricedProductField)},
          {"quantity", Column(monthend::kRepricedQuantityField)},
          {"price", Column(monthend::kRepricedPriceField)},
          {"amount", Column(monthend::kRepricedAmountField)},
          {"counterpart", HeadColumn(monthend::kRepricedCounterpartControl)},
          {"counterparts", Table(monthend::kCounterpartTable)},
          {"kind", Column(monthend::kCounterpartKindField)},
          {"lists", Table(monthend::kPriceListBill)},
          {"listRows", Table(monthend::kPriceListBill + 1)},
          {"listCounterpart", HeadColumn(monthend::kPriceListCounterpartControl)},
          {"listProduct", Column(monthend::kPriceListProductField)},
          {"listPrice", Column(monthend::kPriceListPriceField)}};
}

// The price that holds on the bill's date, 0 where none holds.
void PriceFromRecords(db::Connection& db, const period::CostMonth& month) {
  period::SlotNames names = RepricedNames();
  names.push_back({"billDate", DayOf(db, monthend::kRepricedBill,
                                     server::HeadColumnName(monthend::kRepricedDateControl), "b")});
  db.Execute(FillSlots(R"(
    update {rows} as a
       set {price} = coalesce((select j.l_jg from price_j as j
                                where j.l_id = a.{product}
                                  and j.l_Bdate <= {billDate} and j.l_Edate > {billDate}
                                order by j.l_Bdate desc limit 1), 0)
      from {heads} as b
     where a.l_billid = b.l_billid
       and a.l_date >= $1::timestamp and a.l_date < $2::timestamp
       and b.{counterpart} in (select k.l_id from {counterparts} as k where k.{kind} = $3))",
                       names),
             {month.FirstDay(), month.NextFirstDay(), monthend::kPriceRecordKind});
}

// The price of the counterpart's price list, 0 where the list lacks the product.
void PriceFromLists(db::Connection& db, const period::CostMonth& month) {
  db.Execute(FillSlots(R"(
    update {rows} as a
       set {price} = coalesce((select c.{listPrice} from {listRows} as c, {lists} as d
                                where d.l_billid = c.l_billid and c.{listProduct} = a.{product}
                                  and d.{listCounterpart} = b.{counterpart}
                                order by d.l_billid, c.l_id limit 1), 0)
      from {heads} as b
     where a.l_billid = b.l_billid
       and a.l_date >= $1::timestamp and a.l_date < $2::timestamp
       and a.l_billid in (select h.l_billid from {heads} as h
                           where h.{counterpart} in (select d.{listCounterpart} from {lists} as d)))",
                       RepricedNames()),
             {month.FirstDay(), month.NextFirstDay()});
}

}  // namespace

void MonthSettle::RepriceBills(db::Connection& db, const period::CostMonth& month) {
  BuildPricePeriods(db);
  PriceFromRecords(db, month);
  PriceFromLists(db, month);
  // Every row of the month: amount = quantity × unit price, as it comes.
  db.Execute(FillSlots(R"(
    update {rows} as a
       set {amount} = a.{quantity} * a.{price}
     where a.l_date >= $1::timestamp and a.l_date < $2::timestamp)",
                       RepricedNames()),
             {month.FirstDay(), month.NextFirstDay()});
}

}  // namespace koval
