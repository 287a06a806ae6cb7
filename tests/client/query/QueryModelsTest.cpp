// What the query windows compute without a screen: condition texts, column layouts, grids laid
// from answers, totals, summaries, sorting, the category tree's marks, account-book balances,
// chart periods and labels, layout files and print jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <filesystem>
#include <optional>

#include "client/query/BillList.h"
#include "client/query/BillQueryGrid.h"
#include "client/query/CategoryTree.h"
#include "client/query/ChartModel.h"
#include "client/query/HeadFilter.h"
#include "client/query/LayoutFiles.h"
#include "client/query/LedgerGrid.h"
#include "client/query/StockDetailModel.h"
#include "client/query/TreeQueryGrids.h"
#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TempFolder.h"

namespace koval::client::query {
namespace {

using Lines = std::vector<std::string>;

Variant Grid(int columns, const std::vector<std::vector<std::string>>& rows) {
  PackedGridWriter writer(columns);
  for (const auto& row : rows)
    for (const std::string& cell : row) writer.AddCell(cell);
  return writer.Finish();
}

// Head fields: id, state, name, kind, source table, source field.
HeadFieldList Heads(
    const std::vector<std::tuple<int, int, std::string, std::string, int, int>>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const auto& [id, state, name, kind, table, field] : rows)
    cells.push_back({std::to_string(id), std::to_string(state), name, kind, std::to_string(table),
                     std::to_string(field), "", "ll_" + std::to_string(id)});
  HeadFieldList heads;
  heads.Load(Grid(8, cells));
  return heads;
}

ColumnEntry Column(int id, const std::string& caption, int type, int align, int total,
                   int separator, int sourceTable = 0) {
  ColumnEntry column;
  column.fieldId = id;
  column.caption = column.upperCaption = caption;
  column.type = type;
  column.width = 80;
  column.align = align;
  column.total = total;
  column.separator = separator;
  column.sourceTable = sourceTable;
  column.decimals = 2;
  return column;
}

Lines RowsOf(const QueryGrid& grid, int from = 0) {
  return grid.Lines(from);
}

TEST(HeadFilter, EachConditionRowGivesItsClauseInRowOrder) {
  HeadFieldList heads = Heads({{7, 1, "客户", "组合框", 70, 3011},
                               {9, 1, "仓库", "编辑框", 72, 3013},
                               {11, 1, "备注", "编辑框", 0, 0},
                               {13, 0, "经手人", "编辑框", 0, 0}});
  heads.chosenIds = {12, 33, 0, 0};
  heads.chosenDetail = {0, 1, 0, 0};
  ConditionTexts texts{"", "一号库", "abc", "ignored"};
  // The window's own example: a combo clause, a detail-item clause and a contains clause.
  EXPECT_EQ(BuildHeadFilter(heads, texts, FilterFlavour::BillQuery),
            "and ll_7=12  and ll_9=33 and ll_11 like '%abc%'");
  struct Case {
    const char* why;
    int row;
    int chosen;
    int detail;
    std::string text;
    FilterFlavour flavour;
    std::string filter;
  } cases[] = {
      {"全部 on the combo adds nothing", 0, 0, 0, "", FilterFlavour::BillQuery,
       " and ll_9=33 and ll_11 like '%abc%'"},
      {"a chosen -1 adds nothing either", 0, -1, 0, "", FilterFlavour::BillQuery,
       " and ll_9=33 and ll_11 like '%abc%'"},
      {"an edit emptied after a choice adds nothing", 1, 33, 1, "", FilterFlavour::BillQuery,
       "and ll_7=12 and ll_11 like '%abc%'"},
      {"a chosen tree node takes its code and below", 1, 30000, 0, "饮料", FilterFlavour::BillQuery,
       "and ll_7=12  and  ll_9 in ( select l_id from ta_id where  l_tablenameid= 72 \t\t\t\t\t     "
       "  and l_code like (select l_code from ta_id where l_id =30000 and l_tablenameid=72 ) + "
       "'%')\t\t\t\t\t      and ll_11 like '%abc%'"},
      {"the locate dialog compares the node's id", 1, 30000, 0, "饮料", FilterFlavour::Locate,
       "and ll_7=12  and ll_9=30000 and ll_11 like '%abc%'"},
      {"a quote typed is a quote of the value", 2, 0, 0, "O'Neil", FilterFlavour::BillQuery,
       "and ll_7=12  and ll_9=33 and ll_11 like '%O''Neil%'"},
  };
  for (const Case& c : cases) {
    HeadFieldList changed = heads;
    ConditionTexts typed = texts;
    if (c.row != 2) {
      changed.chosenIds[c.row] = c.chosen;
      changed.chosenDetail[c.row] = c.detail;
    }
    if (c.row != 0) typed[c.row] = c.text;
    EXPECT_EQ(BuildHeadFilter(changed, typed, c.flavour), c.filter) << c.why;
  }
}

TEST(HeadFilter, RowsFiveToEightCountOnlyForMoreThanFourHeadFields) {
  HeadFieldList heads = Heads({{1, 1, "a", "组合框", 70, 1},
                               {2, 1, "b", "组合框", 70, 1},
                               {3, 1, "c", "组合框", 70, 1},
                               {4, 1, "d", "组合框", 70, 1},
                               {5, 1, "e", "组合框", 70, 1}});
  heads.chosenIds = {1, 2, 3, 4, 5};
  // Row 1 and rows 5 to 8 carry no blank in front.
  EXPECT_EQ(BuildHeadFilter(heads, {}, FilterFlavour::BillQuery),
            "and ll_1=1  and ll_2=2  and ll_3=3  and ll_4=4 and ll_5=5 ");
}

TEST(HeadFilter, TheCategoryConditionIsTheDetailItemOrEveryRowUnderTheNode) {
  EXPECT_EQ(TreeNodeFilter(230, 111, true, 9), " and l_230=111");
  EXPECT_EQ(
      TreeNodeFilter(230, 110, false, 9),
      " and  l_230 in ( select l_id from ta_9 where l_firstid in \t\t\t\t\t( select l_id from "
      "ta_id where  l_tablenameid= 8                  and l_code like (select l_code from "
      "ta_id where l_id =110 and l_tablenameid=8 ) + '%') )\t\t        ");
}

// A sales query's columns: product (a lookup), quantity and amount totalled with separators,
// and the partner head field shown as a condition.
class BillListTest : public ::testing::Test {
 protected:
  std::vector<ColumnEntry> gridHead{Column(230, "产品", 1, 1, 0, 0, 9),
                                    Column(236, "数量", 3, 7, 1, 1),
                                    Column(247, "金额", 3, 7, 1, 1)};
  HeadFieldList heads =
      Heads({{145, 1, "购货单位", "组合框", 70, 3011}, {151, 0, "结算单号", "编辑框", 0, 0}});

