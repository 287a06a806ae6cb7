// The definitions of the delivered bill set: written through the definition writer with the
// profile's ids, then materialised from their rows exactly as the creators materialise theirs.
#include "delivered/account/AccountSetBuilder.h"

#include <deque>
#include <string>

#include "common/FieldRoles.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ChangeStamp.h"
#include "server/base/DefinitionIndexes.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionStamp.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/LogIndexes.h"
#include "server/billset/DeliveredQueries.h"
#include "server/billset/ProfileRows.h"
#include "server/billset/StockProcedures.h"

namespace koval::delivered {
namespace {

namespace kind = server::kind;

// The profile's ids, handed out in the order the writer asks for them: head controls, then
// fields, then detail fields.
class ProfileIds final : public server::DefinitionIds {
 public:
  explicit ProfileIds(const DefinitionSpec& spec) : definition_(spec.id) {
    for (const HeadSpec& head : spec.head) billFields_.push_back(head.id);
    for (const FieldSpec& field : spec.fields) tableFields_.push_back(field.id);
    for (const FieldSpec& field : spec.detail) tableFields_.push_back(field.id);
  }
  int32_t Definition() override { return definition_; }
  int32_t TableField() override { return Take(tableFields_); }
  int32_t BillField() override { return Take(billFields_); }

 private:
  int32_t Take(std::deque<int32_t>& ids) {
    if (ids.empty()) throw db::Error("bill-set profile: more fields written than declared");
    int32_t id = ids.front();
    ids.pop_front();
    return id;
  }

