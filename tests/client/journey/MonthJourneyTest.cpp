// A shop's month through the real client as main() makes it, on an install made as the run
// command makes it (both finance sides included), every step by mouse and keyboard and the
// database read after each: the super user makes a clerk and a manager; the clerk enters the
// warehouses, partners and products, receipts of three products at different prices into two
// warehouses, a purchase contract taken into an arrival, a sales order taken into a delivery,
// another delivery and a transfer between the warehouses; the manager audits them all at once,
// computes the month's costs and settles it, reads 库存成本表 (weighted averages worked out
// here) and the bills behind one of its figures, posts the sales cost from the query's grid into
// the older finance program's ledger and the month's deliveries as a voucher of the finance program
// with its operator 会计, and backs the account set up.
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "client/admin/CDATABASEDlg.h"
#include "client/admin/CDATABEIFENDlg.h"
#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CSelectDingDanDlg.h"
#include "client/finance/CSelSubjectDlg.h"
#include "client/finance/CSettleDlg.h"
#include "client/finance/CTurnVoucherDlg.h"
#include "client/finance/CTurnVoucherSetDlg.h"
#include "client/finance/FinanceLoginBox.h"
#include "client/query/CKcMingXiDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/client/finance/OldFinanceSide.h"
#include "tests/client/journey/JourneyFixture.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/BillEntry.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

// An amount as money is shown: half away from zero to the cent.
std::string Money(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::round(amount * 100) / 100);
  return text;
}

// What the month moved of one product, as the bills below enter it.
struct ProductMonth {
  double received = 0, receivedAmount = 0, sold = 0;

  // The weighted average of the month's receipts, to six decimals, as costing keeps it.
  double Average() const { return std::round(receivedAmount / received * 1e6) / 1e6; }
  // A sale of `quantity` at that average, to the cent.
  double CostOf(double quantity) const { return std::round(Average() * quantity * 100) / 100; }
  // 库存成本表's figures: received (quantity, amount), left (quantity, at cost), sold (quantity,
  // cost); the stock at cost is what came in less what went out at cost.
  std::vector<std::string> Figures() const {
    const double salesCost = CostOf(sold);
    return {Money(received),
            Money(receivedAmount),
            Money(received - sold),
            Money(receivedAmount - salesCost),
            Money(sold),
            Money(salesCost)};
  }
};

class MonthJourneyTest : public Journey {
 protected:
  static std::string Today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

  // A new bill of the module entered and saved: its rows typed in (each naming `warehouse` where
  // its rows name theirs), then the head's combos (caption, entry) chosen.
  void EnterBill(const QString& group, const QString& entry,
                 const std::vector<std::pair<QString, QString>>& head,
                 const std::vector<std::array<QString, 3>>& rows, const QString& warehouse = {}) {
    auto* bill = Open<CBillDlg>(group, entry);
    ASSERT_TRUE(bill);
    Tool("新建");
    test::EnterBillRows(*bill, rows, warehouse);
    for (const auto& [caption, choice] : head)
      test::ChooseInCombo(*test::FieldBeside(*bill, caption), choice);
    test::GrabScreen(Frame(), "Month-" + entry.toStdString());
    Save();
  }

  // A new bill of the module that takes its rows (and what its head shares with them) from the
  // order or contract the picker offers, the only one it lists, by 引入订单 on the grid's menu.
  CBillDlg* TakeSource(const QString& group, const QString& entry) {
    auto* bill = Open<CBillDlg>(group, entry);
    if (!bill) return nullptr;
    Tool("新建");
    int listed = -1;
    test::WhenModal<CSelectDingDanDlg>([&listed, entry](CSelectDingDanDlg& picker) {
      test::AwaitActive(picker);
      listed = picker.m_grid->rowCount();
      test::GrabScreen(picker, "Month-" + entry.toStdString() + "-picker");
      ASSERT_EQ(listed, 1);
      test::ClickItem(*picker.m_grid, picker.m_grid->model()->index(0, 1));
      test::Click(picker.m_btnOK);
    });
    test::RightClick(bill->m_Grid->viewport(), bill->m_Grid->viewport()->rect().center());
    QMenu* menu = test::OpenMenu();
    EXPECT_TRUE(menu) << "no context menu";
    if (!menu) return nullptr;
    test::ChooseInMenu(*menu, "引入订单");
    EXPECT_EQ(listed, 1) << entry.toStdString();
    return bill;
  }