  // Three lines: two of bill 1 (audited, the second of order state 2), one of bill 2.
  std::vector<std::vector<std::string>> lines{{"1", "2024-02-05", "1", "1", "橙汁", "2.00000000",
                                               "1200.00000000", "甲公司", "111", "0", "0"},
                                              {"1", "2024-02-05", "1", "1", "苹果汁", "1.00000000",
                                               "4.00000000", "甲公司", "112", "0", "2"},
                                              {"2", "2024-02-06", "1", "0", "绿茶", "3.00000000",
                                               "30.00000000", "乙公司", "121", "0", "0"}};
  // The pages the list asked for, in order: the place it asked after and the lines.
  std::vector<std::pair<std::string, int>> asked;
  // The answer columns the list asked the totals of, each time it asked.
  std::vector<std::string> totalsAsked;

  // Answers each page with the lines that follow the place, as the bill-list service does (a
  // place here is the number of lines before it; a count of 0 asks for all of them); the call
  // numbered `failing` (from 1) does not complete.
  BillList::PageFetch Service(int failing = 0) {
    return [this, failing](const std::string& after, int count) -> std::optional<Variant> {
      asked.emplace_back(after, count);
      if (static_cast<int>(asked.size()) == failing) return std::nullopt;
      std::vector<std::vector<std::string>> rows;
      const size_t from = after.empty() ? 0 : std::stoul(after);
      for (size_t i = from; i < lines.size() && (count <= 0 || rows.size() < size_t(count)); ++i) {
        rows.push_back(lines[i]);
        rows.back().push_back("");
      }
      if (!rows.empty()) rows.back().back() = std::to_string(from + rows.size());
      return Grid(12, rows);
    };
  }

  // Answers the totals of every line, as the bill-list service does: the bills, then the sum of
  // each asked column's numbers and of their whole parts; does not complete when `fails`.
  BillList::TotalsFetch Totals(bool fails = false) {
    return [this, fails](const std::string& columns) -> std::optional<Variant> {
      totalsAsked.push_back(columns);
      if (fails) return std::nullopt;
      std::set<std::string> bills;
      for (const auto& line : lines) bills.insert(line[0]);
      std::vector<std::string> row{std::to_string(bills.size())};
      for (int column : {5, 6}) {
        double sum = 0;
        long long whole = 0;
        for (const auto& line : lines) {
          sum += std::stod(line[column]);
          whole += static_cast<long long>(std::stod(line[column]));
        }
        row.push_back(std::to_string(sum));
        row.push_back(std::to_string(whole));
      }
      return Grid(5, {row});
    };
  }

  BillList Run(bool twoHeaderRows, int failing = 0, bool totalsFail = false) {
    const BillQueryColumns columns = BuildBillQueryColumns(gridHead, heads, std::nullopt);
    QueryGrid layout;
    LayOutBillQueryGrid(layout, columns, twoHeaderRows);
    BillList list;
    list.Reset(columns, layout, twoHeaderRows);
    list.Start(QDate(2024, 2, 1), QDate(2024, 2, 29), Service(failing), Totals(totalsFail));
    return list;
  }
};

TEST_F(BillListTest, ColumnsAndFieldListsFollowTheSetColumnFile) {
  struct Case {
    const char* why;
    std::optional<std::vector<int>> shown;
    std::string gridIds, headIds;
    int cols;
  } cases[] = {
      {"without the file every column", std::nullopt, "230,236,247", "145", 6},
      {"the file's ids and the first column", std::vector<int>{236}, "230,236", "", 4},
      {"an id the query no longer has is ignored", std::vector<int>{999, 145}, "230", "145", 4},
  };
  for (const Case& c : cases) {
    const BillQueryColumns columns = BuildBillQueryColumns(gridHead, heads, c.shown);
    EXPECT_EQ(columns.gridIds, c.gridIds) << c.why;
    EXPECT_EQ(columns.headIds, c.headIds) << c.why;
    EXPECT_EQ(columns.GridCols(), c.cols) << c.why;
  }
  const BillQueryColumns all = BuildBillQueryColumns(gridHead, heads, std::nullopt);
  EXPECT_EQ(all.lookupCols, (std::vector<std::pair<int, int>>{{2, 1}}));
  QueryGrid grid;
  LayOutBillQueryGrid(grid, all, false);
  EXPECT_EQ(RowsOf(grid),
            (Lines{"制单日期\t单据号\t产品\t数量\t金额\t购货单位", "\t\t合    计\t\t\t"}));
  EXPECT_EQ(grid.ColWidth(2), 1200);
  LayOutBillQueryGrid(grid, all, true);
  EXPECT_EQ(grid.FixedRows(), 2);
  EXPECT_EQ(RowsOf(grid, 0)[0], "制单日期\t单号\t产品\t数量\t金额\t购货单位");
}

TEST_F(BillListTest, AnAnswerBecomesLinesWithMarksColoursTotalsAndTheBillCount) {
  BillList list = Run(false);
  list.FetchAll();
  ASSERT_TRUE(list.Complete());
  EXPECT_FALSE(list.RunFailed());
  EXPECT_EQ(GridLines(list, 1), (Lines{" 2024-02-05 [审]\t1\t橙汁\t2.00\t1,200.00\t甲公司",
                                       " 2024-02-05 [审]\t1\t苹果汁\t1.00\t4.00\t甲公司",
                                       " 2024-02-06 \t2\t绿茶\t3.00\t30.00\t乙公司",
                                       "共2张单据\t\t合    计\t6.00\t1,234.00\t"}));
  EXPECT_EQ(list.CellColour(2, 1), Rgb(147, 205, 249));
  EXPECT_EQ(list.CellColour(2, 0), kNoColour);
  EXPECT_EQ(list.CellColour(1, 1), kNoColour);
  EXPECT_EQ(list.RowValues(0), (std::vector<int32_t>{111, 112, 121}));
  EXPECT_EQ(list.RowValues(2), (std::vector<int32_t>{0, 2, 0}));
  EXPECT_EQ(CopiedValuesText(list.RowValues(0)), "111;112;121;");
  EXPECT_EQ(CopiedValuesText(list.RowValues(3)), "");

  const BillQueryColumns columns = BuildBillQueryColumns(gridHead, heads, std::nullopt);
  const QueryGrid summary = BuildBillSummary(list, columns, false);
  EXPECT_EQ(RowsOf(summary),
            (Lines{"制单日期\t单据号\t数量\t金额", " 2024-02-05 [审]\t1\t3.00\t1,204.00",
                   " 2024-02-06 \t2\t3.00\t30.00", "共2张单据\t  合    计\t6.00\t1,234.00"}));

  lines.clear();
  BillList empty = Run(false);
  empty.FetchAll();
  // Zero totals show empty, as every zero of a separated column does.
  EXPECT_EQ(GridLines(empty, 1), (Lines{"共0张单据\t\t合    计\t\t\t"}));
}

TEST_F(BillListTest, LinesArrivePageByPageInTheServicesOrder) {
  // Bills on many days: the list asks for a page at a time, each after the last line of the one
  // before, and shows every line once, in order.
  lines.clear();
  for (int day = 1; day <= 29; ++day)
    for (int bill : {2 * day - 1, 2 * day}) {
      char date[16];
      std::snprintf(date, sizeof date, "2024-02-%02d", day);
      lines.push_back({std::to_string(bill), date, "1", "0", "橙汁", "1.00000000", "2.00000000",
                       "甲公司", "111", "0", "0"});
    }
  BillList list = Run(false);
  EXPECT_EQ(list.Rows(), 1);
  EXPECT_TRUE(list.CanFetchMore());
  // The first screen's worth, and no more; asked for, the whole run's totals follow it: the
  // bills, the quantities and the amounts of all 58 lines.
  const std::string totals = "共58张单据\t\t合    计\t58.00\t116.00\t";
  list.FetchMore(5);
  EXPECT_FALSE(list.Complete());
  EXPECT_EQ(list.LineCount(), 5);
  EXPECT_TRUE(list.TotalsPending());
  EXPECT_EQ(list.Rows(), 1 + 5);
  EXPECT_TRUE(list.FetchTotals());
  EXPECT_FALSE(list.TotalsPending());
  EXPECT_EQ(list.Rows(), 1 + 5 + 1);
  EXPECT_EQ(GridLines(list, 1).back(), totals);
  EXPECT_EQ(totalsAsked, std::vector<std::string>{"5,6"});
  list.FetchMore(20);
  EXPECT_EQ(list.LineCount(), 25);
  EXPECT_EQ(GridLines(list, 1).back(), totals);
  list.FetchMore(500);
  ASSERT_TRUE(list.Complete());
  EXPECT_EQ(list.LineCount(), 58);
  EXPECT_EQ(GridLines(list, 1).back(), totals);
  for (int r = 1; r <= 58; ++r) EXPECT_EQ(list.Text(r, 1), std::to_string(r)) << r;
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"", 5}, {"5", 20}, {"25", 500}}));
  // The totals were asked for once.
  EXPECT_TRUE(list.FetchTotals());
  EXPECT_EQ(totalsAsked.size(), 1u);
  EXPECT_EQ(list.Calls(), 4);

  // Every line wanted after a page that came back full: one more call asks for all that follow.
  lines.resize(50);
  asked.clear();
  totalsAsked.clear();
  BillList whole = Run(false);
  whole.FetchMore(50);
  EXPECT_FALSE(whole.Complete());
  whole.FetchAll();
  EXPECT_TRUE(whole.Complete());
  EXPECT_EQ(whole.LineCount(), 50);
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, int>>{{"", 50}, {"50", BillList::kEveryLine}}));

  // A run its first page holds whole totals its own lines and asks for nothing more.
  lines.resize(3);
  totalsAsked.clear();
  BillList short_ = Run(false);
  short_.FetchMore(50);
  EXPECT_TRUE(short_.Complete());
  EXPECT_FALSE(short_.TotalsPending());
  EXPECT_TRUE(short_.FetchTotals());
  EXPECT_EQ(GridLines(short_, 1).back(), "共3张单据\t\t合    计\t3.00\t6.00\t");
  EXPECT_TRUE(totalsAsked.empty());
}

