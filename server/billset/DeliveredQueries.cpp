// The stock-cost tree query is laid out as an implementer would lay it out in the tree-query
// designer: its grids are built here from the bill set's profile (which bills move the products,
// with their product and quantity fields) and go through the designer's generator and the
// creator's writer, so the template holds exactly what the designer would have made.
#include "server/billset/DeliveredQueries.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/billset/BillSetProfile.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"
#include "server/trees/TreeQueryDefinition.h"

namespace koval::delivered {
namespace {

using treequerysql::GridRow;

// Definition 82 over the product tree: the totals row's columns 12, 14 and 16 of the client's
// grid (query columns 11, 13 and 15) are the stock cost, the sales cost and the cost of returns
// that the cost-to-voucher commands read.
constexpr int32_t kCostQuery = 82;
constexpr std::string_view kCostQueryName = "库存成本表";
constexpr std::string_view kCostQueryGroup = "查询报表";
constexpr int32_t kProductTree = 8;
// The products' price (价格), by which quantities are valued.
constexpr int32_t kPriceField = 1245;

// The bills of the movement columns. No bill of the set brings products of this tree in from
// production, so that column stays 0 until one is defined.
constexpr int32_t kPurchaseBills[] = {14, 20};
constexpr int32_t kOtherInboundBills[] = {44, 60, 148};
constexpr int32_t kSalesBills[] = {26, 54, 127, 131, 137};
constexpr int32_t kReturnBills[] = {56};
// Sets made by the last build moved the contracts' and orders' items on the arrival and the sales
// issue, and their query left the two bills out.
constexpr int32_t kLeftOutBefore[] = {20, 26};

const FieldSpec* DetailField(const DefinitionSpec& spec, int32_t id) {
  for (const FieldSpec& field : spec.detail)
    if (field.id == id) return &field;
  return nullptr;
}

// A bill whose rows move products of the tree: its product and quantity fields, as the bill
// set's stock bills name them.
struct StockBill {
  const DefinitionSpec* spec;
  const FieldSpec* product;
  const FieldSpec* quantity;
  bool inbound;
};

std::optional<StockBill> StockBillOf(const DefinitionSpec& spec, std::span<const int32_t> leftOut) {
  for (int32_t id : leftOut)
    if (id == spec.id) return std::nullopt;
  for (const billset::billstorage::StockBill& bill : billset::billstorage::kStockBills) {
    if (bill.bill != spec.id) continue;
    // A transfer takes out of one warehouse what it brings into another: over every warehouse
    // it moves nothing, neither in quantity nor in cost.
    if (bill.IsTransfer()) return std::nullopt;
    const FieldSpec* product = DetailField(spec, bill.product);
    const FieldSpec* quantity = DetailField(spec, bill.quantity);
    if (!product || !quantity || product->sourceTable != kProductTree + 1) return std::nullopt;
    return StockBill{&spec, product, quantity, bill.BringsIn()};
  }
  return std::nullopt;
}

class CostQueryGrids {
 public:
  // The bills left out are counted in no column.
  explicit CostQueryGrids(std::span<const int32_t> leftOut = {}) : leftOut_(leftOut) {}

  treequerysql::TreeQueryDesign Design() {
    const DefinitionSpec& tree = Spec(kProductTree);
    const FieldSpec& nodeName = tree.fields.front();
    design_.treeTable = kProductTree;
    design_.treeName = std::string(tree.name);
    Head({"名称", "字符型", "160", "居左", std::string(tree.name), std::string(nodeName.name), "",
          "", std::to_string(kProductTree), std::to_string(nodeName.id), ""});
    Stock("期初数量", "√");
    Valued("期初金额");
    Movement("采购入库数量", kPurchaseBills);
    Valued("采购入库金额");
    Movement("生产入库数量", {});
    Valued("生产入库金额");
    Movement("其他入库数量", kOtherInboundBills);
    Valued("其他入库金额");
    Stock("期末数量", "√√");
    Valued("期末金额");
    Movement("销售数量", kSalesBills);
    Valued("销售成本");
    Movement("退货数量", kReturnBills);
    Valued("退货成本");
    Price();
    return design_;
  }

