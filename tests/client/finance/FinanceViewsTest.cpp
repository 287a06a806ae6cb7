// The month-end and finance-link windows on the screen: each binds its controls to its model,
// the buttons reach the model's commands, and a picture of each lands in the build folder's
// screens/.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "client/finance/CSelSubjectDlg.h"
#include "client/finance/CSettleDlg.h"
#include "client/finance/CTurnChuNaDlg.h"
#include "client/finance/CTurnVoucherDlg.h"
#include "client/finance/CTurnVoucherSetDlg.h"
#include "client/finance/FinanceLoginBox.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/CostVoucherDialog.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "platform/com/CreateObject.h"
#include "platform/ipc/NamedMutex.h"
#include "server/period/IMonthSettle.h"
#include "server/period/ITurnVoucher.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/client/finance/MonthList.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

// The accountant logs in through the group's own controls.
void ConnectThroughBox(FinanceLoginBox& box) {
  test::ChooseInCombo(*box.OperatorBox, "张会计");
  test::Click(box.PasswordEdit);
  test::Type("zhang123");
  // (Its frame reads 连接财务系统 too.)
  test::Click(box.ConnectButton);
}

// The subject chooser answered with the bank account 100201 (under 1002 银行存款).
void ChooseTheBankAccount(CSelSubjectDlg& chooser) {
  test::AwaitActive(chooser);
  QList<QTreeWidgetItem*> bank =
      chooser.Tree->findItems("1002 银行存款", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(bank.size(), 1);
  test::OpenBranch(*chooser.Tree, chooser.Tree->indexFromItem(bank[0]));
  ASSERT_EQ(bank[0]->childCount(), 1);
  test::ClickItem(*chooser.Tree, chooser.Tree->indexFromItem(bank[0]->child(0)));
  test::Click(chooser.OkButton);
}

// The template window up and connected, on the purchase receipt's template.
void ShowConnectedOnPurchaseReceipts(CTurnVoucherSetDlg& dlg) {
  test::ShowOnDesktop(dlg, {820, 600});
  ConnectThroughBox(*dlg.LoginBox);
  test::ChooseInCombo(*dlg.BillTypeBox, dlg.BillTypeBox->itemText(
                                            dlg.BillTypeBox->findData(bills::kPurchaseReceipt)));
}

// The columns of texts, named by their headings, stand left as in every grid.
void ExpectTextsLeft(const ui::FlexGrid& grid, const std::vector<QString>& headings) {
  for (const QString& heading : headings) {
    int col = 0;
    while (col < grid.Cols() && grid.TextMatrix(0, col) != heading) ++col;
    ASSERT_LT(col, grid.Cols()) << heading.toStdString();
    EXPECT_EQ(grid.ColAlignment(col), ui::FlexGrid::Align::Left) << heading.toStdString();
  }
}

class FinanceViewsTest : public FinanceTest {
 protected:
  // The cost-to-voucher dialog run from 库存成本转凭证 with `act` done in it, the old finance
  // side's notice as it opens left out; `act` ends it.
  void InCostVoucherDialog(const std::function<void(CTurnVoucherDlg&)>& act) {
    bool ran = false;
    test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
      ran = true;
      test::AwaitActive(dlg);
      boxes_.Clear();
      act(dlg);
    });
    ASSERT_TRUE(RunCostVoucherDialog({0, "库存成本转凭证", "1,234.00"}, nullptr));
    EXPECT_TRUE(ran);
  }

  test::MessageBoxes boxes_;
};

TEST_F(FinanceViewsTest, TheMonthEndCommandOpensTheWindowThatSettlesTheMarkedPeriods) {
  ASSERT_TRUE(HasSystemWindow(SystemWindow::Settle));
  test::MainWindowHost desk;
  // (The view told as it started that the workstation has no cell-report library.)
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CSettleDlg>("月末结账...");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(dlg->MonthList->GetItemCount(), 11);
  EXPECT_EQ(dlg->MonthList->GetItemText(0, 1), "前期");
  EXPECT_EQ(dlg->MonthList->GetItemText(1, 2), "未结账");
  EXPECT_TRUE(dlg->SettleButton->isVisible());
  EXPECT_FALSE(dlg->UnSettleButton->isVisible());

  test::ClickPeriod(*dlg->MonthList, 0);
  test::ClickPeriod(*dlg->MonthList, 1);
  EXPECT_EQ(dlg->MonthList->GetItemImage(0), 1);
  EXPECT_EQ(dlg->MonthList->GetItemImage(2), 0);
  desk.GrabAtBothSizes("CSettleDlg");
  test::Click(test::Button(*dlg, "结    账"));
  EXPECT_EQ(boxes_.TextsWithIcons(), Lines{"信息: 结账成功!"});
  EXPECT_EQ(dlg->MonthList->GetItemText(1, 2), "已结账");
  EXPECT_EQ(dlg->MonthList->GetItemImage(1), 0);
  EXPECT_EQ(Query("select l_year, l_month from ta_MonthSettle where l_tag = 1 order by 1, 2"),
            (Lines{"0|0", "2025|3"}));

  // In un-settle mode the settled periods can be marked and reversed.
  test::Click(test::Button(*dlg, "显示反结账"));
  EXPECT_TRUE(dlg->UnSettleButton->isVisible());
  EXPECT_FALSE(dlg->SettleButton->isVisible());
  test::ClickPeriod(*dlg->MonthList, 1);
  boxes_.Clear();
  test::Click(test::Button(*dlg, "反结账"));
  EXPECT_EQ(boxes_.TextsWithIcons(), Lines{"信息: 反结账成功!"});
  EXPECT_EQ(dlg->MonthList->GetItemText(1, 2), "未结账");

  // The voucher settings open the one voucher-template window of the client.
  test::Click(test::Button(*dlg, "转凭证设置"));
  auto* vouchers = qobject_cast<CTurnVoucherSetDlg*>(theApp.TurnVoucherSetWindow.data());
  ASSERT_TRUE(vouchers);
  EXPECT_TRUE(vouchers->isVisible());
  EXPECT_EQ(vouchers->Model().OneBillMode, 0);
  test::Click(test::Button(*dlg, "转凭证设置"));
  EXPECT_EQ(theApp.TurnVoucherSetWindow.data(), vouchers);
}

