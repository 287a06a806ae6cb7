#include "server/base/DefinitionUses.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DesignerGrid.h"

namespace koval::server {
namespace {

namespace chains = billset::orderchains;
namespace storage = billset::billstorage;
using treequerysql::GridRow;

struct Use {
  int32_t user = 0;
  int32_t userField = 0;
  int32_t used = 0;
  int32_t usedField = 0;
  int32_t usedHead = 0;
  UseKind kind = UseKind::Lookup;
  auto Key() const { return std::tie(user, userField, used, usedField, usedHead, kind); }
  bool operator<(const Use& other) const { return Key() < other.Key(); }
};
using Uses = std::set<Use>;

// The uses the definition rows and field rows hold, each statement selecting user, user field,
// used definition, used field and whether that is a head field, for the users in $1.
struct RowUses {
  UseKind kind;
  const char* sql;
};
constexpr RowUses kRowUses[] = {
    {UseKind::Lookup,
     "select L_tablenameID, l_id, l_tableSouceID, coalesce(l_FliedID, 0), 0 from ta_tablestruct"
     " where L_tablenameID = any($1) and l_tableSouceID > 0"
     " union all select L_tablenameID, l_id, l_tableSouceID, coalesce(l_FliedID, 0), 0"
     " from ta_billstruct where L_tablenameID = any($1) and l_tableSouceID > 0"},
    // Both rows of an order name the bill type; its detail holds the bill's body fields.
    {UseKind::Order,
     "select l_id, 0, l_sourcetableid, 0, 0 from ta_tablename"
     " where l_id = any($1) and l_type in (11, 12) and l_sourcetableid > 0"
     " union all select l_id, 0, l_sourcetableid + 1, f, 0 from ta_tablename,"
     " unnest(array[l_id1, l_id2]) as f"
     " where l_id = any($1) and l_type in (11, 12) and l_sourcetableid between 1 and 2147483646"
     " and f > 0"},
    {UseKind::Source,
     "select l_id, 0, l_sourcetableid, 0, 0 from ta_tablename"
     " where l_id = any($1) and l_type in (6, 13) and l_sourcetableid > 0"},
    {UseKind::TreeQuery,
     "select l_id, 0, l_TreeID, 0, 0 from ta_tablename"
     " where l_id = any($1) and l_type in (8, 9, 10) and l_TreeID > 0"},
    {UseKind::Role,
     "select 0, 0, L_tablenameID, l_id, 0 from ta_tablestruct"
     " where L_tablenameID = any($1) and l_FliedProperty > 0"
     " union all select 0, 0, L_tablenameID, l_id, 1 from ta_billstruct"
     " where L_tablenameID = any($1) and l_FliedProperty > 0"},
};

void AddRowUses(db::Connection& db, const db::Param& ids, Uses& uses) {
  for (const RowUses& rows : kRowUses)
    for (db::Recordset rs = db.Execute(rows.sql, {ids}); !rs.IsEOF(); rs.MoveNext())
      uses.insert({rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsInt(),
                   rs.Fields(3).AsInt(), rs.Fields(4).AsInt(), rows.kind});
}

int32_t NumberIn(const GridRow& row, size_t cell) {
  return cell < row.size() ? text::LeadingInt(row[cell]) : 0;
}

// A tree query's or ledger's stored layout: the tables and fields its columns show, those its
// items sum, match and filter by, the head field conditioning an item (of the bill before the
// item's rows), and the field of the tree's detail its second condition compares.
void AddLayoutUses(db::Connection& db, const db::Param& ids, Uses& uses) {
  for (db::Recordset rs = db.Execute(
           "select q.l_id, coalesce(q.l_grid, ''), coalesce(q.l_grid1, ''),"
           " coalesce(q.l_DoubleConditionID, 0), coalesce(t.l_TreeID, 0) from ta_treequery as q"
           " left join ta_tablename as t on t.l_id = q.l_id where q.l_id = any($1)",
           {ids});
       !rs.IsEOF(); rs.MoveNext()) {
    const int32_t user = rs.Fields(0).AsInt();
    const auto use = [&](int32_t table, int32_t field, int32_t head) {
      if (table > 0) uses.insert({user, 0, table, field, head, UseKind::TreeQuery});
    };
    for (const GridRow& row : treequerysql::ReadDesignerGrid(rs.Fields(1).Text()))
      use(NumberIn(row, treequerysql::kHeadTable), NumberIn(row, treequerysql::kHeadField), 0);
    for (const GridRow& row : treequerysql::ReadDesignerGrid(rs.Fields(2).Text())) {
      const int32_t table = NumberIn(row, treequerysql::kItemTable);
      use(table, 0, 0);
      for (size_t cell :
           {treequerysql::kItemSum, treequerysql::kItemLink, treequerysql::kItemRowCondition})
        if (const int32_t field = NumberIn(row, cell); field > 0) use(table, field, 0);
      if (const int32_t field = NumberIn(row, treequerysql::kItemHeadCondition);
          field > 0 && table > 1)
        use(table - 1, field, 1);
    }
    if (const int32_t field = rs.Fields(3).AsInt(), tree = rs.Fields(4).AsInt();
        field > 0 && tree > 0 && tree < std::numeric_limits<int32_t>::max())
      use(tree + 1, field, 0);
  }
}

// The set's order chains: the bill types that take in bills of another, with the body fields
// they match rows by (0 where the chain names none).
struct Chain {
  int32_t source;
  int32_t target;
  int32_t sourceItem, sourceQuantity;
  int32_t targetItem, targetQuantity;
};
constexpr Chain kChains[] = {
    {chains::kRqContract, chains::kRqArrivalBill, chains::kRqContractItemField,
     chains::kRqContractQuantityField, chains::kRqArrivalItemField,
     chains::kRqArrivalQuantityField},
    {chains::kRqOrder, chains::kRqIssueBill, chains::kRqOrderItemField,
     chains::kRqOrderQuantityField, chains::kRqIssueItemField, chains::kRqIssueQuantityField},
    {chains::kDwPlanOrder, chains::kDwReceiptBill, 0, 0, 0, 0},
    {chains::kDwSalesOrder, chains::kDwDeliveryBill, 0, 0, 0, 0},
    {chains::kDwDeliveryBill, chains::kDwReturnBill, 0, 0, 0, 0},
};

void AddChainUses(const std::vector<int32_t>& ids, Uses& uses) {
  for (int32_t id : ids)
    for (const Chain& chain : kChains) {
      if (id == chain.target) uses.insert({id, 0, chain.source, 0, 0, UseKind::Import});
      if (id != chain.target + 1) continue;
      for (auto [mine, theirs] : {std::pair(chain.targetItem, chain.sourceItem),
                                  std::pair(chain.targetQuantity, chain.sourceQuantity)})
        if (mine > 0 && theirs > 0)
          uses.insert({id, mine, chain.source + 1, theirs, 0, UseKind::Import});
    }
}

// The definitions the system's own code reads by their fixed numbers, whatever the designers do,
// with what of the system reads each: once one is gone, that would fail. A tree's detail is a
// table of its own and named apart. A field named is read by its number too: it is neither
// removed nor given another kind of value.
struct SystemUse {
  int32_t used;
  const char* name;
  int32_t field = 0;
  bool head = false;
};
constexpr char kPlanCheck[] = "系统的项目计划检查";
constexpr char kProductNames[] = "系统的产品名称显示";
constexpr char kUnits[] = "系统的单位换算";
constexpr char kScales[] = "系统的电子秤数据";
constexpr char kProjects[] = "系统的项目选择和项目资料";
constexpr char kItemCards[] = "系统的物品卡片";
namespace drawings = billset::productdrawings;
namespace scales = billset::scales;
namespace lookups = billset::treelookups;
constexpr SystemUse kSystemUses[] = {
    {storage::kItemCategoryTable, "系统的库存检查"},
    {storage::kItemTable, "系统的库存检查和成本计算"},
    {chains::kPartnerTable, "系统的引入订单"},
    {storage::kWarehouseTable, "系统的库存明细"},
    {storage::kStockCostQuery, "系统的库存明细和库存成本转凭证"},
    {billset::components::kTable, "系统的物料组成打印"},
    // A project's plan check reads the plans' project, products and quantities.
    {storage::kPlanBill, kPlanCheck, storage::kPlanProjectControl, true},
    {storage::kPlanBill + 1, kPlanCheck, storage::kPlanItemField},
    {storage::kPlanBill + 1, kPlanCheck, storage::kPlanQuantityField},
    // The product's name (the stock checks, the components' print, the scales' PLU lines), its
    // units and their rates, its price and its scale fields, and the department a picker's
    // rows are narrowed to.
    {storage::kItemTable, kProductNames, scales::kNameField},
    {storage::kItemTable, kProductNames, billset::components::kItemTextFields[1]},
    {storage::kItemTable, kProductNames, billset::components::kItemTextFields[2]},
    {lookups::kProductTable, kUnits, lookups::kFirstUnitField},
    {lookups::kProductTable, kUnits, lookups::kFirstUnitRateField},
    {lookups::kProductTable, kUnits, lookups::kSecondUnitField},
    {lookups::kProductTable, kUnits, lookups::kSecondUnitRateField},
    {billset::dwservices::kProductTable, "系统的价格级别",
     billset::dwservices::kPriceLevelFields[0]},
    {scales::kProductTable, kScales, scales::kPriceField},
    {scales::kProductTable, kScales, scales::kScaleCodeField},
    {scales::kProductTable, kScales, scales::kWeighedField},
    {scales::kProductTable, kScales, scales::kFactorField},
    {storage::kItemTable, "系统的部门选择", billset::kDepartmentField},
    // The scales' prefix trees and label items.
    {scales::kFinishedPrefixTree, kScales},
    {scales::kFinishedPrefixTree, kScales, scales::kFinishedPrefixField},
    {scales::kMaterialPrefixTree, kScales},
    {scales::kMaterialPrefixTree, kScales, scales::kMaterialPrefixField},
    {scales::kLabelTree, kScales},
    {scales::kLabelTree + 1, kScales},
    {scales::kLabelTree + 1, kScales, scales::kLabelFields[0]},
    {scales::kLabelTree + 1, kScales, scales::kLabelFields[1]},
    {scales::kLabelTree + 1, kScales, scales::kLabelFields[2]},
    {scales::kLabelTree + 1, kScales, scales::kLabelFields[3]},
    {scales::kLabelTree + 1, kScales, scales::kLabelFields[4]},
    // The project picker and the project record read the project tree's fields by number.
    {billset::kProjectTree, kProjects},
    {billset::kProjectTree, kProjects, billset::kProjectNameField},
    {billset::kProjectTree, kProjects, billset::kProjectShortNameField},
    {billset::kProjectTree, kProjects, billset::kProjectInfoField},
    {billset::kProjectTree, kProjects, billset::kProjectWorksField},
    {billset::kProjectTree, kProjects, billset::kProjectAddressField},
    {billset::kProjectTree, kProjects, billset::kProjectDesignerField},
    {billset::kProjectTree, kProjects, billset::kProjectSupervisorField},
    {billset::kProjectTree, kProjects, billset::kProjectBuilderField},
    {billset::kProjectTree, kProjects, billset::kProjectStartField},
    {billset::kProjectTree, kProjects, billset::kProjectEndField},
    {billset::kProjectTree, kProjects, billset::kProjectCategoryField},
    {billset::kProjectTree, kProjects, billset::kProjectContactField},
    {billset::kProjectTree, kProjects, billset::kProjectContractNumberField},
    {billset::kProjectTree, kProjects, billset::kProjectContractAmountField},
    {billset::kProjectTree, kProjects, billset::kProjectSettlementField},
    {billset::kProjectTree, kProjects, billset::kProjectBankField},
    {billset::kProjectTree, kProjects, billset::kProjectAccountField},
    {billset::kProjectTree, kProjects, billset::kProjectUnitKindField},
    {billset::kProjectTree, kProjects, billset::kProjectNoteField},
    {billset::kProjectTree, kProjects, billset::kProjectRemarkField},
    {billset::kWorksTree, kProjects, billset::kWorksNumberField},
    {billset::kWorksTree, kProjects, billset::kWorksShortNameField},
    {billset::kWorksTree, kProjects, billset::kWorksAddressField},
    {billset::kProjectCategoryTable, kProjects, billset::kProjectCategoryNameField},
    // An item card names its department and state; the drawings' upload is marked on the
    // product categories; repricing reads the price lists' price; the stocktaking terminal reads
    // the items' model and unit.
    {billset::itemcards::kDepartmentTable, kItemCards, billset::itemcards::kDepartmentNameField},
    {billset::itemcards::kStateTable, kItemCards, billset::itemcards::kStateNameField},
    {drawings::kProductTable, "系统的产品图纸", drawings::kUploadedField},
    {drawings::kProductTable, "系统的产品图纸", drawings::kUploaderField},
    {drawings::kProductTable, "系统的产品图纸", drawings::kUploadDateField},
    {billset::monthend::kPriceListBill + 1, "系统的月末重新计价",
     billset::monthend::kPriceListPriceField},
    {billset::stocktaking::kItemTable, "系统的盘点机数据", billset::stocktaking::kItemSpecField},
    {billset::stocktaking::kItemTable, "系统的盘点机数据", billset::stocktaking::kItemUnitField},
};

void AddSystemUses(const std::vector<int32_t>& ids, Uses& uses) {
  for (int32_t id : ids)
    for (const SystemUse& use : kSystemUses)
      if (id == use.used)
        uses.insert({kTheSystem, 0, id, use.field, use.head ? 1 : 0, UseKind::System});
}

// A project's stock and plan checks read the project of its issues and of its purchase receipts,
// which no costing role marks: the head controls are used as a role's field is, while their stock
// bill types may still go.
struct ProjectControl {
  int32_t bill;
  int32_t control;
};
constexpr ProjectControl kProjectControls[] = {
    {billset::kProjectIssueBill, billset::kProjectIssueProjectControl},
    {billset::kPurchaseReceiptBill, billset::kPurchaseReceiptProjectControl},
};

void AddProjectControlUses(const std::vector<int32_t>& ids, Uses& uses) {
  for (const ProjectControl& project : kProjectControls)
    if (std::find(ids.begin(), ids.end(), project.bill) != ids.end())
      uses.insert({kTheSystem, 0, project.bill, project.control, 1, UseKind::Role});
}

std::string SystemUserName(UseKind kind, int32_t used, int32_t usedField) {
  if (kind == UseKind::System)
    for (const SystemUse& use : kSystemUses)
      if (use.used == used && use.field == usedField) return use.name;
  return kStockAndCostingName;
}

// The uses of the definitions `ids`, replacing those recorded (a role's use goes with the
// definition of its field, a fixed number's with the definition).
void Record(db::Connection& db, const std::vector<int32_t>& ids) {
  const db::Param idList = db::Param::IntArray(ids);
  Uses uses;
  AddRowUses(db, idList, uses);
  AddLayoutUses(db, idList, uses);
  AddChainUses(ids, uses);
  AddSystemUses(ids, uses);
  AddProjectControlUses(ids, uses);
  db.Execute(
      "delete from ta_DefinitionUse where l_UserID = any($1)"
      " or (l_UserID = $2 and l_UsedID = any($1))",
      {idList, kTheSystem});
  if (uses.empty()) return;
  std::vector<int32_t> columns[6];
  for (const Use& use : uses) {
    columns[0].push_back(use.user);
    columns[1].push_back(use.userField);
    columns[2].push_back(use.used);
    columns[3].push_back(use.usedField);
    columns[4].push_back(use.usedHead);
    columns[5].push_back(static_cast<int32_t>(use.kind));
  }
  db::Params params;
  for (const std::vector<int32_t>& column : columns) params.push_back(db::Param::IntArray(column));
  db.Execute(
      "insert into ta_DefinitionUse (l_UserID, l_UserField, l_UsedID, l_UsedField, l_UsedHead,"
      " l_Kind) select * from unnest($1::int[], $2::int[], $3::int[], $4::int[], $5::int[],"
      " $6::int[])",
      params);
}

// The uses of definitions no longer there.
void DropUsesOfGone(db::Connection& db) {
  db.Execute(
      "delete from ta_DefinitionUse as u where not exists (select 1 from ta_tablename as t"
      " where t.l_id = case when u.l_UserID = $1 then u.l_UsedID else u.l_UserID end)",
      {kTheSystem});
}

std::vector<int32_t> IdsOf(db::Recordset rs) {
  std::vector<int32_t> ids;
  for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).AsInt());
  return ids;
}

}  // namespace

