// Stock is what the stock bills of the bill set (billset::billstorage::kStockBills, the bills
// month-end costing costs) have moved: each row of such a bill adds its quantity (the one month-end
// costing costs) to, or takes it from, its product in its warehouse, on the bill's date; the
// second quantity moves along for the stock-detail list only, where the bill's definition still
// holds it as a figure (a designer may remove it or make it text), and the ledger is made again
// whenever a stock bill's definition is written. Products and materials alike are
// kept by the quantity the bills moved, fractions and figures past 2^31 included. The checks ask
// whether a bill's rows would take more than is in stock (p_CPKC, p_YLKC: the bill's own stored
// rows left out), or whether a change would leave the stock below zero on the bill's date
// (p_CPKC_rk, p_YLKC_rk) or over all bills whatever their date (p_CPKC_rk1, p_YLKC_rk1). Each
// answers one row, its first column the stock, when the quantity offends.
//
// A project's plan: the quantities of its production plans per item. p_checkxmcount answers the
// rows of the caller's plan_check_rows (item, quantity, row number) at which the project's issue
// bills and the rows so far would exceed the plan of an item that has one, with the excess.
#include "server/billset/StockProcedures.h"

#include <set>
#include <span>
#include <string>
#include <vector>

#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"

namespace koval::delivered {
namespace {

namespace storage = billset::billstorage;

using server::quoted::Column;
using server::quoted::HeadColumn;
using server::quoted::Table;

// One leg of a stock bill's rows: into (+) or out of (-) the warehouse expression: the quantity
// (l_count) and, for the stock-detail list, the second quantity (l_fsl, 0 where the bill has
// none). A quantity taken out is subtracted from 0, so an empty one is 0 and not -0, which the
// lists would show.
std::string Leg(const storage::StockBill& bill, const std::string& warehouse,
                std::string_view sign) {
  const auto moved = [&](int32_t field) {
    if (field == 0) return std::string("0::double precision");
    return std::string(sign.empty() ? "" : "0 ") + std::string(sign) + " coalesce(a." +
           Column(field) + ", 0)::double precision";
  };
  std::string leg = "select a." + Column(bill.product) + "::int, " + warehouse +
                    "::int, a.l_date, " + moved(bill.quantity) + ", " + moved(bill.secondQuantity) +
                    ", " + std::to_string(bill.bill + 1) + ", a.l_billid from " +
                    Table(bill.bill + 1) + " as a";
  if (!bill.warehouseInRow) leg += " join " + Table(bill.bill) + " as b on a.l_billid = b.l_billid";
  return leg;
}

// The legs of a bill's rows; `where` (empty for none) narrows the rows, aliased a.
std::string Legs(const storage::StockBill& bill, const std::string& where) {
  const std::string warehouse =
      bill.warehouseInRow ? "a." + Column(bill.warehouse) : "b." + HeadColumn(bill.warehouse);
  const std::string filter = where.empty() ? "" : " where " + where;
  if (bill.IsTransfer())
    return Leg(bill, "b." + HeadColumn(bill.issuing), "-") + filter + " union all " +
           Leg(bill, warehouse, "") + filter;
  return Leg(bill, warehouse, bill.BringsIn() ? "" : "-") + filter;
}

// A stock check reads one product's movements: the rows of each stock bill are found by their
// product, and their heads by number, so a check costs what the product has moved, not what
// the whole account set has. An index already there is not asked for again: creating one, even
// one that exists, locks its table against writes until the transaction ends.
void IndexStockBills(db::Connection& db) {
  for (const storage::StockBill& bill : storage::kStockBills) {
    const std::string head = server::DataTableName(bill.bill);
    const std::string rows = server::DataTableName(bill.bill + 1);
    const struct {
      std::string table, index, column;
    } indexes[] = {{rows, rows + "_item", Column(bill.product)},
                   {head, head + "_billid", "l_billid"}};
    db::Recordset rs = db.Execute(
        "select (to_regclass($3) is null)::int, (to_regclass($4) is null)::int"
        " where to_regclass($1) is not null and to_regclass($2) is not null",
        {head, rows, indexes[0].index, indexes[1].index});
    if (rs.IsEOF()) continue;  // a bill type deleted since
    for (int i = 0; i < 2; ++i)
      if (rs.Fields(i).AsInt() != 0)
        db.Execute("create index if not exists " + server::SqlName(indexes[i].index) + " on " +
                   server::SqlName(indexes[i].table) + " (" + indexes[i].column + ")");
  }
}

// The stock bills as the set defines them: a second quantity that the definition of a bill's
// rows no longer declares as a figure moves nothing beside the quantity. (A bill type deleted
// keeps its legs as delivered: they read no table.)
std::vector<storage::StockBill> BillsAsDefined(db::Connection& db) {
  std::vector<int32_t> tables, fields;
  for (const storage::StockBill& bill : storage::kStockBills) {
    tables.push_back(bill.bill + 1);
    fields.push_back(bill.secondQuantity);
  }
  std::set<int32_t> without;
  for (db::Recordset rs = db.Execute(
           "select s.detail from unnest($1::int[], $2::int[]) as s (detail, field)"
           " join ta_tablename as t on t.l_id = s.detail"
           " where not exists (select 1 from ta_tablestruct as f where f.L_tablenameID = s.detail"
           " and f.l_id = s.field and lower(rtrim(f.L_FliedDataType)) in ('float', 'int'))",
           {db::Param::IntArray(tables), db::Param::IntArray(fields)});
       !rs.IsEOF(); rs.MoveNext())
    without.insert(rs.Fields(0).AsInt());
  std::vector<storage::StockBill> bills(std::begin(storage::kStockBills),
                                        std::end(storage::kStockBills));
  for (storage::StockBill& bill : bills)
    if (without.count(bill.bill + 1)) bill.secondQuantity = 0;
  return bills;
}

// Whose movements a function answers: every item's, the item p_item's, the items p_items'.
enum class Moves { All, OneItem, Items };

// A function answering the stock movements of the stock bill types, of those whose tables the
// account set has (a bill type deleted later leaves the others counted). Chosen items' are read
// by their rows' index and their heads' by number, whatever the planner estimates (a function's
// plan is made for any argument): it may not join them to a whole table by hash or merge, or
// scan one.
std::string MovesFunction(Moves which, std::span<const storage::StockBill> bills) {
  std::string moves;
  for (const storage::StockBill& bill : bills) {
    const std::string product = "a." + Column(bill.product);
    moves += " if to_regclass('" + server::DataTableName(bill.bill) +
             "') is not null and to_regclass('" + server::DataTableName(bill.bill + 1) +
             "') is not null then return query " +
             Legs(bill, which == Moves::OneItem ? product + " = p_item"
                        : which == Moves::Items ? product + " = any(p_items)"
                                                : "") +
             "; end if;";
  }
  const char* signature = which == Moves::OneItem ? "p_item_moves(p_item int)"
                          : which == Moves::Items ? "p_items_moves(p_items int[])"
                                                  : "p_stock_moves()";
  return std::string("create or replace function ") + signature +
         " returns table (l_item int, l_ck int, l_date timestamp,"
         " l_count double precision, l_fsl double precision, l_table int, l_billid int)"
         " language plpgsql stable" +
         (which == Moves::All
              ? ""
              : " set enable_hashjoin = off set enable_mergejoin = off set enable_seqscan = off") +
         " as $body$ begin" + moves + " end $body$";
}

void Movements(std::vector<std::string>& statements, std::span<const storage::StockBill> bills) {
  for (Moves which : {Moves::All, Moves::OneItem, Moves::Items})
    statements.push_back(MovesFunction(which, bills));
}

void StockLedger(std::vector<std::string>& statements, std::span<const storage::StockBill> bills) {
  Movements(statements, bills);
  // The stock of an item in a warehouse up to a date text (all dates when it is null; an empty
  // text is 1900-01-01), leaving out one bill's rows. Products and materials are both counted in
  // the quantity (p_quantity is kept for the callers).
  statements.push_back(
      "create or replace function p_stock_balance(p_item int, p_ck int, p_date varchar, p_quantity "
      "boolean,"
      " p_detail int, p_billid int) returns double precision language sql stable as $body$ "
      "select coalesce(sum(m.l_count), 0)"
      " from p_item_moves(p_item) as m"
      " where m.l_ck = p_ck"
      " and (p_date is null"
      "      or m.l_date <= coalesce(nullif(trim(p_date), ''), '1900-01-01')::timestamp)"
      " and (m.l_table, m.l_billid) is distinct from (p_detail, p_billid) $body$");
}

// Reals are compared with the tolerance the order remainders use.
constexpr std::string_view kTolerance = "0.00000001";

// The procedures of earlier builds that took a product's count, or answered its stock, as an
// integer: a count or stock past 2^31 failed them, and a stock of 2.75 read 2. Their forms are
// dropped before the present ones are made, as a function keeps its argument types and the type
// it answers.
void DropIntegerForms(std::vector<std::string>& statements) {
  for (const char* older :
       {"p_CPKC(varchar, int, int, int, int, int)", "p_CPKC_rk(int, int, int, varchar)",
        "p_CPKC_rk1(int, int, int, varchar)", "p_CPTreeKC(varchar)"})
    statements.push_back(std::string("drop function if exists ") + older);
}

void StockChecks(std::vector<std::string>& statements) {
  const std::string tolerance(kTolerance);
  // A product's count and a material's quantity are figures alike, and so is the stock each is
  // compared with: the product forms differ from the material forms by their callers only.
  for (std::string_view kind : {"p_CPKC", "p_YLKC"}) {
    const std::string name(kind);
    const std::string quantity = kind == "p_YLKC" ? "true" : "false";
    statements.push_back(
        "create or replace function " + name +
        "(p_date varchar, p_item int, p_ck int, p_quantity double precision,"
        " p_billid int, p_detail int) returns table (l_stock double precision) language sql stable"
        " as $body$ "
        "select s.b from (select p_stock_balance(p_item, p_ck, p_date, " +
        quantity + ", p_detail, p_billid) as b) as s where p_quantity > s.b + " + tolerance +
        " $body$");
    for (std::string_view form : {"_rk", "_rk1"}) {
      // rk: the stock on the date; rk1: the stock over every bill, whatever its date.
      const std::string date = form == "_rk" ? "p_date" : "null";
      statements.push_back(
          "create or replace function " + name + std::string(form) +
          "(p_item int, p_ck int, p_change double precision, p_date varchar)"
          " returns table (l_stock double precision) language sql stable as $body$ "
          "select s.b from (select p_stock_balance(p_item, p_ck, " +
          date + ", " + quantity + ", null, null) as b) as s where s.b + p_change < -" + tolerance +
          " $body$");
    }
  }
}

void PlanCheck(std::vector<std::string>& statements) {
  const std::string planned = "select r." + Column(storage::kPlanItemField) +
                              " as l_item, sum(coalesce(r." + Column(storage::kPlanQuantityField) +
                              ", 0)) as l_plan from " + Table(storage::kPlanBill + 1) +
                              " as r join " + Table(storage::kPlanBill) +
                              " as h on h.l_billid = r.l_billid where h." +
                              HeadColumn(storage::kPlanProjectControl) + " = p_project group by 1";
  const std::string taken =
      "select r." + Column(billset::kProjectIssueItemField) + " as l_item, sum(coalesce(r." +
      Column(storage::kProjectIssueQuantityField) + ", 0)) as l_taken from " +
      Table(billset::kProjectIssueBill + 1) + " as r join " + Table(billset::kProjectIssueBill) +
      " as h on h.l_billid = r.l_billid where h." +
      HeadColumn(billset::kProjectIssueProjectControl) +
      " = p_project and h.l_billid <> p_billid group by 1";
  statements.push_back(
      "create or replace function p_checkxmcount(p_project int, p_billid int)"
      " returns table (l_row int, l_excess double precision) language plpgsql stable as $body$ "
      "begin"
      " if to_regclass('pg_temp.plan_check_rows') is null then return; end if;"
      " return query"
      " with planned as (" +
      planned + "), taken as (" + taken +
      "),"
      " wanted as (select c.l_id as l_item, c.l_number,"
      "            sum(coalesce(c.l_Count, 0)) over (partition by c.l_id order by c.l_number"
      "                                              rows unbounded preceding) as l_running"
      "            from plan_check_rows as c)"
      " select w.l_number, (coalesce(t.l_taken, 0) + w.l_running - p.l_plan)::double precision"
      " from wanted as w join planned as p on p.l_item = w.l_item"
      " left join taken as t on t.l_item = w.l_item"
      " where coalesce(t.l_taken, 0) + w.l_running > p.l_plan + " +
      std::string(kTolerance) +
      " order by w.l_number;"
      " end $body$");
}

// Stock of the rows a tree picker chose, which the caller has put into ta_table_cpck: p_CPTreeKC
// (products) and p_YLTreeKC (materials) answer each one's quantity as the stock bills moved it,
// over every warehouse up to a date text (an empty text is 1900-01-01); p_ckTreeKC what the
// purchase receipts of a project brought of each, what its issue bills took, and the balance.
void TreeStock(std::vector<std::string>& statements) {
  const std::string chosen = "(select distinct l_id from ta_table_cpck) as c";
  const std::string moves =
      " left join lateral p_item_moves(c.l_id) as m"
      " on m.l_date <= coalesce(nullif(trim(p_date), ''), '1900-01-01')::timestamp";
  for (const char* name : {"p_CPTreeKC", "p_YLTreeKC"})
    statements.push_back(std::string("create or replace function ") + name +
                         "(p_date varchar) returns table (l_id int, l_stock double precision)"
                         " language sql stable as $body$"
                         " select c.l_id, coalesce(sum(m.l_count), 0) from " +
                         chosen + moves + " group by c.l_id order by c.l_id $body$");
  const auto projectBills = [](int32_t head, int32_t projectControl, int32_t itemField,
                               int32_t quantityField) {
    return "select r." + Column(itemField) + " as l_item, sum(coalesce(r." + Column(quantityField) +
           ", 0)) as l_quantity from " + Table(head + 1) + " as r join " + Table(head) +
           " as h on h.l_billid = r.l_billid where h." + HeadColumn(projectControl) +
           " = p_project group by 1";
  };
  statements.push_back(
      "create or replace function p_ckTreeKC(p_project int) returns table (l_id int,"
      " l_received double precision, l_issued double precision, l_balance double precision)"
      " language sql stable as $body$ with received as (" +
      projectBills(billset::kPurchaseReceiptBill, billset::kPurchaseReceiptProjectControl,
                   billset::kPurchaseReceiptItemField,
                   billset::treelookups::kPurchaseReceiptQuantityField) +
      "), issued as (" +
      projectBills(billset::kProjectIssueBill, billset::kProjectIssueProjectControl,
                   billset::kProjectIssueItemField, storage::kProjectIssueQuantityField) +
      ") select c.l_id, coalesce(r.l_quantity, 0), coalesce(i.l_quantity, 0),"
      " coalesce(r.l_quantity, 0) - coalesce(i.l_quantity, 0) from " +
      chosen +
      " left join received as r on r.l_item = c.l_id left join issued as i on i.l_item = c.l_id"
      " order by c.l_id $body$");
}

std::vector<std::string> Statements(std::span<const storage::StockBill> bills) {
  std::vector<std::string> statements;
  DropIntegerForms(statements);
  StockLedger(statements, bills);
  StockChecks(statements);
  PlanCheck(statements);
  TreeStock(statements);
  return statements;
}

}  // namespace

std::vector<std::string> StockProcedureStatements() {
  return Statements(storage::kStockBills);
}

namespace {

// Two writers replacing the same functions at once (a login's upgrade, a modification of a stock
// bill): the later would fail on the earlier's change once that commits. It waits for it
// instead, and reads the definitions as left then.
void LockStockLedger(db::Connection& db) {
  db.Execute("select pg_advisory_xact_lock(hashtextextended($1, 0))", {"koval.stock-ledger"});
}

}  // namespace

void CreateStockProcedures(db::Connection& db) {
  LockStockLedger(db);
  IndexStockBills(db);
  for (const std::string& statement : Statements(BillsAsDefined(db))) db.Execute(statement);
}

void RemakeStockLedger(db::Connection& db) {
  LockStockLedger(db);
  std::vector<std::string> statements;
  Movements(statements, BillsAsDefined(db));
  for (const std::string& statement : statements) db.Execute(statement);
}

}  // namespace koval::delivered
