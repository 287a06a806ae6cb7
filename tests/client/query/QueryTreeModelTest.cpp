// The tree query window's model against the servers on the delivered account set: the stock
// cost query (82) over sales entered through the bill service, run with the layout the operator
// left (widths, frozen columns), over the marked categories, in its display modes, with the
// detail of one node, sorted, exported and its widths kept.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "client/query/LayoutFiles.h"
#include "client/query/QueryTreeModel.h"
#include "client/shell/CTradedeskApp.h"
#include "designer/treedesign/TreeQueryConfirm.h"
#include "server/base/DesignerGrid.h"
#include "server/period/IMonthSettle.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/support/BillByFields.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::client::query {
namespace {

constexpr int32_t kStockCostQuery = 82;
// Grid columns of the stock cost query: the name, then the sales quantity and cost.
constexpr int kNameColumn = 2;
constexpr int kSalesQuantityColumn = 13;
constexpr int kSalesCostColumn = 14;

class QueryTreeModelTest : public QueryFixture {
 protected:
  QueryTreeModelTest() { theApp.CurrentModuleKind = 8; }
  ~QueryTreeModelTest() override { theApp.CurrentModuleKind = 0; }

  void Open(QueryTreeModel& model) {
    model.m_nTableID = kStockCostQuery;
    model.m_strTitle = "库存成本表";
    model.OnInitDialog(QDate(2024, 2, 20));
    model.m_dtEnd = QDate(2024, 2, 29);
  }
  // The category tree's item of a node (detail 0) or a product.
  static int Item(const QueryTreeModel& model, int32_t node, int32_t detail) {
    const CategoryTree& tree = model.Categories();
    for (int item = 1; item < tree.Count(); ++item)
      if (tree.Node(item).nodeId == node && tree.Node(item).detailId == detail) return item;
    return -1;
  }
  // Name, sales quantity and sales cost of every row below the heading.
  static Lines Rows(const QueryGrid& grid) {
    Lines rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      rows.push_back(Trimmed(grid.Text(r, kNameColumn)) + "|" +
                     Trimmed(grid.Text(r, kSalesQuantityColumn)) + "|" +
                     Trimmed(grid.Text(r, kSalesCostColumn)));
    return rows;
  }
  static int RowOf(const QueryGrid& grid, const std::string& name, int col = kNameColumn) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      if (Trimmed(grid.Text(r, col)) == name) return r;
    return -1;
  }
  // The stock-cost query as stored, with its columns in `order` (their delivered places) and
  // `extra` more of its own after them, copies of the last one.
  treequerysql::TreeQueryDesign Reordered(const std::vector<int>& order, int extra) {
    auto stored = [&](const char* grid) {
      const Lines text = Query("select " + std::string(grid) + " from ta_treequery where l_id = $1",
                               {kStockCostQuery});
      return text.size() == 1 ? treequerysql::ReadDesignerGrid(text[0])
                              : std::vector<treequerysql::GridRow>{};
    };
    treequerysql::TreeQueryDesign design{.head = stored("l_grid"),
                                         .items = stored("l_grid1"),
                                         .treeTable = 8,
                                         .treeName = "产品资料"};
    EXPECT_EQ(design.head.size(), 15u);
    std::vector<treequerysql::GridRow> head;
    std::map<std::string, std::string> placeOf;
    for (int column : order) {
      head.push_back(design.head.at(column - 1));
      placeOf[std::to_string(column)] = std::to_string(head.size());
      head.back()[1] = placeOf[std::to_string(column)];
    }
    for (int more = 1; more <= extra; ++more) {
      head.push_back(head.back());
      head.back()[1] = std::to_string(head.size());
      head.back()[2] = "备用" + std::to_string(more);
    }
    design.head = head;
    for (treequerysql::GridRow& item : design.items) item[2] = placeOf.at(item[2]);
    return design;
  }
  // Confirmed again through the designer's service, in place.
  void Confirm(const treequerysql::TreeQueryDesign& design) {
    ASSERT_EQ(designer::ConfirmTreeQuery(design, "库存成本表", "查询报表",
                                         designer::TreeQueryGenerator::WithDetail, kStockCostQuery),
              1)
        << MessageTexts();
  }
  void Redesign(const std::vector<int>& order, int extra) { Confirm(Reordered(order, extra)); }
  // The lines of the stock detail of a grid cell, "单号|主数量|辅数量", the totals row last.
  static Lines StockDetailLines(const QueryTreeModel& model, int row, int col) {
    const std::optional<QueryTreeModel::StockInputs> inputs = model.BeginStockDetail(row, col);
    if (!inputs) return {"no stock detail"};
    Lines lines = StockDetailGrid(*inputs).Lines(1);
    for (std::string& line : lines)
      for (size_t tab; (tab = line.find('\t')) != std::string::npos;) line[tab] = '|';
    return lines;
  }
};

