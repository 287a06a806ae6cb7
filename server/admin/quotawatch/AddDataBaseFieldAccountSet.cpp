// The account-set steps of the schema upgrade. Each step is numbered and runs once per set, in
// order, for a set whose schema edition is below its number, leaving the edition at it in the
// same transaction. A bill or order table a designer makes later gets what the steps give from
// its creator, not from a later login. Beside the edition the set records the digest of its
// procedures and the edition of the delivered bill set's definitions it was brought to, so a
// login on a set this build has brought along only reads those marks: no lock, no DDL.
#include <iterator>
#include <optional>

#include "platform/db/Error.h"
#include "server/admin/quotawatch/AddDataBaseField.h"
#include "server/admin/quotawatch/SchemaChanges.h"
#include "server/admin/quotawatch/SetAtLogin.h"
#include "server/base/ChangeStamp.h"
#include "server/base/DefinitionIndexes.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionStamp.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/LogIndexes.h"
#include "server/billset/BillSetProfile.h"
#include "server/billset/DeliveredSetUpgrade.h"
#include "server/billset/SetProcedures.h"

namespace koval::quotawatch {
namespace {

namespace kind = server::kind;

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

constexpr ColumnStep kLaterDefinitionColumns[] = {
    {"TA_TableStruct", "l_TBtype", "integer"},
    {"TA_MonthSettle", "l_SettleDate", "timestamp"},
    {"TA_tablename", "l_IsShow", "integer"},
    {"TA_tablename", "l_ShowTB", "integer"},
    {"ta_treequery", "l_DoubleConditionID", "integer default 0"},
};

// Columns the order, payment and costing statements of the bill storage name on every bill and
// order table, for tables made before their creators gave them.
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
// without body has no detail table) is passed over. Answers the tables it was added to, whose
// definitions' versions it moved: what a server kept of their columns is read again.
std::vector<std::string> AddToTables(SchemaChanges& schema, db::Connection& db,
                                     const TableColumnStep& step) {
  std::vector<std::string> added;
  std::vector<int32_t> changed;
  for (int32_t id : TableIds(schema, step.tables)) {
    const std::string table = server::DataTableName(id);
    if (schema.TableExists(table) && schema.AddColumn(table, step.column, step.type)) {
      added.push_back(table);
      changed.push_back(id);
    }
  }
  server::MoveDefinitionVersions(db, changed);
  return added;
}

void DefinitionColumns(SchemaChanges& schema, db::Connection&) {
  schema.AddColumns(kDefinitionColumns);
  schema.CreateTable("TA_TurnVoucherSet", kTurnVoucherSetColumns);
  schema.WidenText("Ta_EnterEmployee", "l_purview", kRightsWidth);
  schema.CreateTable("TA_SmallPurview", kSmallPurviewColumns);
}

void VoucherColumnsAndTreeQueryTables(SchemaChanges& schema, db::Connection& db) {
  AddToTables(schema, db, {Tables::AllBill, "l_voucherID", "integer"});
  std::vector<int32_t> made;
  for (int32_t id : schema.DefinitionIds({kind::kTreeQuery})) {
    const std::string table = "ta_table_" + std::to_string(id);
    if (schema.TableExists(table)) continue;
    schema.CreateTable(table, kTreeQueryTableColumns);
    made.push_back(id);
  }
  server::MoveDefinitionVersions(db, made);
}

void AuditColumns(SchemaChanges& schema, db::Connection& db) {
  AddToTables(schema, db, {Tables::Heads, "l_UNAid", "integer"});
  AddToTables(schema, db, {Tables::Heads, "l_BillDateID", "integer"});
  schema.AddColumn("ta_monthsettle", "l_Money", "integer");
}

void OrderBillsColumn(SchemaChanges& schema, db::Connection& db) {
  AddToTables(schema, db, {Tables::Heads, "l_DDMoreBill", "varchar(300)"});
}

// The save time starts as the bill date where the column is new, never over save times written.
void SaveDateColumn(SchemaChanges& schema, db::Connection& db) {
  for (const std::string& table :
       AddToTables(schema, db, {Tables::Heads, "l_savedate", "timestamp"}))
    db.Execute("update " + server::SqlName(table) + " set l_savedate = l_date");
}

void VoucherInformationColumn(SchemaChanges& schema, db::Connection& db) {
  AddToTables(schema, db, {Tables::HeadsWithDetails, "l_pzInformation", "varchar(100)"});
}

void OrderDetailColumns(SchemaChanges& schema, db::Connection& db) {
  schema.AddColumn("ta_TableName", "l_IsDDSelectDetail", "integer");
  AddToTables(schema, db, {Tables::Details, "l_DDNumberID", "integer"});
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

void OrderDateColumn(SchemaChanges& schema, db::Connection& db) {
  AddToTables(schema, db, {Tables::Heads, "l_DDDate", "timestamp"});
}

void LaterDefinitionColumns(SchemaChanges& schema, db::Connection&) {
  schema.AddColumns(kLaterDefinitionColumns);
}

// The log viewer's indexes: the list's order at step 13, its conditions' at step 24 (a set below
// 13 gains them all here already, and step 24 finds them made).
void LogIndexes(SchemaChanges&, db::Connection& db) {
  server::MakeLogIndexes(db);
}

void BillStorageColumns(SchemaChanges& schema, db::Connection& db) {
  for (const TableColumnStep& step : kBillStorageColumns) AddToTables(schema, db, step);
}

// The indexes a new set's tables are made with, for tables made before their creators made them.
void DefinitionIndexes(SchemaChanges& schema, db::Connection& db) {
  for (int32_t definitionKind :
       {kind::kBill, kind::kOrder, kind::kTree, kind::kSimpleTree, kind::kBasic})
    server::IndexDefinitionTables(db, definitionKind, schema.DefinitionIds({definitionKind}));
}

void ChangeStamps(SchemaChanges&, db::Connection& db) {
  server::MakeChangeStampTable(db);
}

// The account set's one definition stamp of earlier builds gives way to a version per definition
// (step 20; a set below 17 gains the versions here already, and step 20 finds them made). Step 23
// makes the triggers again so that a write leaving a definition's row as it was moves nothing.
void DefinitionVersions(SchemaChanges&, db::Connection& db) {
  server::MakeDefinitionVersions(db, server::FirstStamp::OlderSet);
}

// Where the set records which procedures and which delivered definitions it holds.
void BuildMarkColumns(SchemaChanges& schema, db::Connection&) {
  schema.AddColumn("TA_Version", "procedures_digest", "varchar(16)");
  schema.AddColumn("TA_Version", "delivered_edition", "integer");
}

// Which definition uses which, recorded from every definition stored; from here on each writer of
// a definition records its uses with it. Step 21 records them again for the system's own uses of
// the fixed numbers, which step 19 of earlier builds left out, and step 25 for the fields a
// project's checks read by their numbers, which both left out, and step 26 for the fields the
// pickers, the unit and price lookups, the scale answers, the project record, the item cards, the
// drawings, repricing and the stocktaking terminal read by theirs.
void DefinitionUses(SchemaChanges&, db::Connection& db) {
  server::MakeUsesTable(db);
  server::RecordAllUses(db);
}

// Figures kept whole where earlier builds cut them to an integer: the production-cost amount of a
// settled month (money, cents and all; amounts stored before lose nothing more), and the largest
// sum a tree query's chart answers, which was held at 2^31 - 1 in the procedures generated then.
void FiguresKeptWhole(SchemaChanges&, db::Connection& db) {
  db.Execute(
      "alter table ta_monthsettle alter column l_money type double precision"
      " using l_money::double precision");
  db.Execute(
      "do $step$ declare f record; begin"
      " for f in select pg_get_functiondef(p.oid) as code from pg_proc as p"
      "  where p.pronamespace = current_schema()::regnamespace"
      "  and p.prosrc like '%least(trunc(m.l_max), 2147483647)::integer%' loop"
      "  execute replace(f.code, 'least(trunc(m.l_max), 2147483647)::integer', 'trunc(m.l_max)');"
      " end loop; end $step$");
}

struct NumberedStep {
  int32_t edition;
  void (*run)(SchemaChanges&, db::Connection&);
};

constexpr NumberedStep kSteps[] = {
    {2, DefinitionColumns},
    {3, VoucherColumnsAndTreeQueryTables},
    {4, AuditColumns},
    {5, OrderBillsColumn},
    {6, SaveDateColumn},
    {7, OrderBillsColumn},  // two steps add this one column
    {8, VoucherInformationColumn},
    {9, OrderDetailColumns},
    {10, HeadFieldTypes},
    {11, OrderDateColumn},
    {12, LaterDefinitionColumns},
    {13, LogIndexes},
    {14, BillStorageColumns},
    {15, DefinitionIndexes},
    {16, ChangeStamps},
    {17, DefinitionVersions},
    {18, BuildMarkColumns},
    {19, DefinitionUses},
    {20, DefinitionVersions},
    {21, DefinitionUses},
    {22, FiguresKeptWhole},
    {23, DefinitionVersions},
    {24, LogIndexes},
    {25, DefinitionUses},
    {26, DefinitionUses},
};
// A new set is made holding what every step gives.
static_assert(std::end(kSteps)[-1].edition == delivered::kSchemaEdition);

// The procedures are made as a new set's are, when the set holds another build's. Their SQL
// bodies are not checked against the tables here: a set may lack a table one of them names (the
// pickers' work table is made at its first use, a bill type may have been deleted), as the
// procedure it replaces did.
void ProceduresOfThisBuild(SchemaChanges& schema, db::Connection& db) {
  if (schema.ReadMarks().proceduresDigest == delivered::SetProceduresDigest()) return;
  const std::string checked =
      db.Execute("select current_setting('check_function_bodies')").Fields(0).AsText();
  db.Execute("select set_config('check_function_bodies', 'off', true)");
  const std::string digest = delivered::CreateSetProcedures(db);
  db.Execute("select set_config('check_function_bodies', $1, true)", {checked});
  schema.SetProceduresDigest(digest);
}

bool IsCurrent(const SetAtLogin& set) {
  return set.marks.schemaEdition >= delivered::kSchemaEdition &&
         set.marks.deliveredEdition >= delivered::kDeliveredSetEdition &&
         set.marks.proceduresDigest == delivered::SetProceduresDigest();
}

// The login's one read, outside any transaction. While another workstation's upgrade holds a table
// it reads, it waits for that upgrade, and may deadlock with it: then nothing is read, and the
// login waits for the upgrade under the lock as the steps do.
std::optional<SetAtLogin> ReadUnlessUpgrading(db::Connection& db) {
  try {
    return ReadSetAtLogin(db);
  } catch (const db::Error& e) {
    if (!db::HeldElsewhere(e)) throw;
    return std::nullopt;
  }
}

}  // namespace

std::string AddDataBaseField::UpgradeAccountSet(db::Connection& db) {
  // On a current set the one read is all the login asks.
  const std::optional<SetAtLogin> atLogin = ReadUnlessUpgrading(db);
  if (atLogin && IsCurrent(*atLogin)) return atLogin->namesToChange;
  db.BeginTrans();
  SchemaChanges schema(db);
  schema.LockForRun();
  // Read again under the lock: another workstation may have just upgraded the set.
  const int32_t edition = schema.SchemaEdition();
  for (const NumberedStep& step : kSteps) {
    if (edition >= step.edition) continue;
    step.run(schema, db);
    schema.SetSchemaEdition(step.edition);
  }
  ProceduresOfThisBuild(schema, db);
  if (schema.ReadMarks().deliveredEdition < delivered::kDeliveredSetEdition) {
    delivered::BringDeliveredSetAlong(db);
    schema.SetDeliveredEdition(delivered::kDeliveredSetEdition);
  }
  // The names as the steps left them.
  std::string namesToChange = ReadSetAtLogin(db).namesToChange;
  db.CommitTrans();
  return namesToChange;
}

}  // namespace koval::quotawatch
