// The account-set steps of the schema upgrade. The steps come in blocks, each for the databases
// whose schema edition is below the block's; a run ends at edition 3, so blocks 4 and later run at
// every login and give bill tables defined since the last login the columns the bill storage
// reads and writes. Every run also brings the indexes of the generated tables, and the stock
// procedures with the indexes they read through, to what a new account set is made with, and
// the delivered bill set's definitions along where that loses nothing stored, and gives the set
// the definition stamp the servers keep definitions by.
#include <functional>

#include "server/admin/quotawatch/AddDataBaseField.h"
#include "server/admin/quotawatch/SchemaChanges.h"
#include "server/base/ChangeStamp.h"
#include "server/base/OperationLog.h"
#include "server/base/DefinitionIndexes.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionStamp.h"
#include "server/base/DefinitionWriter.h"
#include "server/billset/DeliveredSetUpgrade.h"
#include "server/billset/StockProcedures.h"

namespace koval::quotawatch {
namespace {

namespace kind = server::kind;

// Where a run leaves the counter, so that the blocks from 4 on run again at the next login.
constexpr int32_t kEditionAfterRun = 3;
constexpr int kRightsWidth = 6000;

// Which generated tables a per-table step works on.
enum class Tables { AllBill, Heads, Details, HeadsWithDetails };

struct TableColumnStep {
  Tables tables;
  std::string_view column;
  std::string_view type;
};

constexpr ColumnStep kDefinitionColumns[] = {
    {"ta_TableName", "l_FliedProperty", "integer"},
    {"ta_TableName", "l_showbom", "integer"},
    {"ta_TableName", "l_cbpeoperty", "integer"},
    {"ta_TableName", "l_DirectoryName", "varchar(50)"},
    {"TA_TableStruct", "l_FliedProperty", "integer"},
    {"TA_BillStruct", "l_FliedProperty", "integer"},
    {"TA_tablename", "l_filter", "varchar(10)"},
    {"TA_tablename", "l_warn", "integer"},
    {"TA_tablename", "l_showDetail", "integer"},
    {"TA_EnterEmployee", "l_EmployeeWorn", "varchar(300)"},
    {"TA_tablename", "l_TreeID", "integer"},
};

constexpr std::string_view kTurnVoucherSetColumns =
    "l_billid integer, l_number integer, l_Charger integer, l_MakeBiller integer,"
    " L_Brief varchar(200), L_SubjectID integer, l_SubjectCode varchar(60),"
    " l_SubjectName varchar(200), l_DebitColID integer, l_LoanColID integer,"
    " l_Chargername varchar(20), l_MakeBillername varchar(20)";
constexpr std::string_view kSmallPurviewColumns =
    "l_SmallPurivewID integer, l_Number integer, l_Name varchar(10), l_PurivewID integer";
constexpr std::string_view kTreeQueryTableColumns = "l_id integer";

constexpr ColumnStep kEveryRunColumns[] = {
    {"TA_TableStruct", "l_TBtype", "integer"},
    {"TA_MonthSettle", "l_SettleDate", "timestamp"},
    {"TA_tablename", "l_IsShow", "integer"},
    {"TA_tablename", "l_ShowTB", "integer"},
    {"ta_treequery", "l_DoubleConditionID", "integer default 0"},
};

// Columns the order, payment and costing statements of the bill storage name on every bill and
// order table; bills defined after the template get them here.
constexpr TableColumnStep kBillStorageColumns[] = {
    {Tables::Heads, "l_stopDD", "integer"},        {Tables::Heads, "l_FKtag", "integer"},
    {Tables::Heads, "l_DDTag1", "integer"},        {Tables::Details, "l_DDTag1", "integer"},
    {Tables::Details, "l_DWFHTableID", "integer"}, {Tables::Details, "l_DWFHBillID", "integer"},
    {Tables::Details, "l_cb", "double precision"},
};

std::vector<int32_t> TableIds(SchemaChanges& schema, Tables tables) {
  switch (tables) {
    case Tables::AllBill:
      return schema.DefinitionIds(
          {kind::kBill, kind::kBillDetail, kind::kOrder, kind::kOrderDetail});
    case Tables::Heads:
      return schema.DefinitionIds({kind::kBill, kind::kOrder});
    case Tables::Details:
      return schema.DefinitionIds({kind::kBillDetail, kind::kOrderDetail});
    case Tables::HeadsWithDetails: {
      std::vector<int32_t> ids;
      for (int32_t head : schema.DefinitionIds({kind::kBill, kind::kOrder})) {
        ids.push_back(head);
        ids.push_back(head + 1);
      }
      return ids;
    }
  }
  return {};
}

// Adds the column to each table of the list; a definition whose table is not there (a bill
// without body has no detail table) is passed over. Answers the tables it was added to.
std::vector<std::string> AddToTables(SchemaChanges& schema, const TableColumnStep& step) {
  std::vector<std::string> added;
  for (int32_t id : TableIds(schema, step.tables)) {
    const std::string table = server::DataTableName(id);
    if (schema.TableExists(table) && schema.AddColumn(table, step.column, step.type))
      added.push_back(table);
  }
  return added;
}

void DefinitionColumns(SchemaChanges& schema) {
  schema.AddColumns(kDefinitionColumns);
  schema.CreateTable("TA_TurnVoucherSet", kTurnVoucherSetColumns);
  schema.WidenText("Ta_EnterEmployee", "l_purview", kRightsWidth);
  schema.CreateTable("TA_SmallPurview", kSmallPurviewColumns);
}

void VoucherColumnsAndTreeQueryTables(SchemaChanges& schema) {
  AddToTables(schema, {Tables::AllBill, "l_voucherID", "integer"});
  for (int32_t id : schema.DefinitionIds({kind::kTreeQuery}))
    schema.CreateTable("ta_table_" + std::to_string(id), kTreeQueryTableColumns);
}

void AuditColumns(SchemaChanges& schema) {
  AddToTables(schema, {Tables::Heads, "l_UNAid", "integer"});
  AddToTables(schema, {Tables::Heads, "l_BillDateID", "integer"});
  schema.AddColumn("ta_monthsettle", "l_Money", "integer");
}

// Two blocks add this one column.
void OrderBillsColumn(SchemaChanges& schema) {
  AddToTables(schema, {Tables::Heads, "l_DDMoreBill", "varchar(300)"});
}

// The save time starts as the bill date, once: a later run must not overwrite the save times
// written since.
void SaveDateColumn(SchemaChanges& schema, db::Connection& db) {
  for (const std::string& table : AddToTables(schema, {Tables::Heads, "l_savedate", "timestamp"}))
    db.Execute("update " + server::SqlName(table) + " set l_savedate = l_date");
}

void VoucherInformationColumn(SchemaChanges& schema) {
  AddToTables(schema, {Tables::HeadsWithDetails, "l_pzInformation", "varchar(100)"});
}

void OrderDetailColumns(SchemaChanges& schema) {
  schema.AddColumn("ta_TableName", "l_IsDDSelectDetail", "integer");
  AddToTables(schema, {Tables::Details, "l_DDNumberID", "integer"});
}

// Head fields that take their value from a source table hold ids; other edit boxes hold text.
// One statement with the outcome of both original updates, touching only rows that differ.
void HeadFieldTypes(SchemaChanges& schema, db::Connection& db) {
  schema.AddColumn("ta_billstruct", "L_FliedDataType", "varchar(20)");
  db.Execute(
      "update ta_billstruct"
      " set L_FliedDataType = case when l_tableSouceID > 0 then 'int' else 'varchar' end"
      " where (rtrim(l_property) = '编辑框' or l_tableSouceID > 0)"
      " and L_FliedDataType is distinct from"
      " (case when l_tableSouceID > 0 then 'int' else 'varchar' end)");
}

void OrderDateColumn(SchemaChanges& schema) {
  AddToTables(schema, {Tables::Heads, "l_DDDate", "timestamp"});
}

// The procedures are made as a new set's are. Their SQL bodies are not checked against the
// tables here: a set may lack a table one of them names (the pickers' work table is made at its
// first use, a bill type may have been deleted), as the procedure it replaces did.
void StockProcedures(db::Connection& db) {
  const std::string checked =
      db.Execute("select current_setting('check_function_bodies')").Fields(0).AsText();
  db.Execute("select set_config('check_function_bodies', 'off', true)");
  delivered::CreateStockProcedures(db);
  db.Execute("select set_config('check_function_bodies', $1, true)", {checked});
}

// The indexes a new set's tables are made with, for tables made before they were and for
// tables a designer made since the last login.
void DefinitionIndexes(SchemaChanges& schema, db::Connection& db) {
  for (int32_t definitionKind :
       {kind::kBill, kind::kOrder, kind::kTree, kind::kSimpleTree, kind::kBasic})
    server::IndexDefinitionTables(db, definitionKind, schema.DefinitionIds({definitionKind}));
}

void EveryRun(SchemaChanges& schema, db::Connection& db) {
  schema.AddColumns(kEveryRunColumns);
  server::MakeLogIndex(db);
  for (const TableColumnStep& step : kBillStorageColumns) AddToTables(schema, step);
  DefinitionIndexes(schema, db);
  StockProcedures(db);
  delivered::BringDeliveredSetAlong(db);
  server::MakeChangeStampTable(db);
  server::MakeDefinitionStamp(db, server::FirstStamp::OlderSet);
}

}  // namespace

void AddDataBaseField::UpgradeAccountSet(db::Connection& db) {
  SchemaChanges schema(db);
  schema.LockForRun();
  const int32_t edition = schema.SchemaEdition();
  const std::pair<int32_t, std::function<void()>> blocks[] = {
      {2, [&] { DefinitionColumns(schema); }},
      {3, [&] { VoucherColumnsAndTreeQueryTables(schema); }},
      {4, [&] { AuditColumns(schema); }},
      {5, [&] { OrderBillsColumn(schema); }},
      {6, [&] { SaveDateColumn(schema, db); }},
      {7, [&] { OrderBillsColumn(schema); }},
      {8, [&] { VoucherInformationColumn(schema); }},
      {9, [&] { OrderDetailColumns(schema); }},
      {10, [&] { HeadFieldTypes(schema, db); }},
      {11, [&] { OrderDateColumn(schema); }},
  };
  for (const auto& [below, run] : blocks)
    if (edition < below) run();
  EveryRun(schema, db);
  schema.SetSchemaEdition(kEditionAfterRun);
}

}  // namespace koval::quotawatch