// Costs asked for one month whose opening period is not settled: the refusal names the period
// to tick first, and once it is ticked too the costs are computed.
TEST_F(FinanceViewsTest, ComputingOneMonthsCostsAloneNamesThePeriodToTickFirst) {
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CSettleDlg>("月末结账...");
  ASSERT_TRUE(dlg);
  test::ClickPeriod(*dlg->MonthList, 2);
  test::Click(test::Button(*dlg, "计算成本"));
  EXPECT_EQ(boxes_.Texts(), Lines{"必须按月进行计算成本!请从前期起逐月勾选到04月。"});
  desk.GrabAtBothSizes("CSettleDlg_costOrder");
  boxes_.Clear();
  test::ClickPeriod(*dlg->MonthList, 0);
  test::ClickPeriod(*dlg->MonthList, 1);
  test::Click(test::Button(*dlg, "计算成本"));
  EXPECT_EQ(boxes_.TextsWithIcons(), Lines{"信息: 计算成本成功!"});
  EXPECT_EQ(Query("select count(*) from ta_MonthSettle"), Lines{"0"});
}

// A month whose bills went into a voucher: 反结账 names the voucher and says it stays as it is;
// No reverses nothing, Yes reverses the month.
TEST_F(FinanceViewsTest, ReversingAMonthNamesItsVouchersBeforeItIsDone) {
  const int32_t bill = SaveBill(bills::kPurchaseReceipt, "2025-03-05", {{2, "1"}},
                                {{{88, "50004"}, {72, "2"}, {3017, "3"}, {2017, "6"}}});
  Audit(bills::kPurchaseReceipt, bill);
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CSettleDlg>("月末结账...");
  ASSERT_TRUE(dlg);
  test::ClickPeriod(*dlg->MonthList, 0);
  test::ClickPeriod(*dlg->MonthList, 1);
  test::Click(test::Button(*dlg, "结    账"));
  ASSERT_EQ(boxes_.TextsWithIcons(), Lines{"信息: 结账成功!"});
  const std::string head = Query("select l_id from ta_14 where l_billid = $1", {bill}).at(0);
  ASSERT_EQ(com::CreateInstance<ITurnVoucher>("Billcore.TurnVoucher")
                ->StampBills(bills::kPurchaseReceipt, Variant::IntList({std::stoi(head)}), 4,
                             "记账凭证 第0001号 2025-03-31"),
            Variant::Int(1));

  test::Click(test::Button(*dlg, "显示反结账"));
  test::ClickPeriod(*dlg->MonthList, 1);
  const std::string question =
      "所选月份已生成以下凭证。反结账后这些月份的单据可以修改、成本将重新计算,但这些凭证不会随之"
      "改变,需要时请到财务系统中处理:\n单据凭证:\n    记账凭证 第0001号 2025-03-31(采购入库单1张)"
      "\n您确实要反结账吗?";
  boxes_.Clear();
  boxes_.Answer(QMessageBox::No);
  test::Click(test::Button(*dlg, "反结账"));
  EXPECT_EQ(boxes_.Texts(), Lines{question});
  EXPECT_EQ(dlg->MonthList->GetItemText(1, 2), "已结账");
  EXPECT_EQ(dlg->MonthList->GetItemImage(1), 1);
  EXPECT_EQ(Query("select l_year, l_month from ta_MonthSettle where l_tag = 1 order by 1, 2"),
            (Lines{"0|0", "2025|3"}));
  desk.GrabAtBothSizes("CSettleDlg_vouchersKept");

  boxes_.Clear();
  boxes_.Answer(QMessageBox::Yes);
  test::Click(test::Button(*dlg, "反结账"));
  EXPECT_EQ(boxes_.TextsWithIcons(), (Lines{"询问: " + question, "信息: 反结账成功!"}));
  EXPECT_EQ(dlg->MonthList->GetItemText(1, 2), "未结账");
  EXPECT_EQ(Query("select l_year, l_month from ta_MonthSettle where l_tag = 1"), Lines{"0|0"});
  EXPECT_EQ(Query("select l_VoucherID from ta_14 where l_billid = $1", {bill}), Lines{"4"});
}

TEST_F(FinanceViewsTest, TheVoucherTemplateWindowConnectsAndEditsLinesInTheirCells) {
  CTurnVoucherSetDlg dlg;
  test::ShowOnDesktop(dlg, {820, 600});
  EXPECT_TRUE(test::WholeDateShows(*dlg.LoginBox->PeriodEdit));
  EXPECT_FALSE(dlg.AddLineButton->isEnabled());
  EXPECT_EQ(dlg.LoginBox->AccountSetBox->currentText(), "测试财务账套");
  ConnectThroughBox(*dlg.LoginBox);
  ASSERT_EQ(boxes_.Texts(), Lines{"连接财务帐套成功，可以进行转凭证操作!"});
  EXPECT_TRUE(dlg.AddLineButton->isEnabled());
  EXPECT_EQ(dlg.Grid->TextMatrix(0, 0), "序号");
  EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
  ExpectTextsLeft(*dlg.Grid, {"摘要", "科目编码", "科目名称", "借方金额列", "贷方金额列"});
  EXPECT_FALSE(dlg.LoginBox->ConnectButton->isEnabled());
  EXPECT_TRUE(dlg.LoginBox->ReleaseButton->isEnabled());
  EXPECT_EQ(dlg.VoucherTypeBox->count(), 2);

  test::ChooseInCombo(*dlg.BillTypeBox, dlg.BillTypeBox->itemText(
                                            dlg.BillTypeBox->findData(bills::kPurchaseReceipt)));
  ASSERT_EQ(dlg.Model().BillTableId, bills::kPurchaseReceipt);
  test::Click(test::Button(dlg, "增加分录"));
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  ASSERT_TRUE(dlg.SummaryEdit->isVisible());
  test::Type("采购入库");
  // Moving to the debit column ends the summary and offers the detail table's fields.
  test::ClickCell(*dlg.Grid, 1, 4);
  EXPECT_EQ(dlg.Model().Lines().at(0).summary, "采购入库");
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 1), "采购入库");
  ASSERT_TRUE(dlg.AmountBox->isVisible());
  const int amount = dlg.AmountBox->findData(2017);
  ASSERT_GE(amount, 0);
  test::ChooseInCombo(*dlg.AmountBox, dlg.AmountBox->itemText(amount));
  // The entry chosen is the cell's once the cell is left.
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.Model().Lines().at(0).debitId, 2017);
  test::ClickCell(*dlg.Grid, 1, 2);
  EXPECT_TRUE(dlg.SubjectButton->isVisible());
  test::GrabFitting(dlg, "CTurnVoucherSetDlg");

  // Saving without a subject is refused at the subject's cell.
  boxes_.Clear();
  test::ChooseInCombo(*dlg.VoucherTypeBox, dlg.VoucherTypeBox->itemText(0));
  test::Click(test::Button(dlg, "保存设置"));
  EXPECT_EQ(boxes_.Texts(), Lines{"第1行科目不能为空"});
  EXPECT_EQ(dlg.Grid->Col(), 2);

  test::Click(test::Button(dlg, "释放连接财务系统"));
  EXPECT_FALSE(dlg.AddLineButton->isEnabled());
  EXPECT_TRUE(dlg.LoginBox->ConnectButton->isEnabled());
  EXPECT_FALSE(FinanceLogin::IsConnected());
}