TEST_F(BillListTest, AFailedPageEndsTheRunWithoutTotals) {
  struct Case {
    const char* why;
    int failing;
    bool totalsFail;
    int linesKept;
  } cases[] = {{"the first page does not complete", 1, false, 0},
               {"the second does not: the first page's line stays", 2, false, 1},
               {"the totals do not: the first page's line stays", 0, true, 1}};
  for (const Case& c : cases) {
    asked.clear();
    BillList list = Run(false, c.failing, c.totalsFail);
    list.FetchMore(1);
    EXPECT_EQ(list.FetchTotals(), c.failing != 1 && !c.totalsFail) << c.why;
    list.FetchAll();
    EXPECT_TRUE(list.Complete()) << c.why;
    EXPECT_TRUE(list.RunFailed()) << c.why;
    EXPECT_FALSE(list.CanFetchMore()) << c.why;
    // Neither a totals row claiming "共0张单据" for a period that was never read.
    EXPECT_EQ(list.Rows(), list.FixedRows() + c.linesKept) << c.why;
  }
}

// The list reads its figures as the database wrote them, exponents included, and shows and adds
// up each; a figure that is none is told and ends the run as a failed page does, never shown as
// 0 nor added up from the number it begins with.
TEST_F(BillListTest, FiguresReadAsTheDatabaseWroteThemAndOneThatIsNoneIsTold) {
  ui::MessageRecorder messages;
  lines[0][5] = "2e+00";
  lines[0][6] = "1.2e+03";
  lines[2][6] = "3e+01";
  BillList list = Run(false);
  list.FetchAll();
  EXPECT_FALSE(list.RunFailed());
  EXPECT_EQ(GridLines(list, 1), (Lines{" 2024-02-05 [审]\t1\t橙汁\t2.00\t1,200.00\t甲公司",
                                       " 2024-02-05 [审]\t1\t苹果汁\t1.00\t4.00\t甲公司",
                                       " 2024-02-06 \t2\t绿茶\t3.00\t30.00\t乙公司",
                                       "共2张单据\t\t合    计\t6.00\t1,234.00\t"}));
  EXPECT_TRUE(messages.Messages().empty());
  for (const char* bad : {"30abc", "1e", "NaN"}) {
    lines[2][6] = bad;
    BillList spoilt = Run(false);
    spoilt.FetchAll();
    EXPECT_TRUE(spoilt.RunFailed()) << bad;
    EXPECT_EQ(spoilt.LineCount(), 2) << bad;
    EXPECT_FALSE(spoilt.EndsWithTotals()) << bad;
  }
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_EQ(messages.Messages()[0].text, "服务器返回的数值无效: 30abc");
}

TEST_F(BillListTest, EveryLineShowsItsOwnCellsWhateverRepeats) {
  // Bills of two lines each, more of them and of products than a column keeps texts of; a
  // partner name on every line but a long one on every third; lookup ids of either sign.
  lines.clear();
  const std::string longName = "长名称" + std::string(300, 'x');
  auto product = [](int i) {
    return "产品" + std::string(i % 2 ? 150 : 0, '-') + std::to_string(i);
  };
  auto partner = [&](int i) { return i % 3 ? std::string("甲公司") : longName; };
  auto id = [](int i) { return i % 2 ? -i : i * 100000; };
  constexpr int kLines = 10000;
  for (int i = 0; i < kLines; ++i)
    lines.push_back({std::to_string(i / 2 + 1), "2024-02-05", "1", "0", product(i), "1.00000000",
                     "2.00000000", partner(i), std::to_string(id(i)), "0", "0"});
  BillList list = Run(false);
  list.FetchAll();
  ASSERT_EQ(list.LineCount(), kLines);
  std::vector<int32_t> ids;
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(list.Text(1 + i, 0), " 2024-02-05 ") << i;
    ASSERT_EQ(list.Text(1 + i, 1), std::to_string(i / 2 + 1)) << i;
    ASSERT_EQ(list.Text(1 + i, 2), product(i)) << i;
    ASSERT_EQ(list.Text(1 + i, 4), "2.00") << i;
    ASSERT_EQ(list.Text(1 + i, 5), partner(i)) << i;
    ids.push_back(id(i));
  }
  EXPECT_EQ(list.RowValues(0), ids);
  EXPECT_EQ(list.RowValue(2, kLines), 0);
  EXPECT_EQ(GridLines(list, 1).back(), "共5000张单据\t\t合    计\t10,000.00\t20,000.00\t");
}

