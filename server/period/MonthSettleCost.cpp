// The weighted-average cost engine. Which detail tables receive stock, issue it or are valued at
// cost, and which of their fields hold product, quantity, unit price, amount and warehouse, is
// read from the costing roles of the definitions on every run; the engine itself only gathers
// those numbers and fills statement texts with the quoted names built from them.
#include "server/period/MonthSettleCost.h"

#include <algorithm>
#include <cstdio>

#include "common/FieldRoles.h"
#include "platform/db/Error.h"
#include "platform/text/RoundMoney.h"
#include "server/base/DefinitionNames.h"

namespace koval::period {

std::string CostMonth::FirstDay() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-01", year, month);
  return text;
}

std::string CostMonth::NextFirstDay() const {
  return FromOrdinal(Ordinal() + 1).FirstDay();
}

std::string FillSlots(std::string_view text, const SlotNames& names) {
  std::string out;
  size_t from = 0;
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', from)) {
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) throw db::Error("语句中的名称位置不完整");
    const std::string_view slot = text.substr(open + 1, close - open - 1);
    const std::string* name = nullptr;
    for (const auto& [key, value] : names)
      if (key == slot) name = &value;
    if (!name) throw db::Error("语句中的名称位置没有名称: " + std::string(slot));
    out.append(text.substr(from, open - from));
    out += *name;
    from = close + 1;
  }
  out.append(text.substr(from));
  return out;
}

CostRun::CostRun(db::Connection& db, CostingMode mode, CostMonth month)
    : db_(db), mode_(mode), month_(month) {}

db::Params CostRun::MonthParams(db::Params more) const {
  db::Params params{month_.FirstDay(), month_.NextFirstDay()};
  for (db::Param& param : more) params.push_back(std::move(param));
  return params;
}

void ClearCostRows(db::Connection& db, const CostMonth& from) {
  db.Execute("delete from ta_cb where l_date >= $1::timestamp", {from.FirstDay()});
  db.Execute("delete from TA_CostedMonth where l_Year * 12 + l_Month - 1 >= $1", {from.Ordinal()});
}

// Balance rows of earlier months stay: they are what the month carries in.
void CostRun::ClearFromMonth() {
  ClearCostRows(db_, month_);
}

std::vector<CostRun::Entry> CostRun::ReadEntries(std::string_view sql) {
  const std::vector<int32_t>& transfers = TransferTables();
  std::vector<Entry> entries;
  for (db::Recordset rs = db_.Execute(sql); !rs.IsEOF(); rs.MoveNext()) {
    const Entry entry{rs.Fields(0).AsInt(), rs.Fields(1).AsInt()};
    if (std::find(transfers.begin(), transfers.end(), entry.table) == transfers.end())
      entries.push_back(entry);
  }
  return entries;
}

const std::vector<int32_t>& CostRun::TransferTables() {
  if (!transferTables_) {
    transferTables_.emplace();
    for (db::Recordset rs =
             db_.Execute("select distinct l_tablenameid + 1 from ta_billstruct"
                         " where l_FliedProperty = $1"
                         "   and l_tablenameid in (select l_tablenameid from ta_billstruct"
                         "                          where l_FliedProperty = $2)"
                         " order by 1",
                         {fieldrole::kIssuingWarehouse, fieldrole::kReceivingWarehouse});
         !rs.IsEOF(); rs.MoveNext())
      transferTables_->push_back(rs.Fields(0).AsInt());
  }
  return *transferTables_;
}

// The fields of every detail table that carry a role, read by one statement for the run.
const std::vector<std::pair<int32_t, int32_t>>& CostRun::FieldRoles(int32_t table) {
  if (!fieldRoles_) {
    fieldRoles_.emplace();
    for (db::Recordset rs =
             db_.Execute("select l_tablenameid, l_id, l_FliedProperty from ta_tablestruct"
                         " where l_FliedProperty > 0 order by l_tablenameid, l_number");
         !rs.IsEOF(); rs.MoveNext())
      (*fieldRoles_)[rs.Fields(0).AsInt()].emplace_back(rs.Fields(1).AsInt(), rs.Fields(2).AsInt());
  }
  static const std::vector<std::pair<int32_t, int32_t>> none;
  const auto found = fieldRoles_->find(table);
  return found == fieldRoles_->end() ? none : found->second;
}

