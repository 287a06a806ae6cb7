// The query windows offscreen against the real servers on a logged-in workstation: the sales
// query (88) over sales delivery bills, the locate-conditions dialog, the stock-cost tree query
// (82) and a ledger defined here.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "client/query/CAccountDetailDlg.h"
#include "client/query/CFilterDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/LayoutFiles.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/MyClass.h"
#include "common/TabRowText.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/base/IAccountDetail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

std::string Trimmed(const std::string& text) {
  return std::string(text::Trim(text));
}

Lines MessageTexts(const ui::MessageRecorder& messages) {
  Lines texts;
  for (const ui::Message& m : messages.Messages()) texts.push_back(m.text);
  return texts;
}

// Products under two categories of the product tree (8, items in 9), partners 7 and 8,
// warehouse 31, and three sales delivery bills (head 54: partner 145; rows 55: product 230,
// quantity 236, amount 247).
class QueryWindowsTest : public ::testing::Test {
 protected:
  QueryWindowsTest() {
    Exec("delete from ta_8");
    Exec("delete from ta_9");
    Exec(
        "insert into ta_70 (l_id, l_Code, l_Grade, l_IsDetail, l_3011) values"
        " (7, '001', 1, 1, '甲公司'), (8, '002', 1, 1, '乙公司')");
    Exec("insert into ta_72 (l_id, l_3013) values (31, '一号库')");
    Node(10000, 1, 0, "001", 1, 0, "饮料");
    Node(10001, 1, 1, "001001", 2, 1, "果汁");
    Node(20000, 2, 0, "002", 1, 1, "茶");
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_number, l_20, l_1245) values"
        " (111, 10001, 1, '橙汁', 2.5), (112, 10001, 2, '苹果汁', 4), (121, 20000, 1, '绿茶', 10)");
    Sale(1, "2024-02-05", 1, "张三", 7, {{111, 2, 5}, {112, 1, 4}});
    Sale(2, "2024-02-06", 1, "李四", 8, {{121, 3, 30}});
    Sale(3, "2024-02-07", 0, "张三", 7, {{111, 1, 2.5}});
    Sale(4, "2024-03-01", 1, "张三", 7, {{111, 1, 2.5}});
    // The sales bill's head fields serve as query conditions.
    Exec("update ta_billstruct set l_State = 1 where L_tablenameID = 54");
    std::string rights = ",";
    auto ids = client_.QueryAccountSet("select l_SmallPurivewID from TA_SmallPurview");
    for (; !ids.IsEOF(); ids.MoveNext()) rights += std::to_string(ids.Fields(0).AsInt()) + ",";
    const int clerk = client_.AddOperator("王五", "secret", rights);
    EXPECT_TRUE(client_.LogIn(clerk, "secret"));
    theApp.TwoHeaderRows = 0;
  }

  void Exec(const std::string& sql, const db::Params& params = {}) {
    client_.accountSet().Exec(sql, params);
  }
  void Node(int32_t id, int first, int second, const std::string& code, int grade, int isDetail,
            const std::string& name) {
    Exec(
        "insert into ta_8 (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Code,"
        " l_Grade, l_IsDetail, l_Struct, l_type, l_3002) values ($1, $2, $3, 0, 0, 0, 0, $4, $5,"
        " $6, '333333', 0, $7)",
        {id, first, second, code, grade, isDetail, name});
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, 8, 2, $2)",
         {id, code});
  }
  struct Line {
    int32_t product;
    double quantity, amount;
  };
  void Sale(int32_t bill, const std::string& date, int aid, const std::string& recorder,
            int32_t partner, const std::vector<Line>& lines) {
    Exec(
        "insert into ta_54 (l_billid, l_date, l_BillDateID, l_aid, l_recordmen, ll_145)"
        " values ($1, $2, 1, $3, $4, $5)",
        {bill, date, aid, recorder, partner});
    for (const Line& line : lines)
      Exec(
          "insert into ta_55 (l_id, l_billid, l_date, l_230, l_236, l_247, l_1074) values"
          " ((select coalesce(max(l_id), 0) + 1 from ta_55), $1, $2, $3, $4, $5, 31)",
          {bill, date, line.product, line.quantity, line.amount});
  }

  static void Period(CFlatDatetime1& start, CFlatDatetime1& end, QDate from, QDate to) {
    start.setDate(from);
    end.setDate(to);
  }

  test::ClientInstall client_;
  ui::MessageRecorder messages_;
};

