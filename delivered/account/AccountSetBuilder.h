#pragma once
// Builds the delivered account-set database from the bill-set profile: the fixed-name tables, the
// definition rows with their fixed ids, then every data table, column and view made from those
// rows by the definition writer (as the creators make them), the columns the bill set's
// statements name besides, the seed rows and p_tilter.
#include "platform/db/Connection.h"
#include "server/base/BillSetNumbers.h"
#include "server/billset/BillSetProfile.h"

namespace koval::delivered {

class AccountSetBuilder {
 public:
  explicit AccountSetBuilder(db::Connection& db) : db_(db) {}

  // Everything, on the connection's database inside the caller's transaction.
  void Build();

 private:
  void CreateFixedTables();
  void SeedDefinitions();
  void WriteDefinition(const DefinitionSpec& spec);
  void SetDeliveredOptions(const DefinitionSpec& spec, int32_t picture);
  void SetFieldRoles(const DefinitionSpec& spec);
  void SetFieldRole(int32_t owner, int32_t field, int32_t role);
  void SetHeadRole(int32_t owner, int32_t control, int32_t role);
  void SetStockRoles(const billset::billstorage::StockBill& bill);
  void SetPricedBody(const PricedBody& body);
  void MaterialiseAll();
  void AddColumns(int32_t tableId, std::span<const ColumnSpec> columns);
  void AddBillSetColumns();
  // The indexes the definitions' tables are read by (server/base/DefinitionIndexes.h).
  void IndexTables();
  void SeedVersion();
  void SeedTreeRows();
  void SeedRights();
  void CreateTilter();

  db::Connection& db_;
};

}  // namespace koval::delivered
