// The stock-cost tree query is laid out as an implementer would lay it out in the tree-query
// designer: its grids are built here from the bill set's profile (which bills move the products,
// with their product, quantity, amount and cost fields) and go through the designer's generator
// and the creator's writer, so the template holds exactly what the designer would have made.
//
// Its figures are what the stock bills stored: quantities from every stock bill; receipts at
// their amounts; issues at the cost month-end costing writes into each outbound row (成本), and
// returns at the cost it writes into their amount; the stock at cost before and up to the period
// is what all of those add up to, which is what the cost balances of the month end sum to.
#include "server/billset/DeliveredQueries.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/billset/BillSetProfile.h"
#include "server/billset/CostQueryFields.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"
#include "server/trees/StockDocumentList.h"
#include "server/trees/TreeQueryDefinition.h"

namespace koval::delivered {
namespace {

using treequerysql::GridRow;
namespace storage = billset::billstorage;
namespace costquery = billset::costquery;

// Definition 82 over the product tree: the cost-to-voucher commands read the totals of the stock
// cost, the sales cost and the cost of returns by their fields' names (costquery::).
constexpr int32_t kCostQuery = storage::kStockCostQuery;
constexpr std::string_view kCostQueryName = "库存成本表";
constexpr std::string_view kCostQueryGroup = "查询报表";
constexpr int32_t kProductTree = 8;
// The products' price (价格), by which earlier builds valued the quantities.
constexpr int32_t kPriceField = 1245;

// The bills of the movement columns. No bill of the set brings products of this tree in from
// production, so that column stays 0 until one is defined.
constexpr int32_t kPurchaseBills[] = {14, 20};
constexpr int32_t kOtherInboundBills[] = {44, 60, 148};
constexpr int32_t kSalesBills[] = {26, 54, 127, 131, 137};
constexpr int32_t kReturnBills[] = {56};
// Sets made by an earlier build moved the contracts' and orders' items on the arrival and the
// sales issue, and their query left the two bills out.
constexpr int32_t kLeftOutBefore[] = {20, 26};

const FieldSpec* DetailField(const DefinitionSpec& spec, int32_t id) {
  for (const FieldSpec& field : spec.detail)
    if (field.id == id) return &field;
  return nullptr;
}

// A bill whose rows move products of the tree: its product and quantity fields as the bill
// set's stock bills name them, and the field that values a row in stock (a receipt's or a
// cost-valued row's amount, an issue's cost).
struct StockBill {
  const DefinitionSpec* spec;
  const FieldSpec* product;
  const FieldSpec* quantity;
  const FieldSpec* value;
  bool inbound;
};

std::optional<StockBill> StockBillOf(const DefinitionSpec& spec, std::span<const int32_t> leftOut) {
  for (int32_t id : leftOut)
    if (id == spec.id) return std::nullopt;
  for (const storage::StockBill& bill : storage::kStockBills) {
    if (bill.bill != spec.id) continue;
    // A transfer takes out of one warehouse what it brings into another: over every warehouse
    // it moves nothing, neither in quantity nor in cost.
    if (bill.IsTransfer()) return std::nullopt;
    const FieldSpec* product = DetailField(spec, bill.product);
    const FieldSpec* quantity = DetailField(spec, bill.quantity);
    if (!product || !quantity || product->sourceTable != kProductTree + 1) return std::nullopt;
    const FieldSpec* value = DetailField(spec, bill.BringsIn() ? bill.amount : bill.cost);
    return StockBill{&spec, product, quantity, value, bill.BringsIn()};
  }
  return std::nullopt;
}

const DefinitionSpec& Spec(int32_t id) {
  const DefinitionSpec* spec = DefinitionOf(id);
  if (!spec) throw db::Error("bill-set profile: no definition " + std::to_string(id));
  return *spec;
}

// How the amount columns value the stock: as the month end stored it, or (as earlier builds
// did) at the products' price.
enum class Valuation { Cost, Price };

class CostQueryGrids {
 public:
  // The bills left out are counted in no column.
  explicit CostQueryGrids(Valuation valuation, std::span<const int32_t> leftOut = {})
      : valuation_(valuation), leftOut_(leftOut) {}

  treequerysql::TreeQueryDesign Design() {
    const DefinitionSpec& tree = Spec(kProductTree);
    const FieldSpec& nodeName = tree.fields.front();
    design_.treeTable = kProductTree;
    design_.treeName = std::string(tree.name);
    Head({"名称", "字符型", "160", "居左", std::string(tree.name), std::string(nodeName.name), "",
          "", std::to_string(kProductTree), std::to_string(nodeName.id), ""});
    Stock("期初数量", "√");
    StockValue("期初金额", "√");
    Movement("采购入库数量", kPurchaseBills);
    MovementValue("采购入库金额", kPurchaseBills);
    Movement("生产入库数量", {});
    MovementValue("生产入库金额", {});
    Movement("其他入库数量", kOtherInboundBills);
    MovementValue("其他入库金额", kOtherInboundBills);
    Stock("期末数量", "√√");
    StockValue(costquery::kStockAtCost, "√√");
    Movement("销售数量", kSalesBills);
    MovementValue(costquery::kSalesCost, kSalesBills);
    Movement("退货数量", kReturnBills);
    MovementValue(costquery::kReturnCost, kReturnBills);
    if (valuation_ == Valuation::Price) Price();
    return design_;
  }