  // The column of the grid headed `heading`; -1 (the test fails) when there is none.
  static int ColumnHeaded(ui::FlexGrid& grid, const QString& heading) {
    for (int c = 0; c < grid.Cols(); ++c)
      if (grid.TextMatrix(0, c).trimmed() == heading) return c;
    ADD_FAILURE() << "no column " << heading.toStdString();
    return -1;
  }
  // Every row of a grid as shown, its cells trimmed and joined by "|".
  static Lines Shown(ui::FlexGrid& grid) {
    Lines lines;
    for (int r = 0; r < grid.Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < grid.Cols(); ++c) cells << grid.TextMatrix(r, c).trimmed();
      lines.push_back(cells.join('|').toStdString());
    }
    return lines;
  }

  // The rows of the stock-cost query's detail grid, by product: the figures under `headings`.
  static std::map<std::string, std::vector<std::string>> Figures(ui::FlexGrid& grid,
                                                                 const QStringList& headings) {
    const int nameColumn = ColumnHeaded(grid, "名称");
    std::map<std::string, std::vector<std::string>> figures;
    for (int r = grid.FixedRows(); r < grid.Rows() && nameColumn >= 0; ++r) {
      const std::string name = grid.TextMatrix(r, nameColumn).trimmed().toStdString();
      if (name.empty()) continue;
      for (const QString& heading : headings)
        if (const int c = ColumnHeaded(grid, heading); c >= 0)
          figures[name].push_back(grid.TextMatrix(r, c).remove(',').trimmed().toStdString());
    }
    return figures;
  }

  // The month-end window's rows ticked by a click each, from 前期 to this month.
  static void TickToThisMonth(CSettleDlg& settle) {
    for (int row = 0; row <= QDate::currentDate().month(); ++row) {
      QTreeWidgetItem* item = settle.MonthList->topLevelItem(row);
      ASSERT_TRUE(item);
      test::ClickItem(*settle.MonthList, settle.MonthList->indexFromItem(item));
    }
  }

  // Rows of a query on the finance program's database of the set for this year.
  Lines FinanceQuery(const std::string& sql) const {
    db::Connection finance;
    test::TestServer::Get().Open(
        finance, QString::fromStdString(financedb::FinanceDatabaseName(client_.accountSet().ztId(),
                                                                       QDate::currentDate().year()))
                     .toLower()
                     .toStdString());
    return test::Rows(finance, sql);
  }

  test::OldFinanceSide oldFinance_{client_.accountSet().ztId(), QDate::currentDate().year()};
  test::TempFolder backups_;
};