void MakeUsesTable(db::Connection& db) {
  db.Execute(
      "create table if not exists ta_DefinitionUse (l_UserID integer not null,"
      " l_UserField integer not null, l_UsedID integer not null, l_UsedField integer not null,"
      " l_UsedHead integer not null, l_Kind integer not null)");
  db.Execute("create index if not exists ta_definitionuse_used on ta_DefinitionUse (l_UsedID)");
  db.Execute("create index if not exists ta_definitionuse_user on ta_DefinitionUse (l_UserID)");
}

void RecordUsesOfWritten(db::Connection& db) {
  // A transaction that has written nothing has no id of its own yet.
  const std::vector<int32_t> written =
      IdsOf(db.Execute("with mine as (select pg_current_xact_id_if_assigned()::xid as x)"
                       " select l_id from ta_tablename, mine where xmin = mine.x"
                       " union select L_tablenameID from ta_tablestruct, mine where xmin = mine.x"
                       " union select L_tablenameID from ta_billstruct, mine where xmin = mine.x"
                       " union select l_id from ta_treequery, mine where xmin = mine.x"));
  if (!written.empty()) Record(db, written);
  DropUsesOfGone(db);
}

void RecordAllUses(db::Connection& db) {
  db.Execute("delete from ta_DefinitionUse");
  Record(db, IdsOf(db.Execute("select l_id from ta_tablename order by l_id")));
}