// A subject code typed into its cell is looked up: one that names no detail subject is refused
// naming it and stays to be changed (a click on another cell told again and dropped), a detail
// subject's is taken with its name. Enter on the last line adds an empty one, and the save
// refuses it naming the line.
TEST_F(FinanceViewsTest, ATypedSubjectCodeIsTakenOrRefusedAndASaveNamesTheLineItRefuses) {
  CTurnVoucherSetDlg dlg;
  ShowConnectedOnPurchaseReceipts(dlg);
  test::ChooseInCombo(*dlg.VoucherTypeBox, dlg.VoucherTypeBox->itemText(0));
  test::Click(test::Button(dlg, "增加分录"));
  test::Type("采购入库");
  test::Press(Qt::Key_Return);
  ASSERT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 2));
  boxes_.Clear();
  test::Type("1002");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_.Texts(), Lines{"科目[1002]不是明细科目,请选择明细科目"});
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 2));
  EXPECT_EQ(dlg.CellEditor().Current().text, "1002");
  // Enter again, then a click on another cell that reaches the window before the keys do: each
  // refused again, and the code stays with the keys.
  test::RefusedThenClickBeforeFocus(boxes_, *dlg.Grid, 1, 1)();
  EXPECT_EQ(boxes_.Texts(), Lines(3, "科目[1002]不是明细科目,请选择明细科目"));
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 2));
  EXPECT_EQ(dlg.CellEditor().Current().text, "1002");
  EXPECT_EQ(test::FocusWidget(), dlg.CellEditor().Control());
  test::Type("01");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "100201");
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 3), "银行存款/工商银行");
  EXPECT_EQ(dlg.Model().Lines().at(0).subjectId, 3);
  // On past the subject's name, which takes no entry.
  test::Press(Qt::Key_Return);
  ASSERT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 4));
  const int amount = dlg.AmountBox->findData(2017);
  ASSERT_GE(amount, 0);
  test::ChooseInCombo(*dlg.AmountBox, amount);
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  ASSERT_EQ(dlg.Model().Lines().size(), 2u);
  boxes_.Clear();
  test::Click(test::Button(dlg, "保存设置"));
  EXPECT_EQ(boxes_.Texts(), Lines{"第2行摘要不能为空"});
  EXPECT_EQ(dlg.Grid->Row(), 2);
  EXPECT_EQ(dlg.Grid->Col(), 1);
  test::GrabFitting(dlg, "CTurnVoucherSetDlg_codes");
}

// The grid's editors pass Enter to the window, which moves on to the next cell and opens its
// editor; Enter in the last cell adds a line. Enter after the password still connects.
TEST_F(FinanceViewsTest, EnterInTheTemplatesCellsMovesOnAndInTheLastCellAddsALine) {
  CTurnVoucherSetDlg dlg;
  test::ShowOnDesktop(dlg, {820, 600});
  test::ChooseInCombo(*dlg.LoginBox->OperatorBox, "张会计");
  test::Click(dlg.LoginBox->PasswordEdit);
  test::Type("zhang123");
  test::Press(Qt::Key_Return);
  EXPECT_TRUE(FinanceLogin::IsConnected());
  test::ChooseInCombo(*dlg.BillTypeBox, dlg.BillTypeBox->itemText(
                                            dlg.BillTypeBox->findData(bills::kPurchaseReceipt)));
  test::Click(test::Button(dlg, "增加分录"));
  test::Type("采购入库");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.Model().Lines().at(0).summary, "采购入库");
  // On to the subject's code, typed or chosen by the button beside it.
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 2));
  EXPECT_TRUE(dlg.SubjectButton->isVisible());
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.Grid->Col(), 4);
  ASSERT_TRUE(dlg.AmountBox->isVisible());
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.Grid->Col(), 5);
  EXPECT_EQ(dlg.Grid->Rows(), 2);
  test::Press(Qt::Key_Return);
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.Grid->Row(), 2);
  EXPECT_TRUE(dlg.SummaryEdit->isVisible());
}

