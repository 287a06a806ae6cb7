// The bill query window's model against the servers on the delivered account set: the sales
// query (88) run, narrowed, fetched a slice at a time, located, exported and run again; every
// kind of head condition reaching the bill-list service on a bill defined through the designer's
// service; the extra amount filter; a refused condition never shown as an empty success.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <set>

#include "client/query/FilterModel.h"
#include "client/query/LayoutFiles.h"
#include "client/query/QueryBillModel.h"
#include "client/shell/CTradedeskApp.h"
#include "common/TabRowText.h"
#include "platform/system/ComputerName.h"
#include "server/billcore/ICreateTable.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::client::query {
namespace {

class QueryBillModelTest : public QueryFixture {
 protected:
  // Opens a bill query module on the model as the main view does.
  void Open(QueryBillModel& model, int32_t queryTable, int32_t sourceTable,
            const std::string& title) {
    model.m_nQueryTableID = queryTable;
    model.m_strTitle = title;
    model.m_nSourceTableID = sourceTable;
    model.IsOrderQuery();
    model.OnInitDialog(QDate(2024, 2, 20));
  }

  // Bill number, product and recorder column of every line, and the totals row's first cell.
  static Lines BillLines(const QueryBillModel& model) {
    const BillList& list = model.List();
    Lines lines;
    for (int r = list.FixedRows(); r < list.Rows(); ++r)
      lines.push_back(Trimmed(list.Text(r, 1)) + "|" + Trimmed(list.Text(r, 2)) + "|" +
                      Trimmed(list.Text(r, 0)));
    return lines;
  }
  static std::vector<int32_t> BillsListed(const QueryBillModel& model) {
    std::vector<int32_t> bills;
    const BillList& list = model.List();
    for (int r = list.FixedRows(); r < list.FixedRows() + list.LineCount(); ++r) {
      const int32_t bill = text::LeadingInt(list.Text(r, 1));
      if (bills.empty() || bills.back() != bill) bills.push_back(bill);
    }
    return bills;
  }
};

TEST_F(QueryBillModelTest, SalesByPeriodRecorderAndCategoryAreSortedLocatedExportedAndRunAgain) {
  // Saved out of date order: the list follows the dates, then the bills' numbers.
  const int32_t late = Sale("2024-02-21", "张三", 7, {{121, 1, 10}, {111, 4, 2.5}});
  const int32_t early = Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  const int32_t other = Sale("2024-02-06", "李四", 8, {{111, 3, 2.5}});
  const int32_t unaudited = Sale("2024-02-07", "张三", 8, {{112, 1, 4}}, false);
  Sale("2024-03-01", "张三", 7, {{111, 1, 2.5}});

  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  EXPECT_EQ(model.m_bOrderQuery, 0);
  EXPECT_EQ(model.Columns().gridIds, "230,236,239,3079,247,1074,9005");
  EXPECT_EQ(model.Columns().headIds, "145,151");
  EXPECT_EQ(model.m_dtStart, QDate(2024, 2, 1));
  ASSERT_TRUE(model.Conditions().IsCombo(0));
  EXPECT_EQ(model.Conditions().RowAt(0).items.front().text, "全部");

  model.m_dtEnd = QDate(2024, 2, 29);
  ASSERT_TRUE(model.OnQuery());
  ASSERT_TRUE(model.List().Complete());
  EXPECT_EQ(BillLines(model),
            (Lines{std::to_string(early) + "|橙汁|2024-02-05 [审]",
                   std::to_string(early) + "|苹果汁|2024-02-05 [审]",
                   std::to_string(other) + "|橙汁|2024-02-06 [审]",
                   std::to_string(unaudited) + "|苹果汁|2024-02-07",
                   std::to_string(late) + "|绿茶|2024-02-21 [审]",
                   std::to_string(late) + "|橙汁|2024-02-21 [审]", "|合    计|共4张单据"}));
  // The lookup columns' stored ids, one list entry per line.
  EXPECT_EQ(model.List().RowValues(0), (std::vector<int32_t>{111, 112, 111, 112, 121, 111}));

  // The recorder and the category 果汁 (a node: every product under it).
  model.m_strRecorder = "张";
  model.PickProduct({60000, "果汁", 0});
  ASSERT_TRUE(model.OnQuery());
  EXPECT_EQ(BillLines(model),
            (Lines{std::to_string(early) + "|橙汁|2024-02-05 [审]",
                   std::to_string(early) + "|苹果汁|2024-02-05 [审]",
                   std::to_string(unaudited) + "|苹果汁|2024-02-07",
                   std::to_string(late) + "|橙汁|2024-02-21 [审]", "|合    计|共3张单据"}));
  const Lines shown = GridLines(model.List());
  EXPECT_EQ(Messages(), Lines{});

  // The locate dialog with the same period and recorder finds the same bills.
  FilterModel locate{app_};
  locate.m_nBillTableID = kSalesBill;
  locate.OnInitDialog(QDate(2024, 2, 20));
  EXPECT_EQ(std::count(locate.m_arrOperators.begin(), locate.m_arrOperators.end(), "王五"), 1);
  locate.m_dtTo = QDate(2024, 2, 29);
  locate.m_strRecorder = "张";
  ASSERT_TRUE(locate.OnOK());
  std::vector<int32_t> found = locate.m_arrFoundBillIds;
  std::sort(found.begin(), found.end());
  std::vector<int32_t> expected{early, unaudited, late};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  // The export holds exactly what the grid shows, below the title and the period.
  test::TempFolder folder;
  const std::string path = (folder.path() / "sales.xls").string();
  ASSERT_TRUE(model.OnExport(path));
  Lines exported = ExportedLines(path);
  ASSERT_EQ(exported.size(), shown.size() + 2);
  EXPECT_EQ(exported[0], "销售明细查询");
  EXPECT_EQ(exported[1], "2024-02-01\t2024-02-29\t");
  EXPECT_EQ(Lines(exported.begin() + 2, exported.end()), TrimmedCells(shown));
  EXPECT_EQ(Messages(), Lines{"导出成功!"});

  // Run again after another sale of the period: the same lines and the new bill.
  const int32_t added = Sale("2024-02-10", "张三", 7, {{112, 2, 4}});
  ASSERT_TRUE(model.OnRefresh());
  Lines again = GridLines(model.List());
  EXPECT_EQ(again.size(), shown.size() + 1);
  EXPECT_NE(std::find(again.begin(), again.end(), shown[3]), again.end());
  EXPECT_EQ(BillsListed(model), (std::vector<int32_t>{early, unaudited, added, late}));
  EXPECT_EQ(Trimmed(again.back().substr(0, again.back().find('\t'))), "共4张单据");
}

TEST_F(QueryBillModelTest, ManyBillsComeAScreenAtATimeInTheOrderOfOneWholeRun) {
  for (int day = 1; day <= 28; ++day)
    for (int n = 0; n < 2; ++n)
      Sale(QDate(2024, 2, day).toString(Qt::ISODate).toStdString(), "张三", 7, {{111, 1, 2.5}});
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  ASSERT_TRUE(model.OnQuery());
  ASSERT_TRUE(model.List().Complete());
  const Lines whole = GridLines(model.List());
  ASSERT_EQ(whole.size(), 1u + 56u + 1u);

  // A screen of ten rows: the run stops after the days that fill it, and the rest comes as the
  // grid asks; the totals row the window asks for next follows the first screen, with the whole
  // run's bill count and sums.
  model.firstScreenRows = 10;
  ASSERT_TRUE(model.OnQuery());
  const BillList& list = model.List();
  EXPECT_FALSE(list.Complete());
  EXPECT_GE(list.LineCount(), 10);
  EXPECT_LT(list.LineCount(), 56);
  ASSERT_TRUE(model.FetchRunTotals());
  EXPECT_EQ(list.Rows(), list.FixedRows() + list.LineCount() + 1);
  EXPECT_EQ(GridLines(list).back(), whole.back());
  while (model.List().CanFetchMore()) {
    model.List().FetchMore(10);
    EXPECT_EQ(GridLines(model.List()).back(), whole.back());
  }
  EXPECT_EQ(GridLines(model.List()), whole);
  EXPECT_GT(model.List().Calls(), 2);
  EXPECT_EQ(Messages(), Lines{});
}

// The delivered order bill (订货单, head 22, rows 23) has seven head fields, free texts and
// combo boxes, rows 5 to 8 among them; its query is defined through the designer's service.
// Head: 订单编号 (free text), 产品 (combo), 交货地点 (free text), 商品 (combo), 产品类别 (combo,
// row 5), 联系人 (free text, row 6), 联系电话 (free text, row 7).
class OrderQueryTest : public QueryBillModelTest {
 protected:
  static constexpr int32_t kOrderBill = 22;