TEST_F(BillListTest, TwoHeaderRowsPadOddRowsAndShiftTheRowValues) {
  BillList list = Run(true);
  list.FetchAll();
  ASSERT_EQ(list.Rows(), 6);
  // Rows 3 and 5 are odd: a blank by alignment (left-aligned product after, right-aligned
  // numbers before).
  EXPECT_EQ(list.Text(3, 2), "苹果汁 ");
  EXPECT_EQ(list.Text(3, 3), " 1.00");
  EXPECT_EQ(list.Text(2, 2), "橙汁");
  // Entry r - 1 belongs to grid row r: the first line's value is entry 1.
  EXPECT_EQ(list.RowValues(0), (std::vector<int32_t>{0, 111, 112, 121}));
}

TEST_F(BillListTest, AFirstColumnTotalledPutsTheLabelInColumnOne) {
  gridHead[0].total = 1;
  BillList list = Run(false);
  list.FetchAll();
  EXPECT_EQ(list.Text(list.Rows() - 1, 1), "合 计");
  EXPECT_EQ(list.Text(list.Rows() - 1, 2), "");
}

// Where the columns of the query grids stand, whatever the definition's alignment: a name (an
// entry of another table) or a text left (centred where defined so), a figure right, a date as
// defined; the same in a bill query's lines, a ledger and a tree query's both grids.
TEST(QueryColumnAlignment, NamesStandLeftFiguresRightAndDatesAsDefined) {
  auto column = [](const char* caption, int type, int32_t source, int align) {
    ColumnEntry entry;
    entry.caption = caption;
    entry.type = type;
    entry.sourceTable = source;
    entry.align = align;
    entry.width = 80;
    return entry;
  };
  const std::vector<ColumnEntry> defined = {column("名称", 1, 0, 7), column("往来单位", 2, 70, 7),
                                            column("数量", 3, 0, 1), column("张数", 2, 0, 4),
                                            column("日期", 4, 0, 7), column("年", 1, 0, 4)};
  const std::vector<int> shown = {1, 1, 7, 7, 7, 4};
  QueryGrid ledger;
  LayOutLedgerGrid(ledger, LedgerColumns{defined, static_cast<int>(defined.size())}, false);
  QueryGrid summary, detail;
  LayOutTreeQueryGrids(summary, detail, TreeQueryColumns{defined, 8}, false);
  HeadFieldList noHeads;
  const BillQueryColumns bill = BuildBillQueryColumns(defined, noHeads, std::nullopt);
  QueryGrid lines;
  LayOutBillQueryGrid(lines, bill, false);
  for (size_t i = 0; i < defined.size(); ++i) {
    const int col = static_cast<int>(i);
    // The ledger's first column stays centred under its heading, as it always stood.
    if (i > 0) EXPECT_EQ(ledger.ColAlignment(col + 1), shown[i]) << defined[i].caption;
    EXPECT_EQ(summary.ColAlignment(col + 2), shown[i]) << defined[i].caption;
    EXPECT_EQ(detail.ColAlignment(col + 2), shown[i]) << defined[i].caption;
    EXPECT_EQ(lines.ColAlignment(col + 2), shown[i]) << defined[i].caption;
  }
}

TEST(BillQueryCopy, PastedRowsTakeTheirFieldsFromFixedColumns) {
  QueryGrid grid;
  grid.SetCols(14);
  grid.SetRows(2);
  for (int c = 0; c < 14; ++c) grid.SetText(1, c, "c" + std::to_string(c));
  // Row 0 is a heading row of the grid: copying starts at row 1.
  EXPECT_EQ(CopiedRowsText(QueryGridRows(grid)),
            " \t1\tc2\tc3\tc4\tc5\tc6\tc8\t\tc7\t\t\tc10\tc12\tc13;");
  grid.SetCols(5);
  EXPECT_EQ(CopiedRowsText(QueryGridRows(grid)), " \t1\tc2\tc3\tc4" + std::string(8, '\t') + ";");
}

class TreeQueryGridsTest : public ::testing::Test {
 protected:
  // A rate, computed by dividing one figure by another.
  static ColumnEntry Rate(int id, const std::string& caption, const std::string& formula) {
    ColumnEntry column = Column(id, caption, 3, 7, 0, 0);
    column.formula = formula;
    return column;
  }
  TreeQueryColumns columns{{Column(1, "名称", 1, 1, 0, 0), Column(2, "数量", 3, 7, 1, 1),
                            Rate(3, "毛利率", "[3]=[2]/[4]")},
                           8};
  // Two nodes (ids are multiples of 10000), an item of the first, the totals row.
  std::string answer =
      "10000\t0\t1\t饮料\t10.00\t0.50\t\t;"
      "10001\t1\t2\t饮料\\橙汁\t4.00\t0.25\t\t;"
      "20000\t0\t1\t食品\t6.00\t0.10\t\t;"
      "0\t0\t1\t合   计\t16.00\t0.30\t\t;";

  QueryGrid Run(int mode, const std::string& checked, int kind = 8, bool flat = false,
                int* current = nullptr) {
    QueryGrid summary, detail;
    LayOutTreeQueryGrids(summary, detail, columns, false);
    TreeRunOptions options;
    options.displayMode = mode;
    options.checkedIds = checked;
    options.moduleKind = kind;
    options.flatList = flat;
    const int row = FillTreeQuerySummary(summary, columns, answer, options);
    if (current) *current = row;
    return summary;
  }
};

TEST_F(TreeQueryGridsTest, RowsFollowTheMarksAndTheDisplayMode) {
  struct Case {
    const char* why;
    int mode;
    std::string checked;
    bool flat;
    std::vector<std::string> names;
  } cases[] = {
      {"全部 shows the marked rows and the totals row",
       0,
       ",10000,10001,",
       false,
       {"饮料", "饮料\\橙汁", "合   计"}},
      {"总账 shows the first level", 1, ",10000,10001,20000,", false, {"饮料", "食品", "合   计"}},
      {"明细 shows the detail rows", 2, ",10000,10001,20000,", false, {"饮料\\橙汁", "合   计"}},
      {"nothing marked leaves the totals row", 0, "", false, {"合   计"}},
      {"a flat list shows every row", 0, "", true, {"饮料", "饮料\\橙汁", "食品", "合   计"}},
  };
  for (const Case& c : cases) {
    const QueryGrid grid = Run(c.mode, c.checked, 8, c.flat);
    std::vector<std::string> names;
    for (int r = 1; r < grid.Rows(); ++r) names.emplace_back(text::Trim(grid.Text(r, 2)));
    EXPECT_EQ(names, c.names) << c.why;
  }
}