// Where several fields carry one role, the last in field order wins. Receipts take their
// warehouse from a receiving-warehouse field only; issues and cost-valued rows from either.
CostRun::Roles CostRun::ReadRoles(int32_t table, Group group) {
  Roles roles;
  for (const auto& [field, role] : FieldRoles(table)) {
    switch (role) {
      case fieldrole::kProduct:
        roles.product = field;
        break;
      case fieldrole::kQuantity:
        roles.quantity = field;
        break;
      case fieldrole::kPrice:
        roles.price = field;
        break;
      case fieldrole::kAmount:
        roles.amount = field;
        break;
      case fieldrole::kReceivingWarehouse:
        roles.warehouse = field;
        break;
      case fieldrole::kIssuingWarehouse:
        if (group != Group::Inbound) roles.warehouse = field;
        break;
      case fieldrole::kCost:
        roles.cost = field;
        break;
      default:
        break;
    }
  }
  return roles;
}

// The first head field (in field order) holding one of the roles; 0 when there is none.
int32_t CostRun::HeadWarehouse(int32_t head, const std::vector<int32_t>& roles) {
  db::Recordset rs = db_.Execute(
      "select l_id from ta_billstruct where l_tablenameid = $1 and l_FliedProperty = any($2)"
      " order by l_number limit 1",
      {head, db::Param::IntArray(roles)});
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

// An issue without a warehouse in its rows takes the head's: a stock-increasing sign the
// receiving warehouse, any other the issuing one. A head without warehouse fields has none.
int32_t CostRun::HeadWarehouseForIssue(int32_t head, int32_t sign) {
  if (HeadWarehouse(head, {fieldrole::kReceivingWarehouse, fieldrole::kIssuingWarehouse}) == 0)
    return 0;
  return HeadWarehouse(head,
                       {sign == 1 ? fieldrole::kReceivingWarehouse : fieldrole::kIssuingWarehouse});
}

SlotNames CostRun::Names(const Entry& entry, const Roles& roles) const {
  return {{"table", Table(entry.table)},         {"head", Table(entry.table - 1)},
          {"product", Column(roles.product)},    {"quantity", Column(roles.quantity)},
          {"price", Column(roles.price)},        {"amount", Column(roles.amount)},
          {"warehouse", Column(roles.warehouse)}};
}

// targets := the average unit cost × the row's quantity, to 2 decimals: the average of the row's
// product (in its warehouse when the mode keeps stock per warehouse and the statement has one;
// else the product's first, by warehouse). A missing average gives NULL, or 0 where
// missingAsZero. The rows with an average and those without are written by one statement each,
// which reads the averages once: looked up row by row, they cost a month of a million lines
// seconds.
void CostRun::WriteCost(const Entry& entry, const Roles& roles,
                        const std::vector<std::string>& targets, int32_t headWarehouse,
                        bool missingAsZero) {
  SlotNames names = Names(entry, roles);
  const bool fromHead = headWarehouse != kRowWarehouse;
  std::string warehouse;
  if (fromHead && headWarehouse > 0) warehouse = "b." + HeadColumn(headWarehouse);
  if (!fromHead && roles.warehouse != 0) warehouse = "a." + Column(roles.warehouse);
  // Costing per warehouse needs the warehouse of the bill; the head has none to give.
  if (fromHead && headWarehouse == 0 && mode_ == CostingMode::PerWarehouse)
    throw db::Error(server::DataTableName(entry.table) +
                    " 的单据没有仓库字段, 不能按仓库核算成本!");

  if (!MonthHasRows(entry.table)) return;

  const bool byWarehouse = mode_ == CostingMode::PerWarehouse && !warehouse.empty();
  names.push_back({"averages", byWarehouse ? "cost_a"
                                           : "(select distinct on (l_CPID) l_CPID, l_dj"
                                             " from cost_a order by l_CPID, l_CK)"});
  names.push_back({"match", "v.l_CPID = a." + Column(roles.product) +
                                (byWarehouse ? " and v.l_CK = " + warehouse : "")});
  const std::string head = Table(entry.table - 1) + " as b";
  names.push_back({"alsoHead", fromHead ? ", " + head : ""});
  names.push_back({"fromHead", fromHead ? "from " + head : ""});
  names.push_back({"onHead", fromHead ? "a.l_billid = b.l_billid and" : ""});
  const std::string missing =
      missingAsZero ? FillSlots(text::RoundMoneySql("0 * a.{quantity}"), names) : "null";
  std::string withAverage, without;
  for (const std::string& target : targets) {
    withAverage += (withAverage.empty() ? "" : ", ") + target +
                   FillSlots(" = " + text::RoundMoneySql("v.l_dj * a.{quantity}"), names);
    without += (without.empty() ? "" : ", ") + target + " = " + missing;
  }
  names.push_back({"withAverage", withAverage});
  names.push_back({"without", without});
  static constexpr std::string_view kWithAverage = R"(
    update {table} as a
       set {withAverage}
      from {averages} as v {alsoHead}
     where {match} and {onHead} a.l_date >= $1::timestamp and a.l_date < $2::timestamp)";
  static constexpr std::string_view kWithout = R"(
    update {table} as a
       set {without}
      {fromHead}
     where {onHead} a.l_date >= $1::timestamp and a.l_date < $2::timestamp
       and not exists (select 1 from {averages} as v where {match}))";
  db_.Execute(FillSlots(kWithAverage, names), MonthParams());
  db_.Execute(FillSlots(kWithout, names), MonthParams());
}