  int32_t definition_;
  std::deque<int32_t> tableFields_;
  std::deque<int32_t> billFields_;
};

int32_t FieldCount(const std::vector<FieldSpec>& fields) {
  return static_cast<int32_t>(fields.size());
}

namespace stock = billset::billstorage;

// l_cbpeoperty: 1 the rows feed the average cost, -1 they receive it. A transfer is in no group:
// costing knows it by its head's warehouses.
db::Param CostingGroup(stock::Costing costing) {
  if (costing == stock::Costing::Inbound) return 1;
  if (costing == stock::Costing::Outbound) return -1;
  return db::Param::Null();
}

// l_FliedProperty: the stock sign of the rows; 2 for rows whose amount receives the cost.
db::Param CostingSign(stock::Costing costing) {
  if (costing == stock::Costing::Inbound) return 1;
  if (costing == stock::Costing::Outbound) return -1;
  if (costing == stock::Costing::CostValued) return 2;
  return db::Param::Null();
}

const DefinitionSpec& SpecOf(int32_t id) {
  if (const DefinitionSpec* spec = DefinitionOf(id)) return *spec;
  throw db::Error("bill-set profile: stock bill " + std::to_string(id) + " is not defined");
}

bool Declares(const std::vector<FieldSpec>& fields, int32_t id) {
  for (const FieldSpec& field : fields)
    if (field.id == id) return true;
  return false;
}

bool Declares(const std::vector<HeadSpec>& head, int32_t id) {
  for (const HeadSpec& control : head)
    if (control.id == id) return true;
  return false;
}

// A role the stock bills give to a field its definition does not declare would leave the
// procedures and the costing reading different columns: the set is not built.
template <class Fields>
void CheckDeclared(const Fields& fields, int32_t bill, int32_t id) {
  if (id != 0 && !Declares(fields, id))
    throw db::Error("bill-set profile: stock bill " + std::to_string(bill) + " names field " +
                    std::to_string(id) + " that its definition does not declare");
}

bool IsModule(int32_t definitionKind) {
  return definitionKind != kind::kTreeDetail && definitionKind != kind::kBillDetail &&
         definitionKind != kind::kOrderDetail;
}

bool HasDetail(const DefinitionSpec& spec) {
  return spec.kind == kind::kTree || spec.kind == kind::kBill || spec.kind == kind::kOrder;
}

bool IsBillTable(const DefinitionSpec& spec) {
  return spec.kind == kind::kBill || spec.kind == kind::kOrder;
}

}  // namespace

void AccountSetBuilder::Build() {
  CreateFixedTables();
  SeedDefinitions();
  MaterialiseAll();
  AddBillSetColumns();
  IndexTables();
  SeedTreeRows();
  SeedRights();
  CreateTilter();
  CreateStockProcedures(db_);
  CreateDeliveredQueries(db_);
  server::MakeUsesTable(db_);
  server::RecordAllUses(db_);
  // After the procedures and the query: it records which this build made.
  SeedVersion();
  server::MakeChangeStampTable(db_);
  server::MakeLogIndexes(db_);
  // Last: the definitions above are written before their writes change it.
  server::MakeDefinitionVersions(db_, server::FirstStamp::NewSet);
}

void AccountSetBuilder::SeedDefinitions() {
  int32_t picture = kFirstPicture;
  for (const DefinitionSpec& spec : Definitions()) {
    WriteDefinition(spec);
    SetDeliveredOptions(spec, IsModule(spec.kind) && picture <= kLastPicture ? picture++ : 0);
    SetFieldRoles(spec);
  }
  for (const stock::StockBill& bill : stock::kStockBills) {
    SetStockRoles(bill);
    SetPricedBody({bill.bill, bill.quantity, bill.price, bill.amount});
  }
  for (const PricedBody& body : PricedBodies()) SetPricedBody(body);
}

void AccountSetBuilder::WriteDefinition(const DefinitionSpec& spec) {
  ProfileIds ids(spec);
  server::DefinitionWriter writer(db_, ids);
  const std::string name(spec.name);
  const std::string group(spec.group);
  switch (spec.kind) {
    case kind::kBillDetail:
      // Its row, then its fields as a bill body's.
      writer.WriteTable({.name = name, .kind = spec.kind, .module = group});
      writer.WriteBodyFields(BodyRows(spec.fields), spec.id, spec.kind, FieldCount(spec.fields));
      return;
    case kind::kBasic:
    case kind::kTree:
    case kind::kSimpleTree: {
      server::TableRequest request{.name = name,
                                   .kind = spec.kind,
                                   .tableCols = FieldCount(spec.fields),
                                   .module = group,
                                   .fields = BasicRows(spec.fields)};
      if (!spec.detail.empty()) request.detail = TreeRows(spec.detail);
      writer.WriteTable(request);
      return;
    }
    case kind::kBill:
      writer.WriteBill({.name = name,
                        .kind = spec.kind,
                        .tableCols = FieldCount(spec.detail),
                        .module = group,
                        .head = HeadRows(spec.head),
                        .body = BodyRows(spec.detail)});
      return;
    case kind::kBillQuery:
      if (!writer.WriteQueryBill(name, group, spec.kind, spec.source))
        throw db::Error("bill-set profile: bill query " + name + " reads no bill");
      return;
    case kind::kOrder:
      writer.WriteOrder({.name = name,
                         .kind = spec.kind,
                         .module = group,
                         .sourceBill = spec.source,
                         .itemField = spec.itemField,
                         .quantityField = spec.quantityField});
      writer.WriteBodyFields(BodyRows(spec.detail), spec.id + 1, spec.kind,
                             FieldCount(spec.detail));
      return;
    case kind::kBillOfMaterials:
      writer.WriteBom({.name = name,
                       .kind = spec.kind,
                       .tableCols = FieldCount(spec.fields),
                       .module = group,
                       .treeId = spec.source,
                       .fields = BodyRows(spec.fields)});
      return;
    default:
      throw db::Error("bill-set profile: no writer for kind " + std::to_string(spec.kind));
  }
}

// Shown in the module lists (unless the profile keeps it out), with a console picture.
void AccountSetBuilder::SetDeliveredOptions(const DefinitionSpec& spec, int32_t picture) {
  db_.Execute("update ta_tablename set l_IsShow = $3, l_picture = $2 where l_id = $1",
              {spec.id, picture, spec.hidden ? 1 : 0});
  if (HasDetail(spec))
    db_.Execute("update ta_tablename set l_IsShow = 0 where l_id = $1", {spec.id + 1});
}

// The column roles of the bill-of-material tables.
void AccountSetBuilder::SetFieldRoles(const DefinitionSpec& spec) {
  for (const FieldSpec& field : spec.fields)
    if (field.role) SetFieldRole(spec.id, field.id, field.role);
}

void AccountSetBuilder::SetFieldRole(int32_t owner, int32_t field, int32_t role) {
  db_.Execute(
      "update ta_tablestruct set l_FliedProperty = $3 where l_id = $1 and L_tablenameID = $2",
      {field, owner, role});
}

void AccountSetBuilder::SetHeadRole(int32_t owner, int32_t control, int32_t role) {
  db_.Execute(
      "update ta_billstruct set l_FliedProperty = $3 where l_id = $1 and L_tablenameID = $2",
      {control, owner, role});
}

// A stock bill's costing: its detail table's group and sign, the roles of its product,
// quantity, price, amount, warehouse and cost fields (the cost totalled), and its warehouse head
// controls (receiving 5, issuing 6). A warehouse of the rows takes role 5, which every costing
// group reads.
void AccountSetBuilder::SetStockRoles(const stock::StockBill& bill) {
  const DefinitionSpec& spec = SpecOf(bill.bill);
  const int32_t rows = bill.bill + 1;
  for (int32_t field :
       {bill.product, bill.quantity, bill.secondQuantity, bill.price, bill.amount, bill.cost})
    CheckDeclared(spec.detail, bill.bill, field);
  if (bill.warehouseInRow)
    CheckDeclared(spec.detail, bill.bill, bill.warehouse);
  else
    CheckDeclared(spec.head, bill.bill, bill.warehouse);
  CheckDeclared(spec.head, bill.bill, bill.issuing);

  db_.Execute("update ta_tablename set l_cbpeoperty = $2, l_FliedProperty = $3 where l_id = $1",
              {rows, CostingGroup(bill.costing), CostingSign(bill.costing)});
  SetFieldRole(rows, bill.product, fieldrole::kProduct);
  SetFieldRole(rows, bill.quantity, fieldrole::kQuantity);
  SetFieldRole(rows, bill.price, fieldrole::kPrice);
  SetFieldRole(rows, bill.amount, fieldrole::kAmount);
  if (bill.warehouseInRow)
    SetFieldRole(rows, bill.warehouse, fieldrole::kReceivingWarehouse);
  else
    SetHeadRole(bill.bill, bill.warehouse,
                bill.BringsIn() ? fieldrole::kReceivingWarehouse : fieldrole::kIssuingWarehouse);
  if (bill.IsTransfer()) SetHeadRole(bill.bill, bill.issuing, fieldrole::kIssuingWarehouse);
  if (bill.cost != 0) {
    SetFieldRole(rows, bill.cost, fieldrole::kCost);
    db_.Execute("update ta_tablestruct set l_istotal = 1 where l_id = $1 and L_tablenameID = $2",
                {bill.cost, rows});
  }
}

// The body's amount is computed as quantity times price, and both are totalled. The formula
// names the fields by their place in the body, counted from 1, as the bill window reads it.
void AccountSetBuilder::SetPricedBody(const PricedBody& body) {
  const std::string formula = PricedFormula(body);
  const int32_t rows = body.bill + 1;
  db_.Execute("update ta_tablestruct set l_Formula = $3 where l_id = $1 and L_tablenameID = $2",
              {body.amount, rows, formula});
  db_.Execute("update ta_tablestruct set l_istotal = 1 where l_id = any($1) and L_tablenameID = $2",
              {db::Param::IntArray({body.quantity, body.amount}), rows});
}

void AccountSetBuilder::MaterialiseAll() {
  server::DefinitionWriter writer(db_);
  for (const DefinitionSpec& spec : Definitions()) writer.Materialise(spec.id);
}

void AccountSetBuilder::AddBillSetColumns() {
  for (const DefinitionSpec& spec : Definitions()) {
    AddColumns(spec.id, spec.compat);
    AddColumns(spec.id + 1, spec.detailCompat);
    if (spec.kind == kind::kBillDetail) AddColumns(spec.id, DetailColumns());
    if (!IsBillTable(spec)) continue;
    AddColumns(spec.id, HeadColumns());
    AddColumns(spec.id + 1, DetailColumns());
  }
}

void AccountSetBuilder::IndexTables() {
  for (const DefinitionSpec& spec : Definitions())
    server::IndexDefinitionTables(db_, spec.kind, {spec.id});
}

void AccountSetBuilder::AddColumns(int32_t tableId, std::span<const ColumnSpec> columns) {
  const std::string table = server::SqlName(server::DataTableName(tableId));
  for (const ColumnSpec& column : columns)
    db_.Execute("alter table " + table + " add column if not exists " +
                server::SqlName(column.name) + " " + std::string(column.type));
}

void AccountSetBuilder::SeedRights() {
  int32_t next = kFirstModuleRight;
  auto insert = [&](int32_t id, int32_t number, std::string_view name, int32_t parent) {
    db_.Execute(
        "insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
        "values ($1, $2, $3, $4)",
        {id, number, name, parent});
  };
  for (const RightSpec& right : SystemRights())
    insert(right.id, right.number, right.name, right.parent);
  // Module by module in the order of the rights tree: groups in display order, modules in the
  // order they were written. A module kept out of the lists is in no rights tree and has none.
  for (std::string_view group : ModuleGroups())
    for (const DefinitionSpec& spec : Definitions()) {
      if (spec.group != group || !IsModule(spec.kind) || spec.hidden) continue;
      int32_t number = 1;
      for (std::string_view name : ModuleRightNames(spec.kind))
        insert(next++, number++, name, spec.id);
    }
}

}  // namespace koval::delivered
