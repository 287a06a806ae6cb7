#pragma once
// What the tree-query tests share: the delivered product tree refilled with a small tree of
// their own, purchase and sales bills of its items, the designer's grid rows, and the
// TreeQuery component.
//
//   100 饮料 (001) ── 110 果汁 (001001): items 111 橙汁 (price 2.5), 112 苹果汁 (4)
//                 └─ 120 茶 (001002): item 121 绿茶 (10)
//   200 食品 (002): item 201 饼干 (1)
#include <string>
#include <utility>
#include <vector>

#include "platform/com/CreateObject.h"
#include "server/base/NextTableId.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"
#include "server/trees/ITreeQuery.h"
#include "server/trees/TreeQueryDefinition.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {

using treequerysql::GridRow;

constexpr int32_t kTree = 8, kItems = 9, kNodeNameField = 3002, kItemNameField = 20,
                  kPriceField = 1245;
// Purchase receipts: rows in 15 with product 88 and quantity 72, the supplier in head control 1.
constexpr int32_t kPurchaseHead = 14, kPurchaseRows = 15, kPurchaseProduct = 88,
                  kPurchaseQuantity = 72, kSupplierControl = 1;
// Sales deliveries: rows in 55 with product 230 and quantity 236 (the sales issue 26 carries
// items of the other product tree).
constexpr int32_t kSalesHead = 54, kSalesRows = 55, kSalesProduct = 230, kSalesQuantity = 236;

// A bill line: item and quantity.
struct BillLine {
  int32_t item;
  double quantity;
};

// A head row of the designer: 序号 k, a numeric column with an optional formula.
inline GridRow NumberRow(int k, const std::string& name, const std::string& formula = "",
                         const std::string& thousands = "√") {
  GridRow row{"", S(k), name, "浮点型", "90", "居右", "", "", "√", thousands, "", "", formula};
  row.resize(15);
  return row;
}

// A head row that shows a field of the tree: the node's name (and the item's).
inline GridRow NameRow(int k, int32_t table = kTree, int32_t field = kNodeNameField) {
  GridRow row{"",         S(k),       "名称", "字符型", "160",    "居左",
              "产品资料", "类别名称", "",     "",       S(table), S(field)};
  row.resize(15);
  return row;
}

// A computed item of column k: the sum of column `sum` of table `table` over the rows whose
// column `link` names the row; window "", "√" or "√√"; the second conditions as field ids.
struct ItemSpec {
  int column;
  bool adds = true;
  int32_t table = 0;
  int32_t sum = 0;
  int32_t link = 0;
  std::string window;
  int32_t headCondition = 0;
  int32_t rowCondition = 0;
};

inline std::vector<GridRow> ItemRows(const std::vector<ItemSpec>& items) {
  std::vector<GridRow> rows;
  for (const ItemSpec& item : items) {
    GridRow row(17);
    row[1] = S(static_cast<int32_t>(rows.size()) + 1);
    row[2] = S(item.column);
    row[3] = item.adds ? "加项" : "减项";
    row[8] = S(item.table);
    row[9] = S(item.sum);
    row[10] = S(item.link);
    row[12] = item.window;
    if (item.headCondition) row[14] = S(item.headCondition);
    if (item.rowCondition) row[16] = S(item.rowCondition);
    rows.push_back(std::move(row));
  }
  return rows;
}

inline ItemSpec Purchases(int column, const std::string& window = "") {
  return {column, true, kPurchaseRows, kPurchaseQuantity, kPurchaseProduct, window};
}
inline ItemSpec Sales(int column, const std::string& window = "", bool adds = false) {
  return {column, adds, kSalesRows, kSalesQuantity, kSalesProduct, window};
}

class TreeQueryFixture : public DefinitionsFixture {
 protected:
  TreeQueryFixture() {
    accountSet_.Exec("delete from ta_8");
    accountSet_.Exec("delete from ta_9");
    Node(100, 1, 0, "001", 1, 0, "饮料");
    Node(110, 1, 1, "001001", 2, 1, "果汁");
    Node(120, 1, 2, "001002", 2, 1, "茶");
    Node(200, 2, 0, "002", 1, 1, "食品");
    Item(111, 110, 1, "橙汁", 2.5);
    Item(112, 110, 2, "苹果汁", 4);
    Item(121, 120, 1, "绿茶", 10);
    Item(201, 200, 1, "饼干", 1);
  }