bool CostRun::MonthHasRows(int32_t table) {
  const auto [known, added] = tablesWithRows_.try_emplace(table, false);
  if (added)
    known->second = db_.Execute("select exists (select 1 from " + Table(table) +
                                    " where l_date >= $1::timestamp and l_date < $2::timestamp)",
                                MonthParams())
                        .Fields(0)
                        .AsText() == "t";
  return known->second;
}

// The month's movements are folded into its balance rows at its end and nothing else reads them:
// they are kept in a work table of the transaction, which writes no log and leaves nothing to
// delete, instead of in the cost table.
const char* CostRun::Movements() {
  if (!movementsMade_) {
    db_.MarkSessionState();
    db_.Execute("drop table if exists pg_temp.cost_moves");
    db_.Execute("create temp table cost_moves (like ta_cb) on commit drop");
    movementsMade_ = true;
  }
  return "cost_moves";
}

// The month's movements of a detail table, one row per product and warehouse: count = the sum of
// quantity × sign, money = the sum of the given value × sign, the warehouse from the row or from
// the head of its bill (the first by id of the heads of its number), the date the latest. Only
// those sums and dates are read of them. Per product nothing reads the warehouse, as the
// balance rows carry none: it is 0 there, and the heads are not looked up for it.
void CostRun::RecordMovements(const Entry& entry, const Roles& roles, std::string_view money,
                              int32_t headWarehouse) {
  if (!MonthHasRows(entry.table)) return;
  SlotNames names = Names(entry, roles);
  names.push_back({"money", std::string(money)});
  const bool perWarehouse = mode_ == CostingMode::PerWarehouse;
  const bool fromHead = perWarehouse && headWarehouse != kRowWarehouse;
  names.push_back({"rowWarehouse", !perWarehouse ? "0"
                                   : fromHead    ? "h.l_CK"
                                                 : "a." + Column(roles.warehouse)});
  names.push_back(
      {"heads", fromHead ? FillSlots(" left join (select distinct on (h.l_billid) h.l_billid,"
                                     " h.{field} as l_CK from {head} as h where h.l_billid in"
                                     " (select l_billid from {table} where l_date >= $1::timestamp"
                                     " and l_date < $2::timestamp) order by h.l_billid, h.l_id)"
                                     " as h on h.l_billid = a.l_billid",
                                     {{"field", HeadColumn(headWarehouse)},
                                      {"head", Table(entry.table - 1)},
                                      {"table", Table(entry.table)}})
                         : ""});
  names.push_back({"movements", Movements()});
  static constexpr std::string_view kInsert = R"(
    insert into {movements} (l_id, l_tablenameid, l_billid, l_date, l_CK, l_count, l_Money,
                             l_state, l_CPID, l_year, l_month)
    select 1, $3::int, 0, max(m.l_date), m.l_CK, sum(m.l_count), sum(m.l_Money), $4::int,
           m.l_CPID, extract(year from max(m.l_date)), extract(month from max(m.l_date))
      from (select a.l_date, {rowWarehouse} as l_CK, a.{quantity} * $4::int as l_count,
                   {money} * $4::int as l_Money, a.{product} as l_CPID
              from {table} as a{heads}
             where a.l_date >= $1::timestamp and a.l_date < $2::timestamp) as m
     group by m.l_CPID, m.l_CK)";
  db_.Execute(FillSlots(kInsert, names), MonthParams({entry.table, entry.sign}));
}