// Escape, the close box and another bill type each leave the lines on screen: typed and not
// saved, they are asked about first; Cancel keeps them, No drops them, Yes saves them (or keeps
// the window at the line the save refuses).
TEST_F(FinanceViewsTest, TemplateLinesTypedAndNotSavedAreAskedAboutBeforeTheyAreLeft) {
  CTurnVoucherSetDlg dlg;
  ShowConnectedOnPurchaseReceipts(dlg);
  auto stored = [this] {
    return Query("select count(*) from TA_TurnVoucherSet where l_billid = $1",
                 {bills::kPurchaseReceipt});
  };
  auto typeLines = [&] {
    for (const char* summary : {"采购入库", "应付账款"}) {
      test::Click(test::Button(dlg, "增加分录"));
      test::Type(QString::fromUtf8(summary));
      test::Press(Qt::Key_Return);
    }
    test::ChooseInCombo(*dlg.VoucherTypeBox, dlg.VoucherTypeBox->itemText(0));
    ASSERT_EQ(dlg.Model().Lines().size(), 2u);
  };
  const std::string question = "转凭证设置已改变,是否保存?";
  // Nothing typed: Escape closes at once.
  test::Press(Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(boxes_.Texts(), Lines{"连接财务帐套成功，可以进行转凭证操作!"});
  test::ShowOnDesktop(dlg, {820, 600});
  typeLines();

  struct Case {
    const char* what;
    std::function<void()> leave;
    QMessageBox::StandardButton answer;
    Lines told;
    bool open;
    size_t lines;
  } cases[] = {
      {"Escape, Cancel",
       [] { test::Press(Qt::Key_Escape); },
       QMessageBox::Cancel,
       {question},
       true,
       2},
      {"the close box, Cancel", [&] { dlg.close(); }, QMessageBox::Cancel, {question}, true, 2},
      {"another bill type, Cancel",
       [&] {
         // The neighbouring entry of the list, by the keys (the list shows the type kept after).
         ASSERT_TRUE(test::OpenList(*dlg.BillTypeBox));
         test::Press(dlg.BillTypeBox->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         test::Press(Qt::Key_Return);
       },
       QMessageBox::Cancel,
       {question},
       true,
       2},
      {"Escape, Yes with a line the save refuses",
       [] { test::Press(Qt::Key_Escape); },
       QMessageBox::Yes,
       {question, "第1行科目不能为空"},
       true,
       2},
      // The refusal left the refused cell's editor open: the first Escape closes it.
      {"Escape twice, No",
       [&] {
         test::Press(Qt::Key_Escape);
         EXPECT_FALSE(dlg.CellEditor().IsOpen());
         test::Press(Qt::Key_Escape);
       },
       QMessageBox::No,
       {question},
       false,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.Clear();
    boxes_.Answer(c.answer);
    c.leave();
    EXPECT_EQ(boxes_.Texts(), c.told);
    EXPECT_EQ(dlg.isVisible(), c.open);
    EXPECT_EQ(dlg.Model().Lines().size(), c.lines);
    EXPECT_EQ(dlg.Model().BillTableId, bills::kPurchaseReceipt);
    EXPECT_EQ(stored(), Lines{"0"});
  }
}

TEST_F(FinanceViewsTest, TheSubjectChooserTakesOnlyADetailSubject) {
  CSelSubjectDlg dlg(1);
  test::WhenModal<CSelSubjectDlg>([&](CSelSubjectDlg& chooser) {
    test::AwaitActive(chooser);
    QTreeWidgetItem* root = chooser.Tree->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), "会计科目");
    QList<QTreeWidgetItem*> bank =
        chooser.Tree->findItems("1002 银行存款", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(bank.size(), 1);
    // The branch sign left of the account opens it.
    const QRect row = chooser.Tree->visualItemRect(bank[0]);
    test::Click(chooser.Tree->viewport(),
                QPoint(row.left() - chooser.Tree->indentation() / 2, row.center().y()));
    EXPECT_TRUE(bank[0]->isExpanded());
    test::GrabFitting(chooser, "CSelSubjectDlg");
    test::ClickItem(*chooser.Tree, chooser.Tree->indexFromItem(bank[0]));
    test::Click(test::Button(chooser, "确定"));
    EXPECT_TRUE(chooser.isVisible());
    ASSERT_EQ(bank[0]->childCount(), 1);
    test::ClickItem(*chooser.Tree, chooser.Tree->indexFromItem(bank[0]->child(0)));
    test::Click(test::Button(chooser, "确定"));
  });
  EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
  EXPECT_EQ(boxes_.Texts(), Lines{"请选择明细科目"});
  EXPECT_EQ(dlg.Model().ChosenId, 3);
  EXPECT_EQ(dlg.Model().ChosenCode, "100201");
}

TEST_F(FinanceViewsTest, TheCashierWindowShowsTheHandedOverLinesOnceConnected) {
  CTurnChuNaDlg dlg;
  dlg.HandOver(bills::kSalesIssue, 1, "销售出库单",
               {"1\t\tNO-1\t货款\t\t\t\t1,250.50", "2\t\tNO-2\t运费\t\t\t\t30"});
  test::ShowOnDesktop(dlg, {860, 520});
  EXPECT_EQ(dlg.Grid->Rows(), 1);
  EXPECT_TRUE(test::WholeDateShows(*dlg.ChequeDateEdit));
  EXPECT_FALSE(dlg.TurnButton->isEnabled());
  EXPECT_EQ(dlg.ChequeDateEdit->date(), QDate(2025, 6, 30));
  ConnectThroughBox(*dlg.LoginBox);
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_TRUE(dlg.TurnButton->isEnabled());
  EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 7), "1,250.50");
  // A typed code that names no detail subject keeps the editor open; a detail one is taken.
  test::ClickCell(*dlg.Grid, 1, 5);
  ASSERT_TRUE(dlg.TextEdit->isVisible());
  test::Type("1002");
  test::Press(Qt::Key_Return);
  EXPECT_TRUE(dlg.TextEdit->isVisible());
  test::ReplaceText(*dlg.TextEdit, "100201");
  test::Press(Qt::Key_Return);
  EXPECT_FALSE(dlg.TextEdit->isVisible());
  EXPECT_EQ(dlg.Model().GridLines().at(0).subjectId, 3);
  // Enter went on to the next cell, the direction's, and opened its list box there.
  EXPECT_EQ(dlg.Grid->Col(), 6);
  ASSERT_TRUE(dlg.DirectionBox->isVisible());
  EXPECT_GE(dlg.DirectionBox->width(), dlg.DirectionBox->sizeHint().width());
  EXPECT_EQ(test::CutCells(*dlg.Grid), Lines{});
  test::GrabFitting(dlg, "CTurnChuNaDlg");
  boxes_.Clear();
  // (Its frame reads 转出纳 too.)
  test::Click(dlg.TurnButton);
  EXPECT_EQ(boxes_.Texts(), Lines{"借贷方向不能为空!"});
  EXPECT_EQ(dlg.Grid->Row(), 1);
  EXPECT_EQ(dlg.Grid->Col(), 6);
}

TEST_F(FinanceViewsTest, TheCostCommandsRunTheCostToVoucherDialog) {
  bool ran = false;
  test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
    ran = true;
    test::AwaitActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), "库存成本转凭证");
    ASSERT_EQ(dlg.Grid->Rows(), 3);
    EXPECT_EQ(dlg.Grid->TextMatrix(1, 0), "2025-06-30");
    EXPECT_EQ(dlg.Grid->TextMatrix(2, 3), "1,234.00");
    test::ClickCell(*dlg.Grid, 1, 1);
    EXPECT_TRUE(dlg.TextEdit->isVisible());
    test::Type(" 结转成本 ");
    test::Press(Qt::Key_Return);
    EXPECT_EQ(dlg.Grid->TextMatrix(1, 1), "结转成本");
    test::GrabFitting(dlg, "CTurnVoucherDlg");
    // A voucher with blank entries is not written.
    test::Click(test::Button(dlg, "转凭证"));
    test::Press(Qt::Key_Escape);
  });
  ASSERT_TRUE(RunCostVoucherDialog({0, "库存成本转凭证", "1,234.00"}, nullptr));
  EXPECT_TRUE(ran);
  const Lines texts = boxes_.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "凭证信息不完全!");
}

