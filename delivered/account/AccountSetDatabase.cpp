/*
 * Flattens the profile's tables into one text and hashes it into a short fingerprint, and
 * separately runs AccountSetBuilder inside a transaction to make the set itself.
 * CreateAccountSetDatabase hands that transactional build to CreateDatabaseOnce as the step that
 * fills a database. The fingerprint reads the profile directly and needs no connection.
 */
#include "delivered/account/AccountSetDatabase.h"

#include <cstdio>
#include <functional>

#include "delivered/account/AccountSetBuilder.h"
#include "server/base/BillSetNumbers.h"

namespace koval::delivered {
namespace {

// Raised whenever the builder's statements change while the profile stays as it was.
constexpr int kBuilderRevision = 10;

// The trailing comma keeps neighbours apart: 1 then 23 gives "1,23,", while 12 then 3 gives
// "12,3,". Flags land here too, as 0 or 1.
void AddOne(std::string& text, int64_t value) {
  text += std::to_string(value) + ",";
}
void AddOne(std::string& text, std::string_view value) {
  text += std::string(value) + ",";
}
template <class... T>
void Add(std::string& text, const T&... values) {
  (AddOne(text, values), ...);
}

void AddFields(std::string& text, const std::vector<FieldSpec>& fields) {
  for (const FieldSpec& f : fields)
    Add(text, f.id, f.name, static_cast<int>(f.type), f.sourceTable, f.sourceField, f.role,
        f.unchanged, f.derive);
  // Written even for an empty list, so a field moved from fields to detail changes the text.
  text += ";";
}

void AddColumns(std::string& text, std::span<const ColumnSpec> columns) {
  for (const ColumnSpec& column : columns) Add(text, column.name, column.type);
  text += ";";
}

}  // namespace

std::string AccountSetFingerprint() {
  std::string text;
  Add(text, kBuilderRevision);
  // Order counts as well as content, since the builder hands out pictures and module right ids in
  // this order.
  for (const DefinitionSpec& spec : Definitions()) {
    Add(text, spec.id, spec.kind, spec.name, spec.group, spec.source, spec.itemField,
        spec.quantityField, spec.hidden);
    for (const HeadSpec& h : spec.head)
      Add(text, h.id, h.caption, static_cast<int>(h.control), h.sourceTable, h.sourceField);
    AddFields(text, spec.fields);
    AddFields(text, spec.detail);
    AddColumns(text, spec.compat);
    AddColumns(text, spec.detailCompat);
  }
  for (const billset::billstorage::StockBill& b : billset::billstorage::kStockBills)
    Add(text, b.bill, b.product, b.quantity, b.secondQuantity, b.price, b.amount, b.warehouse,
        b.warehouseInRow, static_cast<int>(b.costing), b.issuing, b.cost);
  for (const PricedBody& b : PricedBodies()) Add(text, b.bill, b.quantity, b.price, b.amount);
  AddColumns(text, HeadColumns());
  AddColumns(text, DetailColumns());
  for (const FixedTableSpec& table : FixedTables()) Add(text, table.name, table.columns);
  for (const TreeNodeSpec& node : TreeNodes()) Add(text, node.table, node.id, node.name);
  for (const RightSpec& right : SystemRights()) Add(text, right.name);
  char hash[32];
  // Zero-padded to at least 16 hex digits: a hash of 0xab prints as 00000000000000ab.
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(text));
  return hash;
}

void BuildAccountSet(db::Connection& db) {
  db.BeginTrans();
  // An exception here skips the commit below.
  AccountSetBuilder(db).Build();
  db.CommitTrans();
}

bool CreateAccountSetDatabase(const db::ServerLogin& login, const std::string& name) {
  return db::CreateDatabaseOnce(login, name, BuildAccountSet);
}

}  // namespace koval::delivered