// Bill number, product and partner of every line on view, and the totals row's count.
Lines BillLines(const CQueryBillDlg& window) {
  const query::QueryGrid& grid = window.m_list;
  int partner = -1;
  for (int c = 2; c < grid.Cols(); ++c)
    if (grid.Text(0, c) == "购货单位") partner = c;
  Lines lines;
  for (int r = 1; r < grid.Rows(); ++r)
    lines.push_back(Trimmed(grid.Text(r, 1)) + "|" + Trimmed(grid.Text(r, 2)) + "|" +
                    Trimmed(grid.Text(r, partner)) + "|" + Trimmed(grid.Text(r, 0)));
  return lines;
}

TEST_F(QueryWindowsTest, SalesQueryListsTheLinesNarrowedByItsConditions) {
  CQueryBillDlg window;
  ModuleRecord record;
  record.TableId = 88;
  record.Kind = 6;
  record.SourceTableId = 55;
  record.Name = "销售明细查询";
  window.ApplyModule(record, CModuleWindow::Moment::EveryTime);
  window.ApplyModule(record, CModuleWindow::Moment::BeforeCreation);
  window.ApplyModule(record, CModuleWindow::Moment::AfterCreation);
  window.resize(1000, 600);
  EXPECT_EQ(window.m_bOrderQuery, 0);
  EXPECT_EQ(window.m_columns.gridIds, "230,236,239,3079,247,1074");
  EXPECT_EQ(window.m_columns.headIds, "145,151");
  ASSERT_NE(window.m_rows[0].combo, nullptr);
  EXPECT_EQ(window.m_rows[0].combo->itemText(0).toStdString(), "全部");

  Period(*window.m_dtStart, *window.m_dtEnd, QDate(2024, 2, 1), QDate(2024, 2, 29));
  window.OnQuery();
  EXPECT_EQ(
      BillLines(window),
      (Lines{"1|橙汁|甲公司|2024-02-05 [审]", "1|苹果汁|甲公司|2024-02-05 [审]",
             "2|绿茶|乙公司|2024-02-06 [审]", "3|橙汁|甲公司|2024-02-07", "|合    计||共3张单据"}));
  EXPECT_EQ(window.m_run.rowValues[0], (std::vector<int32_t>{111, 112, 121, 111}));

  struct Case {
    const char* why;
    std::function<void()> set;
    Lines bills;
  } cases[] = {
      {"the partner chosen in the combo",
       [&] {
         window.m_rows[0].combo->setEditText(QStringLiteral("甲公司"));
         window.OnHeadComboKillFocus(0);
       },
       {"1", "1", "3"}},
      {"and the recorder",
       [&] { window.m_edtRecorder->setText(QStringLiteral("张")); },
       {"1", "1", "3"}},
      {"and a bill number range", [&] { window.m_edtFrom->setText("2"); }, {"3"}},
      {"back to every partner with 全部",
       [&] {
         window.m_edtFrom->clear();
         window.m_rows[0].combo->setCurrentIndex(0);
         window.OnHeadComboKillFocus(0);
       },
       {"1", "1", "3"}},
      {"the products under the category 果汁 (a tree node)",
       [&] {
         window.m_edtRecorder->clear();
         window.m_nProductFieldID = 230;
         window.m_nProductTableID = 9;
         window.m_nProductID = 10001;
         window.m_bProductDetail = 0;
       },
       {"1", "1", "3"}},
      {"the product 绿茶 itself",
       [&] {
         window.m_nProductID = 121;
         window.m_bProductDetail = 1;
       },
       {"2"}},
  };
  for (const Case& c : cases) {
    c.set();
    window.OnQuery();
    Lines bills;
    for (const std::string& line : BillLines(window))
      if (line[0] != '|') bills.push_back(line.substr(0, line.find('|')));
    EXPECT_EQ(bills, c.bills) << c.why;
  }
  EXPECT_EQ(MessageTexts(messages_), Lines{});

  // Double-clicking the date column shows one row per bill; the query brings the list back.
  window.OnGridDblClick(1, 0);
  EXPECT_TRUE(window.SummaryShown());
  EXPECT_EQ(window.m_summary.Rows(), 3);
  window.OnQuery();
  EXPECT_FALSE(window.SummaryShown());
}