// Clicks the item of the popup menu on screen whose text is `text`.
void ChooseFromPopup(const QString& text) {
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(popup) << "no popup for " << text.toStdString();
  for (QAction* action : popup->actions())
    if (action->text() == text) {
      QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
      return;
    }
  ADD_FAILURE() << "no item " << text.toStdString();
}

// Types a date into a date edit of the window, section by section.
void TypeDate(QWidget* edit, const QDate& date) {
  test::DoubleClick(edit, {8, edit->height() / 2});
  test::Type(date.toString("yyyyMMdd"));
}

// The operator opens the stock-cost tree query from its menu, shows June, right-clicks in its
// window and chooses 库存成本转凭证: the cost-to-voucher dialog opens with the query's totals.
TEST_F(FinanceViewsTest, ARightClickInTheStockCostQueryReachesTheCostToVoucherDialog) {
  // June's receipt of ten lamps at 14 each: once the months up to June are costed, the query
  // values the stock at the 140 they cost.
  SaveBill(bills::kPurchaseReceipt, "2025-06-10", {{2, "1"}},
           {{{88, "50004"}, {72, "10"}, {3017, "14"}, {2017, "140"}}});
  // An operator whose console holds the query, and who closes the months (结帐).
  const int clerk = client_.AddOperator("赵六", "secret", ",82,5018,");
  LogIn(kLoginDate, clerk, "secret");
  ASSERT_TRUE(theApp.BuildConsoleGroups());
  theApp.RunMutex = std::make_unique<ipc::NamedMutex>(kRunMutexName);
  ASSERT_TRUE(theApp.MakeMainWindow());
  QPointer<CMainFrame> frame = theApp.m_pMainWnd.data();
  ASSERT_TRUE(frame);
  frame->resize(1100, 720);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  CTradedeskView* view = frame->View();
  // The query is no console button: its group's menu on the menu bar offers it.
  QMenuBar* menus = frame->menuBar();
  QAction* group = nullptr;
  for (QAction* action : menus->actions())
    if (action->text() == QStringLiteral("查询报表")) group = action;
  ASSERT_TRUE(group);
  QTest::mouseClick(menus, Qt::LeftButton, {}, menus->actionGeometry(group).center());
  ChooseFromPopup(QStringLiteral("库存成本表"));
  auto* query = dynamic_cast<CQueryTreeDlg*>(view->CurrentWindow.data());
  ASSERT_TRUE(query);
  // Every category marked, then 显示 on the toolbar.
  QTreeWidgetItem* root = query->m_tree->topLevelItem(0);
  ASSERT_TRUE(root);
  const QRect rootRect = query->m_tree->visualItemRect(root);
  QTest::mouseClick(query->m_tree->viewport(), Qt::LeftButton, {},
                    QPoint(rootRect.left() + 4, rootRect.center().y()));
  TypeDate(query->m_dtStart, QDate(kYear, 6, 1));
  TypeDate(query->m_dtEnd, QDate(kYear, 6, 30));
  QAction* show = frame->CommandAction(command::kShowQuery);
  ASSERT_TRUE(show);
  QWidget* showButton = nullptr;
  for (QToolBar* bar : frame->findChildren<QToolBar*>())
    if (QWidget* button = bar->widgetForAction(show)) showButton = button;
  ASSERT_TRUE(showButton);
  // Not costed yet: the query says so and shows the receipt's amount, but no stock at cost.
  boxes_.Clear();
  QTest::mouseClick(showButton, Qt::LeftButton);
  const ui::FlexGrid* grid = query->MainGrid();
  ASSERT_GT(grid->Rows(), 2);
  EXPECT_EQ(boxes_.Texts(), Lines{"前期尚未计算成本,表中的成本金额不显示!"});
  EXPECT_EQ(grid->TextMatrix(grid->Rows() - 1, 6).trimmed(), "140.00");
  EXPECT_EQ(grid->TextMatrix(grid->Rows() - 1, 12).trimmed(), "");
  auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
  ASSERT_TRUE(settlement);
  ASSERT_EQ(settlement->Settle(kYear, Variant::IntList({0, 3, 4, 5, 6}), 0), Variant::Int(0));
  QTest::mouseClick(showButton, Qt::LeftButton);
  const QString totals = grid->TextMatrix(grid->Rows() - 1, 12).trimmed();
  EXPECT_EQ(totals, "140.00");
  test::GrabScreen(*frame, "CostQueryWithItsMenu");

  bool ran = false;
  test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
    ran = true;
    EXPECT_EQ(dlg.windowTitle(), "库存成本转凭证");
    EXPECT_EQ(dlg.Grid->TextMatrix(1, 3).trimmed(), totals);
    test::GrabFitting(dlg, "CTurnVoucherDlg_fromTheCostQuery");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  // A right click on the window's title band, where neither its tree nor its grid is.
  const QPoint band = query->mapTo(frame.data(), QPoint(20, 20));
  QTest::mouseClick(frame->windowHandle(), Qt::RightButton, {}, band);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(popup);
  QAction* stockCost = nullptr;
  for (QAction* action : popup->actions())
    if (action->data().toInt() == command::kStockCostVoucher) stockCost = action;
  ASSERT_TRUE(stockCost);
  EXPECT_EQ(stockCost->text(), "库存成本转凭证(&K)");
  EXPECT_TRUE(stockCost->isEnabled());
  test::GrabScreen(*popup, "ContextPopup11");
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(stockCost).center());
  EXPECT_TRUE(ran);
  delete frame;
  theApp.RunMutex.reset();
}