TEST_F(MonthJourneyTest, AShopsMonthIsCostedShownPostedAndBackedUp) {
  // The super user makes the clerk, who enters the shop's bills, and the manager, who audits,
  // closes the month and hands it to the finance side.
  StartAsSuperUser();
  AddOperators({"张三", "李四"});
  const std::vector<QStringList> bills = {{"采购管理", "采购合同"},   {"采购管理", "采购到货单"},
                                          {"采购管理", "采购入库单"}, {"销售管理", "销售订单"},
                                          {"销售管理", "销售发货单"}, {"库存管理", "调拨单"}};
  std::vector<QStringList> clerk = {
      {"基础资料", "往来单位"}, {"基础资料", "仓库"}, {"产品资料", "产品资料"}};
  clerk.insert(clerk.end(), bills.begin(), bills.end());
  std::vector<QStringList> manager = {
      {"系统设置", "月末结账"}, {"系统设置", "数据备份"}, {"查询报表", "库存成本表"}};
  manager.insert(manager.end(), bills.begin(), bills.end());
  GrantRights({{"张三", clerk}, {"李四", manager}});
  test::GrabScreen(Frame(), "Month-rights");

  // The clerk's warehouses, partners and products.
  LogInAgain("张三");
  AddWarehouses({"一号仓", "二号仓"}, "Month-warehouses");
  AddPartners({"甲公司", "乙公司"}, "Month-partners");
  AddProducts({"螺丝", "螺母", "垫圈"}, "Month-products");
  EXPECT_EQ(Query("SELECT l_3013 FROM ta_72 ORDER BY l_id"), (Lines{"一号仓", "二号仓"}));
  EXPECT_EQ(Query("SELECT l_3011 FROM ta_70 ORDER BY l_id"), (Lines{"甲公司", "乙公司"}));
  EXPECT_EQ(Query("SELECT l_20 FROM ta_9 WHERE l_firstid = 10000 ORDER BY l_number"),
            (Lines{"螺丝", "螺母", "垫圈"}));

  // Receipts of the three products, into both warehouses, at different prices.
  EnterBill("采购管理", "采购入库单", {{"供应商:", "甲公司"}, {"仓库:", "一号仓"}},
            {{"螺丝", "10", "2.5"}, {"螺母", "20", "1.2"}, {"垫圈", "8", "0.75"}});
  EnterBill("采购管理", "采购入库单", {{"供应商:", "甲公司"}, {"仓库:", "二号仓"}},
            {{"螺丝", "5", "3.2"}});
  EXPECT_EQ(
      Query("SELECT p.l_20, w.l_3013, r.l_72, r.l_2017 FROM ta_15 r"
            " JOIN ta_14 h ON h.l_billid = r.l_billid JOIN ta_9 p ON p.l_id = r.l_88"
            " JOIN ta_72 w ON w.l_id = h.ll_2 ORDER BY r.l_billid, r.l_id"),
      (Lines{"螺丝|一号仓|10|25", "螺母|一号仓|20|24", "垫圈|一号仓|8|6", "螺丝|二号仓|5|16"}));

  // A purchase contract for 30 螺母, taken into an arrival at 一号仓.
  {
    auto* contract = Open<CBillDlg>("采购管理", "采购合同");
    ASSERT_TRUE(contract);
    Tool("新建");
    test::EnterBillRows(*contract, {{"螺母", "30", "1.37"}});
    test::Click(test::FieldBeside(*contract, "合同号:"));
    test::Type("HT-01");
    test::GrabScreen(Frame(), "Month-采购合同");
    Save();
  }
  EXPECT_EQ(Query("SELECT h.ll_29, r.l_114, r.l_108 FROM ta_18 h"
                  " JOIN ta_19 r ON r.l_billid = h.l_billid"),
            Lines{"HT-01|30|1.37"});
  {
    CBillDlg* arrival = TakeSource("采购管理", "采购到货单");
    ASSERT_TRUE(arrival);
    // The contract names no warehouse: the arrival's is chosen.
    test::ChooseInCombo(*test::FieldBeside(*arrival, "仓库:"), "一号仓");
    EXPECT_EQ(Cell(*arrival, 1, "产品"), "螺母");
    EXPECT_EQ(Cell(*arrival, 1, "数量"), "30.00");
    EXPECT_EQ(Cell(*arrival, 1, "金额"), "41.10");
    test::GrabScreen(Frame(), "Month-采购到货单");
    Save();
  }
  EXPECT_EQ(Query("SELECT w.l_3013, p.l_20, r.l_129, r.l_3022, r.l_DDbillid FROM ta_20 h"
                  " JOIN ta_21 r ON r.l_billid = h.l_billid JOIN ta_72 w ON w.l_id = h.ll_903"
                  " JOIN ta_9 p ON p.l_id = r.l_118"),
            Lines{"一号仓|螺母|30|41.1|1"});

  // A sales order of 4 螺丝 for 乙公司, taken into a delivery; another delivery; a transfer of
  // 3 螺丝 from 一号仓 to 二号仓.
  EnterBill("销售管理", "销售订单", {{"购货单位:", "乙公司"}}, {{"螺丝", "4", "6"}}, "一号仓");
  {
    CBillDlg* delivery = TakeSource("销售管理", "销售发货单");
    ASSERT_TRUE(delivery);
    // The order's customer comes with its rows.
    EXPECT_EQ(qobject_cast<QComboBox*>(test::FieldBeside(*delivery, "购货单位:"))->currentText(),
              "乙公司");
    EXPECT_EQ(Cell(*delivery, 1, "产品"), "螺丝");
    EXPECT_EQ(Cell(*delivery, 1, "数量"), "4.00");
    EXPECT_EQ(Cell(*delivery, 1, "仓库"), "一号仓");
    test::GrabScreen(Frame(), "Month-销售发货单-from-order");
    Save();
  }
  EnterBill("销售管理", "销售发货单", {{"购货单位:", "乙公司"}},
            {{"螺母", "12", "2.5"}, {"垫圈", "3", "1.5"}}, "一号仓");
  EXPECT_EQ(Query("SELECT h.l_billid, c.l_3011, p.l_20, r.l_236, r.l_247, w.l_3013,"
                  " coalesce(r.l_DDbillid, 0) FROM ta_55 r"
                  " JOIN ta_54 h ON h.l_billid = r.l_billid JOIN ta_70 c ON c.l_id = h.ll_145"
                  " JOIN ta_9 p ON p.l_id = r.l_230 JOIN ta_72 w ON w.l_id = r.l_1074"
                  " ORDER BY r.l_billid, r.l_id"),
            (Lines{"1|乙公司|螺丝|4|24|一号仓|1", "2|乙公司|螺母|12|30|一号仓|0",
                   "2|乙公司|垫圈|3|4.5|一号仓|0"}));
  EnterBill("库存管理", "调拨单", {{"调入仓库:", "二号仓"}, {"调出仓库:", "一号仓"}},
            {{"螺丝", "3", ""}});
  EXPECT_EQ(Query("SELECT i.l_3013, o.l_3013, p.l_20, r.l_208 FROM ta_48 h"
                  " JOIN ta_49 r ON r.l_billid = h.l_billid JOIN ta_9 p ON p.l_id = r.l_202"
                  " JOIN ta_72 i ON i.l_id = h.ll_129 JOIN ta_72 o ON o.l_id = h.ll_130"),
            Lines{"二号仓|一号仓|螺丝|3"});
  // 螺丝 in stock: 10 − 4 − 3 in 一号仓, 5 + 3 in 二号仓.
  EXPECT_EQ(Query("SELECT w.l_3013, p_stock_balance(p.l_id, w.l_id, null, false, null, null)"
                  " FROM ta_72 w, ta_9 p WHERE p.l_20 = '螺丝' ORDER BY w.l_id"),
            (Lines{"一号仓|3", "二号仓|8"}));

  // The manager audits every bill of the month at once from the month-end window.
  LogInAgain("李四");
  auto* settle = Open<CSettleDlg>("系统", "月末结账(&S)...");
  ASSERT_TRUE(settle);
  test::WhenModal<CAllAuditDlg>([this](CAllAuditDlg& audit) {
    test::AwaitActive(audit);
    test::ClickBox(*audit.m_checkAllMakers);
    test::ClickBox(*audit.m_checkAllBillTypes);
    test::GrabScreen(audit, "Month-batch-audit");
    boxes_.Clear();
    test::Click(audit.m_btnAudit);
    EXPECT_EQ(boxes_.Texts(), Lines{"审核成功!共审核 8 张单据。"});
    test::Click(audit.m_btnExit);
  });
  test::Click(settle->BatchAuditButton);
  for (const char* head : {"ta_14", "ta_18", "ta_20", "ta_52", "ta_54", "ta_48"})
    EXPECT_EQ(Query(std::string("SELECT DISTINCT l_aid || '|' || l_aidmen FROM ") + head),
              Lines{"1|李四"})
        << head;

  // 计算成本, then 结账, each for the months from 前期 to this one.
  TickToThisMonth(*settle);
  boxes_.Clear();
  test::Click(settle->ComputeCostButton);
  EXPECT_EQ(boxes_.Texts(), Lines{"计算成本成功!"});
  std::map<std::string, ProductMonth> month;
  month["螺丝"] = {10 + 5, 25 + 16, 4};
  month["螺母"] = {20 + 30, 24 + 41.1, 12};
  month["垫圈"] = {8, 6, 3};
  EXPECT_EQ(
      Query("SELECT p.l_20, round(r.l_cb::numeric, 2) FROM ta_55 r"
            " JOIN ta_9 p ON p.l_id = r.l_230 ORDER BY r.l_id"),
      (Lines{"螺丝|" + Money(month["螺丝"].CostOf(4)), "螺母|" + Money(month["螺母"].CostOf(12)),
             "垫圈|" + Money(month["垫圈"].CostOf(3))}));
  // The transfer carries its screws at their cost.
  EXPECT_EQ(Query("SELECT round(l_cb::numeric, 2), round(l_213::numeric, 2) FROM ta_49"),
            Lines{Money(month["螺丝"].CostOf(3)) + "|" + Money(month["螺丝"].CostOf(3))});
  TickToThisMonth(*settle);
  test::GrabScreen(Frame(), "Month-settle");
  boxes_.Clear();
  test::Click(settle->SettleButton);
  EXPECT_EQ(boxes_.Texts(), Lines{"结账成功!"});
  EXPECT_EQ(Query("SELECT count(*) FROM ta_MonthSettle WHERE l_tag = 1"),
            Lines{std::to_string(QDate::currentDate().month() + 1)});

  // 库存成本表, every category marked: 产成品 double-clicked to its products.
  auto* stock = Open<CQueryTreeDlg>("查询报表", "库存成本表");
  ASSERT_TRUE(stock);
  ASSERT_GE(stock->m_tree->topLevelItemCount(), 1);
  const QRect root = stock->m_tree->visualItemRect(stock->m_tree->topLevelItem(0));
  test::Click(stock->m_tree->viewport(), {root.left() + 10, root.center().y()});
  boxes_.Clear();
  Tool("显示查询");
  EXPECT_EQ(boxes_.Texts(), Lines{});
  ui::FlexGrid& summary = *stock->m_gridSummary;
  int finishedRow = -1;
  for (int r = summary.FixedRows(); r < summary.Rows(); ++r)
    if (summary.TextMatrix(r, 2).trimmed() == "产成品") finishedRow = r;
  ASSERT_GT(finishedRow, 0);
  test::DoubleClickCell(summary, finishedRow, 2);
  ASSERT_TRUE(stock->m_gridDetail->isVisible());
  const QStringList headings = {"采购入库数量", "采购入库金额", "期末数量",
                                "期末金额",     "销售数量",     "销售成本"};
  std::map<std::string, std::vector<std::string>> expected;
  ProductMonth all;
  for (const auto& [name, moved] : month) {
    expected[name] = moved.Figures();
    all.received += moved.received;
    all.receivedAmount += moved.receivedAmount;
    all.sold += moved.sold;
  }
  // The totals row adds the products' figures up.
  const double salesCost =
      month["螺丝"].CostOf(4) + month["螺母"].CostOf(12) + month["垫圈"].CostOf(3);
  expected["合   计"] = {Money(all.received),
                         Money(all.receivedAmount),
                         Money(all.received - all.sold),
                         Money(all.receivedAmount - salesCost),
                         Money(all.sold),
                         Money(salesCost)};
  EXPECT_EQ(Figures(*stock->m_gridDetail, headings), expected);
  EXPECT_EQ(test::CutCells(*stock->m_gridDetail), Lines{});
  test::GrabScreen(Frame(), "Month-stock-cost");

  // 更多 → 库存明细 on the right-click of a figure: the bills behind 螺丝's receipts, from both
  // warehouses.
  test::WhenModal<CKcMingXiDlg>([](CKcMingXiDlg& detail) {
    test::AwaitActive(detail);
    EXPECT_EQ(detail.windowTitle(), "采购入库数量");
    EXPECT_EQ(Shown(*detail.m_grid), (Lines{"单号|主数量|辅数量", "采购入库单 1|10.00|",
                                            "采购入库单 2|5.00|", "合 计|15.00|"}));
    test::GrabScreen(detail, "Month-stock-detail");
    test::Press(Qt::Key_Escape);
  });
  test::RightClickCell(*stock->m_gridDetail, 1, ColumnHeaded(*stock->m_gridDetail, "采购入库数量"));
  QMenu* commands = test::OpenMenu();
  ASSERT_TRUE(commands);
  test::ChooseInMenu(*commands, "更多");
  ASSERT_TRUE(test::OpenMenu());
  test::ChooseInMenu(*test::OpenMenu(), "库存明细");

  // 销售成本转凭证 from a right click on the grid: the month's sales cost into the older
  // finance program's ledger of this month.
  test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
    test::AwaitActive(dlg);
    EXPECT_EQ(dlg.AccountSetBox->currentText().toStdString(),
              std::to_string(client_.accountSet().ztId()) + " 默认账套");
    EXPECT_EQ(dlg.Grid->TextMatrix(1, 3).trimmed().toStdString(), Money(salesCost));
    test::EnterCostVoucher(dlg, {{"结转销售成本", "6401", "借"}, {"结转销售成本", "1405", "贷"}});
    test::ClickCell(*dlg.Grid, 1, 0);
    test::GrabScreen(dlg, "Month-cost-voucher");
    boxes_.Clear();
    test::Click(dlg.TurnButton);
    EXPECT_EQ(boxes_.Texts(), Lines{"转凭证成功!"});
    test::GiveFocusBackTo(&dlg);
    test::Press(Qt::Key_Escape);
  });
  test::RightClickCell(*stock->m_gridDetail, 1, 2);
  QMenu* menu = test::OpenMenu();
  ASSERT_TRUE(menu);
  test::ChooseInMenu(*menu, "销售成本转凭证");
  EXPECT_EQ(oldFinance_.LedgerLines(QDate::currentDate().month()),
            (Lines{"1001|结转销售成本|6401|0|" + Money(salesCost),
                   "1002|结转销售成本|1405|-1|" + Money(salesCost)}));

  // 转凭证 from the month-end window's 转凭证设置, with the finance program's operator 会计: the
  // month's deliveries as one voucher, the receivable against the sales.
  settle = Open<CSettleDlg>("系统", "月末结账(&S)...");
  ASSERT_TRUE(settle);
  test::Click(settle->VoucherButton);
  auto* vouchers = qobject_cast<CTurnVoucherSetDlg*>(theApp.TurnVoucherSetWindow.data());
  ASSERT_TRUE(vouchers);
  test::AwaitActive(*vouchers);
  FinanceLoginBox& finance = *vouchers->LoginBox;
  EXPECT_EQ(finance.AccountSetBox->currentText(), "默认账套");
  test::ChooseInCombo(*finance.OperatorBox, "会计");
  boxes_.Clear();
  test::Click(finance.ConnectButton);
  EXPECT_EQ(boxes_.Texts(), Lines{"连接财务帐套成功，可以进行转凭证操作!"});
  test::ChooseInCombo(*vouchers->BillTypeBox, "销售发货单");
  struct Entry {
    const char* summary;
    const char* subject;
    int amountColumn;  // 4 debit, 5 credit
  };
  for (const Entry& entry :
       {Entry{"销售收入", "1122 应收账款", 4}, Entry{"销售收入", "6001 主营业务收入", 5}}) {
    test::Click(test::Button(*vouchers, "增加分录"));
    const int row = vouchers->Grid->Rows() - 1;
    ASSERT_TRUE(vouchers->SummaryEdit->isVisible());
    test::Type(entry.summary);
    test::ClickCell(*vouchers->Grid, row, 2);
    ASSERT_TRUE(vouchers->SubjectButton->isVisible());
    test::WhenModal<CSelSubjectDlg>([&entry](CSelSubjectDlg& chooser) {
      test::AwaitActive(chooser);
      const QList<QTreeWidgetItem*> found = chooser.Tree->findItems(
          QString::fromUtf8(entry.subject), Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_EQ(found.size(), 1) << entry.subject;
      test::ClickItem(*chooser.Tree, chooser.Tree->indexFromItem(found[0]));
      test::Click(chooser.OkButton);
    });
    test::Click(vouchers->SubjectButton);
    test::ClickCell(*vouchers->Grid, row, entry.amountColumn);
    ASSERT_TRUE(vouchers->AmountBox->isVisible());
    test::ChooseInCombo(*vouchers->AmountBox, "金额");
  }
  test::ChooseInCombo(*vouchers->VoucherTypeBox, "记账凭证");
  EXPECT_EQ(test::CutCells(*vouchers->Grid), Lines{});
  test::GrabScreen(*vouchers, "Month-voucher-template");
  boxes_.Clear();
  test::Click(test::Button(*vouchers, "保存设置"));
  // (The group around the template reads 转凭证 too.)
  test::Click(vouchers->TurnButton);
  EXPECT_EQ(boxes_.Texts(), (Lines{"保存成功!", "转凭证成功!"}));
  const std::string today = Today();
  EXPECT_EQ(FinanceQuery("SELECT t.l_name, v.l_number, v.l_date, l.l_line, l.l_summary,"
                         " l.l_subjectcode, l.l_debit, l.l_credit FROM TA_Voucher v"
                         " JOIN TA_VoucherType t ON t.l_id = v.l_typeid"
                         " JOIN TA_VoucherLine l ON l.l_voucherid = v.l_id ORDER BY l.l_line"),
            (Lines{"记账凭证|1|" + today + "|1|销售收入|1122|58.50|0.00",
                   "记账凭证|1|" + today + "|2|销售收入|6001|0.00|58.50"}));
  // Both deliveries are stamped with it.
  const Lines voucher = FinanceQuery("SELECT l_id FROM TA_Voucher");
  ASSERT_EQ(voucher.size(), 1u);
  EXPECT_EQ(Query("SELECT DISTINCT l_VoucherID FROM ta_54"), voucher);
  test::Press(Qt::Key_Escape);
  EXPECT_FALSE(vouchers->isVisible());

  // 数据备份: a backup of the set written where the manager chose.
  auto* backup = Open<CDATABASEDlg>("系统", "数据备份(&B)...");
  ASSERT_TRUE(backup);
  const std::filesystem::path file = backups_ / "month";
  test::WhenModal<CDATABEIFENDlg>([&file](CDATABEIFENDlg& path) {
    test::AwaitActive(path);
    test::WhenModal<QFileDialog>([&file](QFileDialog& files) {
      test::AwaitActive(files);
      test::Type(QString::fromStdString(file.string()));
      test::Press(Qt::Key_Return);
    });
    test::Click(path.BrowseButton);
    test::Click(test::Button(path, "确定"));
  });
  boxes_.Clear();
  test::Click(test::Button(*backup, "创建备份"));
  EXPECT_EQ(boxes_.Texts(), Lines{"创建备份成功!"});
  ASSERT_EQ(backup->Grid->Rows(), 2);
  EXPECT_EQ(backup->Grid->TextMatrix(1, 3).toStdString(), file.string() + ".DAT");
  EXPECT_EQ(test::FileBytes(file.string() + ".DAT").substr(0, 5), "PGDMP");
  test::GrabScreen(Frame(), "Month-backup");
}

}  // namespace
}  // namespace koval::client