TEST_F(QueryWindowsTest, SalesQueryExportsPrintsAndKeepsItsWidths) {
  CQueryBillDlg window;
  ModuleRecord record;
  record.TableId = 88;
  record.SourceTableId = 55;
  record.Name = "销售明细查询";
  window.ApplyModule(record, CModuleWindow::Moment::EveryTime);
  window.ApplyModule(record, CModuleWindow::Moment::BeforeCreation);
  window.ApplyModule(record, CModuleWindow::Moment::AfterCreation);
  Period(*window.m_dtStart, *window.m_dtEnd, QDate(2024, 3, 1), QDate(2024, 3, 31));
  window.OnQuery();

  test::TempFolder folder;
  const std::string path = (folder.path() / "sales.xls").string();
  test::WhenModal<QFileDialog>([&](QFileDialog& d) {
    d.selectFile(QString::fromStdString(path));
    QMetaObject::invokeMethod(&d, "accept");
  });
  window.OnExport();
  const std::string exported = text::GbkToUtf8(test::FileBytes(path));
  Lines lines;
  for (size_t start = 0, end; (end = exported.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(exported.substr(start, end - start));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "销售明细查询");
  EXPECT_EQ(lines[1], "2024-03-01\t2024-03-31\t");
  EXPECT_TRUE(lines[2].starts_with("制单日期\t单据号\t产品\t数量\t"));
  EXPECT_TRUE(lines[3].starts_with(" 2024-03-01 [审]\t4\t橙汁\t"));
  EXPECT_TRUE(lines[4].starts_with("共1张单据\t"));
  EXPECT_EQ(MessageTexts(messages_), Lines{"导出成功!"});
  messages_.Clear();

  // Without a printing engine on this workstation the print stops after the settings file.
  window.OnPrint(0);
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  EXPECT_TRUE(std::filesystem::exists(files.PrintSettings(88)));
  EXPECT_EQ(MessageTexts(messages_), Lines{"创建中间层组件失败!"});
  const query::PrintRequest request = window.MakePrintRequest(1);
  EXPECT_EQ(request.settings, files.PrintSettings(88) + " -2 -1");
  // The settlement number is a number control, which offers no condition control.
  EXPECT_EQ(request.topNote, "日期:2024-03-01至:2024-03-31  购货单位:全部");
  EXPECT_EQ(request.labels, "日期:\t;购货单位:\t;");
  EXPECT_EQ(request.values, "2024-03-01至:2024-03-31\t;全部\t;");
  EXPECT_TRUE(request.aligns.starts_with("4,4,"));
  EXPECT_FALSE(request.secondNote);

  // The widths the operator leaves are read back by the next window of the query.
  window.m_grid->SetColWidth(2, 150);
  window.SaveColumnWidths();
  EXPECT_EQ(query::ReadWidths(files.WidthFile(files.Name(88, "_Query")))[2], 2250);
  CQueryBillDlg again;
  again.ApplyModule(record, CModuleWindow::Moment::EveryTime);
  again.ApplyModule(record, CModuleWindow::Moment::BeforeCreation);
  again.ApplyModule(record, CModuleWindow::Moment::AfterCreation);
  EXPECT_EQ(again.m_list.ColWidth(2), 2250);
}

TEST_F(QueryWindowsTest, FixedColumnDialogChecksTheRangeAndWritesTheFile) {
  CSetFixColDlg dialog;
  dialog.m_nTableID = 88;
  dialog.m_nCols = 10;
  dialog.OnInitDialog();
  for (const char* typed : {"0", "10"}) {
    dialog.FixColEdit->setText(typed);
    dialog.OnOK();
  }
  EXPECT_EQ(MessageTexts(messages_),
            (Lines{"填入的固定列值只能在 1到 9 之间", "填入的固定列值只能在 1到 9 之间"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  dialog.FixColEdit->setText("03");
  dialog.OnOK();
  EXPECT_EQ(dialog.m_nFixCols, 3);
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  EXPECT_EQ(test::FileBytes(files.FixColFile(88)), "03");
}

TEST_F(QueryWindowsTest, LocateDialogFindsTheMatchingBills) {
  CFilterDlg dialog;
  dialog.m_nBillTableID = 54;
  dialog.OnInitDialog();
  dialog.FromDate->setDate(QDate(2024, 2, 1));
  dialog.ToDate->setDate(QDate(2024, 2, 29));
  EXPECT_GE(dialog.RecorderCombo->count(), 1);
  ASSERT_NE(dialog.m_rows[0].combo, nullptr);
  dialog.m_rows[0].combo->setEditText(QStringLiteral("乙公司"));
  dialog.OnConditionComboKillFocus(0);
  EXPECT_EQ(dialog.m_heads.chosenIds[0], 8);
  dialog.OnOK();
  EXPECT_EQ(dialog.m_arrFoundBillIds, (std::vector<int32_t>{2}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  CFilterDlg none;
  none.m_nBillTableID = 54;
  none.OnInitDialog();
  none.FromNumber->setText("7");
  none.OnOK();
  EXPECT_EQ(MessageTexts(messages_), Lines{"没有符合您要定位的项目!"});
}

TEST_F(QueryWindowsTest, StockCostQueryShowsMarkedCategoriesAndTheirDetail) {
  theApp.CurrentModuleKind = 8;
  CQueryTreeDlg window;
  ModuleRecord record;
  record.TableId = 82;
  record.Kind = 8;
  record.Name = "库存成本表";
  window.ApplyModule(record, CModuleWindow::Moment::EveryTime);
  window.ApplyModule(record, CModuleWindow::Moment::BeforeCreation);
  window.ApplyModule(record, CModuleWindow::Moment::AfterCreation);
  EXPECT_EQ(window.m_nTreeTableID, 8);
  ASSERT_GE(window.m_categories.Count(), 4);
  Period(*window.m_dtStart, *window.m_dtEnd, QDate(2024, 2, 1), QDate(2024, 2, 29));

  // Nothing marked: no rows, no server call.
  window.OnQuery();
  EXPECT_EQ(window.m_summary.Rows(), window.m_summary.FixedRows());

  window.OnTreeMarkClicked(query::CategoryTree::kRoot);
  window.OnQuery();
  const query::QueryGrid& grid = window.m_summary;
  ASSERT_GT(grid.Rows(), 2);
  const int totals = grid.Rows() - 1;
  EXPECT_NE(grid.Text(totals, 2).find("合"), std::string::npos);
  // Grid column 14 is the sales cost: 2 + 1 at 2.5, 1 at 4 and 3 at 10.
  EXPECT_EQ(Trimmed(grid.Text(totals, 14)), "41.50");
  EXPECT_EQ(Trimmed(grid.Text(totals, 13)), "7.00");
  EXPECT_EQ(MessageTexts(messages_), Lines{});

  // The detail of the first category's row.
  int row = 0;
  for (int r = 1; r < totals; ++r)
    if (Trimmed(grid.Text(r, 2)) == "果汁") row = r;
  ASSERT_GT(row, 0);
  window.m_gridSummary->SetCurrent(row, 2);
  window.OnSummaryGridDblClick();
  EXPECT_TRUE(window.DetailShown());
  // The row's name as the grid shows it, with the level's indent.
  EXPECT_EQ(window.m_strTitle, "库存成本表 ─  果汁");
  Lines items;
  for (int r = 1; r < window.m_detail.Rows(); ++r)
    items.push_back(Trimmed(window.m_detail.Text(r, 2)));
  EXPECT_EQ(items.front(), "橙汁");
  window.OnQuery();
  EXPECT_FALSE(window.DetailShown());
  EXPECT_EQ(window.m_strTitle, "库存成本表");
}

TEST_F(QueryWindowsTest, LedgerLinesRunTheirBalance) {
  // A ledger of the sales amounts: year, month, day, summary, debit, balance.
  auto row = [](const std::string& name, const std::string& type, int width,
                const std::string& align, int thousands) {
    TabRowWriter r;
    r.Cell(name).Cell(type).Cell(width).Cell(align).Cell(0).Cell(thousands).Cell(0).Cell(0).Cell(
        "");
    return r.Cell(0).Cell(0).EndRow().text();
  };
  const std::string head =
      row("年", "字符型", 40, "居中", 0) + row("月", "字符型", 30, "居中", 0) +
      row("日", "字符型", 30, "居中", 0) + row("摘要", "字符型", 160, "居左", 0) +
      row("借方", "浮点型", 90, "居右", 1) + row("余额", "浮点型", 90, "居右", 1);
  const std::string item = "1\t5\t1\t55\t247\t0\t;";
  auto ledgers = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
  ASSERT_TRUE(ledgers);
  auto next = client_.QueryAccountSet("select max(l_id) + 1 from ta_tablename");
  const int32_t id = next.Fields(0).AsInt();
  ASSERT_EQ(ledgers->CreateDetail("销售账", head, 10, 6, item, "查询报表", 0), Variant());

  CAccountDetailDlg window;
  ModuleRecord record;
  record.TableId = id;
  record.Kind = 10;
  record.Name = "销售账";
  window.ApplyModule(record, CModuleWindow::Moment::EveryTime);
  window.ApplyModule(record, CModuleWindow::Moment::AfterCreation);
  EXPECT_EQ(window.m_ledger.Cols(), 8);
  Period(*window.m_dtBegin, *window.m_dtEnd, QDate(2024, 2, 1), QDate(2024, 3, 31));
  window.m_radioDetail->setChecked(true);
  window.OnQuery();
  Lines lines;
  for (int r = 1; r < window.m_ledger.Rows(); ++r)
    lines.push_back(Trimmed(window.m_ledger.Text(r, 4)) + "|" +
                    Trimmed(window.m_ledger.Text(r, 5)) + "|" +
                    Trimmed(window.m_ledger.Text(r, 7)));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(MessageTexts(messages_), Lines{});
  // Every line's balance adds its own amount to the line above; totals repeat it.
  double balance = 0;
  for (int r = 1; r < window.m_ledger.Rows(); ++r) {
    const std::string brief = Trimmed(window.m_ledger.Text(r, 5));
    const std::string shown = MyClass().RemoveCommas(Trimmed(window.m_ledger.Text(r, 7)));
    if (brief == "销售发货单") EXPECT_EQ(window.m_ledger.RowData(r) > 0, true) << brief;
    if (r > 1 && brief != "本月合计" && brief != "累  计") {
      const std::string amount = MyClass().RemoveCommas(Trimmed(window.m_ledger.Text(r, 6)));
      balance += std::atof(amount.c_str());
    }
    if (r == 1) balance = std::atof(shown.c_str());
    EXPECT_NEAR(std::atof(shown.c_str()), balance, 1e-6) << r << " " << brief;
  }
  // The March total of the detail book: bill 4 of 2.50.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "4|销售发货单|44.00"), lines.end());
}

}  // namespace
}  // namespace koval::client
