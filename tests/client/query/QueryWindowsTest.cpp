// The query windows offscreen on a logged-in workstation: what the controls hand to their model
// and show of it, the grid asking for more lines as it scrolls, the routed commands, the
// dialogs they open. Each window is grabbed into the build folder's screens/.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <filesystem>

#include "client/query/CAccountDetailDlg.h"
#include "client/query/CFilterDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/LayoutFiles.h"
#include "client/shell/CommandIds.h"
#include "server/base/IAccountDetail.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using query::Lines;

// The window as it shows, for the eye: <build>/screens/<name>.png.
void SaveScreen(QWidget& window, const std::string& name) {
  const std::filesystem::path folder = KOVAL_SCREENS_DIR;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(window.grab().save(QString::fromStdString((folder / (name + ".png")).string())));
}

ModuleRecord Module(int32_t table, int32_t kind, int32_t source, const std::string& name) {
  ModuleRecord record;
  record.TableId = table;
  record.Kind = kind;
  record.SourceTableId = source;
  record.Name = name;
  return record;
}

void Open(CModuleWindow& window, const ModuleRecord& record) {
  window.ApplyModule(record, CModuleWindow::Moment::EveryTime);
  window.ApplyModule(record, CModuleWindow::Moment::BeforeCreation);
  window.ApplyModule(record, CModuleWindow::Moment::AfterCreation);
  window.resize(1100, 620);
  window.show();
}

class QueryWindowsTest : public query::QueryFixture {};

TEST_F(QueryWindowsTest, BillQueryWindowFetchesAsItScrollsAndSwitchesToTheSummary) {
  for (int day = 1; day <= 28; ++day)
    Sale(QDate(2024, 2, day).toString(Qt::ISODate).toStdString(), day % 2 ? "张三" : "李四",
         day % 3 ? 7 : 8, {{111, 2, 2.5}, {day % 2 ? 112 : 121, 1, 4}});
  CQueryBillDlg window;
  Open(window, Module(kSalesQuery, 6, 55, "销售明细查询"));
  query::QueryBillModel& model = window.Model();
  ASSERT_NE(window.m_rows[0].combo, nullptr);
  EXPECT_EQ(window.m_rows[0].combo->itemText(0).toStdString(), "全部");
  EXPECT_TRUE(window.m_rows[0].combo->isVisible());

  // What the operator types reaches the query: the period and the partner chosen in the combo.
  window.m_dtStart->setDate(QDate(2024, 2, 1));
  window.m_dtEnd->setDate(QDate(2024, 2, 29));
  model.firstScreenRows = 10;
  EXPECT_TRUE(window.HandleCommand(command::kShowQuery));
  EXPECT_FALSE(model.List().Complete());
  const int firstScreen = window.m_grid->ShownRows();
  EXPECT_EQ(firstScreen, model.List().LineCount());
  SaveScreen(window, "CQueryBillDlg");

  // Scrolling to the end asks for the next lines until the totals row arrives.
  for (int i = 0; i < 20 && !model.List().Complete(); ++i) {
    window.m_grid->scrollToBottom();
    QApplication::processEvents();
  }
  EXPECT_TRUE(model.List().Complete());
  EXPECT_EQ(window.m_grid->ShownRows(), 56 + 1);
  EXPECT_EQ(window.m_grid->model()->index(56, 0).data().toString().toStdString(), "共28张单据");

  window.m_rows[0].combo->setEditText(QStringLiteral("乙公司"));
  window.OnHeadComboKillFocus(0);
  EXPECT_EQ(window.m_rows[0].combo->currentText().toStdString(), "乙公司");
  model.firstScreenRows = 100;
  window.OnQuery();
  EXPECT_EQ(window.m_grid->ShownRows(), 2 * 9 + 1);

  // A double click on the date column shows one row per bill; the query brings the lines back.
  window.OnGridDblClick(1, 0);
  EXPECT_TRUE(model.SummaryShown());
  EXPECT_TRUE(window.m_gridDetail->isVisible());
  EXPECT_FALSE(window.m_grid->isVisible());
  EXPECT_EQ(window.m_gridDetail->ShownRows(), 9 + 1);
  SaveScreen(window, "CQueryBillDlg_summary");
  window.OnQuery();
  EXPECT_TRUE(window.m_grid->isVisible());
  EXPECT_EQ(Messages(), Lines{});
}