// A table without a warehouse in its rows or its head records nothing and feeds no average.
void CostRun::RecordReceipts() {
  const std::vector<Entry> entries = ReadEntries(
      "select l_id, l_FliedProperty from ta_tablename"
      " where l_type in (5, 12) and coalesce(l_cbpeoperty, 0) = 1"
      "   and coalesce(l_FliedProperty, 0) in (1, -1)"
      " order by l_id");
  for (const Entry& entry : entries) {
    if (!MonthHasRows(entry.table)) continue;
    const Roles roles = ReadRoles(entry.table, Group::Inbound);
    const std::string amount = "a." + Column(roles.amount);
    if (roles.warehouse != 0) {
      RecordMovements(entry, roles, amount, kRowWarehouse);
      continue;
    }
    const int32_t head = HeadWarehouse(entry.table - 1, {fieldrole::kReceivingWarehouse});
    if (head != 0) RecordMovements(entry, roles, amount, head);
  }
}

// Everything carried into the month (the balance rows of all earlier months) plus the month's
// receipts, per product (and warehouse). A group without stock gets no average, so nothing is
// divided by a zero count; a negative count still has one.
void CostRun::AverageCosts() {
  Averages(false);
}

void CostRun::Averages(bool withoutTransferIssues) {
  db_.MarkSessionState();
  db_.Execute("drop table if exists pg_temp.cost_a");
  std::string transfers;
  for (int32_t table : TransferTables())
    transfers += (transfers.empty() ? "" : ", ") + std::to_string(table);
  const SlotNames names{
      {"movements", Movements()},
      {"moved", withoutTransferIssues && !transfers.empty()
                    ? " where not (l_state = -1 and l_tablenameid in (" + transfers + "))"
                    : ""}};
  db_.Execute(FillSlots(mode_ == CostingMode::PerWarehouse ? R"(
    create temp table cost_a on commit drop as
    select l_CPID, l_CK, coalesce(sum(l_count), 0) as l_count,
           coalesce(sum(l_Money), 0) as l_money, 0::double precision as l_dj
      from (select l_CPID, l_CK, l_count, l_Money from ta_cb
            union all select l_CPID, l_CK, l_count, l_Money from {movements}{moved}) as c
     group by l_CPID, l_CK)"
                                                           : R"(
    create temp table cost_a on commit drop as
    select l_CPID, 0 as l_CK, coalesce(sum(l_count), 0) as l_count,
           coalesce(sum(l_Money), 0) as l_money, 0::double precision as l_dj
      from (select l_CPID, l_count, l_Money from ta_cb
            union all select l_CPID, l_count, l_Money from {movements}{moved}) as c
     group by l_CPID)",
                        names));
  db_.Execute("delete from cost_a where abs(l_count) <= 0.00000001");
  // The unit cost: money ÷ count to 6 decimals.
  db_.Execute("update cost_a set l_dj = " + text::RoundMoneySql("l_money / l_count", 6));
  // Every costed row looks its average up here: without an index and statistics each lookup
  // scans the whole table, which made a month of a million lines take minutes.
  db_.Execute("create index on cost_a (l_CPID, l_CK)");
  db_.Execute("analyze cost_a");
}

// Per product, what a transfer takes out and brings in cancels, and the averages stay as they
// are. A row without an average moves its count without money, as an issue does.
void CostRun::MoveTransfers() {
  for (int32_t table : TransferTables()) {
    const int32_t head = table - 1;
    const int32_t receiving = HeadWarehouse(head, {fieldrole::kReceivingWarehouse});
    const int32_t issuing = HeadWarehouse(head, {fieldrole::kIssuingWarehouse});
    Roles roles = ReadRoles(table, Group::Outbound);
    roles.warehouse = 0;  // the head's two warehouses are what it moves between
    std::vector<std::string> targets{"l_cb"};
    if (roles.amount != 0) targets.push_back(Column(roles.amount));
    WriteCost({table, -1}, roles, targets, issuing, false);
    RecordMovements({table, -1}, roles, "a.l_cb", issuing);
    RecordMovements({table, 1}, roles, "a.l_cb", receiving);
  }
  if (mode_ == CostingMode::PerWarehouse && !TransferTables().empty()) Averages(true);
}

