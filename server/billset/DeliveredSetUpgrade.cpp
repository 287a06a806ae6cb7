#include "server/billset/DeliveredSetUpgrade.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/FieldRoles.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/billset/BillSetProfile.h"
#include "server/billset/DeliveredQueries.h"
#include "server/billset/ProfileRows.h"

namespace koval::delivered {
namespace {

namespace kind = server::kind;

// The item categories, which earlier builds had the contracts', orders', arrivals' and sales
// issues' rows look up.
constexpr int32_t kItemCategories = 6;

// Earlier builds matched the sales order by the fields of its own that the bill set's order
// statements name, which its rows, entered as deliveries are, never hold.
void SalesOrderFields(db::Connection& db) {
  namespace chains = billset::orderchains;
  const DefinitionSpec* order = DefinitionOf(chains::kDwSalesOrder);
  if (!order) return;
  db.Execute(
      "update ta_tablename set l_id1 = $3, l_id2 = $4 where l_id in ($1, $1 + 1)"
      " and l_type in ($7, $8) and l_sourcetableid = $2 and l_id1 = $5 and l_id2 = $6",
      {order->id, order->source, order->itemField, order->quantityField, chains::kDwOrderItemField,
       chains::kDwOrderQuantityField, kind::kOrder, kind::kOrderDetail});
}

const FieldSpec* BodyField(const DefinitionSpec& spec, int32_t id) {
  for (const FieldSpec& field : spec.detail)
    if (field.id == id) return &field;
  return nullptr;
}

// Whether every value stored in the field is empty or a row of the table it is to look up.
bool StoredValuesFit(db::Connection& db, int32_t rows, int32_t field, int32_t table) {
  const std::string column = server::SqlName(server::FieldColumnName(field));
  return db
      .Execute("select 1 from " + server::SqlName(server::DataTableName(rows)) + " as r where " +
               "coalesce(r." + column + ", 0) <> 0 and not exists (select 1 from " +
               server::SqlName(server::DataTableName(table)) + " as t where t.l_id = r." + column +
               ") limit 1")
      .IsEOF();
}

void ItemLookups(db::Connection& db) {
  std::vector<int32_t> bodies;
  for (const DefinitionSpec& spec : Definitions())
    if (spec.kind == kind::kBill) bodies.push_back(spec.id + 1);
  db::Recordset rs = db.Execute(
      "select l_id, L_tablenameID from ta_tablestruct where l_tableSouceID = $1"
      " and L_tablenameID = any($2) order by L_tablenameID, l_id",
      {kItemCategories, db::Param::IntArray(bodies)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int32_t rows = rs.Fields(1).AsInt();
    const DefinitionSpec* spec = DefinitionOf(rows - 1);
    const FieldSpec* field = spec ? BodyField(*spec, rs.Fields(0).AsInt()) : nullptr;
    if (!field || field->sourceTable == kItemCategories || field->sourceTable == 0 ||
        !StoredValuesFit(db, rows, field->id, field->sourceTable))
      continue;
    db.Execute(
        "update ta_tablestruct set l_tableSouceID = $3, l_FliedID = $4, L_Tree = $5,"
        " l_isDerive = $6 where l_id = $1 and L_tablenameID = $2",
        {field->id, rows, field->sourceTable, field->sourceField, PickedFromTree(*field) ? 1 : 0,
         field->derive});
  }
}

// The transfer's rows as earlier builds laid them out, for the stocktaking terminal's items.
constexpr int32_t kTransferBodyBefore[] = {202, 3068, 3069, 3070, 3071, 208,  3072,
                                           211, 209,  212,  213,  3074, 3075, 3073};

std::vector<int32_t> StoredBody(db::Connection& db, int32_t rows) {
  std::vector<int32_t> fields;
  for (db::Recordset rs = db.Execute(
           "select l_id from ta_tablestruct where L_tablenameID = $1 order by l_number", {rows});
       !rs.IsEOF(); rs.MoveNext())
    fields.push_back(rs.Fields(0).AsInt());
  return fields;
}

bool HoldsRows(db::Connection& db, int32_t table) {
  return !db.Execute("select 1 from " + server::SqlName(server::DataTableName(table)) + " limit 1")
              .IsEOF();
}

// A bill whose body is still the one an earlier build delivered (`before`, in field order) and
// holds no row takes the body the profile has now: the fields it no longer declares go with
// their columns, those it keeps (in the order they had, of the types they had) take its captions
// and lookups. The profile's body must keep a part of `before`. True when it was changed.
bool BodyAsDelivered(db::Connection& db, const DefinitionSpec& spec,
                     std::span<const int32_t> before) {
  const int32_t rows = spec.id + 1;
  const std::vector<int32_t> stored = StoredBody(db, rows);
  if (!std::equal(stored.begin(), stored.end(), before.begin(), before.end()) ||
      HoldsRows(db, rows))
    return false;
  db::Recordset named = db.Execute("select l_name from ta_tablename where l_id = $1", {rows});
  if (named.IsEOF()) return false;
  db.Execute("drop view if exists " +
             server::SqlName(server::DefinitionViewName(rows, named.Fields(0).AsText() + "明细")));
  for (int32_t field : before) {
    if (BodyField(spec, field)) continue;
    db.Execute("delete from ta_tablestruct where l_id = $1 and L_tablenameID = $2", {field, rows});
    for (const std::string& column :
         {server::FieldColumnName(field), server::CompanionColumnName(field)})
      db.Execute("alter table " + server::SqlName(server::DataTableName(rows)) +
                 " drop column if exists " + server::SqlName(column));
  }
  for (const FieldSpec& field : spec.detail)
    db.Execute(
        "update ta_tablestruct set L_FliedName = $3, DoubleGridHeadeName = $3,"
        " l_tableSouceID = $4, l_FliedID = $5, L_Tree = $6, l_isDerive = $7, L_tableCols = $8,"
        " l_Formula = null where l_id = $1 and L_tablenameID = $2",
        {field.id, rows, field.name, field.sourceTable, field.sourceField,
         PickedFromTree(field) ? 1 : 0, field.derive, static_cast<int32_t>(spec.detail.size())});
  server::DefinitionWriter(db).RemakeView(rows);
  return true;
}

// A transfer: its body as delivered now, its rows in no costing group (costing knows a transfer
// by its head's two warehouses) and its amount computed again.
void TransferBody(db::Connection& db) {
  namespace storage = billset::billstorage;
  const DefinitionSpec* transfer = DefinitionOf(storage::kTransfer.bill);
  if (!transfer || !BodyAsDelivered(db, *transfer, kTransferBodyBefore)) return;
  const int32_t rows = transfer->id + 1;
  db.Execute("update ta_tablename set l_cbpeoperty = null, l_FliedProperty = null where l_id = $1",
             {rows});
  const PricedBody priced{storage::kTransfer.bill, storage::kTransfer.quantity,
                          storage::kTransfer.price, storage::kTransfer.amount};
  db.Execute("update ta_tablestruct set l_Formula = $3 where l_id = $1 and L_tablenameID = $2",
             {priced.amount, rows, PricedFormula(priced)});
}

// The item cards' department transfer leaves the module lists, as the profile keeps it out of
// them, where it is the one delivered and no bill of it is stored; its fine rights go with it, as
// the rights tree has no place for them then.
void HiddenDefinitions(db::Connection& db) {
  for (const DefinitionSpec& spec : Definitions()) {
    if (!spec.hidden || spec.kind != kind::kBill || HoldsRows(db, spec.id)) continue;
    std::vector<int32_t> body;
    for (const FieldSpec& field : spec.detail) body.push_back(field.id);
    if (StoredBody(db, spec.id + 1) != body) continue;
    if (db.Execute("update ta_tablename set l_IsShow = 1 where l_id = $1 and l_name = $2"
                   " and coalesce(l_IsShow, 0) = 0 returning l_id",
                   {spec.id, spec.name})
            .IsEOF())
      continue;
    db.Execute("delete from TA_SmallPurview where l_PurivewID = $1", {spec.id});
  }
}

// The id the writer gives the one field it writes.
class OneFieldId final : public server::DefinitionIds {
 public:
  explicit OneFieldId(int32_t id) : id_(id) {}
  int32_t Definition() override { throw db::Error("no definition is written here"); }
  int32_t TableField() override { return id_; }
  int32_t BillField() override { throw db::Error("no head field is written here"); }

 private:
  int32_t id_;
};

// The outbound stock bills of an earlier build had no 成本 field: where a bill's body is still
// the one delivered then, and no table declares the field's id, it is added last, with the cost
// role and totalled, and takes the costs an earlier month end left in the rows' l_cb.
void CostFields(db::Connection& db) {
  for (const billset::billstorage::StockBill& bill : billset::billstorage::kStockBills) {
    const DefinitionSpec* spec = DefinitionOf(bill.bill);
    if (bill.cost == 0 || !spec) continue;
    const FieldSpec* cost = BodyField(*spec, bill.cost);
    const int32_t rows = bill.bill + 1;
    std::vector<int32_t> before;
    for (const FieldSpec& field : spec->detail)
      if (field.id != bill.cost) before.push_back(field.id);
    if (!cost || StoredBody(db, rows) != before ||
        !db.Execute("select 1 from ta_tablestruct where l_id = $1", {cost->id}).IsEOF())
      continue;
    const int32_t count = static_cast<int32_t>(spec->detail.size());
    OneFieldId id(cost->id);
    server::DefinitionWriter writer(db, id);
    writer.WriteBodyFields(BodyRows({*cost}), rows, spec->kind, count);
    db.Execute("update ta_tablestruct set L_tableCols = $2 where L_tablenameID = $1",
               {rows, count});
    db.Execute(
        "update ta_tablestruct set l_FliedProperty = $3, l_istotal = 1"
        " where l_id = $1 and L_tablenameID = $2",
        {cost->id, rows, fieldrole::kCost});
    const std::string table = server::SqlName(server::DataTableName(rows));
    const std::string column = server::SqlName(server::FieldColumnName(cost->id));
    db.Execute("alter table " + table + " add column if not exists " + column +
               " double precision");
    db.Execute("update " + table + " set " + column + " = l_cb");
    writer.RemakeView(rows);
  }
}

// The fixed tables a later build added to the set: made where they are missing, empty, as a new
// set has them.
constexpr std::string_view kLaterFixedTables[] = {"TA_CostedMonth", "TA_CostVoucher"};

void FixedTables(db::Connection& db) {
  for (const FixedTableSpec& table : delivered::FixedTables())
    if (std::find(std::begin(kLaterFixedTables), std::end(kLaterFixedTables), table.name) !=
        std::end(kLaterFixedTables))
      db.Execute("create table if not exists " + std::string(table.name) + " (" +
                 std::string(table.columns) + ")");
}

}  // namespace

void BringDeliveredSetAlong(db::Connection& db) {
  FixedTables(db);
  SalesOrderFields(db);
  ItemLookups(db);
  TransferBody(db);
  CostFields(db);
  HiddenDefinitions(db);
  UpgradeDeliveredQueries(db);
  server::RecordUsesOfWritten(db);
}

}  // namespace koval::delivered