  OrderQueryTest() {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    EXPECT_TRUE(creator);
    query_ = client_.QueryAccountSet("select max(l_id) + 1 from ta_tablename").Fields(0).AsInt();
    EXPECT_EQ(creator->CreateQueryBill("订货查询", "查询报表", 6, kOrderBill + 1), Variant());
  }

  // An order: its number, product, place, category and contact in the head; one line of a
  // quantity, a price and an amount.
  int32_t Order(const std::string& date, const std::string& number, int32_t product,
                const std::string& place, int32_t category, const std::string& contact,
                double amount) {
    const std::string head = Quoted(number) + "," + std::to_string(product) + "," + Quoted(place) +
                             ",0," + std::to_string(category) + "," + Quoted(contact) + ",'',";
    // 品名 规格 型号 材质, 数量, 备注, 使用部门, 交货方式 (and its text), 验收部门, 单价,
    // 申请部门, 付款方式 (and its text), 金额.
    const std::string row = "0,0,0,0,1,'',0,0,'',0," + std::to_string(amount) + ",0,0,''," +
                            std::to_string(amount) + ",\t;";
    return SaveBill(kOrderBill, date, "张三", head, row, true);
  }

  // A text as the bill window sends it: between quotes, a quote inside doubled.
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  }

  int32_t query_ = 0;
};