// The finance grids leave a cell by the grids' one rule (tests/support/client/EditorKeys.h): Tab
// keeps what was typed and opens the next cell that has an editor, Escape gives back what the
// cell held, and a list's entry is the cell's once the cell is left.
TEST_F(FinanceViewsTest, TheCostVouchersCellsFollowTheGridsOneRule) {
  bool ran = false;
  test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
    ran = true;
    test::AwaitActive(dlg);
    ui::FlexGrid& grid = *dlg.Grid;
    ExpectTextsLeft(grid, {"摘要", "科目编码", "用户", "主管"});
    EXPECT_EQ(grid.ColAlignment(3), ui::FlexGrid::Align::Right);
    test::RunEditorKeys(
        grid, dlg.CellEditor(),
        {{"Tab", {1, 1}, "结转成本", test::Key(Qt::Key_Tab), "结转成本", {1, 2}},
         {"Tab past the amount", {1, 2}, "6401", test::Key(Qt::Key_Tab), "6401", {1, 4}},
         {"Shift+Tab",
          {1, 5},
          "张会计",
          test::Key(Qt::Key_Tab, Qt::ShiftModifier),
          "张会计",
          {1, 4}},
         {"Tab on to the next line", {1, 6}, "王主管", test::Key(Qt::Key_Tab), "王主管", {2, 1}},
         {"Enter", {2, 1}, "结转成本", test::Key(Qt::Key_Return), "结转成本", {2, 2}},
         {"Escape", {2, 2}, "1405", test::Key(Qt::Key_Escape), "", {2, 2}, ""},
         {"a click on another cell", {2, 2}, "1405", test::ClickOn(grid, 1, 4), "1405", {1, 4}}});
    test::ChooseInCombo(*dlg.DirectionBox, "借");
    test::Press(Qt::Key_Tab);
    EXPECT_EQ(grid.TextMatrix(1, 4), "借");
    EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 5));
    const CostVoucherModel::Line& line = dlg.Model().Lines.at(0);
    EXPECT_EQ(Lines(line.begin() + 1, line.end()),
              (Lines{"结转成本", "6401", "1,234.00", "借", "张会计", "王主管"}));
    EXPECT_EQ(dlg.Model().Lines.at(1)[2], "1405");
    test::GrabFitting(dlg, "CTurnVoucherDlg_keys");
    // Nothing changed in the open cell: Escape closes it, and the next is the dialog's.
    test::Press(Qt::Key_Escape);
    EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(0, 0));
    EXPECT_TRUE(dlg.isVisible());
    test::Press(Qt::Key_Escape);
  });
  ASSERT_TRUE(RunCostVoucherDialog({0, "库存成本转凭证", "1,234.00"}, nullptr));
  EXPECT_TRUE(ran);
}

// The amount is the bill's, with no editor: what is typed on it goes nowhere, and least of all
// into the grid's search for a row, which would move the current line.
TEST_F(FinanceViewsTest, TypingOnACostVouchersAmountKeepsTheCurrentCell) {
  bool ran = false;
  test::WhenModal<CTurnVoucherDlg>([&](CTurnVoucherDlg& dlg) {
    ran = true;
    test::AwaitActive(dlg);
    ui::FlexGrid& grid = *dlg.Grid;
    ASSERT_GE(grid.Rows(), 3);
    test::ClickCell(grid, 2, 3);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 3));
    boxes_.Clear();
    for (const QString& typed : {QStringLiteral("1"), QStringLiteral("结")}) {
      SCOPED_TRACE(typed.toStdString());
      test::Type(typed);
      EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 3));
      EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(0, 0));
    }
    EXPECT_EQ(grid.TextMatrix(1, 3), "1,234.00");
    EXPECT_EQ(boxes_.Texts(), Lines{});
    test::Press(Qt::Key_Escape);
  });
  ASSERT_TRUE(RunCostVoucherDialog({0, "库存成本转凭证", "1,234.00"}, nullptr));
  EXPECT_TRUE(ran);
}

// Each finance grid's cells without an editor take no typing: what is typed on them sounds and
// goes nowhere, least of all into the grid's search for a row, which would move the current line.
// 转凭证设置's subject name follows its code; 转出纳's cheque number and amount are the bill's.
TEST_F(FinanceViewsTest, TypingOnATemplateOrCashierCellWithoutAnEditorKeepsTheCurrentCell) {
  const auto expectKept = [this](QWidget& dlg, ui::FlexGrid& grid, InPlaceEditor& editor,
                                 std::pair<int, int> cell, const std::vector<QString>& typed) {
    test::ClickCell(grid, cell.first, cell.second);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), cell);
    ASSERT_EQ(test::OpenAt(editor), std::pair(0, 0));
    boxes_.Clear();
    for (const QString& text : typed) {
      SCOPED_TRACE(text.toStdString());
      test::Type(text);
      EXPECT_EQ(std::pair(grid.Row(), grid.Col()), cell);
      EXPECT_EQ(test::OpenAt(editor), std::pair(0, 0));
    }
    EXPECT_EQ(boxes_.Texts(), Lines{});
    EXPECT_TRUE(dlg.isVisible());
  };
  {
    SCOPED_TRACE("转凭证设置");
    CTurnVoucherSetDlg dlg;
    ShowConnectedOnPurchaseReceipts(dlg);
    test::Click(test::Button(dlg, "增加分录"));
    test::Click(test::Button(dlg, "增加分录"));
    ASSERT_EQ(dlg.Grid->Rows(), 3);
    test::ClickCell(*dlg.Grid, 2, 2);
    test::Type("100201");
    test::Press(Qt::Key_Return);
    ASSERT_FALSE(dlg.Grid->TextMatrix(2, 3).isEmpty());
    expectKept(dlg, *dlg.Grid, dlg.CellEditor(), {1, 3},
               {dlg.Grid->TextMatrix(2, 3).left(1), QStringLiteral("1")});
    EXPECT_EQ(dlg.Grid->TextMatrix(1, 3), "");
    test::GrabFitting(dlg, "CTurnVoucherSetDlg_typing_kept");
  }
  {
    SCOPED_TRACE("转出纳");
    CTurnChuNaDlg dlg;
    dlg.HandOver(bills::kSalesIssue, 1, "销售出库单",
                 {"1\t\tNO-1\t货款\t\t\t\t1,250.50", "2\t\tNO-2\t运费\t\t\t\t30"});
    test::ShowOnDesktop(dlg, {860, 520});
    ConnectThroughBox(*dlg.LoginBox);
    ui::FlexGrid& grid = *dlg.Grid;
    expectKept(dlg, grid, dlg.CellEditor(), {1, 7}, {QStringLiteral("3"), QStringLiteral("运")});
    expectKept(dlg, grid, dlg.CellEditor(), {1, 2}, {QStringLiteral("N"), QStringLiteral("2")});
    EXPECT_EQ(grid.TextMatrix(1, 7), "1,250.50");
    test::GrabFitting(dlg, "CTurnChuNaDlg_typing_kept");
  }
}