  com::Ref<ITreeQuery> Queries() {
    auto queries = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
    EXPECT_TRUE(queries);
    return queries;
  }

  // A definition written straight through the server's writer, as the builder of the delivered
  // account set writes its own: the tests' procedures are written by hand, which no caller of
  // ITreeQuery may install. Answers its id; throws the writer's db::Error, leaving nothing.
  int32_t WriteDirectly(const treequery::TreeQueryRequest& request) {
    db::Connection c;
    accountSet_.Open(c);
    c.BeginTrans();
    const int32_t id = server::NextTableId(c, "ta_tablename");
    treequery::WriteTreeQuery(c, id, request);
    c.CommitTrans();
    return id;
  }

  void Node(int32_t id, int first, int second, const std::string& code, int grade, int isDetail,
            const std::string& name) {
    accountSet_.Exec(
        "insert into ta_8 (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Code,"
        " l_Grade, l_IsDetail, l_Struct, l_type, l_3002) values ($1, $2, $3, 0, 0, 0, 0, $4, $5,"
        " $6, '333333', 0, $7)",
        {id, first, second, code, grade, isDetail, name});
    accountSet_.Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, 8, 2, $2)",
        {id, code});
  }
  void Item(int32_t id, int32_t node, int number, const std::string& name, double price) {
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_1245)"
        " values ($1, $2, 8, $3, $4, $5)",
        {id, node, number, name, price});
  }

  // A bill of purchases (with its supplier) or of sales.
  void Purchase(int32_t billid, const std::string& date, int32_t supplier,
                const std::vector<BillLine>& lines) {
    accountSet_.Exec("insert into ta_14 (l_billid, l_date, ll_1) values ($1, $2, $3)",
                     {billid, date, supplier});
    for (const BillLine& line : lines)
      accountSet_.Exec("insert into ta_15 (l_billid, l_date, l_88, l_72) values ($1, $2, $3, $4)",
                       {billid, date, line.item, line.quantity});
  }
  void Sale(int32_t billid, const std::string& date, const std::vector<BillLine>& lines) {
    accountSet_.Exec("insert into ta_" + S(kSalesHead) + " (l_billid, l_date) values ($1, $2)",
                     {billid, date});
    for (const BillLine& line : lines)
      accountSet_.Exec("insert into ta_" + S(kSalesRows) + " (l_billid, l_date, l_" +
                           S(kSalesProduct) + ", l_" + S(kSalesQuantity) +
                           ") values ($1, $2, $3, $4)",
                       {billid, date, line.item, line.quantity});
  }

  // The bills of most tests: before the period (January), in it (February) and after it.
  void SeedBills() {
    Purchase(1, "2024-01-10", 7, {{111, 10}, {121, 5}});
    Purchase(2, "2024-02-05", 8, {{111, 4}, {112, 6}, {201, 3}});
    Sale(1, "2024-02-20", {{111, 3}});
    Sale(2, "2024-03-01", {{121, 2}});
  }

  // The design of a query over the tree: a name column and the given rows.
  treequerysql::TreeQueryDesign Design(std::vector<GridRow> head,
                                       const std::vector<ItemSpec>& items,
                                       int32_t treeDetailField = 0) {
    return {.head = std::move(head),
            .items = ItemRows(items),
            .treeTable = kTree,
            .treeDetailField = treeDetailField,
            .treeName = "产品资料"};
  }

  // TreeQueryRows split into rows of cells joined by "|".
  static Lines RowsOf(const Variant& answer) {
    if (!answer.isString()) return {"not a text"};
    Lines rows;
    std::string_view rest = answer.str();
    for (size_t end; (end = rest.find("\t;")) != std::string_view::npos;
         rest = rest.substr(end + 2)) {
      std::string_view row = rest.substr(0, end);
      std::string line;
      bool first = true;
      for (size_t tab; (tab = row.find('\t')) != std::string_view::npos;
           row = row.substr(tab + 1), first = false)
        line += (first ? "" : "|") + std::string(row.substr(0, tab));
      rows.push_back(line);
    }
    return rows;
  }
};

}  // namespace koval::test