TEST_F(TreeQueryGridsTest, NumbersRatesAndPaddingOfTheSummary) {
  int current = 0;
  const QueryGrid grid = Run(0, ",10000,10001,", 8, false, &current);
  // Running numbers, none on the totals row; node rows and the totals row show no rate; odd
  // rows (the first one too) carry blanks by alignment.
  EXPECT_EQ(RowsOf(grid, 1), (Lines{"  \t 1 \t饮料 \t 10.00\t ", " \t2\t饮料\\橙汁\t4.00\t0.25",
                                    "  \t  \t合   计 \t 4.00\t "}));
  EXPECT_EQ(grid.RowData(2), 10001);
  EXPECT_EQ(current, 3);
  // A tree query without detail keeps its rates.
  EXPECT_EQ(text::Trim(Run(0, ",10000,", 9).Text(1, 4)), "0.50");
}

// A rate is the column its formula computes by a division, whatever its caption says: the
// summary's node rows show none and the detail's totals row keeps it; a figure no division
// computes is summed and shown as any other, whatever its caption.
TEST_F(TreeQueryGridsTest, ARateIsTheColumnItsFormulaDividesWhateverItsCaption) {
  struct Case {
    const char* caption;
    const char* formula;
    const char* onNode;  // the first node's cell in the summary
    bool keptOnDetailTotals;
  };
  const Case cases[] = {
      {"毛利率", "[3]=[2]/[4]", "", true},       {"毛利", "[3]=[2]/[4]", "", true},
      {"单位成本", "[3]=[5]/[2]/[4]", "", true}, {"毛利率", "", "0.50", false},
      {"折扣率", "[3]=[2]*[4]", "0.50", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.formula);
    columns.columns[2] = Rate(3, c.caption, c.formula);
    EXPECT_EQ(text::Trim(Run(0, ",10000,10001,").Text(1, 4)), c.onNode);
    QueryGrid summary, detail;
    LayOutTreeQueryGrids(summary, detail, columns, false);
    TreeRunOptions options;
    options.flatList = true;
    FillTreeQueryDetail(detail, columns, answer, options);
    EXPECT_EQ(!text::Trim(detail.Text(detail.Rows() - 1, 4)).empty(), c.keptOnDetailTotals);
  }
}

// The name is the field that shows a field of the tree, wherever the designer put it and
// whatever text field stands before it: the node rows read by it show no rate, even one in first
// place, the detail's totals row keeps the label, a sort keeps a node's indent and takes a
// figure in first place either way, and a run without detail that answers only its totals row
// keeps only their label.
TEST_F(TreeQueryGridsTest, TheRowsNameIsTheTreesFieldWhereverItStands) {
  ColumnEntry name = Column(3, "名称", 1, 1, 0, 0, 8);
  name.sourceField = 9;
  columns = {{Rate(1, "毛利率", "[1]=[4]/[5]"), Column(2, "备注", 1, 1, 0, 0), name,
              Column(4, "数量", 3, 7, 1, 1)},
             8};
  answer =
      "10000\t0\t1\t0.50\t\t饮料\t10.00\t\t;"
      "10001\t1\t2\t0.25\t\t饮料\\橙汁\t4.00\t\t;"
      "10100\t0\t2\t0.40\t\t  冷饮\t5.00\t\t;"
      "20000\t0\t1\t0.10\t\t食品\t6.00\t\t;"
      "0\t0\t1\t0.30\t\t合   计\t16.00\t\t;";
  // Rate, note, name and quantity of each row, trimmed.
  auto cells = [](const QueryGrid& grid) {
    Lines rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      std::string row;
      for (int c = 2; c < grid.Cols(); ++c)
        row += (c == 2 ? "" : "|") + std::string(text::Trim(grid.Text(r, c)));
      rows.push_back(row);
    }
    return rows;
  };
  EXPECT_EQ(cells(Run(0, ",10000,10001,")),
            (Lines{"||饮料|10.00", "0.25||饮料\\橙汁|4.00", "||合   计|4.00"}));
  // The detail's totals row keeps the label, the rate and the totalled figure.
  QueryGrid summary, detail;
  LayOutTreeQueryGrids(summary, detail, columns, false);
  TreeRunOptions options;
  options.flatList = true;
  FillTreeQueryDetail(detail, columns, answer, options);
  EXPECT_EQ(cells(detail).back(), "0.30||合   计|16.00");
  // Sorted by a figure, a node's name keeps its indent.
  QueryGrid sorted = Run(0, "", 8, true);
  SortTreeQueryGrid(sorted, columns, 5, true, false);
  const Lines names = RowsOf(sorted, 1);
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& line) {
    return line.find("\t  冷饮") != std::string::npos;
  })) << testing::PrintToString(names);
  // A figure in first place sorts downwards too: the highest rate shown, 冷饮's, comes first.
  QueryGrid downwards = Run(0, "", 8, true);
  EXPECT_EQ(SortTreeQueryGrid(downwards, columns, 2, false, false), 1);
  EXPECT_EQ(text::Trim(downwards.Text(1, 4)), "冷饮");
  answer = "0\t0\t1\t0.30\t\t合   计\t16.00\t\t;";
  EXPECT_EQ(cells(Run(0, "", 9)), Lines{"||合   计|"});
}

// The totals row sums the shown nodes that hold items, written as the server writes its sums: an
// integer column whole, a separated one with its decimals, a zero blank; the label stays, and
// with every row shown the server's own totals stand.
TEST_F(TreeQueryGridsTest, TheTotalsRowSumsTheShownNodesHoldingItems) {
  columns = {
      {Column(1, "名称", 1, 1, 0, 0), Column(2, "件数", 2, 7, 1, 1), Column(3, "金额", 3, 7, 1, 1)},
      8};
  answer =
      "10000\t0\t1\t饮料\t1,502\t1,500.25\t\t;"
      "10001\t1\t2\t饮料\\橙汁\t1,000\t1,000.25\t\t;"
      "10002\t1\t2\t饮料\\可乐\t502\t500.00\t\t;"
      "20000\t1\t1\t食品\t7\t\t\t;"
      "0\t0\t1\t合   计\t9,999\t9,999.99\t\t;";
  struct Case {
    const char* why;
    std::string checked;
    std::string totals;
  } cases[] = {
      {"a parent node adds nothing of its own", ",10000,10001,10002,", "合   计|1,502|1,500.25"},
      {"one node holding items", ",10001,", "合   计|1,000|1,000.25"},
      {"an empty cell counts 0", ",10002,20000,", "合   计|509|500.00"},
      {"nothing holding items sums to blanks", ",10000,", "合   计||"},
      {"every row shown", ",10000,10001,10002,20000,", "合   计|9,999|9,999.99"},
  };
  for (const Case& c : cases) {
    const QueryGrid grid = Run(1, c.checked);
    std::string totals;
    for (int col = 2; col < grid.Cols(); ++col)
      totals += (col > 2 ? "|" : "") + std::string(text::Trim(grid.Text(grid.Rows() - 1, col)));
    EXPECT_EQ(totals, c.totals) << c.why;
  }
}