// Issues are priced at the one average of the month; recording them does not change it. The
// cost goes into l_cb and, where the rows have one, their cost field.
void CostRun::CostIssues() {
  const std::vector<Entry> entries = ReadEntries(
      "select l_id, l_FliedProperty from ta_tablename"
      " where l_type in (5, 12) and l_cbpeoperty = -1"
      "   and coalesce(l_FliedProperty, 0) in (1, -1)"
      " order by l_id");
  for (const Entry& entry : entries) {
    // Per warehouse, a table without a warehouse is refused whether the month has rows or not.
    if (mode_ == CostingMode::PerProduct && !MonthHasRows(entry.table)) continue;
    const Roles roles = ReadRoles(entry.table, Group::Outbound);
    std::vector<std::string> targets{"l_cb"};
    if (roles.cost != 0) targets.push_back(Column(roles.cost));
    if (roles.warehouse != 0) {
      WriteCost(entry, roles, targets, kRowWarehouse, false);
      RecordMovements(entry, roles, "a.l_cb", kRowWarehouse);
      continue;
    }
    const int32_t head = HeadWarehouseForIssue(entry.table - 1, entry.sign);
    if (head != 0) {
      WriteCost(entry, roles, targets, head, false);
      RecordMovements(entry, roles, "a.l_cb", head);
      continue;
    }
    // No warehouse of the role the sign asks for: the rows are costed (by the receiving
    // warehouse, if the head has one) but move no stock.
    WriteCost(entry, roles, targets,
              HeadWarehouse(entry.table - 1, {fieldrole::kReceivingWarehouse}), false);
  }
}

void CostRun::ValueCostedTables() {
  const std::vector<Entry> entries = ReadEntries(
      "select l_id, case when l_FliedProperty = 2 then 1 else -1 end from ta_tablename"
      " where l_type in (5, 12) and l_FliedProperty in (2, -2)"
      " order by l_id");
  for (const Entry& entry : entries) {
    if (!MonthHasRows(entry.table)) continue;
    const Roles roles = ReadRoles(entry.table, Group::CostValued);
    const std::string amount = Column(roles.amount);
    if (roles.warehouse != 0) {
      WriteCost(entry, roles, {amount}, kRowWarehouse, false);
      RecordMovements(entry, roles, "a." + amount, kRowWarehouse);
      continue;
    }
    const int32_t head = HeadWarehouse(
        entry.table - 1, {fieldrole::kReceivingWarehouse, fieldrole::kIssuingWarehouse});
    if (head != 0) {
      WriteCost(entry, roles, {amount}, head, true);
      RecordMovements(entry, roles, "a." + amount, head);
      continue;
    }
    // No warehouse anywhere: valued by product alone, whatever the mode; no stock moves.
    WriteCost(entry, roles, {amount}, kRowWarehouse, false);
  }
}

void CostRun::CarryForward() {
  const SlotNames names{{"movements", Movements()}};
  db_.Execute(FillSlots(mode_ == CostingMode::PerWarehouse ? R"(
    insert into ta_cb (l_id, l_tablenameid, l_billid, l_date, l_CK, l_count, l_Money, l_state,
                       l_CPID, l_dj, l_year, l_month)
    select 0, 0, 0, max(l_date), l_CK, sum(l_count), sum(l_Money), 0, l_CPID, 0, max(l_year),
           max(l_month)
      from (select * from ta_cb where l_id = 1 union all select * from {movements}) as m
     group by l_CPID, l_CK)"
                                                           : R"(
    insert into ta_cb (l_id, l_tablenameid, l_billid, l_date, l_CK, l_count, l_Money, l_state,
                       l_CPID, l_dj, l_year, l_month)
    select 0, 0, 0, max(l_date), 0, sum(l_count), sum(l_Money), 0, l_CPID, 0, max(l_year),
           max(l_month)
      from (select * from ta_cb where l_id = 1 union all select * from {movements}) as m
     group by l_CPID)",
                        names));
  // Movements an interrupted run of an earlier build left in the cost table are folded too.
  db_.Execute("delete from ta_cb where l_id = 1");
  db_.Execute(
      "insert into TA_CostedMonth (l_Year, l_Month, l_CostDate) values ($1, $2, localtimestamp)",
      {month_.year, month_.month});
}

}  // namespace koval::period