TEST_F(QueryTreeModelTest, StockCostRunsWithItsLayoutOverTheMarkedCategories) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  Sale("2024-02-07", "张三", 8, {{111, 1, 2.5}});
  Sale("2024-03-01", "张三", 7, {{111, 5, 2.5}});
  CostAtTheirPrices();
  // The layout the operator left: widths (-1 keeps a column's own) and three frozen columns.
  const LayoutFiles files = LayoutFiles::Of(AppSession());
  ASSERT_TRUE(EnsureFolder(files.FixFolder()));
  ASSERT_TRUE(WriteFile(files.WidthFile(files.Name(kStockCostQuery)), "300;900;2400;-1;"));
  ASSERT_TRUE(WriteFile(files.FixColFile(kStockCostQuery), "03"));

  QueryTreeModel model{app_};
  Open(model);
  const QueryGrid& grid = model.SummaryGrid();
  EXPECT_EQ(model.m_nTreeTableID, 8);
  EXPECT_EQ(grid.ColWidth(kNameColumn), 2400);
  EXPECT_EQ(grid.ColWidth(3), 90 * 15);
  EXPECT_EQ(model.m_nFixedCols, 3);
  EXPECT_EQ(grid.FixedCols(), 3);
  EXPECT_EQ(grid.Text(0, kSalesCostColumn), "销售成本");

  // Nothing marked: no rows and no call, and the operator is told what to mark.
  ASSERT_TRUE(model.OnQuery());
  EXPECT_EQ(grid.Rows(), grid.FixedRows());
  EXPECT_EQ(Messages(), Lines{"请在左侧树型列表中选择要显示的项!"});
  messages_.Clear();

  // Everything marked: February's sales, the March one left out.
  ASSERT_TRUE(model.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(model.OnQuery());
  const Lines all = Rows(grid);
  ASSERT_FALSE(all.empty());
  // The nodes hold the sums of the items below them: 果汁 is 3 橙汁 at 2.5 and 1 苹果汁 at 4.
  EXPECT_EQ(all, (Lines{"产成品|4.00|11.50", "果汁|4.00|11.50", "原材料|3.00|30.00", "辅助材料||",
                        "其他||", "称重产品||", "合   计|7.00|41.50"}));
  EXPECT_EQ(Messages(), Lines{});

  // 总账: the first level only; 明细: the items.
  ASSERT_TRUE(model.OnDisplayModeClicked(1));
  for (const std::string& row : Rows(grid))
    EXPECT_TRUE(row.starts_with("产成品") || row.starts_with("原材料") ||
                row.find("合") != std::string::npos || row.starts_with("辅助材料") ||
                row.starts_with("其他") || row.starts_with("称重"))
        << row;
  ASSERT_TRUE(model.OnDisplayModeClicked(0));

  // Only 原材料 marked: its row alone, and the totals row.
  ASSERT_TRUE(model.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(model.ClickMark(Item(model, 20000, 0)));
  ASSERT_TRUE(model.OnQuery());
  const Lines marked = Rows(grid);
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0], "原材料|3.00|30.00");
  EXPECT_EQ(marked[1], "合   计|3.00|30.00");

  // The detail of 果汁 on the second grid, and back.
  ASSERT_TRUE(model.ClickMark(Item(model, 10000, 0)));
  ASSERT_TRUE(model.OnQuery());
  const int juice = RowOf(grid, "果汁");
  ASSERT_GT(juice, 0);
  ASSERT_TRUE(model.OnSummaryGridDblClick(juice));
  EXPECT_TRUE(model.m_bShowingDetail);
  EXPECT_EQ(model.m_strTitle.substr(0, model.m_strTitle.find(" ─")), "库存成本表");
  const Lines items = Rows(model.DetailGrid());
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], "橙汁|3.00|7.50");
  EXPECT_EQ(items[1], "苹果汁|1.00|4.00");
  ASSERT_TRUE(model.OnQuery());
  EXPECT_FALSE(model.m_bShowingDetail);
  EXPECT_EQ(model.m_strTitle, "库存成本表");

  // Sorted by the sales cost, highest first; the totals row stays last.
  model.ClickMark(Item(model, 20000, 0));
  ASSERT_TRUE(model.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(model.OnQuery());
  ASSERT_EQ(model.Sort(kSalesCostColumn, false), 1);
  double previous = 1e18;
  for (int r = grid.FixedRows(); r < grid.Rows() - 1; ++r) {
    const double cost = std::atof(Trimmed(grid.Text(r, kSalesCostColumn)).c_str());
    EXPECT_LE(cost, previous) << r;
    previous = cost;
    EXPECT_EQ(grid.Text(r, 1), std::to_string(r - grid.FixedRows() + 1));
  }
  EXPECT_NE(grid.Text(grid.Rows() - 1, kNameColumn).find("合"), std::string::npos);

  // The export is the grid on view, columns 1 on.
  test::TempFolder folder;
  const std::string path = (folder.path() / "cost.xls").string();
  ASSERT_TRUE(model.OnExport(path));
  const Lines exported = ExportedLines(path);
  ASSERT_EQ(exported.size(), static_cast<size_t>(grid.Rows()) + 2);
  EXPECT_EQ(exported[0], "库存成本表");
  EXPECT_EQ(exported[2], TrimmedCells(grid.Lines(0, 1))[0]);
  EXPECT_EQ(exported.back(), TrimmedCells(grid.Lines(0, 1)).back());

  // The widths on view are kept for the next window of the query.
  std::vector<int> widths(grid.Cols(), 1200);
  widths[kNameColumn] = 3000;
  model.SaveColumnWidths(widths, widths);
  QueryTreeModel again{app_};
  Open(again);
  EXPECT_EQ(again.SummaryGrid().ColWidth(kNameColumn), 3000);
  EXPECT_EQ(again.DetailGrid().ColWidth(kNameColumn), 3000);
}