TEST_F(TreeQueryGridsTest, SortingKeepsTheTotalsRowLastAndRenumbers) {
  QueryGrid grid = Run(0, "", 8, true);
  ASSERT_EQ(SortTreeQueryGrid(grid, columns, 3, true, false), 1);
  Lines names;
  for (int r = 1; r < grid.Rows(); ++r)
    names.push_back(grid.Text(r, 1) + "|" + std::string(text::Trim(grid.Text(r, 2))));
  EXPECT_EQ(names, (Lines{"1|饮料\\橙汁", "2|食品", "3|饮料", "|合   计"}));
  EXPECT_EQ(grid.RowData(1), 10001);
  ASSERT_EQ(SortTreeQueryGrid(grid, columns, 3, false, false), 1);
  EXPECT_EQ(text::Trim(grid.Text(1, 2)), "饮料");
  EXPECT_EQ(SortTreeQueryGrid(grid, columns, 2, false, false), 0);
}

// The figures pair up in the definition's order, a text between them or not.
TEST_F(TreeQueryGridsTest, StockDetailTakesTheDecimalsOfAColumnPair) {
  // Grid column c is definition column c - 2; its decimals are c here, types as listed.
  const struct {
    const char* what;
    std::vector<int> types;
    int col;
    std::pair<int, int> decimals;
  } cases[] = {
      {"a quantity, after the name", {1, 3, 3, 3, 3, 3}, 5, {5, 6}},
      {"its amount", {1, 3, 3, 3, 3, 3}, 6, {5, 6}},
      {"the last figure, alone", {1, 3, 3, 3, 3, 3}, 7, {7, 7}},
      {"a quantity after a text", {1, 3, 3, 1, 3, 3}, 6, {6, 7}},
      {"an amount after a text", {1, 3, 3, 1, 3, 3}, 7, {6, 7}},
      {"integers count", {1, 2, 3, 1, 1, 1}, 3, {3, 4}},
  };
  for (const auto& c : cases) {
    TreeQueryColumns columns;
    for (size_t i = 0; i < c.types.size(); ++i) {
      columns.columns.push_back(Column(static_cast<int>(i), "c", c.types[i], 7, 0, 0));
      columns.columns.back().decimals = static_cast<int>(i) + 2;
    }
    EXPECT_EQ(StockDetailDecimals(columns, c.col), c.decimals) << c.what;
  }
}

TEST(CategoryTree, MarksListLeavesAndTopLevelNodes) {
  CategoryTree tree;
  auto row = [](int node, int level, const char* name, int detail, const char* t1, const char* t2,
                int number, const char* code, const char* mnemonic) {
    return std::vector<std::string>{std::to_string(node),
                                    std::to_string(level),
                                    name,
                                    std::to_string(detail),
                                    t1,
                                    t2,
                                    "",
                                    "",
                                    std::to_string(number),
                                    "产品资料",
                                    code,
                                    mnemonic};
  };
  ASSERT_TRUE(tree.Load(Grid(12, {row(100, 1, "饮料", 0, "", "", 0, "001", ""),
                                  row(110, 2, "果汁", 0, "", "", 0, "001001", ""),
                                  row(110, 2, "橙汁", 111, "大", "瓶", 1, "001001", "cz"),
                                  row(110, 2, "苹果汁", 112, "", "", 2, "001001", "pgz"),
                                  row(200, 1, "食品", 0, "", "", 0, "002", "")})));
  Lines texts;
  for (int item : tree.DisplayOrder()) texts.push_back(tree.Text(item));
  EXPECT_EQ(texts, (Lines{"产品资料", "001 饮料", "001001 果汁", "001001001 橙汁 大 瓶  ",
                          "001001 苹果汁", "002 食品"}));
  const int root = CategoryTree::kRoot, drinks = 1, juice = 2, orange = 3, apple = 4;

  tree.ClickMark(root);
  EXPECT_EQ(tree.CollectCheckedIds(), "-1,100,110,111,112,200,");
  EXPECT_EQ(tree.BuildTreeIdList(), ",100,111,112,200,");
  tree.ClickMark(root);
  EXPECT_EQ(tree.BuildTreeIdList(), ",");
  EXPECT_EQ(tree.CollectCheckedIds(), "");

  // Unmarking a leaf whose node is still marked keeps its id.
  tree.ClickMark(juice);
  tree.ClickMark(orange);
  EXPECT_EQ(tree.BuildTreeIdList(), ",111,112,");
  EXPECT_FALSE(tree.IsMarked(orange));

  // The right button's unmark takes the top-level node off the list as the left button's does,
  // so an item that shows unmarked is never sent.
  tree.ClickMark(juice);
  tree.RightClickMark(drinks);
  tree.RightClickMark(drinks);
  EXPECT_FALSE(tree.IsMarked(drinks));
  EXPECT_EQ(tree.BuildTreeIdList(), ",");
  tree.RightClickMark(drinks);
  EXPECT_EQ(tree.BuildTreeIdList(), ",100,");
  tree.ClickMark(drinks);
  EXPECT_EQ(tree.BuildTreeIdList(), ",");

  // Picked ids are each looked for in the whole tree, whatever their order: every id listed is
  // marked.
  tree.MarkPicked({112, 111}, false);
  EXPECT_TRUE(tree.IsMarked(apple));
  EXPECT_TRUE(tree.IsMarked(orange));
  EXPECT_EQ(tree.BuildTreeIdList(), ",112,111,");
}

TEST(CategoryTree, AnswerWithoutRowsLeavesTheRootWithAnEmptyText) {
  CategoryTree tree;
  ASSERT_TRUE(tree.Load(Grid(8, {})));
  EXPECT_EQ(tree.Count(), 1);
  EXPECT_EQ(tree.Text(CategoryTree::kRoot), "");
  EXPECT_FALSE(tree.ClickMark(CategoryTree::kRoot));
  ASSERT_TRUE(tree.Load(Grid(8, {{"7", "1", "仓库甲", "0", "仓库甲", "-2", "仓库", ""}})));
  EXPECT_TRUE(tree.FlatList());
}

TEST(CategoryTree, ATreeNeverLoadedTakesClicksWithoutMarkingAnything) {
  CategoryTree tree;
  EXPECT_FALSE(tree.ClickMark(CategoryTree::kRoot));
  tree.RightClickMark(CategoryTree::kRoot);
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.CollectCheckedIds(), "");
}