 private:
  int Next() const { return static_cast<int>(design_.head.size()) + 1; }

  // A head row from its cells 2 to 12 (name to formula); the marker and 序号 go in front.
  void Head(std::vector<std::string> cells) {
    GridRow row{"", std::to_string(Next())};
    row.insert(row.end(), cells.begin(), cells.end());
    row.resize(15);
    design_.head.push_back(std::move(row));
  }
  void Number(std::string_view name, std::string formula = {}, std::string_view width = "90",
              std::string_view flag = "√") {
    Head({std::string(name), "浮点型", std::string(width), "居右", "", "", std::string(flag),
          std::string(flag), "", "", std::move(formula)});
  }
  void Item(int column, bool adds, const StockBill& bill, const FieldSpec& summed,
            std::string_view window) {
    const int32_t body = bill.spec->id + 1;
    GridRow row{"",
                std::to_string(design_.items.size() + 1),
                std::to_string(column),
                adds ? "加项" : "减项",
                std::string(bill.spec->name) + "明细",
                std::string(summed.name),
                std::string(bill.product->name),
                "",
                std::to_string(body),
                std::to_string(summed.id),
                std::to_string(bill.product->id),
                "",
                std::string(window)};
    row.resize(17);
    design_.items.push_back(std::move(row));
  }
  std::vector<StockBill> StockBills() const {
    std::vector<StockBill> bills;
    for (const DefinitionSpec& spec : Definitions())
      if (const std::optional<StockBill> bill = StockBillOf(spec, leftOut_)) bills.push_back(*bill);
    return bills;
  }
  std::vector<StockBill> BillsOf(std::span<const int32_t> ids) const {
    std::vector<StockBill> bills;
    for (int32_t id : ids)
      if (const DefinitionSpec* spec = DefinitionOf(id))
        if (const std::optional<StockBill> bill = StockBillOf(*spec, leftOut_))
          bills.push_back(*bill);
    return bills;
  }
  // The quantity on hand at a time: every stock bill, in or out.
  void Stock(std::string_view name, std::string_view window) {
    const int column = Next();
    Number(name);
    for (const StockBill& bill : StockBills())
      Item(column, bill.inbound, bill, *bill.quantity, window);
  }
  // The stock at cost at a time: every stock bill's value, in or out.
  void StockValue(std::string_view name, std::string_view window) {
    if (valuation_ == Valuation::Price) return Valued(name);
    const int column = Next();
    Number(name);
    for (const StockBill& bill : StockBills())
      if (bill.value) Item(column, bill.inbound, bill, *bill.value, window);
  }
  // The quantity the bills of a list moved in the period.
  void Movement(std::string_view name, std::span<const int32_t> ids) {
    const int column = Next();
    Number(name);
    for (const StockBill& bill : BillsOf(ids)) Item(column, true, bill, *bill.quantity, "");
  }
  // What the bills of a list moved in the period is worth: their amount, or their cost.
  void MovementValue(std::string_view name, std::span<const int32_t> ids) {
    if (valuation_ == Valuation::Price) return Valued(name);
    const int column = Next();
    Number(name);
    for (const StockBill& bill : BillsOf(ids))
      if (bill.value) Item(column, true, bill, *bill.value, "");
  }
  // Earlier builds: the quantity in the row above at the price.
  void Valued(std::string_view name) {
    const int quantity = Next() - 1;
    Number(name, "[" + std::to_string(Next()) + "]=[" + std::to_string(quantity) + "]*[" +
                     std::to_string(kPriceColumn) + "]");
  }
  // Earlier builds: the products' price, a column of its own, not shown (width 0).
  void Price() {
    Number("单价", "", "0", "");
    const DefinitionSpec& tree = Spec(kProductTree);
    GridRow row{"",
                std::to_string(design_.items.size() + 1),
                std::to_string(kPriceColumn),
                "加项",
                std::string(tree.name) + "明细",
                "价格",
                "",
                "",
                std::to_string(kProductTree + 1),
                std::to_string(kPriceField)};
    row.resize(17);
    design_.items.push_back(std::move(row));
  }