TEST_F(OrderQueryTest, EveryKindOfHeadConditionReachesTheServiceAndNarrowsTheList) {
  const int32_t a = Order("2024-02-03", "DD-O'Neil", 111, "北京", 60000, "小王", 5);
  const int32_t b = Order("2024-02-04", "DD-50%", 112, "上海", 10000, "小李", 8);
  const int32_t c = Order("2024-02-05", "DD-3", 121, "北京", 20000, "小王", 30);
  QueryBillModel model{app_};
  Open(model, query_, kOrderBill + 1, "订货查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  HeadConditions& rows = model.Conditions();
  ASSERT_TRUE(rows.IsEdit(0) && rows.IsCombo(1) && rows.IsEdit(2) && rows.IsCombo(4) &&
              rows.IsEdit(5));
  EXPECT_EQ(model.LateConditions(), 3);

  struct Case {
    const char* why;
    std::function<void()> set;
    std::vector<int32_t> bills;
  } cases[] = {
      {"no condition", [] {}, {a, b, c}},
      {"a product typed into its combo: the item of that name",
       [&] {
         rows.SetText(1, "苹果汁");
         EXPECT_TRUE(rows.LeaveCombo(1));
       },
       {b}},
      {"a text no item has brings the choice back",
       [&] {
         rows.SetText(1, "咖啡");
         EXPECT_FALSE(rows.LeaveCombo(1));
         EXPECT_EQ(rows.RowAt(1).text, "苹果汁");
       },
       {b}},
      {"全部 takes the product condition away",
       [&] {
         rows.Select(1, 0);
         rows.LeaveCombo(1);
       },
       {a, b, c}},
      {"a free text: the head value contains it", [&] { rows.SetText(2, "北京"); }, {a, c}},
      {"a quote typed is part of the value, not of the statement",
       [&] {
         rows.SetText(2, "");
         rows.SetText(0, "O'Neil");
       },
       {a}},
      {"% typed stays the wildcard it always was", [&] { rows.SetText(0, "DD-5%"); }, {b}},
      {"row 5, a combo of the categories",
       [&] {
         rows.SetText(0, "");
         rows.SetText(4, "原材料");
         EXPECT_TRUE(rows.LeaveCombo(4));
       },
       {c}},
      {"row 6, a free text",
       [&] {
         rows.Select(4, 0);
         rows.LeaveCombo(4);
         rows.SetText(5, "小李");
       },
       {b}},
  };
  for (const Case& test : cases) {
    test.set();
    messages_.Clear();
    ASSERT_TRUE(model.OnQuery()) << test.why;
    EXPECT_FALSE(model.List().RunFailed()) << test.why << "\n" << model.HeadFilter();
    EXPECT_EQ(BillsListed(model), test.bills) << test.why << "\n" << model.HeadFilter();
    EXPECT_EQ(Messages(), Lines{}) << test.why;
  }
}

TEST_F(OrderQueryTest, TheAmountRangeNarrowsTheNamedAmountColumnForThatRunOnly) {
  const int32_t a = Order("2024-02-03", "1", 111, "", 60000, "", 5);
  const int32_t b = Order("2024-02-04", "2", 112, "", 10000, "", 8);
  const int32_t c = Order("2024-02-05", "3", 121, "", 20000, "", 30);
  QueryBillModel model{app_};
  Open(model, query_, kOrderBill + 1, "订货查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  // Not a sales query: the purchase amount's caption, which the order lacks; its 金额 serves.
  EXPECT_EQ(model.AmountKind(), 1);
  EXPECT_EQ(model.AmountFieldId(), 1593);
  struct Case {
    const char *from, *to;
    std::vector<int32_t> bills;
  } cases[] = {
      {"5", "8", {a, b}}, {"8.00", "8", {b}}, {"1,000", "2,000", {}}, {"-5", "30", {a, b, c}}};
  for (const Case& test : cases) {
    ASSERT_TRUE(model.RunWithAmounts(test.from, test.to)) << test.from;
    EXPECT_FALSE(model.List().RunFailed()) << test.from;
    EXPECT_EQ(BillsListed(model), test.bills) << test.from << "-" << test.to;
  }
  // The next query shows every amount again.
  ASSERT_TRUE(model.OnQuery());
  EXPECT_EQ(BillsListed(model), (std::vector<int32_t>{a, b, c}));
  EXPECT_EQ(Messages(), Lines{});
}

TEST_F(QueryBillModelTest, TheAmountRangeNeedsAnAmountColumn) {
  // The sales-return query's bill has an amount column; a query over a bill of quantities only
  // (the goods register, rows 86) has none, and says so instead of listing everything.
  QueryBillModel model{app_};
  Open(model, 89, 57, "退货明细查询");
  EXPECT_EQ(model.AmountKind(), 0);
  EXPECT_EQ(model.AmountFieldId(), 267);
  QueryBillModel goods{app_};
  Open(goods, 4242, 86, "物品登记查询");
  EXPECT_EQ(goods.AmountFieldId(), 0);
  EXPECT_FALSE(goods.RunWithAmounts("1", "2"));
  EXPECT_EQ(Messages(), Lines{"本查询没有采购金额列,不能按金额过滤!"});
  EXPECT_FALSE(goods.List().CanFetchMore());
}

TEST_F(QueryBillModelTest, AHeadFieldsNodeReachesTheServiceAsEveryItemUnderIt) {
  // No delivered bill has an edit head field with a source table; the sales bill's partner
  // field is shown here as one, so that the clause of a node chosen in such a field goes to the
  // service: every item of the source table whose code begins with the node's.
  Exec("update ta_ID set l_code = '001001' where l_id = 8 and l_tablenameid = 70");
  const int32_t first = Sale("2024-02-05", "张三", 7, {{111, 1, 2.5}});
  const int32_t second = Sale("2024-02-06", "张三", 8, {{111, 1, 2.5}});
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  HeadFieldList& fields = model.Conditions().Fields();
  fields.kinds[0] = std::string(kEditKind);
  struct Case {
    PickedItem picked;
    std::vector<int32_t> bills;
  } cases[] = {{{7, "甲公司", 0}, {first, second}},
               {{8, "乙公司", 0}, {second}},
               {{7, "甲公司", 1}, {first}}};
  for (const Case& c : cases) {
    model.Conditions().Pick(0, c.picked);
    ASSERT_TRUE(model.OnQuery());
    EXPECT_FALSE(model.List().RunFailed()) << model.HeadFilter() << "\n" << MessageTexts();
    EXPECT_EQ(BillsListed(model), c.bills) << model.HeadFilter();
  }
}

TEST_F(QueryBillModelTest, AnotherModuleReusingTheWindowReadsItsOwnFieldsAndRights) {
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  model.m_strRecorder = "张";
  model.m_nQueryRightID = kRightUnread;
  // The sales-return query takes the window over: its bill's head fields, columns and rights,
  // not the sales bill's.
  model.m_nQueryTableID = 89;
  model.m_nSourceTableID = 57;
  model.ReloadForTable();
  EXPECT_EQ(model.Columns().gridIds, "250,256,259,3080,267,1075");
  std::vector<int32_t> returnHeads;
  for (const std::string& id :
       Query("select l_id from ta_billstruct where L_tablenameID = 56 order by l_number"))
    returnHeads.push_back(std::stoi(id));
  EXPECT_EQ(model.Conditions().Fields().ids, returnHeads);
  EXPECT_NE(model.m_nQueryRightID, kRightUnread);
  EXPECT_EQ(model.m_strRecorder, "");
  model.m_dtEnd = QDate(2024, 2, 29);
  EXPECT_TRUE(model.OnQuery());
  EXPECT_FALSE(model.List().RunFailed());
}

TEST_F(QueryBillModelTest, AFailedCallIsNeverShownAsAnEmptyList) {
  // A module whose source bill has no fields: the service cannot build its statement and fails
  // the call; the grid keeps its heading and claims no total.
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 99999, "无源查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  ASSERT_TRUE(model.OnQuery());
  EXPECT_TRUE(model.List().RunFailed());
  EXPECT_FALSE(model.List().CanFetchMore());
  EXPECT_EQ(model.List().Rows(), model.List().FixedRows());
  EXPECT_FALSE(Messages().empty());
}

TEST_F(QueryBillModelTest, RefusedRightsAndReversedDatesRunNothing) {
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  struct Case {
    const char* why;
    int32_t right;
    QDate start, end;
    std::string message;
  } cases[] = {
      {"a right the operator lacks", 999999, QDate(2024, 2, 1), QDate(2024, 2, 29),
       "您没有操作此功能的权限!"},
      {"rights that could not be read", kRightUnread, QDate(2024, 2, 1), QDate(2024, 2, 29),
       "您没有操作此功能的权限!"},
      {"a start after the end", 0, QDate(2024, 3, 1), QDate(2024, 2, 1),
       "起始时间不能大于结束时间!"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    model.m_nQueryRightID = c.right;
    model.m_dtStart = c.start;
    model.m_dtEnd = c.end;
    EXPECT_FALSE(model.OnQuery()) << c.why;
    EXPECT_EQ(Messages(), Lines{c.message}) << c.why;
    EXPECT_FALSE(model.List().CanFetchMore()) << c.why;
  }
}

// The client's session writes the query's line of the operation log with the first page's call;
// where that call fails, on its own: each query command leaves one line, the operator's, on this
// computer.
TEST_F(QueryBillModelTest, EachQueryLeavesOneLineInTheOperationLog) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}});
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  struct Case {
    const char* what;
    int32_t source;
    Lines messages;
  } cases[] = {{"lines found", 55, {}},
               {"a table without the query's fields", 99999, {"查询的表头字段不存在: 145"}}};
  for (const Case& c : cases) {
    const std::string before = Query("select coalesce(max(l_id), 0) from TA_Log").at(0);
    model.m_nSourceTableID = c.source;
    ASSERT_TRUE(model.OnQuery()) << c.what;
    EXPECT_EQ(Query("select l_EmployeeID, l_Operate, l_ComputerName, l_Flag from TA_Log"
                    " where l_id > $1 order by l_id",
                    {std::stoi(before)}),
              Lines{std::to_string(theApp.OperatorId()) + "|执行查询销售明细查询操作|" +
                    sys::ComputerName() + "|1"})
        << c.what;
    EXPECT_EQ(Messages(), c.messages) << c.what;
    messages_.Clear();
  }
}