// The totals row sums the marked categories alone, whatever the server summed: the nodes holding
// products count once (a parent node does not add its children again), and the detail of a node
// totals the products still marked. The figures are worked out from the bills entered.
TEST_F(QueryTreeModelTest, TheTotalsSumOnlyTheMarkedCategories) {
  struct Product {
    int32_t id, node;
    double price;  // the product's own price (l_1245), at which the sales were costed
  };
  const std::vector<Product> products = {{111, 60000, 2.5}, {112, 60000, 4}, {121, 20000, 10}};
  struct Sold {
    std::string date;
    int32_t partner;
    std::vector<SaleLine> lines;
  };
  const std::vector<Sold> sales = {{"2024-02-05", 7, {{111, 2, 3}, {112, 1, 5}}},
                                   {"2024-02-06", 8, {{121, 3, 12}}},
                                   {"2024-02-07", 7, {{111, 1, 3}, {121, 2, 11}}},
                                   {"2024-03-01", 7, {{112, 9, 5}}}};
  for (const Sold& sale : sales) Sale(sale.date, "张三", sale.partner, sale.lines);
  CostAtTheirPrices();
  // February's quantity and value of the products passing `take`, as the totals row writes them.
  auto expected = [&](auto take) {
    double quantity = 0, value = 0;
    for (const Sold& sale : sales) {
      if (sale.date > "2024-02-29") continue;
      for (const SaleLine& line : sale.lines)
        for (const Product& product : products)
          if (product.id == line.product && take(product)) {
            quantity += line.quantity;
            value += line.quantity * product.price;
          }
    }
    char text[64];
    std::snprintf(text, sizeof text, "合   计|%.2f|%.2f", quantity, value);
    return std::string(text);
  };
  constexpr int32_t kFinished = 10000, kRaw = 20000, kJuice = 60000;
  struct Case {
    std::vector<int32_t> marked;  // nodes clicked
    std::vector<int32_t> nodes;   // the nodes holding products that the totals take
  };
  for (const Case& c : std::vector<Case>{{{kRaw}, {kRaw}},
                                         {{kFinished}, {kJuice}},
                                         {{kJuice}, {kJuice}},
                                         {{kJuice, kRaw}, {kJuice, kRaw}}}) {
    QueryTreeModel model{app_};
    Open(model);
    for (int32_t node : c.marked) ASSERT_TRUE(model.ClickMark(Item(model, node, 0)));
    ASSERT_TRUE(model.OnQuery());
    const Lines rows = Rows(model.SummaryGrid());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), expected([&](const Product& p) {
                return std::find(c.nodes.begin(), c.nodes.end(), p.node) != c.nodes.end();
              }))
        << c.marked.front();
    // 总账 shows fewer rows; the totals stay those of the marked categories.
    ASSERT_TRUE(model.OnDisplayModeClicked(1));
    EXPECT_EQ(Rows(model.SummaryGrid()).back(), rows.back());
  }

  // 苹果汁 unmarked under the marked 产成品: the detail of 果汁 totals 橙汁 alone.
  QueryTreeModel model{app_};
  Open(model);
  ASSERT_TRUE(model.ClickMark(Item(model, kFinished, 0)));
  ASSERT_TRUE(model.ClickMark(Item(model, kJuice, 112)));
  ASSERT_TRUE(model.OnQuery());
  ASSERT_TRUE(model.OnSummaryGridDblClick(RowOf(model.SummaryGrid(), "果汁")));
  const Lines items = Rows(model.DetailGrid());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].starts_with("橙汁|"));
  EXPECT_EQ(items[1], expected([](const Product& p) { return p.id == 111; }));
  EXPECT_EQ(Messages(), Lines{});
}