class LedgerGridTest : public ::testing::Test {
 protected:
  static Variant Definitions() {
    auto def = [](const char* name, const char* type, int align, int separator) {
      std::vector<std::string> row(30);
      row[5] = name;
      row[6] = type;
      row[8] = "40";
      row[9] = std::to_string(align);
      row[14] = std::to_string(separator);
      row[24] = name;
      return row;
    };
    return Grid(
        30, {def("年", "varchar", 4, 0), def("月", "varchar", 4, 0), def("日", "varchar", 4, 0),
             def("摘要", "varchar", 1, 0), def("借方", "float", 7, 1), def("贷方", "float", 7, 1),
             def("余额", "float", 7, 1)});
  }
  static Variant Lines() {
    return Grid(
        8, {{"", "", "", "上年结转", "100.00000000", "0.00000000", "100.00000000", "0"},
            {"2024", "2", "10", "销售出库单", "0.00000000", "80.00000000", "-80.00000000", "1"},
            {"2024", "2", "", "本月合计", "0.00000000", "80.00000000", "-80.00000000", "0"},
            {"", "", "", "累  计", "250.00000000", "80.00000000", "170.00000000", "0"}});
  }
};

TEST_F(LedgerGridTest, TheBalanceRunsAndTotalLinesRepeatIt) {
  const LedgerColumns columns = ReadLedgerColumns(Definitions());
  ASSERT_EQ(columns.columns.size(), 8u);
  EXPECT_EQ(columns.columns[3].caption, "单据号");
  QueryGrid grid;
  LayOutLedgerGrid(grid, columns, false);
  EXPECT_EQ(grid.Cols(), 9);
  EXPECT_EQ(grid.Lines(0, 1)[0], "年\t月\t日\t单据号\t摘要\t借方\t贷方\t余额");
  FillLedgerGrid(grid, columns, Lines(), true, false);
  // Every odd line carries the blanks that keep equal cells of neighbouring lines apart, the
  // first one too.
  EXPECT_EQ(grid.Lines(1, 1),
            (std::vector<std::string>{"  \t  \t  \t  \t上年结转 \t \t \t 100.00",
                                      "2024\t2\t10\t1\t销售出库单\t\t80.00\t20.00",
                                      " 2024 \t 2 \t  \t  \t本月合计 \t \t 80.00\t 20.00",
                                      "\t\t\t\t累  计\t250.00\t80.00\t20.00"}));
  EXPECT_EQ(grid.RowData(2), 1);
  // The summary book leaves the bill-number column empty.
  FillLedgerGrid(grid, columns, Lines(), false, false);
  EXPECT_EQ(grid.Text(2, 4), "");
}

// The ledger reads its figures as the database wrote them, exponents included; a figure that is
// none is told and shows no lines, never a balance run on from 0 or from the number it begins
// with.
TEST_F(LedgerGridTest, FiguresReadAsTheDatabaseWroteThemAndOneThatIsNoneIsTold) {
  ui::MessageRecorder messages;
  const LedgerColumns columns = ReadLedgerColumns(Definitions());
  QueryGrid grid;
  LayOutLedgerGrid(grid, columns, false);
  auto lines = [](const std::string& debit, const std::string& balance) {
    return Grid(8, {{"", "", "", "上年结转", "0", "0", "1e+02", "0"},
                    {"2024", "2", "10", "销售出库单", debit, "0", balance, "1"}});
  };
  FillLedgerGrid(grid, columns, lines("2.5e-07", "-8e+01"), true, false);
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.Lines(1, 1), (std::vector<std::string>{"  \t  \t  \t  \t上年结转 \t \t \t 100.00",
                                                        "2024\t2\t10\t1\t销售出库单\t\t\t20.00"}));
  FillLedgerGrid(grid, columns, lines("1e+03", "1e+02"), true, false);
  EXPECT_EQ(text::Trim(grid.Text(2, 6)), "1,000.00");
  EXPECT_TRUE(messages.Messages().empty());
  for (const char* bad : {"-80abc", "1,2", "NaN"}) {
    FillLedgerGrid(grid, columns, lines("0", bad), true, false);
    EXPECT_EQ(grid.Rows(), 1) << bad;
    FillLedgerGrid(grid, columns, lines(bad, "0"), true, false);
    EXPECT_EQ(grid.Rows(), 1) << bad;
  }
  ASSERT_EQ(messages.Messages().size(), 6u);
  EXPECT_EQ(messages.Messages()[0].text, "服务器返回的数值无效: -80abc");
}

TEST_F(LedgerGridTest, PrintJobCarriesTheConditionOrAll) {
  const LedgerColumns columns = ReadLedgerColumns(Definitions());
  QueryGrid grid;
  LayOutLedgerGrid(grid, columns, false);
  FillLedgerGrid(grid, columns, Grid(8, {{"2024", "2", "", "本月合计", "1", "0", "1", "0"}}), false,
                 false);
  LedgerPrintInput input{"/x/1/300.sam", "明细账", "2024-02-01", "2024-02-29", {}, "", 0, 1};
  PrintRequest request = MakeLedgerPrintRequest(grid, columns, input);
  EXPECT_EQ(request.settings, "/x/1/300.sam -2+2 -1");
  EXPECT_EQ(request.topNote, "日期:2024-02-01至:2024-02-29");
  EXPECT_EQ(request.labels, "日期:\t;");
  EXPECT_EQ(request.values, "2024-02-01至:2024-02-29\t;");
  // One code for each printed column (年 月 日 单据号 摘要 借方 贷方 余额), its own.
  EXPECT_EQ(request.aligns, "4,4,4,4,1,7,7,7");
  EXPECT_TRUE(request.rows.ends_with("\t\t;"));
  input.conditions = {{"供应商:", ""}};
  request = MakeLedgerPrintRequest(grid, columns, input);
  EXPECT_EQ(request.topNote, "日期:2024-02-01至:2024-02-29  供应商:全部");
  EXPECT_EQ(request.values, "2024-02-01至:2024-02-29\t;全部\t;");
}