 private:
  static const DefinitionSpec& Spec(int32_t id) {
    const DefinitionSpec* spec = DefinitionOf(id);
    if (!spec) throw db::Error("bill-set profile: no definition " + std::to_string(id));
    return *spec;
  }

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
  // The amount of the quantity in the row above: the quantity at the price.
  void Valued(std::string_view name) {
    const int quantity = Next() - 1;
    Number(name, "[" + std::to_string(Next()) + "]=[" + std::to_string(quantity) + "]*[" +
                     std::to_string(kPriceColumn) + "]");
  }
  void Item(int column, bool adds, const StockBill& bill, std::string_view window) {
    const int32_t body = bill.spec->id + 1;
    GridRow row{"",
                std::to_string(design_.items.size() + 1),
                std::to_string(column),
                adds ? "加项" : "减项",
                std::string(bill.spec->name) + "明细",
                std::string(bill.quantity->name),
                std::string(bill.product->name),
                "",
                std::to_string(body),
                std::to_string(bill.quantity->id),
                std::to_string(bill.product->id),
                "",
                std::string(window)};
    row.resize(17);
    design_.items.push_back(std::move(row));
  }
  // The quantity on hand at a time: every stock bill, in or out.
  void Stock(std::string_view name, std::string_view window) {
    const int column = Next();
    Number(name);
    for (const DefinitionSpec& spec : Definitions())
      if (const std::optional<StockBill> bill = StockBillOf(spec, leftOut_))
        Item(column, bill->inbound, *bill, window);
  }
  // The quantity the bills of a list moved in the period.
  void Movement(std::string_view name, std::span<const int32_t> bills) {
    const int column = Next();
    Number(name);
    for (int32_t id : bills)
      if (const DefinitionSpec* spec = DefinitionOf(id))
        if (const std::optional<StockBill> bill = StockBillOf(*spec, leftOut_))
          Item(column, true, *bill, "");
  }
  // The products' price: a column of its own, not shown (width 0).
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

void CreateCostTreeQuery(db::Connection& db, std::span<const int32_t> leftOut) {
  const treequerysql::TreeQueryDesign design = CostQueryGrids(leftOut).Design();
  treequery::WriteTreeQuery(db, kCostQuery, CostQueryRequest(db, design));
  treequery::StoreLayout(db, kCostQuery, CostQueryLayout(design));
}

// Whether the bill's product field looks up the products in the set.
bool MovesProducts(db::Connection& db, int32_t bill) {
  const billset::billstorage::StockBill* stock = nullptr;
  for (const billset::billstorage::StockBill& b : billset::billstorage::kStockBills)
    if (b.bill == bill) stock = &b;
  return stock && !db.Execute(
                         "select 1 from ta_tablestruct where l_id = $1 and L_tablenameID = $2"
                         " and l_tableSouceID = $3",
                         {stock->product, bill + 1, kProductTree + 1})
                       .IsEOF();
}

}  // namespace

void CreateDeliveredQueries(db::Connection& db, std::span<const int32_t> leftOut) {
  CreateCostTreeQuery(db, leftOut);
}

std::span<const int32_t> BillsLeftOutBefore() {
  return kLeftOutBefore;
}

void UpgradeDeliveredQueries(db::Connection& db) {
  for (int32_t bill : kLeftOutBefore)
    if (!MovesProducts(db, bill)) return;
  const treequery::Layout before = CostQueryLayout(CostQueryGrids(BillsLeftOutBefore()).Design());
  db::Recordset stored =
      db.Execute("select l_grid, l_grid1 from ta_treequery where l_id = $1", {kCostQuery});
  if (stored.IsEOF() || stored.Fields(0).AsText() != before.headGrid ||
      stored.Fields(1).AsText() != before.itemGrid)
    return;
  const treequerysql::TreeQueryDesign design = CostQueryGrids().Design();
  treequery::RewriteTreeQuery(db, kCostQuery, CostQueryRequest(db, design));
  db.Execute("update ta_tablename set l_TreeID = $2 where l_id = $1",
             {kCostQuery, design.treeTable});
  treequery::StoreLayout(db, kCostQuery, CostQueryLayout(design));
}

}  // namespace koval::delivered