// The grid on view reaches the paper through the printing engine, the totals row last.
TEST_F(QueryTreeModelTest, TheStockCostGridIsPrinted) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  CostAtTheirPrices();
  test::PdfPrintEngine engine(client_.folder() / "cost.pdf");
  QueryTreeModel model{app_};
  Open(model);
  ASSERT_TRUE(model.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(model.OnQuery());

  test::WhenRangeDialog();
  model.OnPrint(0);
  EXPECT_EQ(Messages(), Lines{});
  const std::string page = engine.Text();
  for (const char* text :
       {"库存成本表", "日期:2024-02-01至:2024-02-29", "产成品", "果汁", "原材料", "30.00", "39.00"})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  EXPECT_LT(page.find("原材料"), page.find("39.00"));
}

// A month of a shop on the set's first January: 橙汁 carried in from the opening period and
// bought again at another price, moved to a second warehouse, sold from there beyond what that
// warehouse holds and returned once; 苹果汁 sold beyond its stock. Until the months are costed
// the query says so and shows no cost; once they are, its figures are the weighted averages the
// test works out, and what the month end stored.
TEST_F(QueryTreeModelTest, AMonthsCostsShowOnceItIsCosted) {
  const int year = QDate::currentDate().year();
  const auto day = [&](int y, int month, int d) {
    return QDate(y, month, d).toString(Qt::ISODate).toStdString();
  };
  constexpr int32_t kShop = 32;
  Exec("insert into ta_72 (l_id, l_3013) values (32, '门市')");
  const std::string set = client_.accountSet().name();
  const auto save = [&](int32_t bill, const std::string& date, const test::FieldValues& head,
                        const std::vector<test::FieldValues>& rows) {
    EXPECT_GT(test::SaveBillByFields(set, bill, date, head, rows), 0) << bill << " " << date;
  };
  const std::string w = std::to_string(kWarehouse), shop = std::to_string(kShop);
  save(14, day(year - 1, 12, 15), {{2, w}}, {{{88, "111"}, {72, "10"}, {3017, "2"}, {2017, "20"}}});
  save(14, day(year, 1, 5), {{2, w}},
       {{{88, "111"}, {72, "20"}, {3017, "2.6"}, {2017, "52"}},
        {{88, "112"}, {72, "5"}, {3017, "4"}, {2017, "20"}}});
  save(48, day(year, 1, 8), {{129, shop}, {130, w}}, {{{202, "111"}, {208, "6"}}});
  save(54, day(year, 1, 10), {{145, "7"}},
       {{{230, "111"}, {236, "8"}, {3079, "3"}, {247, "24"}, {1074, shop}}});
  save(26, day(year, 1, 12), {{904, w}}, {{{163, "112"}, {174, "7"}, {3023, "5"}, {3024, "35"}}});
  save(56, day(year, 1, 20), {{153, "7"}},
       {{{250, "111"}, {256, "1"}, {3080, "3"}, {267, "3"}, {1075, w}}});

  QueryTreeModel model{app_};
  model.m_nTableID = kStockCostQuery;
  model.m_strTitle = "库存成本表";
  model.OnInitDialog(QDate(year, 1, 31));
  model.m_dtStart = QDate(year, 1, 1);
  ASSERT_TRUE(model.ClickMark(Item(model, 10000, 0)));
  // The grid's row of a node or product: quantities and amounts from 期初 to 退货.
  const auto shown = [](const QueryGrid& grid, const std::string& name) {
    const int r = RowOf(grid, name);
    std::string row = name;
    for (int c = 3; r > 0 && c < grid.Cols(); ++c) row += "|" + Trimmed(grid.Text(r, c));
    return row;
  };

  // Not costed: the costs stay empty, the purchases show their amounts.
  ASSERT_TRUE(model.OnQuery());
  EXPECT_EQ(Messages(), Lines{"前期尚未计算成本,表中的成本金额不显示!"});
  EXPECT_EQ(shown(model.SummaryGrid(), "果汁"), "果汁|10.00||25.00|72.00|||||21.00||15.00||1.00|");

  // 计算成本 of the opening period and January.
  auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
  ASSERT_TRUE(settlement);
  ASSERT_EQ(settlement->Settle_FillCB(year, Variant::IntList({0, 1}), "", 0), Variant::Int(0));
  messages_.Clear();
  ASSERT_TRUE(model.OnQuery());
  EXPECT_EQ(Messages(), Lines{});
  // 橙汁 averages (10 at 2 + 20 at 2.6) / 30 over every warehouse; 苹果汁 20 / 5.
  const double orange = (10 * 2.0 + 20 * 2.6) / (10 + 20), apple = 20.0 / 5;
  const auto money = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100) / 100);
    return std::string(text);
  };
  const double orangeSold = std::round(8 * orange * 100) / 100;
  const double orangeBack = std::round(1 * orange * 100) / 100;
  const double appleSold = std::round(7 * apple * 100) / 100;
  const double orangeLeft = 20 + 52 - orangeSold + orangeBack, appleLeft = 20 - appleSold;
  ASSERT_TRUE(model.OnSummaryGridDblClick(RowOf(model.SummaryGrid(), "果汁")));
  EXPECT_EQ(shown(model.DetailGrid(), "橙汁"),
            "橙汁|10.00|20.00|20.00|52.00|||||23.00|" + money(orangeLeft) + "|8.00|" +
                money(orangeSold) + "|1.00|" + money(orangeBack));
  EXPECT_EQ(
      shown(model.DetailGrid(), "苹果汁"),
      "苹果汁|||5.00|20.00|||||-2.00|" + money(appleLeft) + "|7.00|" + money(appleSold) + "||");
  // What the month end stored: the balances of 橙汁 and the cost of the delivery; the transfer
  // valued at the average and its two warehouses holding 25 and -2.
  EXPECT_EQ(Query("select round(sum(l_money)::numeric, 2) from ta_cb where l_CPID = 111"),
            Lines{money(orangeLeft)});
  EXPECT_EQ(Query("select l_cb, l_9005 from ta_55"), Lines{"19.2|19.2"});
  EXPECT_EQ(Query("select l_213 from ta_49"), Lines{"14.4"});
  EXPECT_EQ(Query("select p_stock_balance(111, $1, null, false, null, null)::text,"
                  " p_stock_balance(111, $2, null, false, null, null)::text",
                  {kWarehouse, kShop}),
            Lines{"25|-2"});

  // The stock detail of 橙汁's figures: the documents behind each, in every warehouse.
  const int orangeRow = RowOf(model.DetailGrid(), "橙汁");
  const struct {
    int col;
    Lines lines;
  } details[] = {
      {13, {"销售发货单 1|8.00|", "合 计|8.00|"}},
      {11,
       {"采购入库单 1|10.00|", "采购入库单 2|20.00|", "销售发货单 1|-8.00|", "销售退货单 1|1.00|",
        "合 计|23.00|"}},
      {12,
       {"采购入库单 1|10.00|", "采购入库单 2|20.00|", "销售发货单 1|-8.00|", "销售退货单 1|1.00|",
        "合 计|23.00|"}},
      {3, {"采购入库单 1|10.00|", "合 计|10.00|"}},
  };
  for (const auto& d : details) {
    const std::optional<QueryTreeModel::StockInputs> inputs =
        model.BeginStockDetail(orangeRow, d.col);
    ASSERT_TRUE(inputs) << d.col;
    EXPECT_EQ(inputs->storeId, 0);
    const QueryGrid list = StockDetailGrid(*inputs);
    Lines lines = list.Lines(1);
    for (std::string& line : lines)
      for (size_t tab; (tab = line.find('\t')) != std::string::npos;) line[tab] = '|';
    EXPECT_EQ(lines, d.lines) << d.col;
  }
  // The totals row is no product's.
  EXPECT_FALSE(model.BeginStockDetail(model.DetailGrid().Rows() - 1, 13));
}