// Two query windows in two sessions of their own: the right is checked against each window's
// operator, the run is logged and its lines copied for pasting in that session alone.
TEST_F(QueryBillModelTest, EachWindowWorksInItsOwnSession) {
  const int32_t sale = Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}});
  constexpr int32_t kQueryRight = 999999;
  LocalSession granted = LocalSession::FromApp();
  granted.rightIds = {kQueryRight};
  LocalSession refused = LocalSession::FromApp();
  refused.rightIds = {};
  const std::string clientCopy = theApp.CopiedRows;
  QueryBillModel grantedWindow(granted);
  QueryBillModel refusedWindow(refused);
  for (QueryBillModel* window : {&grantedWindow, &refusedWindow}) {
    Open(*window, kSalesQuery, 55, "销售明细查询");
    window->m_nQueryRightID = kQueryRight;
    window->m_dtEnd = QDate(2024, 2, 29);
  }

  ASSERT_TRUE(grantedWindow.OnQuery());
  EXPECT_EQ(BillLines(grantedWindow),
            (Lines{std::to_string(sale) + "|橙汁|2024-02-05 [审]", "|合    计|共1张单据"}));
  EXPECT_EQ(Messages(), Lines{});
  EXPECT_FALSE(refusedWindow.OnQuery());
  EXPECT_EQ(Messages(), Lines{"您没有操作此功能的权限!"});
  EXPECT_EQ(granted.log, Lines{"执行查询销售明细查询操作"});
  EXPECT_EQ(refused.log, Lines{});

  grantedWindow.OnCopyData();
  EXPECT_NE(granted.copiedRows.find(std::to_string(sale)), std::string::npos) << granted.copiedRows;
  ASSERT_FALSE(granted.copiedRowIds.empty());
  EXPECT_NE(granted.copiedRowIds[0].find("111"), std::string::npos) << granted.copiedRowIds[0];
  EXPECT_EQ(refused.copiedRows, "");
  EXPECT_EQ(theApp.CopiedRows, clientCopy);
}