std::vector<DefinitionUser> UsersOf(db::Connection& db, const std::vector<int32_t>& used,
                                    const std::vector<int32_t>& except) {
  std::vector<DefinitionUser> users;
  for (db::Recordset rs = db.Execute(
           "select u.l_UserID, coalesce(t.l_name, ''), u.l_UsedID, u.l_UsedField, u.l_UsedHead,"
           " u.l_Kind from ta_DefinitionUse as u left join ta_tablename as t"
           " on t.l_id = u.l_UserID and u.l_UserID <> $3"
           " where u.l_UsedID = any($1) and u.l_UserID <> all($2)"
           " order by u.l_UserID, u.l_Kind, u.l_UsedID, u.l_UsedField",
           {db::Param::IntArray(used), db::Param::IntArray(except), kTheSystem});
       !rs.IsEOF(); rs.MoveNext()) {
    const int32_t id = rs.Fields(0).AsInt(), usedId = rs.Fields(2).AsInt();
    const auto kind = static_cast<UseKind>(rs.Fields(5).AsInt());
    const int32_t usedField = rs.Fields(3).AsInt();
    users.push_back(
        {id, id == kTheSystem ? SystemUserName(kind, usedId, usedField) : rs.Fields(1).AsText(),
         usedId, usedField, rs.Fields(4).AsInt() == 1, kind});
  }
  return users;
}

std::string NameList(const std::vector<std::string>& names) {
  std::set<std::string> seen;
  std::string list;
  for (const std::string& name : names)
    if (seen.insert(name).second) list += (list.empty() ? "'" : "、'") + name + "'";
  return list;
}

}  // namespace koval::server
