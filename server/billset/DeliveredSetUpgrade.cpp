#include "server/billset/DeliveredSetUpgrade.h"

#include <string>
#include <vector>

#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/billset/BillSetProfile.h"
#include "server/billset/DeliveredQueries.h"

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

}  // namespace

void BringDeliveredSetAlong(db::Connection& db) {
  SalesOrderFields(db);
  ItemLookups(db);
  UpgradeDeliveredQueries(db);
}

}  // namespace koval::delivered