TEST_F(QueryWindowsTest, BillQueryExportsThroughTheSaveDialogAndLeavesPrintingOff) {
  Sale("2024-03-01", "张三", 7, {{111, 1, 2.5}});
  CQueryBillDlg window;
  Open(window, Module(kSalesQuery, 6, 55, "销售明细查询"));
  window.m_dtStart->setDate(QDate(2024, 3, 1));
  window.m_dtEnd->setDate(QDate(2024, 3, 31));
  window.OnQuery();

  test::TempFolder folder;
  const std::string path = (folder.path() / "sales.xls").string();
  test::WhenModal<QFileDialog>([&](QFileDialog& d) {
    d.selectFile(QString::fromStdString(path));
    QMetaObject::invokeMethod(&d, "accept");
  });
  EXPECT_TRUE(window.HandleCommand(command::kExport));
  const Lines lines = ExportedLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "2024-03-01\t2024-03-31\t");
  EXPECT_TRUE(lines[3].starts_with(" 2024-03-01 [审]\t"));
  EXPECT_EQ(Messages(), Lines{"导出成功!"});
  messages_.Clear();

  // No printing engine on this workstation: the print and preview commands say so and write
  // nothing.
  EXPECT_TRUE(window.HandleCommand(command::kPrint));
  EXPECT_TRUE(window.HandleCommand(command::kPreview));
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  EXPECT_FALSE(std::filesystem::exists(files.PrintSettings(kSalesQuery)));
  EXPECT_EQ(Messages(), (Lines{"创建中间层组件失败!", "创建中间层组件失败!"}));
  messages_.Clear();

  // The widths the operator leaves are read back by the next window of the query.
  window.m_grid->setColumnWidth(2, 150);
  window.SaveColumnWidths();
  CQueryBillDlg again;
  Open(again, Module(kSalesQuery, 6, 55, "销售明细查询"));
  EXPECT_EQ(again.m_grid->columnWidth(2), 150);
}