// The subject's cell is its chooser's button alone, which takes the keys as any cell's editor
// does; Space opens the chooser and the subject chosen stays in view with the button.
TEST_F(FinanceViewsTest, TheTemplatesCellsFollowTheGridsOneRule) {
  CTurnVoucherSetDlg dlg;
  ShowConnectedOnPurchaseReceipts(dlg);
  test::Click(test::Button(dlg, "增加分录"));
  test::Click(test::Button(dlg, "增加分录"));
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  ui::FlexGrid& grid = *dlg.Grid;
  test::RunEditorKeys(
      grid, dlg.CellEditor(),
      {{"Tab", {1, 1}, "采购入库", test::Key(Qt::Key_Tab), "采购入库", {1, 2}},
       {"Tab past the subject's name", {1, 2}, "", test::Key(Qt::Key_Tab), "", {1, 4}},
       {"Shift+Tab", {1, 4}, "", test::Key(Qt::Key_Tab, Qt::ShiftModifier), "", {1, 2}},
       {"Escape", {1, 1}, "乙", test::Key(Qt::Key_Escape), "采购入库", {1, 1}, "采购入库"},
       {"Enter", {1, 1}, "采购商品", test::Key(Qt::Key_Return), "采购商品", {1, 2}},
       {"Tab on to the next line", {1, 5}, "", test::Key(Qt::Key_Tab), "", {2, 1}}});
  EXPECT_EQ(dlg.Model().Lines().at(0).summary, "采购商品");

  test::ClickCell(grid, 1, 2);
  ASSERT_EQ(test::FocusWidget(), dlg.CellEditor().Edit());
  test::WhenModal<CSelSubjectDlg>(ChooseTheBankAccount);
  test::Click(dlg.SubjectButton);
  EXPECT_EQ(grid.TextMatrix(1, 2), "100201");
  EXPECT_EQ(dlg.Model().Lines().at(0).subjectCode, "100201");
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 2));
  EXPECT_EQ(test::FocusWidget(), dlg.CellEditor().Edit());

  test::Press(Qt::Key_Tab);
  const int amount = dlg.AmountBox->findData(2017);
  ASSERT_GE(amount, 0);
  test::ChooseInCombo(*dlg.AmountBox, amount);
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(dlg.Model().Lines().at(0).debitId, 2017);
  EXPECT_EQ(grid.TextMatrix(1, 4), dlg.AmountBox->itemText(amount));
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 5));
  EXPECT_EQ(test::CutCells(grid), Lines{});
  test::GrabFitting(dlg, "CTurnVoucherSetDlg_keys");
}

// Escape steps out one thing at a time: the open list of a cell, then the cell's editor (the grid
// keeps the keys), and only then the window, which asks about the lines typed and not saved.
TEST_F(FinanceViewsTest, EscapeClosesTheCellsListThenItsEditorThenTheWindow) {
  CTurnVoucherSetDlg dlg;
  ShowConnectedOnPurchaseReceipts(dlg);
  test::Click(test::Button(dlg, "增加分录"));
  test::ClickCell(*dlg.Grid, 1, 4);
  ASSERT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 4));
  boxes_.Clear();
  test::EscapeStepsOut(dlg, *dlg.Grid, dlg.CellEditor());
  EXPECT_EQ(boxes_.Texts(), Lines{});
  boxes_.Answer(QMessageBox::No);
  test::Press(Qt::Key_Escape);
  EXPECT_EQ(boxes_.Texts(), Lines{"转凭证设置已改变,是否保存?"});
  EXPECT_FALSE(dlg.isVisible());
}

// Text typed into a cell of each finance grid and thrown away by Escape stays away: Escape brings
// back what the cell held, then closes the editor; Enter then steps on from the cell, whose editor
// keeps what is typed next; the window's own Escape comes only after.
TEST_F(FinanceViewsTest, EscapeThrowsTheTypingAwayAndTheKeysGoOnInEveryFinanceGrid) {
  {
    CTurnVoucherSetDlg dlg;
    ShowConnectedOnPurchaseReceipts(dlg);
    test::Click(test::Button(dlg, "增加分录"));
    boxes_.Clear();
    test::EscapeThrowsTheTypingAway(dlg, *dlg.Grid, dlg.CellEditor(), {1, 1}, "乙", Qt::Key_Return,
                                    {1, 2}, "1002");
    EXPECT_EQ(boxes_.Texts(), Lines{});
    test::GrabFitting(dlg, "CTurnVoucherSetDlg_escape");
    boxes_.Answer(QMessageBox::No);
    test::Press(Qt::Key_Escape);
    EXPECT_EQ(boxes_.Texts(), Lines{"转凭证设置已改变,是否保存?"});
  }
  {
    CTurnChuNaDlg dlg;
    dlg.HandOver(bills::kSalesIssue, 1, "销售出库单", {"1\t\tNO-1\t货款\t\t\t\t1,250.50"});
    test::ShowOnDesktop(dlg, {860, 520});
    ConnectThroughBox(*dlg.LoginBox);
    boxes_.Clear();
    test::EscapeThrowsTheTypingAway(dlg, *dlg.Grid, dlg.CellEditor(), {1, 3}, "乙", Qt::Key_Return,
                                    {1, 4}, "甲公司");
    EXPECT_EQ(boxes_.Texts(), Lines{});
    test::GrabFitting(dlg, "CTurnChuNaDlg_escape");
  }
  InCostVoucherDialog([&](CTurnVoucherDlg& dlg) {
    test::EscapeThrowsTheTypingAway(dlg, *dlg.Grid, dlg.CellEditor(), {1, 1}, "乙", Qt::Key_Return,
                                    {1, 2}, "6401");
    EXPECT_EQ(boxes_.Texts(), Lines{});
    test::GrabFitting(dlg, "CTurnVoucherDlg_escape");
    test::Press(Qt::Key_Escape);
  });
}