// A designer who reorders the stock-cost query's columns and adds more than it had moves no
// figure the window reads: the costs the vouchers are made of are found by their fields' names,
// and every figure, wherever it stands, lists its documents under its own column.
TEST_F(QueryTreeModelTest, TheCostFiguresAreFoundWhereverADesignerMovedThem) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  CostAtTheirPrices();
  const std::string costs[] = {"期末金额", "销售成本", "退货成本"};
  const int deliveredPlaces[] = {12, 14, 16};
  QueryTreeModel delivered{app_};
  Open(delivered);
  ASSERT_TRUE(delivered.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(delivered.OnQuery());
  Lines totals;
  for (int i = 0; i < 3; ++i) {
    const QueryGrid& grid = delivered.SummaryGrid();
    totals.push_back(grid.Text(grid.Rows() - 1, deliveredPlaces[i]));
    EXPECT_EQ(delivered.SummaryTotal(costs[i]), totals.back()) << costs[i];
  }
  EXPECT_EQ(Trimmed(totals[1]), "9.00");

  // The figures in another order behind the name, then eight of the designer's own.
  ASSERT_NO_FATAL_FAILURE(Redesign({1, 13, 12, 15, 14, 11, 10, 2, 3, 4, 5, 6, 7, 8, 9}, 8));

  QueryTreeModel moved{app_};
  Open(moved);
  ASSERT_TRUE(moved.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(moved.OnQuery());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(moved.Columns().GridColumnNamed(costs[i]), deliveredPlaces[i]) << costs[i];
    EXPECT_EQ(moved.SummaryTotal(costs[i]), totals[i]) << costs[i];
  }
  EXPECT_EQ(moved.SummaryTotal("销售单价"), std::nullopt);

  ASSERT_TRUE(moved.OnSummaryGridDblClick(RowOf(moved.SummaryGrid(), "果汁")));
  const int orange = RowOf(moved.DetailGrid(), "橙汁");
  ASSERT_GT(orange, 0);
  ASSERT_EQ(moved.DetailGrid().Cols(), 2 + 23);
  for (int col = 2; col < moved.DetailGrid().Cols(); ++col) {
    const std::string name = moved.Columns().OfGridColumn(col)->caption;
    const std::optional<QueryTreeModel::StockInputs> inputs = moved.BeginStockDetail(orange, col);
    ASSERT_EQ(inputs.has_value(), name != "名称") << col << " " << name;
    if (!inputs) continue;
    EXPECT_EQ(Trimmed(inputs->caption), name) << col;
    EXPECT_EQ(inputs->tag, col) << name;
    EXPECT_EQ(Trimmed(inputs->product), "橙汁") << name;
  }
}