TEST(ChartModel, PeriodLimitsByPeriodType) {
  struct Case {
    int type;
    const char *start, *end;
    bool refused;
  } cases[] = {
      {0, "2005-03-10", "2006-03-10", false}, {0, "2005-03-10", "2006-03-11", true},
      {2, "2005-03-20", "2006-03-01", false}, {2, "2005-03-20", "2006-04-01", true},
      {1, "2005-03-20", "2006-03-31", false}, {3, "2005-03-20", "2008-03-31", false},
      {3, "2005-03-20", "2008-04-01", true},  {4, "1990-01-01", "2024-12-31", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!PeriodRefusal(c.type, *ParseChartDate(c.start), *ParseChartDate(c.end)).empty(),
              c.refused)
        << c.type << " " << c.start << " " << c.end;
  EXPECT_EQ(PeriodRefusal(2, *ParseChartDate("2005-03-20"), *ParseChartDate("2006-04-01")),
            "按月显示只能选择12个月以内的期间段!");
}

TEST(ChartModel, LabelsAndUnits) {
  EXPECT_EQ(RowLabels(0, {"2005-12-30", "2005-12-31", "2006-01-01", "2006-01-02", "2006-02-01"}),
            (Lines{"2005-12-30", "31", "2006-01", "02", "02-01"}));
  EXPECT_EQ(RowLabels(2, {"2005-11-30", "2005-12-31", "2006-01-31"}),
            (Lines{"2005-11", "12", "2006-01"}));
  EXPECT_EQ(RowLabels(1, {"2005-11-06", "2005-11-13"}), (Lines{"2005-11", "2005-11"}));
  auto big = ReadChartSeries(
      Grid(3, {{"2024-01-01", "500000", "1500000"}, {"2024-01-02", "1500000", "1500000"}}), 0);
  ASSERT_TRUE(big);
  EXPECT_TRUE(big->tenThousands);
  EXPECT_DOUBLE_EQ(big->axisMaximum, 150);
  EXPECT_EQ(big->values, (std::vector<double>{50, 150}));
  auto plain = ReadChartSeries(Grid(3, {{"2024-01-01", "1000000", "1000000"}}), 0);
  EXPECT_FALSE(plain->tenThousands);
  EXPECT_DOUBLE_EQ(plain->axisMaximum, 1000000);
  EXPECT_TRUE(ReadChartSeries(Grid(3, {}), 0)->values.empty());
  EXPECT_FALSE(ReadChartSeries(Variant(), 0));
}

// The chart reads its figures as the database wrote them, exponents included; a figure that is
// none is told and draws no chart, never a bar of 0 or of the number it begins with.
TEST(ChartModel, SentFiguresReadAsTheDatabaseWroteThemAndAnythingElseIsTold) {
  ui::MessageRecorder messages;
  auto small = ReadChartSeries(Grid(3, {{"2024-01-01", "1e-07", "2.5e+06"}}), 0);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->values, (std::vector<double>{1e-07 / 10000}));
  EXPECT_DOUBLE_EQ(small->axisMaximum, 250);
  EXPECT_TRUE(messages.Messages().empty());
  for (const char* bad : {"12abc", "1,200", "NaN"}) {
    EXPECT_FALSE(ReadChartSeries(Grid(3, {{"2024-01-01", bad, "20"}}), 0)) << bad;
    EXPECT_FALSE(ReadChartSeries(Grid(3, {{"2024-01-01", "10", bad}}), 0)) << bad;
  }
  ASSERT_EQ(messages.Messages().size(), 6u);
  EXPECT_EQ(messages.Messages()[0].text, "服务器返回的数值无效: 12abc");
}

// The stock detail shows each document's quantities as the database wrote them, exponents
// included, rounded once from the figure; a quantity that is none is told and lists nothing.
TEST(StockDetail, QuantitiesReadAsTheDatabaseWroteThemAndOneThatIsNoneIsTold) {
  ui::MessageRecorder messages;
  StockDetailInputs inputs;
  inputs.mainDecimals = 2;
  inputs.auxDecimals = 3;
  const QueryGrid grid = StockDetailGrid(Grid(3, {{"销售发货单 7", "1e+02", "-2.5e-01"},
                                                  {"销售发货单 8", "1234.5000", "2.3449999999"}}),
                                         inputs);
  EXPECT_EQ(grid.Lines(), (Lines{"单号\t主数量\t辅数量", "销售发货单 7\t100.00\t-0.250",
                                 "销售发货单 8\t1,234.50\t2.345", "合 计\t1,334.50\t2.095"}));
  EXPECT_TRUE(messages.Messages().empty());
  for (const char* bad : {"12abc", "1,200", "NaN"}) {
    EXPECT_EQ(StockDetailGrid(Grid(3, {{"销售发货单 7", "1", bad}}), inputs).Rows(), 1) << bad;
    EXPECT_EQ(StockDetailGrid(Grid(3, {{"销售发货单 7", bad, "1"}}), inputs).Rows(), 1) << bad;
  }
  ASSERT_EQ(messages.Messages().size(), 6u);
  EXPECT_EQ(messages.Messages()[0].text, "服务器返回的数值无效: 12abc");
  EXPECT_EQ(StockDetailGrid(std::nullopt, inputs).Lines(), Lines{"单号\t主数量\t辅数量"});
}

TEST(LayoutFiles, NamesAndItems) {
  const LayoutFiles files("/inst", 2);
  EXPECT_EQ(files.WidthFile(files.Name(88, "_Query")),
            "/inst/Pelmarix/SysParameter/2/2_88_Query.z");
  EXPECT_EQ(files.SetColFile(88), "/inst/Pelmarix/SysParameter/2/FilterCol/2_88_SetCol.z");
  EXPECT_EQ(files.FixColFile(82), "/inst/Pelmarix/SysParameter/2/FixCol/2_82_FixCol.z");
  EXPECT_EQ(files.PrintSettings(82), "/inst/Pelmarix/SysParameter/2/82.sam");
  EXPECT_EQ(ReadItems("3;7;12;"), (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(ReadItems("1200;-1;x;5"), (std::vector<int>{1200, -1, 0}));
  EXPECT_EQ(WriteItems({300, 900}), "300;900;");

  test::TempFolder folder;
  const std::string fixed = (folder.path() / "f.z").string();
  EXPECT_FALSE(ReadFixedColumns(fixed));
  ASSERT_TRUE(WriteFile(fixed, " 03 "));
  EXPECT_EQ(ReadFixedColumns(fixed), 3);
  // A grid of many columns: its whole width file is read, past the first kilobyte.
  const std::string widths = (folder.path() / "w.z").string();
  ASSERT_TRUE(WriteFile(widths, WriteItems(std::vector<int>(300, 1500))));
  EXPECT_EQ(ReadWidths(widths).size(), 300u);
  QueryGrid grid;
  grid.SetCols(3);
  ApplyWidths(grid, {300, -1});
  EXPECT_EQ(grid.ColWidth(0), 300);
  EXPECT_EQ(grid.ColWidth(1), 1200);
}

TEST(ExportFile, TitlePeriodAndRowsInTheClientCodePageOrNoFileAtAll) {
  QueryGrid grid;
  grid.SetCols(3);
  grid.SetRows(2);
  for (int c = 0; c < 3; ++c) {
    grid.SetText(0, c, std::string(1, static_cast<char>('a' + c)));
    grid.SetText(1, c, "销" + std::to_string(c));
  }
  test::TempFolder folder;
  const std::string path = (folder.path() / "sales.xls").string();
  ASSERT_TRUE(WriteExportFile(path, "销售", "2024-02-01", "2024-02-29", QueryGridRows(grid), 1));
  EXPECT_EQ(test::FileBytes(path),
            text::Utf8ToGbk("销售\r\n2024-02-01\t2024-02-29\t\r\nb\tc\r\n销1\t销2\r\n"));
  // A file that cannot be made, or a disk that refuses the bytes: no file claims to be the
  // export.
  EXPECT_FALSE(WriteExportFile((folder.path() / "missing" / "x.xls").string(), "销售", "", "",
                               QueryGridRows(grid), 0));
  if (std::filesystem::exists("/dev/full"))
    EXPECT_FALSE(WriteExportFile("/dev/full", "销售", "", "", QueryGridRows(grid), 0));
}

}  // namespace
}  // namespace koval::client::query
