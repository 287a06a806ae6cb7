#pragma once
// Writes definitions: the ta_tablename row (and the detail row of a tree, bill or order), the
// field rows in ta_tablestruct and ta_billstruct, and then, from those rows, the data tables,
// their columns, companion columns and views. It works on the caller's connection inside the
// caller's transaction, so a definition appears whole or not at all. The creators of Billcore and
// the builder of the delivered account set both write through it, so the delivered tables are
// exactly what the creators make.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/FieldDefText.h"
#include "platform/db/Connection.h"

namespace koval::server {

// Definition kinds (ta_tablename.l_type).
namespace kind {
constexpr int32_t kBasic = 1;
constexpr int32_t kTree = 2;
constexpr int32_t kTreeDetail = 3;
constexpr int32_t kBill = 4;
constexpr int32_t kBillDetail = 5;
constexpr int32_t kBillQuery = 6;
constexpr int32_t kSimpleTree = 7;
constexpr int32_t kTreeQuery = 8;
constexpr int32_t kPlainTreeQuery = 9;
constexpr int32_t kLedger = 10;
constexpr int32_t kOrder = 11;
constexpr int32_t kOrderDetail = 12;
constexpr int32_t kBillOfMaterials = 13;
}  // namespace kind

// Where a writer's ids come from, in the order it needs them: a definition id (its detail table
// takes the id + 1), then one id per field row as the row is written.
class DefinitionIds {
 public:
  virtual ~DefinitionIds() = default;
  virtual int32_t Definition() = 0;
  virtual int32_t TableField() = 0;  // ta_tablestruct
  virtual int32_t BillField() = 0;   // ta_billstruct
};

// Each id the largest plus one of its table, under that table's id lock.
class NextDefinitionIds final : public DefinitionIds {
 public:
  explicit NextDefinitionIds(db::Connection& db) : db_(db) {}
  int32_t Definition() override;
  int32_t TableField() override;
  int32_t BillField() override;

 private:
  db::Connection& db_;
};

// A basic table (kind 1), a tree (kind 2; with `detail` also its detail table, kind 3) or a
// simple tree (kind 7).
struct TableRequest {
  std::string name;
  int32_t kind = kind::kBasic;
  int32_t tableCols = 0;
  std::string module;
  std::vector<BasicFieldRow> fields;
  // Present when the tree's detail text was not empty; read for kind 2 only.
  std::optional<std::vector<TreeFieldRow>> detail;
};

// A bill (kind 4): its head controls and, with `body`, its detail table (kind 5).
struct BillRequest {
  std::string name;
  int32_t kind = kind::kBill;
  int32_t tableCols = 0;
  std::string module;
  std::vector<BillHeadRow> head;
  std::optional<std::vector<BillDetailRow>> body;
  std::string doublePrint;
  std::string doublePrintData;
};

// The requests the designers' texts make (FieldDefText rows; an empty second text: no detail).
TableRequest TableRequestOf(const std::string& name, const std::string& fields, int32_t kind,
                            int32_t tableCols, const std::string& detail,
                            const std::string& module);
BillRequest BillRequestOf(const std::string& name, const std::string& head, int32_t kind,
                          int32_t tableCols, const std::string& body, const std::string& module,
                          const std::string& doublePrint = {},
                          const std::string& doublePrintData = {});

// An order table (kind 11 with its detail, kind 12) defined on a bill type.
struct OrderRequest {
  std::string name;
  int32_t kind = kind::kOrder;
  std::string module;
  int32_t sourceBill = 0;  // head table id of the bill type
  int32_t itemField = 0;
  int32_t quantityField = 0;
  int32_t checkQuantities = 0;
};

// A bill-of-materials table (kind 13) over an item tree.
struct BomRequest {
  std::string name;
  int32_t kind = kind::kBillOfMaterials;
  int32_t tableCols = 0;
  std::string module;
  int32_t treeId = 0;
  std::vector<BillDetailRow> fields;
  std::string doublePrint;
  std::string doublePrintData;
};

// What a modification in place refuses, and what it loses: a field (or a detail table) whose
// stored rows hold data the change cannot carry, with the number of rows holding it.
struct ModifyReport {
  std::vector<std::string> refusals;
  struct Loss {
    std::string what;
    int64_t rows = 0;
  };
  std::vector<Loss> losses;
  // An apply stopped, nothing changed, since it would lose more than the caller agreed to.
  bool grew = false;
};

// What the caller of an apply agreed to lose, as the question named it; nullopt only asks.
using AgreedLosses = std::optional<std::vector<ModifyReport::Loss>>;

// The stored field each row of a designer's text stands for, row by row; 0 for a new field.
using FieldIdList = std::vector<int32_t>;

class DefinitionWriter {
 public:
  // Ids taken from the tables (NextDefinitionIds), or from the caller.
  explicit DefinitionWriter(db::Connection& db) : db_(db), nextIds_(db), ids_(nextIds_) {}
  DefinitionWriter(db::Connection& db, DefinitionIds& ids) : db_(db), nextIds_(db), ids_(ids) {}