TEST_F(QueryWindowsTest, LocateDialogHandsBackTheBillsItFound) {
  Sale("2024-02-05", "张三", 7, {{111, 1, 2.5}});
  const int32_t second = Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  CFilterDlg dialog;
  dialog.m_nBillTableID = kSalesBill;
  dialog.OnInitDialog();
  dialog.FromDate->setDate(QDate(2024, 2, 1));
  dialog.ToDate->setDate(QDate(2024, 2, 29));
  EXPECT_GE(dialog.RecorderCombo->count(), 1);
  ASSERT_NE(dialog.m_rows[0].combo, nullptr);
  dialog.m_rows[0].combo->setEditText(QStringLiteral("乙公司"));
  dialog.OnConditionComboKillFocus(0);
  dialog.show();
  SaveScreen(dialog, "CFilterDlg");
  dialog.OnOK();
  EXPECT_EQ(dialog.m_arrFoundBillIds, (std::vector<int32_t>{second}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  CFilterDlg none;
  none.m_nBillTableID = kSalesBill;
  none.OnInitDialog();
  none.FromNumber->setText("9999");
  none.OnOK();
  EXPECT_EQ(Messages(), Lines{"没有符合您要定位的项目!"});
}

TEST_F(QueryWindowsTest, TreeQueryWindowMarksCategoriesAndShowsTheDetailGrid) {
  theApp.CurrentModuleKind = 8;
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});
  CQueryTreeDlg window;
  Open(window, Module(82, 8, 0, "库存成本表"));
  ASSERT_GE(window.m_tree->topLevelItemCount(), 1);
  EXPECT_TRUE(test::WholeDateShows(*window.m_dtStart));
  EXPECT_TRUE(test::WholeDateShows(*window.m_dtEnd));
  window.m_dtStart->setDate(QDate(2024, 2, 1));
  window.m_dtEnd->setDate(QDate(2024, 2, 29));
  window.OnTreeMarkClicked(query::CategoryTree::kRoot);
  EXPECT_EQ(window.m_tree->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_TRUE(window.HandleCommand(command::kShowQuery));
  const int rows = window.m_gridSummary->Rows();
  ASSERT_GT(rows, 2);
  EXPECT_EQ(window.m_gridSummary->TextMatrix(rows - 1, 14).trimmed().toStdString(), "39.00");
  SaveScreen(window, "CQueryTreeDlg");

  int juice = 0;
  for (int r = 1; r < rows; ++r)
    if (window.m_gridSummary->TextMatrix(r, 2).trimmed() == QStringLiteral("果汁")) juice = r;
  ASSERT_GT(juice, 0);
  window.m_gridSummary->SetCurrent(juice, 2);
  window.OnSummaryGridDblClick();
  EXPECT_TRUE(window.m_gridDetail->isVisible());
  EXPECT_FALSE(window.m_gridSummary->isVisible());
  EXPECT_EQ(window.m_gridDetail->TextMatrix(1, 2).trimmed().toStdString(), "橙汁");
  SaveScreen(window, "CQueryTreeDlg_detail");
  window.OnDetailGridDblClick();
  EXPECT_TRUE(window.m_gridSummary->isVisible());
  EXPECT_EQ(Messages(), Lines{});
  theApp.CurrentModuleKind = 0;
}

TEST_F(QueryWindowsTest, AccountBookWindowRunsItsLedgerForTheChosenCondition) {
  // A ledger of sales amounts by partner (the sales bill's head field 145).
  auto row = [](const std::string& name, const std::string& type, int width,
                const std::string& align, int thousands) {
    return name + "\t" + type + "\t" + std::to_string(width) + "\t" + align + "\t0\t" +
           std::to_string(thousands) + "\t0\t0\t\t0\t0\t;";
  };
  const std::string head =
      row("年", "字符型", 40, "居中", 0) + row("月", "字符型", 30, "居中", 0) +
      row("日", "字符型", 30, "居中", 0) + row("摘要", "字符型", 160, "居左", 0) +
      row("借方", "浮点型", 90, "居右", 1) + row("余额", "浮点型", 90, "居右", 1);
  auto ledgers = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
  ASSERT_TRUE(ledgers);
  const int32_t id =
      client_.QueryAccountSet("select max(l_id) + 1 from ta_tablename").Fields(0).AsInt();
  ASSERT_EQ(
      ledgers->CreateDetail("销售账", head, 10, 6, "1\t5\t1\t55\t247\t145\t;", "查询报表", 145),
      Variant());
  Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}});
  Sale("2024-02-06", "李四", 8, {{121, 3, 10}});

  CAccountDetailDlg window;
  Open(window, Module(id, 10, 0, "销售账"));
  ASSERT_NE(window.m_condition.combo, nullptr);
  window.m_dtBegin->setDate(QDate(2024, 2, 1));
  window.m_dtEnd->setDate(QDate(2024, 2, 29));
  window.m_radioDetail->setChecked(true);
  window.m_condition.combo->setEditText(QStringLiteral("乙公司"));
  window.OnConditionComboKillFocus();
  EXPECT_EQ(window.Model().m_nConditionID, 8);
  bool found = false;
  for (int r = 1; r < window.m_gridLedger->Rows(); ++r)
    found = found || window.m_gridLedger->TextMatrix(r, 6).trimmed() == QStringLiteral("30.00");
  EXPECT_TRUE(found);
  SaveScreen(window, "CAccountDetailDlg");
  EXPECT_EQ(Messages(), Lines{});
}

TEST_F(QueryWindowsTest, FixedColumnDialogChecksTheRangeAndWritesTheFile) {
  CSetFixColDlg dialog;
  dialog.m_nTableID = kSalesQuery;
  dialog.m_nCols = 10;
  dialog.OnInitDialog();
  for (const char* typed : {"0", "10"}) {
    dialog.FixColEdit->setText(typed);
    dialog.OnOK();
  }
  EXPECT_EQ(Messages(),
            (Lines{"填入的固定列值只能在 1到 9 之间", "填入的固定列值只能在 1到 9 之间"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  dialog.FixColEdit->setText("03");
  dialog.OnOK();
  EXPECT_EQ(dialog.m_nFixCols, 3);
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  EXPECT_EQ(test::FileBytes(files.FixColFile(kSalesQuery)), "03");
}

}  // namespace
}  // namespace koval::client