// Every control of the three finance windows is heard by its caption: a list box by its caption
// and not by what it shows, the password by its words without the caption's blanks.
TEST_F(FinanceViewsTest, EveryControlOfTheFinanceWindowsIsHeardByItsCaption) {
  {
    CTurnVoucherSetDlg dlg;
    ShowConnectedOnPurchaseReceipts(dlg);
    EXPECT_EQ(test::UnnamedControls(dlg), Lines{});
    EXPECT_EQ(test::AccessibleName(dlg.LoginBox->AccountSetBox), "财务账套");
    EXPECT_EQ(test::AccessibleName(dlg.LoginBox->PasswordEdit), "密码");
    EXPECT_EQ(test::AccessibleName(dlg.BillTypeBox), "选择单据");
    test::GrabFitting(dlg, "CTurnVoucherSetDlg_names");
  }
  {
    CTurnChuNaDlg dlg;
    test::ShowOnDesktop(dlg, {860, 520});
    EXPECT_EQ(test::UnnamedControls(dlg), Lines{});
    test::GrabFitting(dlg, "CTurnChuNaDlg_names");
  }
  InCostVoucherDialog([](CTurnVoucherDlg& dlg) {
    EXPECT_EQ(test::UnnamedControls(dlg), Lines{});
    EXPECT_EQ(test::AccessibleName(dlg.AccountSetBox), "财务账套选择");
    // The dates stand under the rows' headings: their heading is heard with the others'.
    EXPECT_EQ(test::ColumnHeadings(*dlg.Grid),
              (Lines{"制证日期", "摘要", "科目编码", "金额", "借贷", "用户", "主管"}));
    // Each row is heard with the date it is made on, as it stands under the dates' heading.
    ASSERT_GT(dlg.Grid->Rows(), 1);
    const std::string date = dlg.Grid->TextMatrix(1, 0).toStdString();
    EXPECT_EQ(date.size(), 10u) << date;
    const Lines rows = test::RowHeadings(*dlg.Grid);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "第1行 " + date);
    test::GrabFitting(dlg, "CTurnVoucherDlg_names");
    test::Press(Qt::Key_Escape);
  });
}

// A code that names no detail subject is refused with the reason, and the editor keeps it with
// the keyboard whatever asked to leave; the chooser's button beside the code, cancelled, leaves
// the code being typed as it was, and its choice goes on to the direction.
TEST_F(FinanceViewsTest, TheCashierCellsFollowTheGridsOneRuleAndKeepARefusedCode) {
  CTurnChuNaDlg dlg;
  dlg.HandOver(bills::kSalesIssue, 1, "销售出库单",
               {"1\t\tNO-1\t货款\t\t\t\t1,250.50", "2\t\tNO-2\t运费\t\t\t\t30"});
  test::ShowOnDesktop(dlg, {860, 520});
  ConnectThroughBox(*dlg.LoginBox);
  ui::FlexGrid& grid = *dlg.Grid;
  boxes_.Clear();
  ExpectTextsLeft(grid, {"票据类型", "票据号", "摘要", "对方单位", "科目"});
  EXPECT_EQ(grid.ColAlignment(7), ui::FlexGrid::Align::Right);
  test::RunEditorKeys(
      grid, dlg.CellEditor(),
      {{"Tab", {1, 3}, "货款收回", test::Key(Qt::Key_Tab), "货款收回", {1, 4}},
       {"Shift+Tab", {1, 4}, "甲公司", test::Key(Qt::Key_Tab, Qt::ShiftModifier), "甲公司", {1, 3}},
       {"Escape", {1, 3}, "乙", test::Key(Qt::Key_Escape), "货款收回", {1, 3}, "货款收回"},
       {"Tab to the subject", {1, 4}, "乙公司", test::Key(Qt::Key_Tab), "乙公司", {1, 5}},
       {"a code with subjects under it",
        {1, 5},
        "1002",
        test::Key(Qt::Key_Tab),
        "",
        {1, 5},
        "1002"},
       {"a code no subject has", {1, 5}, "9", test::Key(Qt::Key_Return), "", {1, 5}, "10029"},
       {"a click on another cell", {1, 5}, "", test::ClickOn(grid, 2, 3), "", {1, 5}, "10029"},
       {"Enter, then a click on another cell before the keys",
        {1, 5},
        "",
        test::RefusedThenClickBeforeFocus(boxes_, grid, 2, 3),
        "",
        {1, 5},
        "10029"}});
  EXPECT_EQ(boxes_.Texts(), (Lines{"科目[1002]不是明细科目,请选择明细科目",
                                   "没有找到[10029],请重新输入!", "没有找到[10029],请重新输入!",
                                   "没有找到[10029],请重新输入!", "没有找到[10029],请重新输入!"}));
  EXPECT_EQ(dlg.Model().GridLines().at(0).subjectId, 0);
  test::ReplaceText(*dlg.TextEdit, "100201");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(dlg.Model().GridLines().at(0).subjectId, 3);
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(1, 6));
  test::ChooseInCombo(*dlg.DirectionBox, "贷");
  test::Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(grid.TextMatrix(1, 6), "贷");
  EXPECT_EQ(dlg.Model().GridLines().at(0).direction, "贷");
  EXPECT_EQ(dlg.CellEditor().Current().text, "100201");

  test::ClickCell(grid, 2, 5);
  test::Type("6401");
  ASSERT_TRUE(dlg.SubjectButton->isVisible());
  test::WhenModal<CSelSubjectDlg>([](CSelSubjectDlg& chooser) {
    test::AwaitActive(chooser);
    test::Click(chooser.CancelButton);
  });
  test::Click(dlg.SubjectButton);
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(2, 5));
  EXPECT_EQ(dlg.CellEditor().Current().text, "6401");
  EXPECT_EQ(test::FocusWidget(), dlg.TextEdit);
  test::WhenModal<CSelSubjectDlg>(ChooseTheBankAccount);
  test::Click(dlg.SubjectButton);
  EXPECT_EQ(dlg.Model().GridLines().at(1).subjectId, 3);
  EXPECT_EQ(grid.TextMatrix(2, 5), grid.TextMatrix(1, 5));
  EXPECT_EQ(test::OpenAt(dlg.CellEditor()), std::pair(2, 6));
  EXPECT_EQ(test::CutCells(grid), Lines{});
  test::GrabFitting(dlg, "CTurnChuNaDlg_keys");
}

}  // namespace
}  // namespace koval::client