  // Each Write answers the definition id; it writes rows only, Materialise makes the objects.
  int32_t WriteTable(const TableRequest& request);
  int32_t WriteBill(const BillRequest& request);
  // A bill query over the detail table sourceDetail, copying the print options of its bill
  // (sourceDetail - 1). nullopt, with nothing written, when that bill has no definition row.
  std::optional<int32_t> WriteQueryBill(const std::string& name, const std::string& module,
                                        int32_t kind, int32_t sourceDetail);
  // A customised-bill definition; its model document goes in with StoreModel.
  int32_t WriteMakeBill(const std::string& name, const std::string& module, int32_t kind);
  void StoreModel(const std::string& name, int32_t id, const std::string& model);
  int32_t WriteOrder(const OrderRequest& request);
  int32_t WriteBom(const BomRequest& request);

  // Creates the data table, columns, companion columns and view of definition id as its rows
  // describe them, and those of its detail table when it has one. Kinds without objects of their
  // own (bill queries, tree queries, ledgers, customised bills) make nothing.
  void Materialise(int32_t id);
  // The tables of an order written by WriteOrder, shaped as an order's whatever kind its rows
  // were given.
  void MaterialiseOrder(int32_t id);
  // The view of definition id made anew from its rows, after its fields were changed in place.
  void RemakeView(int32_t id);

  // A designer's modification of the stored definition `id` in place: the definition, its fields
  // and its tables keep their ids and their rows wherever they can; fields no row names are
  // removed, rows with id 0 added, and every field is written as its row asks. What cannot be
  // done (a field that the relation of uses says another depends on removed or retyped; a
  // tree's detail that cannot have the id after it) goes into the report's refusals, what the
  // stored rows would lose into its losses. Only with `agreed` is anything changed: refusals
  // then throw db::Error; losses are taken only as far as agreed (one that grew past what was
  // agreed changes nothing and marks the report). The tables are held from the count to the end
  // of the transaction, so nothing is saved into them unseen. The order tables made on a
  // modified bill follow its fields.
  ModifyReport ModifyTable(int32_t id, const TableRequest& request, const FieldIdList& fields,
                           const FieldIdList& detailFields, const AgreedLosses& agreed);
  ModifyReport ModifyBill(int32_t id, const BillRequest& request, const FieldIdList& headFields,
                          const FieldIdList& bodyFields, const AgreedLosses& agreed);
  // A bill query's row rewritten in place: false, with nothing written, when the source's bill
  // has no definition row.
  bool ModifyQueryBill(int32_t id, const std::string& name, const std::string& module,
                       int32_t sourceDetail);
  // An order table's own row rewritten in place; a new source bill reshapes its tables, which
  // loses the orders stored in them.
  ModifyReport ModifyOrder(int32_t id, const OrderRequest& request, const AgreedLosses& agreed);

  // Body field rows (bill body, BOM or order fields) of definition ownerId.
  void WriteBodyFields(const std::vector<BillDetailRow>& fields, int32_t ownerId, int32_t tableType,
                       int32_t tableCols);

 private:
  struct DefinitionRow;
  struct TableFieldRow;
  struct BillFieldRow;
  struct Column;

  void InsertDefinition(const DefinitionRow& row);
  void InsertTableField(const TableFieldRow& row);
  void InsertBillField(const BillFieldRow& row);
  void LinkDetail(int32_t headId, int32_t detailId);
  // A tree's detail definition row at the id after it, linked to it.
  void InsertTreeDetail(int32_t id, const TableRequest& request);
  void CopyPrintOptions(int32_t fromId, int32_t toId);

  // shapeKind 0: the shape of the kind the definition row carries.
  void MaterialiseOne(int32_t id, int32_t shapeKind = 0);
  // The table of definition id brought to what its rows describe now: the view that bore
  // `oldViewName` dropped, the columns of `dropped` dropped, missing columns added, columns of
  // another kind converted (without loss where the kinds allow, else emptied), those of `cleared`
  // emptied, and the view made again under the definition's name.
  void ReshapeOne(int32_t id, int32_t shapeKind, const std::string& oldViewName,
                  const std::vector<std::string>& dropped, const std::vector<std::string>& cleared);
  struct Planned;
  Planned PlanOne(int32_t id, int32_t shapeKind);

  void WriteTableField(const TableFieldRow& row, bool update);
  void WriteBillField(const BillFieldRow& row, bool update);
  std::vector<Column> OwnFieldColumns(int32_t ownerId, bool companions, bool inView);
  std::vector<Column> HeadFieldColumns(int32_t ownerId, bool inView, bool bySourceTable);
  void CreateDataTable(int32_t id, std::string_view fixedColumns,
                       const std::vector<Column>& columns, std::string_view storageColumns);
  void CreateView(int32_t id, const std::string& name, std::string_view fixedColumns,
                  const std::vector<Column>& columns);

  db::Connection& db_;
  NextDefinitionIds nextIds_;
  DefinitionIds& ids_;
  // Head fields written here whose cell 6 was not "0": integer columns, though their id reads 0.
  std::set<int32_t> integerHeadFields_;
};

}  // namespace koval::server