// The query's lines reach the paper through the printing engine, every line fetched first; a
// preview left without printing writes nothing; without the engine the commands only say so.
TEST_F(QueryBillModelTest, TheSalesQueryIsPrintedWholeAndWithoutTheEngineOnlySaysSo) {
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  test::PdfPrintEngine engine(client_.folder() / "sales.pdf");
  const std::filesystem::path& pdf = engine.pdf();
  QueryBillModel model{app_};
  Open(model, kSalesQuery, 55, "销售明细查询");
  model.m_dtEnd = QDate(2024, 2, 29);
  model.firstScreenRows = 1;
  ASSERT_TRUE(model.OnQuery());
  ASSERT_FALSE(model.List().Complete());

  test::WhenRangeDialog();
  model.OnPrint(0);
  EXPECT_EQ(Messages(), Lines{});
  const std::string page = engine.Text();
  for (const char* text : {"销售明细查询", "日期:2024-02-01至:2024-02-29", "橙汁", "苹果汁", "绿茶",
                           "甲公司", "乙公司", "共2张单据"})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  const LayoutFiles files = LayoutFiles::Of(AppSession());
  EXPECT_EQ(std::filesystem::file_size(files.PrintSettings(kSalesQuery)), 0u);
  const auto logged = [&](const std::string& line) {
    return client_.QueryAccountSet("SELECT count(*) FROM TA_Log WHERE l_Operate = $1", {line})
        .Fields(0)
        .AsInt();
  };
  EXPECT_EQ(logged("执行打印销售明细查询操作"), 1);

  std::filesystem::remove(pdf);
  test::WhenEngineDialog("CPrint3Dlg", [](QDialog& preview) { preview.reject(); });
  model.OnPreview(1);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(logged("执行预览销售明细查询操作"), 1);
  EXPECT_EQ(model.m_bPreview, 0);

  test::UnregisterPrintEngine();
  std::filesystem::remove(files.PrintSettings(kSalesQuery));
  model.OnPrint(0);
  model.OnPreview(1);
  EXPECT_EQ(Messages(), (Lines{"创建中间层组件失败!", "创建中间层组件失败!"}));
  EXPECT_FALSE(std::filesystem::exists(files.PrintSettings(kSalesQuery)));
  EXPECT_EQ(model.m_bPreview, 0);
}

}  // namespace
}  // namespace koval::client::query