  static constexpr int kPriceColumn = 16;
  Valuation valuation_;
  std::span<const int32_t> leftOut_;
  treequerysql::TreeQueryDesign design_;
};

treequery::TreeQueryRequest CostQueryRequest(db::Connection& db,
                                             const treequerysql::TreeQueryDesign& design) {
  const treequerysql::TreeQueryTexts texts =
      treequerysql::GenerateTreeQuery(design, treequery::ItemNameSelect(db, design.treeTable + 1));
  return {.name = std::string(kCostQueryName),
          .columns = texts.definition,
          .kind = server::kind::kTreeQuery,
          .tableCols = texts.itemCount,
          .module = std::string(kCostQueryGroup),
          .bodies = {.summary = texts.summary,
                     .detail = texts.detail,
                     .summaryByCondition = texts.summaryByCondition,
                     .detailByCondition = texts.detailByCondition},
          .sourceid = texts.conditionField,
          .treeId = design.treeTable};
}

treequery::Layout CostQueryLayout(const treequerysql::TreeQueryDesign& design) {
  return {std::string(kCostQueryName), std::string(kCostQueryGroup), design.treeName,
          treequerysql::DesignerGridText(design.head),
          treequerysql::DesignerGridText(design.items)};
}

void CreateCostTreeQuery(db::Connection& db, CostQueryGrids grids) {
  const treequerysql::TreeQueryDesign design = grids.Design();
  treequery::WriteTreeQuery(db, kCostQuery, CostQueryRequest(db, design));
  treequery::StoreLayout(db, kCostQuery, CostQueryLayout(design));
}

// Whether the bill's product field looks up the products in the set.
bool MovesProducts(db::Connection& db, int32_t bill) {
  const storage::StockBill* stock = nullptr;
  for (const storage::StockBill& b : storage::kStockBills)
    if (b.bill == bill) stock = &b;
  return stock && !db.Execute(
                         "select 1 from ta_tablestruct where l_id = $1 and L_tablenameID = $2"
                         " and l_tableSouceID = $3",
                         {stock->product, bill + 1, kProductTree + 1})
                       .IsEOF();
}

// Whether the set declares every field the design's items sum and link by.
bool DeclaresEveryItemField(db::Connection& db, const treequerysql::TreeQueryDesign& design) {
  std::vector<int32_t> tables, fields;
  for (const GridRow& item : design.items)
    for (size_t cell : {9, 10})
      if (cell < item.size() && !item[cell].empty()) {
        tables.push_back(std::stoi(item[8]));
        fields.push_back(std::stoi(item[cell]));
      }
  return db
      .Execute(
          "select 1 from unnest($1::int[], $2::int[]) as w (t, f) where not exists"
          " (select 1 from ta_tablestruct where L_tablenameID = w.t and l_id = w.f) limit 1",
          {db::Param::IntArray(tables), db::Param::IntArray(fields)})
      .IsEOF();
}

const treequery::Layout& DeliveredCostQueryLayout() {
  static const treequery::Layout delivered =
      CostQueryLayout(CostQueryGrids(Valuation::Cost).Design());
  return delivered;
}

bool StoredLayoutIs(db::Connection& db, const treequery::Layout& layout) {
  db::Recordset stored =
      db.Execute("select l_grid, l_grid1 from ta_treequery where l_id = $1", {kCostQuery});
  return !stored.IsEOF() && stored.Fields(0).AsText() == layout.headGrid &&
         stored.Fields(1).AsText() == layout.itemGrid;
}

}  // namespace

void CreateDeliveredQueries(db::Connection& db) {
  CreateCostTreeQuery(db, CostQueryGrids(Valuation::Cost));
}

void CreateEarlierCostQuery(db::Connection& db, EarlierCostQuery which) {
  CreateCostTreeQuery(
      db, CostQueryGrids(Valuation::Price, which == EarlierCostQuery::PricedWithoutArrivalAndIssue
                                               ? std::span<const int32_t>(kLeftOutBefore)
                                               : std::span<const int32_t>()));
}

void UpgradeDeliveredQueries(db::Connection& db) {
  const treequerysql::TreeQueryDesign design = CostQueryGrids(Valuation::Cost).Design();
  const bool earlier =
      StoredLayoutIs(db,
                     CostQueryLayout(CostQueryGrids(Valuation::Price, kLeftOutBefore).Design())) ||
      StoredLayoutIs(db, CostQueryLayout(CostQueryGrids(Valuation::Price).Design()));
  bool moveProducts = true;
  for (int32_t bill : kLeftOutBefore) moveProducts = moveProducts && MovesProducts(db, bill);
  if (earlier && moveProducts && DeclaresEveryItemField(db, design)) {
    treequery::RewriteTreeQuery(db, kCostQuery, CostQueryRequest(db, design));
    db.Execute("update ta_tablename set l_TreeID = $2 where l_id = $1",
               {kCostQuery, design.treeTable});
    treequery::StoreLayout(db, kCostQuery, CostQueryLayout(design));
  }
}

const std::string& DeliveredDocumentListStatement() {
  static const std::string statement = treequery::DocumentListStatement(
      DeliveredCostQueryLayout().headGrid, DeliveredCostQueryLayout().itemGrid);
  return statement;
}

}  // namespace koval::delivered
