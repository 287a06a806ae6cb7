// The ledger's definition rows and its run. A ledger has no data table of its own: its columns
// are ta_tablestruct rows for the account-book window's grid, and its lines come from p_<id>.
#include "server/billcore/AccountDetail.h"

#include "common/CellText.h"
#include "common/FieldDefText.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/NextTableId.h"
#include "server/billcore/AccountDetailProcedures.h"
#include "server/trees/TreeQueryDefinition.h"

namespace koval {
namespace {

// A ledger run may take long; the call waits for it.
constexpr int kLedgerRunTimeout = 1000000;

void InsertLedgerDefinition(db::Connection& db, int32_t id, const std::string& name, int32_t kind,
                            const std::string& module) {
  server::RequireTitleFits(name, server::kDefinitionName);
  server::RequireTitleFits(module, server::kModuleName);
  db.Execute(
      "insert into ta_tablename (l_id, l_name, l_type, l_tablename, l_extern) "
      "values ($1, $2, $3, $4, $5)",
      {id, name, kind, server::DataTableName(id), module});
}

// The bill head field the ledger filters by becomes a control of the ledger: a copy under an id
// of its own, with no column and no table.
void CopyFilterField(db::Connection& db, int32_t id, int32_t sourceid) {
  db.Execute("delete from ta_billstruct where L_tablenameID = $1", {id});
  const int32_t fieldId = server::NextTableId(db, "ta_billstruct");
  db.Execute(
      "insert into ta_billstruct (l_id, l_Station, l_State, l_Name, l_property, l_tableSouceID,"
      "                           l_FliedID, l_tablename, L_FliedDataName, L_tablenameID,"
      "                           l_IsNull, l_FliedProperty, L_FliedDataType) "
      "select $1, l_Station, l_State, l_Name, l_property, l_tableSouceID, l_FliedID, '', '', $2,"
      "       l_IsNull, coalesce(l_FliedProperty, 0), coalesce(L_FliedDataType, '') "
      "from ta_billstruct where l_id = $3",
      {fieldId, id, sourceid});
}

// One column of the ledger's query head. The ledger's fields name ta_<id> although no such table
// exists: readers find a definition's fields by that name.
void InsertLedgerColumn(db::Connection& db, int32_t id, int32_t kind, int32_t tableCols,
                        const BillDetailRow& column) {
  const int32_t fieldId = server::NextTableId(db, "ta_tablestruct");
  db.Execute(
      "insert into ta_tablestruct (l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID,"
      "                            L_FliedName, L_FliedDataType, L_FliedDataName, l_width,"
      "                            l_align, l_tableSouceID, l_FliedID, l_istotal, l_isbit,"
      "                            l_Formula, l_isDerive, L_Tree) "
      "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)",
      {fieldId, server::DataTableName(id), kind, tableCols, id, column.name, column.dataType,
       server::FieldColumnName(fieldId), column.width, column.align, column.sourceTable,
       column.sourceField, column.total, column.thousands, column.formula, column.derive,
       column.tree});
}

// Everything of ledger `id` below its definition row: the filter field, the columns and the run.
void WriteLedgerParts(db::Connection& db, int32_t id, int32_t tabletype, int32_t tableCols,
                      const std::string& TableValue, const std::string& TableValue2,
                      int32_t sourceid) {
  if (sourceid > 0) CopyFilterField(db, id, sourceid);
  const std::vector<BillDetailRow> columns = ReadBillDetailRows(TableValue);
  for (const BillDetailRow& column : columns)
    InsertLedgerColumn(db, id, tabletype, tableCols, column);
  // Without computed items (or of another kind) the ledger keeps its rows and has no run.
  if (TableValue2.empty() || tabletype != server::kind::kLedger) return;
  const bool withCredit = columns.size() != ledger::kRowsWithoutCredit;
  for (const std::string& statement :
       ledger::ProcedureStatements(id, ledger::ReadLedgerItems(TableValue2), withCredit))
    db.Execute(statement);
}

void RequireLedger(db::Connection& db, int32_t id) {
  db::Recordset rs = db.Execute("select l_type from ta_tablename where l_id = $1", {id});
  if (rs.IsEOF() || rs.Fields(0).AsInt() != server::kind::kLedger)
    throw db::Error("定义 " + std::to_string(id) + " 不是明细账, 不能修改");
}

}  // namespace

Variant AccountDetail::CreateDetail(const std::string& NewTableName, const std::string& TableValue,
                                    int32_t tabletype, int32_t tableCols,
                                    const std::string& TableValue2, const std::string& CodeName,
                                    int32_t sourceid) {
  // The answer is never written: the call's status tells whether the ledger was made.
  const server::FrameOptions options{
      .transaction = true, .report = server::ErrorReport::FixedText, .fixedText = "创建失败!"};
  return server::frame::Run(Variant(), options, [&](db::Connection& db, Variant&) {
    const int32_t id = server::NextTableId(db, "ta_tablename");
    InsertLedgerDefinition(db, id, NewTableName, tabletype, CodeName);
    WriteLedgerParts(db, id, tabletype, tableCols, TableValue, TableValue2, sourceid);
    server::RecordUsesOfWritten(db);
  });
}

Variant AccountDetail::AlterDetail(int32_t tableID, const std::string& NewTableName,
                                   const std::string& TableValue, int32_t tableCols,
                                   const std::string& TableValue2, const std::string& CodeName,
                                   int32_t sourceid, const std::string& TreeName,
                                   const std::string& grid, const std::string& grid1) {
  const server::FrameOptions options{
      .transaction = true, .report = server::ErrorReport::FixedText, .fixedText = "修改失败!"};
  return server::frame::Run(Variant(), options, [&](db::Connection& db, Variant&) {
    for (std::string_view table : {"ta_tablename", "ta_tablestruct", "ta_billstruct"})
      server::LockTableIds(db, table);
    RequireLedger(db, tableID);
    server::RequireTitleFits(NewTableName, server::kDefinitionName);
    server::RequireTitleFits(CodeName, server::kModuleName);
    // The definition row keeps what the designer does not show (rights, console place, print
    // options); the rest is written again.
    db.Execute("update ta_tablename set l_name = $2, l_extern = $3 where l_id = $1",
               {tableID, NewTableName, CodeName});
    db.Execute("delete from ta_tablestruct where L_tablenameID = $1", {tableID});
    db.Execute("delete from ta_billstruct where L_tablenameID = $1", {tableID});
    for (const std::string& procedure : ledger::ProcedureSignatures(tableID))
      db.Execute("drop function if exists " + procedure);
    WriteLedgerParts(db, tableID, server::kind::kLedger, tableCols, TableValue, TableValue2,
                     sourceid);
    treequery::StoreLayout(db, tableID, {NewTableName, CodeName, TreeName, grid, grid1, 0});
    server::RecordUsesOfWritten(db);
  });
}

Variant AccountDetail::FillData(int32_t tableID, int32_t cols, const std::string& BTime,
                                const std::string& ETime, int32_t ID1, int32_t tag) {
  const server::FrameOptions options{.commandTimeout = kLedgerRunTimeout};
  return server::frame::Run(Variant(), options, [&](db::Connection& db, Variant& answer) {
    // The period's months are read from two dates; one that is no date is the caller's to
    // correct.
    const std::string from = server::CheckedDate(BTime, "开始日期", "").text();
    const std::string to = server::CheckedDate(ETime, "结束日期", "").text();
    // The run makes its work tables on this session.
    db.MarkSessionState();
    db::Recordset rs = db.Execute(
        "select * from " + server::SqlName(ledger::ProcedureName(tableID)) + "($1, $2, $3, $4)",
        {from, to, ID1, tag});
    answer = GridFromRecordset(rs, cols + 1, CellRule::Billcore);
  });
}

}  // namespace koval