// A designer who reorders the stock-cost query and adds figures of its own: each figure's stock
// detail lists the documents behind that figure only, as the delivered query listed them under
// the same caption; a figure of the designer's lists the bills its items sum, and one made by a
// formula the documents of the columns it names.
TEST_F(QueryTreeModelTest, EachFigureListsItsOwnDocumentsInTheQueryADesignerConfirmed) {
  const std::string set = client_.accountSet().name(), w = std::to_string(kWarehouse);
  const auto save = [&](int32_t bill, const std::string& date, const test::FieldValues& head,
                        const std::vector<test::FieldValues>& rows) {
    EXPECT_GT(test::SaveBillByFields(set, bill, date, head, rows), 0) << bill << " " << date;
  };
  // 橙汁 bought before February and in it, received otherwise, sold and returned once.
  save(14, "2024-01-10", {{2, w}}, {{{88, "111"}, {72, "10"}, {3017, "2"}, {2017, "20"}}});
  save(14, "2024-02-03", {{2, w}}, {{{88, "111"}, {72, "20"}, {3017, "2"}, {2017, "40"}}});
  save(44, "2024-02-04", {{114, w}}, {{{179, "111"}, {182, "4"}, {183, "3"}, {187, "12"}}});
  Sale("2024-02-05", "张三", 7, {{111, 3, 2.5}});
  save(56, "2024-02-06", {{153, "7"}},
       {{{250, "111"}, {256, "1"}, {3080, "3"}, {267, "3"}, {1075, w}}});
  CostAtTheirPrices();
  const auto detailOf = [&](QueryTreeModel& model) {
    model.m_dtStart = QDate(2024, 2, 1);
    EXPECT_TRUE(model.ClickMark(CategoryTree::kRoot));
    EXPECT_TRUE(model.OnQuery());
    EXPECT_TRUE(model.OnSummaryGridDblClick(RowOf(model.SummaryGrid(), "果汁")));
    return RowOf(model.DetailGrid(), "橙汁");
  };

  // The delivered query's lists, by caption.
  std::map<std::string, Lines> listed;
  {
    QueryTreeModel delivered{app_};
    Open(delivered);
    const int orange = detailOf(delivered);
    ASSERT_GT(orange, 0);
    for (int col = 3; col < delivered.DetailGrid().Cols(); ++col)
      listed[delivered.Columns().OfGridColumn(col)->caption] =
          StockDetailLines(delivered, orange, col);
  }
  ASSERT_EQ(listed.size(), 14u);
  EXPECT_EQ(listed.at("销售数量"), (Lines{"销售发货单 1|3.00|", "合 计|3.00|"}));
  EXPECT_EQ(listed.at("期初数量"), (Lines{"采购入库单 1|10.00|", "合 计|10.00|"}));

  // The figures in another order behind the name, then two of the designer's own: the receipts of
  // the purchase and the other receipts in one, and their sum by a formula.
  treequerysql::TreeQueryDesign design =
      Reordered({1, 13, 12, 15, 14, 11, 10, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
  const auto placeOf = [&](const std::string& caption) {
    for (const treequerysql::GridRow& row : design.head)
      if (row[2] == caption) return row[1];
    ADD_FAILURE() << caption;
    return std::string();
  };
  design.head[15][2] = "入库数量";
  design.head[16][2] = "入库合计";
  design.head[16][12] = "[17]=[" + placeOf("采购入库数量") + "]+[" + placeOf("其他入库数量") + "]";
  std::vector<treequerysql::GridRow> received;
  for (const treequerysql::GridRow& item : design.items)
    if (item[2] == placeOf("采购入库数量") || item[2] == placeOf("其他入库数量")) {
      received.push_back(item);
      received.back()[1] = std::to_string(design.items.size() + received.size());
      received.back()[2] = "16";
    }
  ASSERT_EQ(received.size(), 5u);
  design.items.insert(design.items.end(), received.begin(), received.end());
  ASSERT_NO_FATAL_FAILURE(Confirm(design));
  const Lines receipts{"采购入库单 2|20.00|", "其他入库单 1|4.00|", "合 计|24.00|"};
  listed["入库数量"] = receipts;
  listed["入库合计"] = receipts;

  QueryTreeModel moved{app_};
  Open(moved);
  const int orange = detailOf(moved);
  ASSERT_GT(orange, 0);
  ASSERT_EQ(moved.DetailGrid().Cols(), 2 + 17);
  for (int col = 3; col < moved.DetailGrid().Cols(); ++col) {
    const std::string caption = moved.Columns().OfGridColumn(col)->caption;
    EXPECT_EQ(StockDetailLines(moved, orange, col), listed.at(caption)) << col << " " << caption;
  }
}

// A designer who moves the name behind the figures moves no name the window reads: a node's
// detail is titled by its name, and a product's figures open their documents under its name.
TEST_F(QueryTreeModelTest, TheNameIsReadWhereverADesignerMovedIt) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  CostAtTheirPrices();
  ASSERT_NO_FATAL_FAILURE(Redesign({2, 3, 4, 5, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0));

  QueryTreeModel moved{app_};
  Open(moved);
  const int name = moved.Columns().GridColumnNamed("名称");
  ASSERT_EQ(name, 6);
  ASSERT_TRUE(moved.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(moved.OnQuery());
  ASSERT_TRUE(moved.OnSummaryGridDblClick(RowOf(moved.SummaryGrid(), "果汁", name)));
  const std::string titled = "库存成本表 ─";
  ASSERT_EQ(moved.m_strTitle.rfind(titled, 0), 0u) << moved.m_strTitle;
  EXPECT_EQ(Trimmed(moved.m_strTitle.substr(titled.size())), "果汁");

  const int orange = RowOf(moved.DetailGrid(), "橙汁", name);
  ASSERT_GT(orange, 0);
  const int sold = moved.Columns().GridColumnNamed("销售数量");
  const std::optional<QueryTreeModel::StockInputs> inputs = moved.BeginStockDetail(orange, sold);
  ASSERT_TRUE(inputs);
  EXPECT_EQ(Trimmed(inputs->product), "橙汁");
  EXPECT_FALSE(moved.BeginStockDetail(orange, name));
}

TEST_F(QueryTreeModelTest, RightsThatCannotBeReadRefuseEveryGuardedCommand) {
  QueryTreeModel model{app_};
  Open(model);
  model.m_nRightQuery = model.m_nRightPrint = model.m_nRightExport = kRightUnread;
  EXPECT_FALSE(model.OnQuery());
  EXPECT_FALSE(model.OnDisplayModeClicked(1));
  EXPECT_FALSE(model.MayExport());
  EXPECT_EQ(Messages(), Lines(3, "您没有操作此功能的权限!"));
}

}  // namespace
}  // namespace koval::client::query
