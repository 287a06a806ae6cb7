// The definition rows: what each kind of definition writes to ta_tablename, ta_tablestruct and
// ta_billstruct. Columns a creator does not write stay NULL (readers wrap them in coalesce).
#include "server/base/DefinitionWriter.h"

#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriterRows.h"
#include "server/base/NextTableId.h"

namespace koval::server {

namespace {

// An empty optional binds as SQL NULL, while one that holds a value binds it even when that value
// is 0 or an empty string. This lets the insert methods tell "not set by this kind" from "set to
// zero".
template <class T>
db::Param Optional(const std::optional<T>& value) {
  return value ? db::Param(*value) : db::Param::Null();
}

// The flag is not asked for separately but follows from the text: an empty doublePrint gives 0,
// anything else 1.
int32_t DoubleGridHeadFlag(const std::string& doublePrint) {
  return doublePrint.empty() ? 0 : 1;
}

}  // namespace

TableRequest TableRequestOf(const std::string& name, const std::string& fields, int32_t kind,
                            int32_t tableCols, const std::string& detail,
                            const std::string& module) {
  TableRequest request{.name = name,
                       .kind = kind,
                       .tableCols = tableCols,
                       .module = module,
                       .fields = ReadBasicFieldRows(fields)};
  // The optional records that there was a detail text, not that it held rows. If reading it yields
  // no rows, the detail is still present, and WriteTable still writes a detail definition for a
  // kind 2 tree.
  if (!detail.empty()) request.detail = ReadTreeFieldRows(detail);
  return request;
}

BillRequest BillRequestOf(const std::string& name, const std::string& head, int32_t kind,
                          int32_t tableCols, const std::string& body, const std::string& module,
                          const std::string& doublePrint, const std::string& doublePrintData) {
  BillRequest request{.name = name,
                      .kind = kind,
                      .tableCols = tableCols,
                      .module = module,
                      .head = ReadBillHeadRows(head),
                      .doublePrint = doublePrint,
                      .doublePrintData = doublePrintData};
  // As with a tree's detail, an empty body text leaves body unset, and WriteBill then writes a
  // head with no detail definition.
  if (!body.empty()) request.body = ReadBillDetailRows(body);
  return request;
}

// Only the head's id is drawn here; the writers take id + 1 for the detail themselves. As ids are
// the largest plus one, the detail row must be inserted before the next definition id is drawn:
// head 40 and detail 41 make the next one 42.
int32_t NextDefinitionIds::Definition() {
  return NextTableId(db_, "ta_tablename");
}
int32_t NextDefinitionIds::TableField() {
  return NextTableId(db_, "ta_tablestruct");
}
int32_t NextDefinitionIds::BillField() {
  return NextTableId(db_, "ta_billstruct");
}

// Writes the definition row, then its fields, and for a kind 2 tree with a detail also the detail
// definition and its fields. The id returned is the head's; callers reach the detail as id + 1.
int32_t DefinitionWriter::WriteTable(const TableRequest& request) {
  const int32_t id = ids_.Definition();
  InsertDefinition({.id = id,
                    .name = request.name,
                    .kind = request.kind,
                    .tableName = DataTableName(id),
                    .module = request.module});
  // Each field id is drawn and its row inserted before the next is drawn. Drawing several ids
  // first would give the same largest-plus-one number more than once.
  for (const BasicFieldRow& field : request.fields)
    InsertTableField(
        TableFieldRow::Basic({ids_.TableField(), id, request.kind, request.tableCols}, field));
  if (request.kind != kind::kTree || !request.detail) return id;

  const int32_t detailId = id + 1;
  InsertTreeDetail(id, request);
  // Detail fields belong to detailId but are handed the tree's own kind as their table type, not
  // kTreeDetail.
  for (const TreeFieldRow& field : *request.detail)
    InsertTableField(TableFieldRow::TreeDetail(
        {ids_.TableField(), detailId, request.kind, request.tableCols}, field));
  return id;
}

// The head row goes in first, without a detail link, then the head controls. Only a kind 4 bill
// with a body goes on to a second definition at id + 1, which is then linked from the head.
int32_t DefinitionWriter::WriteBill(const BillRequest& request) {
  const int32_t id = ids_.Definition();
  const int32_t doubleGridHead = DoubleGridHeadFlag(request.doublePrint);
  InsertDefinition({.id = id,
                    .name = request.name,
                    .kind = request.kind,
                    .tableName = DataTableName(id),
                    .module = request.module,
                    .doubleGridHead = doubleGridHead,
                    .doublePrint = request.doublePrint,
                    .doublePrintData = request.doublePrintData});
  for (const BillHeadRow& head : request.head) {
    const int32_t fieldId = ids_.BillField();
    // InsertBillField does not store noSourceField, so this set is where the fact is kept. It
    // lives in this writer object; another DefinitionWriter starts with an empty one.
    if (!head.noSourceField) integerHeadFields_.insert(fieldId);
    InsertBillField({.id = fieldId, .ownerId = id, .head = head});
  }
  if (request.kind != kind::kBill || !request.body) return id;

  const int32_t detailId = id + 1;
  // The detail's kind is the head's plus one (4 gives 5), and its tableDetail points back to the
  // head. It is given no tableName, though its field rows still carry the name derived from
  // detailId.
  InsertDefinition({.id = detailId,
                    .name = request.name,
                    .kind = request.kind + 1,
                    .module = request.module,
                    .tableDetail = id,
                    .doubleGridHead = doubleGridHead,
                    .doublePrint = request.doublePrint,
                    .doublePrintData = request.doublePrintData});
  LinkDetail(id, detailId);
  WriteBodyFields(*request.body, detailId, request.kind, request.tableCols);
  return id;
}

std::optional<int32_t> DefinitionWriter::WriteQueryBill(const std::string& name,
                                                        const std::string& module, int32_t kind,
                                                        int32_t sourceDetail) {
  // This method inserts with its own statement instead of InsertDefinition, so it has to make the
  // title checks itself.
  RequireTitleFits(name, kDefinitionName);
  RequireTitleFits(module, kModuleName);
  const int32_t id = ids_.Definition();
  int64_t inserted = 0;
  // The insert selects from the source bill's row, so it copies the print options and tests that
  // the bill exists in one statement. For sourceDetail 41 it reads row 40; if that is absent, no
  // row is inserted and the count stays 0.
  db_.Execute(
      "insert into ta_tablename (l_id, l_name, l_type, l_tablename, l_extern, l_sourcetableid,"
      "                          IsDoubleGridHeade, IsDoublePrint, IsDoublePrintData) "
      "select $1, $2, $3, $4, $5, $6, IsDoubleGridHeade, IsDoublePrint, IsDoublePrintData "
      "from ta_tablename where l_id = $7",
      {id, name, kind, DataTableName(id), module, sourceDetail, sourceDetail - 1}, &inserted);
  if (inserted == 0) return std::nullopt;
  return id;
}

int32_t DefinitionWriter::WriteMakeBill(const std::string& name, const std::string& module,
                                        int32_t kind) {
  const int32_t id = ids_.Definition();
  InsertDefinition(
      {.id = id, .name = name, .kind = kind, .tableName = DataTableName(id), .module = module});
  return id;
}

// Both rows can name each other at once because the detail's id is known to be id + 1, so no
// LinkDetail is needed. No field rows are written here.
int32_t DefinitionWriter::WriteOrder(const OrderRequest& request) {
  const int32_t id = ids_.Definition();
  DefinitionRow head{.id = id,
                     .name = request.name,
                     .kind = request.kind,
                     .tableName = DataTableName(id),
                     .module = request.module,
                     .tableDetail = id + 1,
                     .sourceTable = request.sourceBill,
                     .itemField = request.itemField,
                     .quantityField = request.quantityField,
                     .checkQuantities = request.checkQuantities};
  InsertDefinition(head);
  // The detail starts as a copy of the head, so it also carries the source bill, item field,
  // quantity field and check flag. Unlike a bill's detail, it gets a table name of its own.
  DefinitionRow detail = head;
  detail.id = id + 1;
  detail.kind = request.kind + 1;
  detail.tableName = DataTableName(id + 1);
  detail.tableDetail = id;
  InsertDefinition(detail);
  // This is an update, so it must follow the insert of the order's head. The detail row is not
  // touched and keeps NULL print options.
  CopyPrintOptions(request.sourceBill, id);
  return id;
}

// A bill of materials has no detail definition: its fields belong to the definition itself, and
// the tree is recorded as its source table.
int32_t DefinitionWriter::WriteBom(const BomRequest& request) {
  const int32_t id = ids_.Definition();
  InsertDefinition({.id = id,
                    .name = request.name,
                    .kind = request.kind,
                    .tableName = DataTableName(id),
                    .module = request.module,
                    .sourceTable = request.treeId,
                    .doubleGridHead = DoubleGridHeadFlag(request.doublePrint),
                    .doublePrint = request.doublePrint,
                    .doublePrintData = request.doublePrintData});
  WriteBodyFields(request.fields, id, request.kind, request.tableCols);
  return id;
}

// The owner and the table type are separate on purpose: WriteBill passes the detail's id with the
// head's kind, WriteBom its own id and kind.
void DefinitionWriter::WriteBodyFields(const std::vector<BillDetailRow>& fields, int32_t ownerId,
                                       int32_t tableType, int32_t tableCols) {
  for (const BillDetailRow& field : fields)
    InsertTableField(
        TableFieldRow::Body({ids_.TableField(), ownerId, tableType, tableCols}, field));
}

void DefinitionWriter::InsertDefinition(const DefinitionRow& row) {
  RequireTitleFits(row.name, kDefinitionName);
  RequireTitleFits(row.module, kModuleName);
  db_.Execute(
      "insert into ta_tablename (l_id, l_name, l_type, l_tablename, l_extern, l_tableDetail,"
      "                          l_sourcetableid, IsDoubleGridHeade, IsDoublePrint,"
      "                          IsDoublePrintData, l_id1, l_id2, l_IsCheckDDTag) "
      "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)",
      {row.id, row.name, row.kind, Optional(row.tableName), row.module, Optional(row.tableDetail),
       Optional(row.sourceTable), Optional(row.doubleGridHead), Optional(row.doublePrint),
       Optional(row.doublePrintData), Optional(row.itemField), Optional(row.quantityField),
       Optional(row.checkQuantities)});
}

// The table and column names stored here are derived from the owner's id and the field's id, not
// from the caption, so two fields with the same caption do not depend on it for their columns.
void DefinitionWriter::InsertTableField(const TableFieldRow& row) {
  db_.Execute(
      "insert into ta_tablestruct (l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID,"
      "                            L_FliedName, L_FliedDataType, L_FliedDataName, l_width, l_align,"
      "                            l_tableSouceID, l_FliedID, l_isTreeShow, l_istotal, l_isbit,"
      "                            l_Formula, l_isDerive, L_Tree, l_isnull, l_isVar, l_isdiscount,"
      "                            l_isalter, DoubleGridHeadeName) "
      "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18,"
      "        $19, $20, $21, $22, $23)",
      {row.id,
       DataTableName(row.ownerId),
       row.tableType,
       row.tableCols,
       row.ownerId,
       row.basic.name,
       row.basic.dataType,
       FieldColumnName(row.id),
       row.basic.width,
       row.basic.align,
       Optional(row.sourceTable),
       Optional(row.sourceField),
       Optional(row.treeShow),
       Optional(row.total),
       Optional(row.thousands),
       Optional(row.formula),
       Optional(row.derive),
       Optional(row.tree),
       Optional(row.notNull),
       Optional(row.unchanged),
       Optional(row.discount),
       Optional(row.alter),
       Optional(row.doubleHeadName)});
}

// The stored data type follows the source table: a sourceTable of 12 gives int, 0 gives varchar.
// For a field in integerHeadFields_ with no source table the row therefore still says varchar.
void DefinitionWriter::InsertBillField(const BillFieldRow& row) {
  const BillHeadRow& head = row.head;
  db_.Execute(
      "insert into ta_billstruct (l_id, l_tablename, l_State, l_Station, l_Name, l_property,"
      "                           l_tableSouceID, l_FliedID, L_tablenameID, L_FliedDataName,"
      "                           l_IsNull, L_FliedDataType) "
      "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
      {row.id, DataTableName(row.ownerId), head.state, head.station, head.caption, head.controlWord,
       head.sourceTable, head.sourceField, row.ownerId, HeadColumnName(row.id), head.notNull,
       head.sourceTable > 0 ? "int" : "varchar"});
}

// The tree's own row must already be inserted, since the link back from it is made by an update.
void DefinitionWriter::InsertTreeDetail(int32_t id, const TableRequest& request) {
  InsertDefinition({.id = id + 1,
                    .name = request.name,
                    .kind = kind::kTreeDetail,
                    .module = request.module,
                    .tableDetail = id});
  LinkDetail(id, id + 1);
}

void DefinitionWriter::LinkDetail(int32_t headId, int32_t detailId) {
  db_.Execute("update ta_tablename set l_tableDetail = $1 where l_id = $2", {detailId, headId});
}

// The coalesce turns a NULL option of an existing source row into 0 or an empty text. If fromId
// has no row, the subselects yield NULL and the target's options become NULL.
void DefinitionWriter::CopyPrintOptions(int32_t fromId, int32_t toId) {
  db_.Execute(
      "update ta_tablename set"
      "  IsDoubleGridHeade = (select coalesce(IsDoubleGridHeade, 0) from ta_tablename"
      "                       where l_id = $1),"
      "  IsDoublePrint = (select coalesce(IsDoublePrint, '') from ta_tablename where l_id = $1),"
      "  IsDoublePrintData = (select coalesce(IsDoublePrintData, '') from ta_tablename"
      "                       where l_id = $1) "
      "where l_id = $2",
      {fromId, toId});
}

void DefinitionWriter::StoreModel(const std::string& name, int32_t id, const std::string& model) {
  // The model is bound as bytes, not as text, so its content is passed on without being treated as
  // a character string.
  db_.Execute(
      "insert into TA_CustomizeModel (l_BillName, l_tableID, l_BillContent) values ($1, $2, $3)",
      {name, id, db::Param::Bytes(model)});
}

}  // namespace koval::server
