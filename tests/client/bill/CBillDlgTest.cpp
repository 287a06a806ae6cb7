// The bill window in the client's main window, driven as an operator drives it: the module opened
// from the menu bar, commands from the toolbar and the context menu, products chosen in a cell's
// list, typed as their codes or picked with the 产品 button, cells typed and left by Enter and
// clicks, message boxes answered by their buttons. Each window is grabbed into screens/ of the
// build folder, at the 1024 × 768 the windows are laid out for and at a larger screen.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

#include "client/bill/CBillMoBanDlg.h"
#include "client/query/CDisCountDlg.h"
#include "client/shell/ContextMenus.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CMytree.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/PinnedTotals.h"
#include "client/widgets/WaitingProgram.h"
#include "common/serverframe/MethodFrame.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/client/shell/RoutingTable.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Command.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/client/Screens.h"
#include "tests/support/client/TotalsInSight.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/GridSight.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

TEST_F(BillViewTest, TheReceiptWindowShowsItsModelAndTakesTheOperatorsCells) {
  ASSERT_TRUE(OpenWindow());
  EXPECT_EQ(dlg_->m_Grid->Cols(), 7);
  EXPECT_EQ(Shown(0, kAmount), "金额");
  ASSERT_TRUE(dlg_->m_slots[0].combo);
  EXPECT_EQ(dlg_->m_slots[0].combo->count(), 2);
  EXPECT_EQ(dlg_->m_slots[0].label->text().toStdString(), "供应商:");
  EXPECT_FALSE(dlg_->m_slots[0].combo->isEnabled());
  // Without the printing engine the print commands are disabled.
  EXPECT_FALSE(dlg_->m_btnPrint->isEnabled());
  EXPECT_FALSE(desk_->ToolEnabled("打印"));
  EXPECT_FALSE(desk_->ToolEnabled("预览"));

  Tool("新建");
  EXPECT_EQ(dlg_->m_editNumber->text().toStdString(), "0001");
  EXPECT_EQ(dlg_->m_editRecorder->text().toStdString(), "王五");
  EXPECT_TRUE(dlg_->m_slots[0].combo->isEnabled());
  // The new bill's first product cell is open for entry.
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  ASSERT_GE(dlg_->m_cellCombo->findText("螺丝"), 0);
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  EXPECT_EQ(Shown(1, kProduct), "螺丝");
  ASSERT_TRUE(dlg_->m_cellEdit->isVisible());
  EXPECT_FALSE(dlg_->m_cellCombo->isVisible());
  test::Type("3");
  ClickCell(1, kPrice);
  test::Type("2.5");
  test::Press(Qt::Key_Right);
  EXPECT_EQ(Shown(1, kAmount), "7.50");
  EXPECT_EQ(Shown(2, kAmount), "7.50");
  test::ChooseInCombo(Head("供应商:"), "南方公司");
  EXPECT_EQ(dlg_->Model().Head().Ids()[0], 702);
  test::GrabScreen(*dlg_, "bill14_entered");
  test::ChooseInCombo(Head("仓库:"), "一号库");

  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_88 = 9001 AND l_72 = 3"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE ll_1 = 702"), 1);
  // Paging shows the stored bill; the new bill left empty is not kept.
  Tool("新建");
  boxes_->Answer(QMessageBox::No);  // "您正在增加单据,是否保存?"
  Tool("第一张");
  EXPECT_EQ(dlg_->m_editNumber->text().toStdString(), "0001");
  EXPECT_EQ(Shown(1, kProduct), "螺丝");
  EXPECT_EQ(dlg_->m_slots[0].combo->currentText().toStdString(), "南方公司");
  EXPECT_FALSE(dlg_->m_btnFirst->isEnabled());
  test::GrabScreen(*dlg_, "bill14");
}

// A product is stored by its cell's list, by its code typed (an upper-case letter comes with
// Shift), and by the 产品 picker, one or several at a time; only leaving the cell commits it.
TEST_F(BillViewTest, AProductIsChosenInTheCellsListTypedAsItsCodeOrPicked) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  // Opening the list leaves the cell open; the choice waits for the cell to be left.
  ASSERT_TRUE(test::OpenList(*dlg_->m_cellCombo));
  EXPECT_TRUE(dlg_->m_cellCombo->isVisible());
  test::Press(Qt::Key_Escape);
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  EXPECT_TRUE(dlg_->m_cellCombo->isVisible());
  EXPECT_EQ(dlg_->m_cellCombo->currentText().toStdString(), "螺丝");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(1, kProduct), "螺丝");
  test::Type("3");
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  test::Type("2");
  test::Press(Qt::Key_Return);
  // Enter on the computed amount, the row's last cell, opens the next row at its product.
  test::Press(Qt::Key_Return);
  ASSERT_EQ(dlg_->Model().DataRowCount(), 2);
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());

  // The typed code lists what holds it; Enter takes the marked entry and goes on.
  test::Type("B01");
  EXPECT_EQ(dlg_->m_cellCombo->lineEdit()->text().toStdString(), "B01");
  ASSERT_TRUE(dlg_->m_cellCombo->view()->isVisible());
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(2, kProduct), "垫片");
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellEdit), std::pair(2, kQuantity));
  test::Type("1");

  // The picker button puts the picked product into the open cell: 增加记录 opens the new row's,
  // and keeps what was typed.
  Tool("增加记录");
  EXPECT_EQ(Shown(2, kQuantity), "1.00");
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  PickWhenAsked(QStringLiteral("螺母"));
  test::Click(dlg_->m_btnProducts);
  EXPECT_EQ(Shown(3, kProduct), "螺母");
  // Several picked: the first into the cell, a row for each other one.
  Tool("增加记录");
  PickWhenAsked(QStringLiteral("螺"), true);
  test::Click(dlg_->m_btnProducts);
  EXPECT_EQ(Shown(4, kProduct), "螺丝");
  EXPECT_EQ(Shown(5, kProduct), "螺母");
  test::GrabScreen(desk_->Frame(), "bill14_products_1024x768");

  test::ChooseInCombo(Head("仓库:"), "一号库");
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(StoredProducts(), "9001,9003,9002,9001,9002");
}

// A reader hears each open cell by its column and row, the product's list and picker too, and
// the focus where the keyboard is; Enter on a product the list highlights takes it and goes on
// to the quantity; the list offers the products whose code, help code or name holds the text.
TEST_F(BillViewTest, AReaderHearsEachCellAndOneEnterTakesTheProductTheListHighlights) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  EXPECT_EQ(test::AccessibleName(dlg_->m_cellCombo), "产品 第1行");
  EXPECT_EQ(test::AccessibleName(dlg_->m_btnProducts), "产品 第1行 选择");
  EXPECT_EQ(test::FocusFollowed(desk_->Frame()), dlg_->m_cellCombo->lineEdit());
  // The text typed into the editor alone has the keyboard: not the box around it, nor the grid's
  // cell under it; so with its list open.
  EXPECT_EQ(test::FocusedObjects(desk_->Frame()), Lines{"QLineEdit: 产品 第1行"});

  test::Type("A0");
  ASSERT_TRUE(dlg_->m_cellCombo->view()->isVisible());
  EXPECT_EQ(test::AccessibleName(dlg_->m_cellCombo->view()), "产品 第1行");
  // Open, its list has the keyboard.
  EXPECT_EQ(test::FocusedObjects(desk_->Frame()), Lines{"QComboBoxListView: 产品 第1行"});
  EXPECT_EQ(test::FocusFollowed(desk_->Frame()), dlg_->m_cellCombo->lineEdit());
  test::Press(Qt::Key_Down);
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(1, kProduct), "螺母");
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellEdit), std::pair(1, kQuantity));
  EXPECT_EQ(test::FocusedObjects(desk_->Frame()), Lines{"QLineEdit: 数量 第1行"});
  EXPECT_EQ(test::FocusFollowed(desk_->Frame()), dlg_->m_cellEdit);
  test::Type("3");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(test::FocusedObjects(desk_->Frame()), Lines{"QLineEdit: 辅数量 第1行"});

  // Part of a name finds its product, wherever it stands in the name.
  Tool("增加记录");
  test::Type("丝");
  ASSERT_TRUE(dlg_->m_cellCombo->view()->isVisible());
  EXPECT_EQ(dlg_->m_cellCombo->itemText(0).toStdString(), "A01  螺丝");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(2, kProduct), "螺丝");
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellEdit), std::pair(2, kQuantity));
  EXPECT_EQ(test::FocusedObjects(desk_->Frame()), Lines{"QLineEdit: 数量 第2行"});
  EXPECT_EQ(boxes_->Texts(), Lines{});
}

// A reader hears each line's heading by the line it heads, the current one said to be so, and the
// totals' heading as 合计, among the lines and in the strip that keeps them in sight; a product
// picked from the picker's tree leaves the keyboard, and only it, in the cell gone on to.
TEST_F(BillViewTest, AReaderHearsEachLineHeadingByItsLineAndTheTotalsAsSuch) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  Tool("增加记录");
  PickWhenAsked(QStringLiteral("螺母"));
  test::Click(dlg_->m_btnProducts);
  ClickCell(2, kQuantity);
  EXPECT_EQ(test::FocusAstray(desk_->Frame()), Lines{});
  EXPECT_EQ(test::RowHeadings(*dlg_->m_Grid), (Lines{"第1行", "第2行，当前行", "合计"}));
  PinnedTotals* strip = PinnedTotals::Of(*dlg_->m_Grid);
  ASSERT_TRUE(strip);
  ASSERT_GE(strip->Row(), 0);
  const Lines heard = test::RowHeadings(*strip);
  ASSERT_GT(heard.size(), static_cast<size_t>(strip->Row()));
  EXPECT_EQ(heard[strip->Row()], "合计");
  test::GrabScreen(*dlg_, "bill_line_headings");
}

// A head list that is typed into is heard by its caption where the keyboard is, its text, and
// the box around the text does not say it has the keyboard too.
TEST_F(BillViewTest, AReaderHearsAHeadListTypedIntoByItsCaptionAndOnlyItsTextHasTheKeyboard) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  for (const auto& [caption, name] :
       {std::pair("供应商:", "供应商"), std::pair("仓库:", "仓库"), std::pair("项目:", "项目")}) {
    auto* box = qobject_cast<QComboBox*>(&Head(caption));
    ASSERT_TRUE(box && box->lineEdit()) << caption;
    test::Click(box->lineEdit());
    EXPECT_EQ(test::FocusFollowed(desk_->Frame()), box->lineEdit()) << caption;
    EXPECT_EQ(test::FocusedObjects(desk_->Frame()), Lines{std::string("QLineEdit: ") + name});
  }
}

// A reader hears each field of the bill's head by the caption beside it: the fixed ones and those
// the bill's definition adds (供应商, 仓库); its lines by the bill's name.
TEST_F(BillViewTest, AReaderHearsEveryHeadFieldByItsCaption) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  const std::pair<QWidget*, const char*> fields[] = {
      {dlg_->m_datePicker, "日期"},      {dlg_->m_editNumber, "单号"},
      {dlg_->m_editAuditor, "审核人"},   {dlg_->m_editRecorder, "录入人"},
      {dlg_->m_editSearch, "指定张"},    {dlg_->m_editTemplateCount, "模板数量"},
      {&Head("供应商:"), "供应商"},      {&Head("仓库:"), "仓库"},
      {dlg_->m_Grid, "采购入库单 明细"},
  };
  for (const auto& [field, name] : fields) EXPECT_EQ(test::AccessibleName(field), name);
  // Every designed field made, by the caption its label shows.
  for (const CBillDlg::HeadSlot& slot : dlg_->m_slots) {
    QWidget* control = slot.combo ? static_cast<QWidget*>(slot.combo) : slot.edit;
    if (!control || !slot.label->isVisible()) continue;
    const QString caption = slot.label->text().remove(QRegularExpression("[\\s:：]"));
    EXPECT_EQ(test::AccessibleName(control), caption);
    if (slot.lookup) EXPECT_EQ(test::AccessibleName(slot.lookup), caption + " 选择");
  }
  // The field a click puts the keyboard in is the one the reader names.
  test::Click(dlg_->m_editSearch);
  EXPECT_EQ(test::AccessibleName(test::FocusFollowed(desk_->Frame())), "指定张");
}

// Names stand against their column's left edge, figures against its right, as the column's kind
// decides: the product column shows another table's entry, whatever alignment it was given.
TEST_F(BillViewTest, AProductsNameLinesUpLeftAndTheFiguresBesideItRight) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  // The price's editor stays open over its cell; the others show as drawn.
  ui::FlexGrid& grid = *dlg_->m_Grid;
  auto side = [&](int col) { return test::InkSide(grid, grid.CellRect(1, col)); };
  test::GrabScreen(*dlg_, "bill_alignment");
  EXPECT_EQ(side(kProduct), test::Side::Left);
  EXPECT_EQ(side(kQuantity), test::Side::Right);
  test::Press(Qt::Key_Return);
  ClickCell(1, kQuantity);
  EXPECT_EQ(side(kPrice), test::Side::Right);
  EXPECT_EQ(side(kAmount), test::Side::Right);
}

// What is typed stays in the grid: a refused number is told once and stays in its cell, the focus
// stays in the grid when a cell without an editor is reached, Enter in 指定张 searches.
TEST_F(BillViewTest, TheGridKeepsTheTypingAndRefusesABadNumberOnce) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  test::Type("abc");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(), Lines{"数据格式错误!"});
  EXPECT_EQ(Shown(1, kQuantity), "");
  // The refused text stays in its cell with the keyboard, to be typed over.
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellEdit), std::pair(1, kQuantity));
  EXPECT_EQ(dlg_->m_cellEdit->text().toStdString(), "abc");
  test::GrabScreen(*dlg_, "bill14_refused_number");
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Type("4");
  ClickCell(1, kPrice);
  test::Type("2");
  test::Press(Qt::Key_Return);
  // The amount is computed: no editor opens there, and the grid keeps the focus; a reader
  // follows it to the current cell, which says it has the keyboard.
  EXPECT_EQ(Shown(1, kAmount), "8.00");
  EXPECT_EQ(test::FocusWidget(), dlg_->m_Grid);
  QAccessibleInterface* current = QAccessible::queryAccessibleInterface(dlg_->m_Grid)->focusChild();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->text(QAccessible::Name).trimmed().toStdString(), "8.00");
  EXPECT_TRUE(current->state().focused);
  test::Type("9");
  EXPECT_EQ(qobject_cast<QComboBox*>(&Head("供应商:"))->currentText().toStdString(), "");
  test::ChooseInCombo(Head("仓库:"), "一号库");
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  ASSERT_EQ(boxes_->Texts().back(), "保存成功!");

  boxes_->Clear();
  test::Click(&Head("指 定 张："));
  test::Type("7");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(), Lines{"无此单据!"});
}

// A receipt of more lines than the grid shows: its totals stand under the lines from the first
// screen on, follow a quantity typed above them, and keep under the grid's columns when one is
// made wider and the lines scroll sideways; the sheet still ends with them.
TEST_F(BillViewTest, TheTotalsStandUnderTheLinesInSightAndFollowTheTyping) {
  ASSERT_TRUE(OpenWindow());
  LocalBillSession elsewhere = As("王五");
  auto other = Open(elsewhere);
  Enter(*other, std::vector<std::vector<std::string>>(30, {"螺丝", "1", "2"}));
  ASSERT_TRUE(other->SaveBill());
  Tool("第一张");
  ui::FlexGrid& grid = *dlg_->m_Grid;
  ASSERT_EQ(grid.Rows(), grid.FixedRows() + 31);
  ASSERT_GT(grid.verticalScrollBar()->maximum(), 0) << "the lines fit the grid";
  const test::TotalsRow totals = test::TotalsInSight(*dlg_);
  ASSERT_TRUE(totals.view) << "the totals are out of sight";
  test::ExpectUnderTheRows(grid, totals, *dlg_);
  const int quantity = kQuantity - 1;  // the grid's column 0 is its row heading
  EXPECT_EQ(totals.Text(quantity), "30.00");
  EXPECT_EQ(totals.view->accessibleName().toStdString(), "采购入库单 合计");
  test::GrabScreen(*dlg_, "bill14_totals");

  ClickCell(1, kQuantity);
  test::Type("5");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(totals.Text(quantity), "34.00");
  EXPECT_EQ(Shown(grid.Rows() - 1, kQuantity), "34.00");

  QHeaderView& header = *grid.horizontalHeader();
  const int edge = header.sectionViewportPosition(quantity) + header.sectionSize(quantity) - 1;
  test::Drag(header.viewport(), {edge, header.height() / 2}, {edge + 700, header.height() / 2});
  test::ScrollToEnd(grid, Qt::Horizontal);
  ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
  test::ExpectUnderTheRows(grid, totals, *dlg_);
  test::GrabScreen(*dlg_, "bill14_totals_scrolled");
}

// A price whose amount would pass the figures' bound is told as it is typed, at its cell: the row
// keeps its price and amount, and the typed text stays in the cell's editor to be corrected there.
TEST_F(BillViewTest, ATypedValueWhoseAmountPassesTheBoundIsToldAtItsCell) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "12,345.6", "2.5");
  test::Press(Qt::Key_Return);
  ASSERT_EQ(Shown(1, kAmount), "30,864.00");

  ClickCell(1, kPrice);
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Type("999,999,999,999.99");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(),
            Lines{"单价为999,999,999,999.99时金额超出范围,整数部分最多12位!请更正单价。"});
  EXPECT_EQ(Shown(1, kPrice), "2.50");
  EXPECT_EQ(Shown(1, kAmount), "30,864.00");
  EXPECT_EQ(Shown(2, kAmount), "30,864.00");  // the total
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellEdit), std::pair(1, kPrice));
  EXPECT_EQ(dlg_->m_cellEdit->text().toStdString(), "999,999,999,999.99");
  test::GrabScreen(*dlg_, "bill14_amount_beyond_bound");

  // Corrected in the same cell, it is taken.
  boxes_->Clear();
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Type("3");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_EQ(Shown(1, kAmount), "37,036.80");
}

// 保存模板 keeps the bill's rows as a template and opens the template list on it, to be named.
TEST_F(BillViewTest, SavingATemplateOpensTheTemplateListOnIt) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  test::Type("4");
  ClickCell(1, kPrice);
  int listed = -1;
  test::WhenModal<CBillMoBanDlg>([&](CBillMoBanDlg& list) {
    test::AwaitActive(list);
    listed = list.m_Grid->Rows() - list.m_Grid->FixedRows();
    test::GrabFitting(list, "CBillMoBanDlg");
    test::Click(list.m_btnExit);
  });
  test::Click(dlg_->m_btnSaveTemplate);
  EXPECT_EQ(boxes_->Texts(), Lines{"新增模板成功!请添加模板名称和累加列!"});
  EXPECT_EQ(listed, 1);
}

// Another workstation holds the saved receipt's rows while the operator saves it again: the save
// waits a few seconds with the waiting window up, then stores nothing, and the operator reads,
// the waiting window gone, that the bill is in use elsewhere and to try again. Once the other
// workstation is done, the same save goes through.
TEST_F(BillViewTest, ASaveOfABillHeldElsewhereWaitsAMomentThenSaysSo) {
  ASSERT_TRUE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(SaveReceiptThenTypeQuantity("5"));

  db::Connection other;
  client_.accountSet().Open(other);
  other.BeginTrans();
  other.Execute("SELECT 1 FROM ta_14 WHERE l_billid = 1 FOR UPDATE");
  // Whether the waiting window came up while the save waited, and was gone by the message.
  const std::string waitingProgram = WaitingProgram::ProgramPath(theApp.SoftPath);
  std::atomic<bool> saving = true, waitingSeen = false, endedOfItself = false;
  std::mutex savingMutex;
  std::condition_variable savingEnded;
  // Looks for the waiting program until it is seen or the save has ended, whichever comes first:
  // the look is repeated between pauses that end at once when the save does.
  int looks = 0;
  std::chrono::milliseconds longestLook{0};
  const auto look = [&] {
    const auto began = std::chrono::steady_clock::now();
    const bool runs = test::ProgramRuns(waitingProgram);
    if (!runs && test::ProgramEndedUnwaited(waitingProgram)) endedOfItself = true;
    longestLook = std::max(longestLook, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - began));
    return runs;
  };
  std::thread watcher([&] {
    std::unique_lock lock(savingMutex);
    while ((++looks, !(waitingSeen = look())) &&
           !savingEnded.wait_for(lock, std::chrono::milliseconds(50), [&] { return !saving; })) {
    }
  });
  bool waitingAtMessage = true;
  boxes_->WhileShown([&](const test::MessageBoxes::Box& box) {
    if (box.text == server::kInUseElsewhere) waitingAtMessage = test::ProgramRuns(waitingProgram);
  });
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  const int startsBefore = WaitingProgram::Starts();
  const auto saveStarted = std::chrono::steady_clock::now();
  Tool("保存");
  const auto saveLasted = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - saveStarted);
  // Started by the client, or not: a failure says which of the two was missed.
  const int started = WaitingProgram::Starts() - startsBefore;
  {
    std::lock_guard lock(savingMutex);
    saving = false;
  }
  savingEnded.notify_all();
  watcher.join();
  EXPECT_EQ(boxes_->Texts(), (Lines{"此号单已存在真的覆盖吗?", server::kInUseElsewhere}));
  EXPECT_TRUE(waitingSeen) << "waiting programs the client started meanwhile: " << started
                           << "; looks for it: " << looks << " in " << saveLasted.count()
                           << " ms of saving, the longest look " << longestLook.count() << " ms"
                           << (endedOfItself ? "; one ended of itself meanwhile" : "");
  EXPECT_FALSE(waitingAtMessage);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = 3"), 1);
  EXPECT_EQ(Shown(1, kQuantity), "5.00");
  test::GrabScreen(*dlg_, "bill14_held_elsewhere");

  other.RollbackTrans();
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = 5"), 1);
}

// The saved receipt is stored meanwhile from another window of the clerk's, as on a second
// workstation: the operator's save is refused, naming who stored it, and the typed quantity
// stays; asked again, the window shows the stored receipt, and the change typed on it is saved.
TEST_F(BillViewTest, ASaveOfABillStoredElsewhereSinceItWasShownIsRefusedAndKeepsTheTyping) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  test::Press(Qt::Key_Return);
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  ASSERT_EQ(boxes_->Texts().back(), "保存成功!");

  LocalBillSession elsewhere = As("王五");
  auto other = Open(elsewhere);
  ASSERT_TRUE(other->LoadBill(1));
  Type(*other, other->FirstDataRow(), kQuantity, "7");
  ASSERT_TRUE(other->SaveBill());

  ClickCell(1, kQuantity);
  test::Type("5");
  test::Press(Qt::Key_Return);
  const std::string offer = "是否打开另一工作站保存的单据?(此处所做的修改将不保存)";
  boxes_->Clear();
  boxes_->Answer(QMessageBox::No);
  Tool("保存");
  // The version is looked at before any question: no overwrite is confirmed that is then refused.
  const Lines told = boxes_->Texts();
  ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], std::regex("此单据已被.+/王五于.+修改,请重新打开后再改!")))
      << told[0];
  EXPECT_EQ(told[1], offer);
  EXPECT_EQ(Shown(1, kQuantity), "5.00");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = 7"), 1);
  test::GrabScreen(*dlg_, "bill14_stored_elsewhere");

  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts().back(), offer);
  EXPECT_EQ(Shown(1, kQuantity), "7.00");
  ClickCell(1, kQuantity);
  test::Type("5");
  test::Press(Qt::Key_Return);
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = 5"), 1);
}

// Another workstation, a program of its own, audits the saved receipt while the operator changes
// it: the save is refused before any question, naming the audit and its auditor; the typing stays,
// the stored receipt keeps its quantity and its audit. Deleted there instead, the bill is told gone
// and nothing offers to open it.
TEST_F(BillViewTest, ABillAuditedOrDeletedElsewhereWhileItIsChangedIsNeverSavedOver) {
  ASSERT_TRUE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(SaveReceiptThenTypeQuantity("555"));

  const test::LoginElsewhere auditor({.ztId = client_.accountSet().ztId(), .userName = "李四"});
  int status = -1;
  const std::string output = test::CallAsWorkstation(KOVAL_MTCALL, auditor.computerName(),
                                                     "Billcore.BillTable SetAid 14 1 李四", status);
  ASSERT_EQ(status, 0) << output;
  boxes_->Clear();
  boxes_->Answer(QMessageBox::No);
  Tool("保存");
  const Lines told = boxes_->Texts();
  ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(told);
  EXPECT_EQ(told[0], "此单据已经由李四审核,请重新打开后再改!");
  EXPECT_EQ(told[1], "是否打开另一工作站保存的单据?(此处所做的修改将不保存)");
  EXPECT_EQ(Shown(1, kQuantity), "555.00");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = 1 AND l_aid = 1 AND"
                  " l_aidmen = '李四'"),
            1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = 3"), 1);
  test::GrabScreen(*dlg_, "bill14_audited_elsewhere");

  for (const char* call : {"Billcore.BillTable CanelAid 14 1", "Billcore.BillTable BillDel 14 1"})
    ASSERT_EQ(test::CallAsWorkstation(KOVAL_MTCALL, auditor.computerName(), call, status),
              "empty\n");
  boxes_->Clear();
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), Lines{"此单据已被删除"});
  EXPECT_EQ(Shown(1, kQuantity), "555.00");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = 1"), 0);
}

// Tab after a quantity keeps it and goes on to the price, as Enter does.
TEST_F(BillViewTest, TabAfterAQuantityKeepsItAndOpensThePrice) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  test::Type("3");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(Shown(1, kQuantity), "3.00");
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellEdit), std::pair(1, kSecond));
  test::Press(Qt::Key_Tab);
  test::Type("2");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(1, kAmount), "6.00");
}

// The list the typed code opens shows its entries whole: code and name.
TEST_F(BillViewTest, TheTypedCodesListIsAsWideAsItsEntries) {
  client_.QueryAccountSet(
      "INSERT INTO ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) "
      "VALUES (9004, 10000, 8, 9004, '六角法兰面自锁螺母')");
  client_.QueryAccountSet(
      "INSERT INTO ta_ID (l_id, l_tablenameid, l_type, l_name) VALUES (9004, 9, 2, 'LS')");
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::Type("LS");
  QAbstractItemView* list = dlg_->m_cellCombo->view();
  ASSERT_TRUE(list->isVisible());
  EXPECT_GE(list->viewport()->width(),
            list->fontMetrics().horizontalAdvance("LS  六角法兰面自锁螺母"));
  test::GrabScreen(*list->window(), "bill14_code_list");
  test::Press(Qt::Key_Escape);
}

// A product's name or code that names nothing is told, and stays in the cell to be changed.
TEST_F(BillViewTest, ATypedTextThatNamesNoProductIsToldAndKept) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::Type("Z9");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(), Lines{"没有找到[Z9],请重新输入!"});
  EXPECT_EQ(test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellCombo), std::pair(1, kProduct));
  EXPECT_EQ(dlg_->m_cellCombo->currentText().toStdString(), "Z9");
  EXPECT_EQ(Shown(1, kProduct), "");
  // Changed to a product's code, it is that product.
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Type("A01");
  ASSERT_TRUE(dlg_->m_cellCombo->view()->isVisible());
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(1, kProduct), "螺丝");
  EXPECT_EQ(boxes_->Texts().size(), 1u);
}

// A text a cell refuses is told, and after the box is answered it stays in the cell's editor with
// the keys. A click on another cell then takes nothing and moves nothing: the refusal is told
// again and the typing stays to be corrected, and the click after the correction acts. So in a
// purchase receipt's product and quantity and in a finished-goods receipt's item, whose rows name
// items; with the keys given back to the window after each box, and on a desktop that gives them
// back to no window, where the click reaches the window before the keys do.
TEST_F(BillViewTest, ARefusedTextStaysInItsCellWhenAnotherCellIsClicked) {
  AddUnitsAndItems();
  constexpr int32_t kFinishedGoods = 40;
  LogIn(client_.AddOperator("钱七", "", ModuleRights({kReceipt, kFinishedGoods})));
  const struct {
    const char* window;
    const char* column;  // the heading of the cell typed into
    const char* typed;
    const char* told;
    const char* clicked;    // the heading of the cell clicked next
    const char* corrected;  // typed over the refused text, and Enter
    const char* taken;      // what the cell then shows
  } cases[] = {
      {"采购入库单", "产品", "xyz", "没有找到[xyz],请重新输入!", "数量", "A01", "螺丝"},
      {"采购入库单", "数量", "abc", "数据格式错误!", "单价", "4", "4.00"},
      {"产成品入库单", "产品", "xyz", "没有找到[xyz],请重新输入!", "数量", "钢板", "钢板"},
  };
  ASSERT_TRUE(OpenWindow());
  for (const bool keysGivenBack : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.window) + " " + c.column +
                   (keysGivenBack ? "" : ", the keys given back to no window"));
      boxes_->GiveFocusBack(true);
      // The bill typed before is let go unsaved.
      if (dlg_->Model().bill.type.name != c.window) {
        if (theApp.EditState != 0) boxes_->Answer(QMessageBox::No);
        ASSERT_TRUE(OpenAnother(QString::fromUtf8(c.window)));
      }
      if (theApp.EditState != 0) boxes_->Answer(QMessageBox::No);
      Tool("新建");
      const int typedCol = ColumnHeaded(c.column), clickedCol = ColumnHeaded(c.clicked);
      ASSERT_TRUE(typedCol && clickedCol);
      boxes_->Clear();
      ClickCell(1, typedCol);
      ASSERT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, typedCol));
      test::Type(QString::fromUtf8(c.typed));
      boxes_->GiveFocusBack(keysGivenBack);
      test::Press(Qt::Key_Return);
      ASSERT_EQ(boxes_->Texts(), Lines{c.told});
      ASSERT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, typedCol));
      if (keysGivenBack)
        ClickCell(1, clickedCol);
      else
        test::ClickCellBeforeFocus(*dlg_->m_Grid, 1, clickedCol);
      EXPECT_EQ(boxes_->Texts(), (Lines{c.told, c.told}));
      EXPECT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, typedCol));
      EXPECT_EQ(dlg_->InPlace().Current().text.toStdString(), c.typed);
      EXPECT_EQ(test::FocusWidget(), dlg_->InPlace().Control());
      EXPECT_EQ(Shown(1, typedCol), "");
      EXPECT_EQ(Shown(1, clickedCol), "");
      test::GrabScreen(*dlg_, "bill" + std::to_string(dlg_->Model().bill.type.tableId) +
                                  "_refused_kept_on_click_" + std::to_string(typedCol));
      // The keys are still in the refused text: it is typed over and taken.
      boxes_->GiveFocusBack(true);
      test::Press(Qt::Key_A, Qt::ControlModifier);
      test::Type(QString::fromUtf8(c.corrected));
      test::Press(Qt::Key_Return);
      EXPECT_EQ(Shown(1, typedCol), c.taken);
      // The next click acts: 增加记录 adds a line and opens its first cell.
      Tool("增加记录");
      EXPECT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(2, 2));
      EXPECT_EQ(boxes_->Texts().size(), 2u);
    }
}

// The product cell takes what its list offers: a text is the product whose code (its category's
// code and its number), help code or name it is, in that order, and the list offers those whose
// code, help code or name holds it. A search that finds nothing closes the list, so the keys go on
// to the text.
TEST_F(BillViewTest, TheProductCellTakesACodeAHelpCodeOrAName) {
  client_.QueryAccountSet(
      "INSERT INTO ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) "
      "VALUES (9005, 10000, 8, 5, 'P1'), (9006, 10000, 8, 6, 'Hammer')");
  client_.QueryAccountSet(
      "INSERT INTO ta_ID (l_id, l_tablenameid, l_type, l_name) "
      "VALUES (9005, 9, 2, NULL), (9006, 9, 2, 'H')");
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::ChooseInCombo(Head("仓库:"), "一号库");
  ClickCell(1, kProduct);
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  // The name of a product without a help code.
  test::Type("P1");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(Shown(1, kProduct), "P1");

  // "H" lists Hammer by its help code; "Hz" lists nothing, and the list closes; "Hamm" lists it
  // by its name.
  Tool("增加记录");
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  test::Type("H");
  ASSERT_TRUE(dlg_->m_cellCombo->view()->isVisible());
  test::Type("z");
  EXPECT_FALSE(dlg_->m_cellCombo->view()->isVisible());
  test::Press(Qt::Key_Backspace);
  test::Type("amm");
  EXPECT_TRUE(dlg_->m_cellCombo->view()->isVisible());
  EXPECT_EQ(dlg_->m_cellCombo->lineEdit()->text().toStdString(), "Hamm");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(2, kProduct), "Hammer");

  // P1's code.
  Tool("增加记录");
  test::Type("001005");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(3, kProduct), "P1");
  EXPECT_EQ(boxes_->Texts(), Lines{});

  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(StoredProducts(), "9005,9006,9005");
}

// A receipt's rows take stock into the warehouse of its head: without it the save is refused
// naming it before anything is sent, and nothing is stored; the supplier may stay empty.
TEST_F(BillViewTest, AReceiptWithoutItsWarehouseIsRefusedNamingIt) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  test::Type("3");
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), Lines{"仓库不允许为空,不能保存!"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
  test::ChooseInCombo(Head("仓库:"), "一号库");
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE ll_2 = 721 AND coalesce(ll_1, 0) = 0"), 1);
  EXPECT_EQ(StoredProducts(), "9001");
}

// Enter on the last cell appends a row; left untouched, it is no row of the bill: the bill is
// stored without it. A row with a figure and no product is still refused.
TEST_F(BillViewTest, AnUntouchedRowIsNoRowOfTheBill) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  ASSERT_EQ(dlg_->Model().DataRowCount(), 2);
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(StoredProducts(), "9001");
}

// The grids' one rule for leaving a cell, in a bill: Shift+Tab from the quantity reaches the
// product's list; a quantity that is no number stays in the editor.
TEST_F(BillViewTest, TheEditorsKeysCommitAndGoOnAsInEveryGrid) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ui::FlexGrid& grid = *dlg_->m_Grid;
  test::RunEditorKeys(
      grid, dlg_->InPlace(),
      {{"Enter", {1, kQuantity}, "3", test::Key(Qt::Key_Return), "3.00", {1, kSecond}},
       {"Tab", {1, kQuantity}, "5", test::Key(Qt::Key_Tab), "5.00", {1, kSecond}},
       {"Shift+Tab",
        {1, kQuantity},
        "6",
        test::Key(Qt::Key_Tab, Qt::ShiftModifier),
        "6.00",
        {1, kProduct}},
       {"Escape", {1, kQuantity}, "9", test::Key(Qt::Key_Escape), "6.00", {1, kQuantity}, "6.00"},
       {"a click on another cell",
        {1, kQuantity},
        "7",
        test::ClickOn(grid, 1, kPrice),
        "7.00",
        {1, kPrice}},
       {"a refused quantity",
        {1, kQuantity},
        "abc",
        test::Key(Qt::Key_Return),
        "7.00",
        {1, kQuantity},
        "abc"}});
  EXPECT_EQ(boxes_->Texts(), Lines{"数据格式错误!"});
  // Escape brings the quantity back; on the product, the open list closes alone, then the cell.
  test::Press(Qt::Key_Escape);
  test::ClickCell(grid, 1, kProduct);
  test::EscapeStepsOut(*dlg_, grid, dlg_->InPlace());
  EXPECT_EQ(Shown(1, kProduct), "螺丝");
}

// A name typed into the product cell opens its list; each Escape undoes one thing, the reader
// hearing the control that has the keyboard at each step, and the text thrown away stays away:
// the cell holds what it held, and Enter on it refuses nothing.
TEST_F(BillViewTest, EscapeThrowsTheTypedProductAwayStepByStepHeardWhereTheKeysAre) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  QComboBox& combo = *dlg_->m_cellCombo;
  ASSERT_TRUE(combo.isVisible());
  test::Type(QStringLiteral("螺"));
  QTRY_VERIFY(combo.view()->isVisible());
  test::Press(Qt::Key_Escape);
  QTRY_VERIFY(!combo.view()->isVisible());
  EXPECT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, kProduct));
  EXPECT_EQ(test::FocusAstray(*dlg_), Lines{});
  // Escape until the editor is gone: the typing, then the editor.
  for (int step = 0; step < 2 && dlg_->InPlace().IsOpen(); ++step) {
    test::Press(Qt::Key_Escape);
    EXPECT_EQ(test::FocusAstray(*dlg_), Lines{}) << "step " << step;
  }
  ASSERT_FALSE(dlg_->InPlace().IsOpen());
  EXPECT_EQ(test::FocusWidget(), dlg_->m_Grid);
  EXPECT_EQ(Shown(1, kProduct), "");
  test::GrabScreen(*dlg_, "bill_product_typing_thrown_away");
  // Enter goes on from the product's cell as from any other, the text thrown away nowhere: the
  // quantity's editor opens empty with the keys.
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_EQ(Shown(1, kProduct), "");
  ASSERT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, kQuantity));
  EXPECT_EQ(dlg_->InPlace().Current().text, QString());
  EXPECT_EQ(test::FocusWidget(), dlg_->m_cellEdit);
  EXPECT_EQ(test::FocusAstray(*dlg_), Lines{});
  // Part of a name only one product has, committed with no entry of its list highlighted, is
  // that product.
  ClickCell(1, kProduct);
  ASSERT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, kProduct));
  ASSERT_TRUE(combo.isVisible());
  EXPECT_EQ(combo.currentText(), QString());
  test::Type(QStringLiteral("垫"));
  QTRY_VERIFY(combo.view()->isVisible());
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_EQ(Shown(1, kProduct), "垫片");
}

// Escape on the product list opened by typing closes the list alone: the typing stays in the
// cell's text, whether the key reaches the closing list or the editor the keyboard went back to.
// Typed as letters and as a word of an input method.
TEST_F(BillViewTest, EscapeOnTheOpenProductListClosesItAloneAndKeepsTheTyping) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  QComboBox& combo = *dlg_->m_cellCombo;
  for (const QString& typed : {QStringLiteral("001"), QStringLiteral("螺")}) {
    SCOPED_TRACE(typed.toStdString());
    if (test::OpenAt(dlg_->InPlace()) != std::pair(1, kProduct)) ClickCell(1, kProduct);
    ASSERT_TRUE(combo.isVisible());
    test::Type(typed);
    QTRY_VERIFY(combo.view()->isVisible());
    test::Press(Qt::Key_Escape);
    QTRY_VERIFY(!combo.view()->isVisible());
    EXPECT_EQ(combo.currentText(), typed);
    EXPECT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, kProduct));
    EXPECT_EQ(test::FocusAstray(*dlg_), Lines{});
    test::GrabScreen(*dlg_, "bill_product_list_closed_typing_kept");
    // The typing thrown away, then the editor closed.
    test::Press(Qt::Key_Escape);
    EXPECT_EQ(combo.currentText(), QString());
    test::Press(Qt::Key_Escape);
    EXPECT_FALSE(dlg_->InPlace().IsOpen());
  }
}

// 打折比率 from the grid's menu: its field says the rate is a percent of the price (85 takes 15 %
// off; 0.9 leaves 0.9 % of it), the grid shows the prices the rate leaves and the amounts after
// them, and 取消打折 brings the price back.
TEST_F(BillViewTest, ADiscountRateIsTypedAsAPercentAndShowsInTheGrid) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  const struct Case {
    const char* rate;
    const char* price;
    const char* amount;
  } cases[] = {{"85", "1.70", "5.10"}, {"0.9", "0.02", "0.06"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    test::WhenModal<CDisCountDlg>([&c](CDisCountDlg& dialog) {
      QWidget* rate = test::FieldBeside(dialog, QStringLiteral("打折比率(%):"));
      ASSERT_TRUE(rate) << "the rate is not said to be a percent";
      test::ReplaceText(*rate, QString::fromUtf8(c.rate));
      test::GrabScreen(dialog, "bill_discount_rate");
      test::Click(dialog.WholeBillButton);
    });
    Command("打折比率");
    EXPECT_EQ(Shown(1, kPrice), c.price);
    EXPECT_EQ(Shown(1, kAmount), c.amount);
    EXPECT_EQ(boxes_->Texts(), Lines{});
    test::GrabScreen(*dlg_, "bill_discounted");
    test::WhenModal<CDisCountDlg>(
        [](CDisCountDlg& dialog) { test::Click(dialog.CancelDiscountButton); });
    Command("打折比率");
    EXPECT_EQ(Shown(1, kPrice), "2.00");
    EXPECT_EQ(Shown(1, kAmount), "6.00");
  }
}

// A rate that would leave a negative price, none, or the price as it stands is refused with
// words naming the field and changes nothing; the box opens with its rate selected, so what is
// typed replaces it rather than being appended to it.
TEST_F(BillViewTest, ARateOutsideItsRangeIsRefusedAndTheTypingReplacesTheLastRate) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  for (const char* rate : {"-50", "0", "100", "150"}) {
    SCOPED_TRACE(rate);
    boxes_->Clear();
    bool stayed = false;
    QString field;
    test::WhenModal<CDisCountDlg>([&](CDisCountDlg& dialog) {
      QWidget* edit = test::FieldBeside(dialog, QStringLiteral("打折比率(%):"));
      ASSERT_TRUE(edit);
      QTRY_VERIFY(edit->hasFocus());
      test::Type(QString::fromUtf8(rate));
      field = static_cast<QLineEdit*>(edit)->text();
      test::Click(dialog.WholeBillButton);
      stayed = dialog.isVisible();
      test::GrabScreen(dialog, "bill_discount_rate_refused");
      // 取消打折 leaves the undiscounted bill.
      if (dialog.isVisible()) test::Click(dialog.CancelDiscountButton);
    });
    Command("打折比率");
    EXPECT_EQ(field.toStdString(), rate);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes_->Texts(), Lines{"打折比率必须大于0并且小于100!"});
    EXPECT_EQ(Shown(1, kPrice), "2.00");
    EXPECT_EQ(Shown(1, kAmount), "6.00");
  }
}

// Escape in the rate box leaves the bill as it is: a line already discounted is not discounted
// again, and the box opens with the last rate, its decimals kept.
TEST_F(BillViewTest, EscapeInTheRateBoxChangesNothingAndTheRateKeepsItsDecimals) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  test::WhenModal<CDisCountDlg>([](CDisCountDlg& dialog) {
    QTRY_VERIFY(dialog.RateEdit->hasFocus());
    test::Type(QStringLiteral("85.5"));
    test::Click(dialog.SingleLineButton);
  });
  Command("打折比率");
  EXPECT_EQ(Shown(1, kPrice), "1.71");
  EXPECT_EQ(Shown(1, kAmount), "5.13");
  QString shown;
  test::WhenModal<CDisCountDlg>([&shown](CDisCountDlg& dialog) {
    QTRY_VERIFY(dialog.RateEdit->hasFocus());
    shown = dialog.RateEdit->text();
    test::GrabScreen(dialog, "bill_discount_rate_kept");
    test::Press(Qt::Key_Escape);
  });
  Command("打折比率");
  EXPECT_EQ(shown.toStdString(), "85.5");
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_EQ(Shown(1, kPrice), "1.71");
  EXPECT_EQ(Shown(1, kAmount), "5.13");
}

// The product picker of the product cell takes the product highlighted in its tree when none is
// ticked: found by its name and 选择树 pressed, or double-clicked.
TEST_F(BillViewTest, TheProductPickerTakesTheHighlightedProductWhenNoneIsTicked) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  const struct Case {
    const char* how;
    bool doubleClick;
  } cases[] = {{"选择树", false}, {"a double click", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ClickCell(1, kProduct);
    ASSERT_TRUE(dlg_->m_btnProducts->isVisible());
    test::WhenModal<CPmcTreeDlg>([&c](CPmcTreeDlg& picker) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
      EXPECT_EQ(test::UnnamedControls(picker), Lines{});
      test::Click(test::FieldBeside(picker, QStringLiteral("品名：")));
      test::Type(QStringLiteral("螺母"));
      ASSERT_GT(picker.m_list->topLevelItemCount(), 0);
      // A click on the listed product highlights it in the tree; the tree has nothing ticked.
      test::ClickItem(*picker.m_list, picker.m_list->model()->index(0, 0));
      QTreeWidgetItem* highlighted = picker.m_tree->currentItem();
      ASSERT_TRUE(highlighted);
      ASSERT_TRUE(highlighted->text(0).contains(QStringLiteral("螺母")))
          << highlighted->text(0).toStdString();
      if (c.doubleClick)
        test::DoubleClickItem(*picker.m_tree, picker.m_tree->indexFromItem(highlighted));
      else
        test::Click(test::Button(picker, QStringLiteral("选择树")));
      if (picker.isVisible()) {
        test::GrabScreen(picker, "picker_highlighted_refused");
        test::Click(test::Button(picker, QStringLiteral("退出")));
      }
    });
    test::Click(dlg_->m_btnProducts);
    EXPECT_EQ(boxes_->Texts(), Lines{});
    EXPECT_EQ(Shown(1, kProduct), "螺母");
    boxes_->Clear();
    ClickCell(1, kProduct);
    test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
    test::Press(Qt::Key_Return);
    ASSERT_EQ(Shown(1, kProduct), "螺丝");
  }
}

// The template list of a new receipt, as it opens when a new template is saved; a template of
// the receipt is stored already.
class TemplateListTest : public BillViewTest {
 protected:
  void WithTemplateList(std::function<void(CBillMoBanDlg&)> act) {
    ASSERT_TRUE(OpenWindow());
    // The stored template, saved from a bill typed in; its list, opened on it, closed at once.
    Tool("新建");
    TypeFirstRow("螺丝", "1", "10");
    test::WhenModal<CBillMoBanDlg>([](CBillMoBanDlg& list) {
      test::AwaitActive(list);
      test::Click(list.m_btnExit);
    });
    test::Click(dlg_->m_btnSaveTemplate);
    // The bill the template was taken from is left unsaved.
    boxes_->Answer(QMessageBox::No);  // "您正在增加单据,是否保存?"
    Tool("新建");
    boxes_->Clear();
    test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
    bool listed = false;
    test::WhenModal<CBillMoBanDlg>([&](CBillMoBanDlg& list) {
      test::AwaitActive(list);
      listed = true;
      act(list);
      // What is left in a cell given up, the list closes.
      test::Press(Qt::Key_Escape);
      if (list.isVisible()) test::Click(test::Button(list, "退出"));
    });
    test::Click(dlg_->m_btnSaveTemplate);
    EXPECT_TRUE(listed);
  }
};

// In the template list, Tab from a name stores it and opens the accumulate column; a name another
// template has is told and stays in its cell with the keyboard.
TEST_F(TemplateListTest, ARefusedNameStaysInItsCell) {
  WithTemplateList([](CBillMoBanDlg& list) {
    test::ClickCell(*list.m_Grid, 1, 2);
    test::Type("甲");
    test::Press(Qt::Key_Tab);
    EXPECT_EQ(list.m_Grid->TextMatrix(1, 2).toStdString(), "甲");
    EXPECT_EQ(test::CellUnder(*list.m_Grid, *list.m_editor), std::pair(1, 3));
    test::ClickCell(*list.m_Grid, 2, 2);
    test::Type("甲");
    test::Press(Qt::Key_Return);
    EXPECT_EQ(test::CellUnder(*list.m_Grid, *list.m_editor), std::pair(2, 2));
    EXPECT_EQ(list.m_editor->text().toStdString(), "甲");
    EXPECT_EQ(test::FocusWidget(), list.m_editor);
    test::GrabScreen(list, "CBillMoBanDlg_refused");
  });
  EXPECT_EQ(boxes_->Texts(),
            (Lines{"新增模板成功!请添加模板名称和累加列!", "已有此名称,请重新输入!"}));
}

// The template list's grid follows the grids' one rule; a refused name is told again at a click on
// another cell, which is dropped.
TEST_F(TemplateListTest, TheEditorsKeysCommitAndGoOnAsInEveryGrid) {
  WithTemplateList([this](CBillMoBanDlg& list) {
    ASSERT_EQ(list.m_Grid->Rows(), 3);
    test::RunEditorKeys(
        *list.m_Grid, list.InPlace(),
        {{"Enter", {1, 2}, "甲", test::Key(Qt::Key_Return), "甲", {1, 3}},
         {"Tab", {1, 3}, "3", test::Key(Qt::Key_Tab), "3", {2, 2}},
         {"Shift+Tab", {2, 2}, "乙", test::Key(Qt::Key_Tab, Qt::ShiftModifier), "乙", {1, 3}},
         {"Escape", {1, 3}, "9", test::Key(Qt::Key_Escape), "3", {1, 3}, "3"},
         {"a click on another cell", {1, 3}, "4", test::ClickOn(*list.m_Grid, 2, 3), "4", {2, 3}},
         {"a refused name", {2, 2}, "甲", test::Key(Qt::Key_Return), "乙", {2, 2}, "甲"},
         {"a refused name, then a click before the keys",
          {2, 2},
          "",
          test::RefusedThenClickBeforeFocus(*boxes_, *list.m_Grid, 1, 3),
          "乙",
          {2, 2},
          "甲"}});
  });
  EXPECT_EQ(boxes_->Texts(),
            (Lines{"新增模板成功!请添加模板名称和累加列!", "已有此名称,请重新输入!",
                   "已有此名称,请重新输入!", "已有此名称,请重新输入!"}));
}

// A name typed over a template's and thrown away by Escape stays away: Escape brings the name
// back, then closes the editor; Enter steps on to its accumulate column, which keeps what is
// typed; the list's own Escape comes only after.
TEST_F(TemplateListTest, EscapeThrowsTheTypingAwayAndTheKeysGoOn) {
  WithTemplateList([](CBillMoBanDlg& list) {
    test::EscapeThrowsTheTypingAway(list, *list.m_Grid, list.InPlace(), {1, 2}, "甲",
                                    Qt::Key_Return, {1, 3}, "3");
    test::GrabScreen(list, "CBillMoBanDlg_escape");
  });
  EXPECT_EQ(boxes_->Texts(), Lines{"新增模板成功!请添加模板名称和累加列!"});
}

// A template's number is the list's own: what is typed on it sounds and goes nowhere, least of all
// into the grid's search for a row, which would move to another template.
TEST_F(TemplateListTest, TypingOnATemplatesNumberKeepsTheCurrentCell) {
  WithTemplateList([](CBillMoBanDlg& list) {
    ui::FlexGrid& grid = *list.m_Grid;
    ASSERT_EQ(grid.Rows(), 3);
    test::ClickCell(grid, 2, 1);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 1));
    const QString first = grid.TextMatrix(1, 1).trimmed().left(1);
    ASSERT_FALSE(first.isEmpty());
    for (const QString& typed : {first, QStringLiteral("模")}) {
      SCOPED_TRACE(typed.toStdString());
      test::Type(typed);
      EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 1));
      EXPECT_EQ(test::OpenAt(list.InPlace()), std::pair(0, 0));
    }
  });
  EXPECT_EQ(boxes_->Texts(), Lines{"新增模板成功!请添加模板名称和累加列!"});
}

// The cells of a bill that take no typing: 金额 computed by its formula, the totals, a line's
// number. What is typed on them is told why, or sounds where there is nothing more to say, and
// goes nowhere else: not into the grid's search for a row, which would move the current line.
TEST_F(BillViewTest, TypingOnACellThatTakesNoTypingIsToldAndKeepsTheCell) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "1", "10");
  ui::FlexGrid& grid = *dlg_->m_Grid;
  ClickCell(1, kQuantity);
  const std::string amount = Shown(1, kAmount);
  const int totals = grid.Rows() - 1;
  const struct {
    const char* cell;
    int row, col;
    const char* told;  // nothing: a sound
  } cells[] = {{"金额", 1, kAmount, "计算列由公式算出,不能输入!"},
               {"合计", totals, kQuantity, "合计行由各行相加得出,不能输入!"},
               {"序号", 1, 1, nullptr}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.cell);
    if (cell.row == totals)
      test::ClickTotals(grid, cell.col);
    else
      ClickCell(cell.row, cell.col);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(cell.row, cell.col));
    ASSERT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(0, 0));
    for (const QString& typed : {QStringLiteral("1"), QStringLiteral("螺")}) {
      SCOPED_TRACE(typed.toStdString());
      boxes_->Clear();
      test::Type(typed);
      EXPECT_EQ(boxes_->Texts(), cell.told ? Lines{cell.told} : Lines{});
      EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(cell.row, cell.col));
      EXPECT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(0, 0));
    }
    if (cell.row == 1 && cell.col == kAmount) test::GrabScreen(*dlg_, "bill14_typing_refused");
  }
  EXPECT_EQ(Shown(1, kAmount), amount);
  EXPECT_EQ(Shown(1, kQuantity), "1.00");
}

// The keys the toolbar's tips promise run their commands from anywhere in the window, an open
// cell included (which commits first); no Alt chord types its letter into a cell or a field.
TEST_F(BillViewTest, ThePromisedAltKeysWorkFromAnOpenCellAndTypeNothing) {
  ASSERT_TRUE(OpenWindow());
  test::Press(Qt::Key_C, Qt::AltModifier);  // 新建
  ASSERT_EQ(dlg_->m_editNumber->text().toStdString(), "0001");
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  test::Type("3");
  test::Press(Qt::Key_Q, Qt::AltModifier);
  EXPECT_EQ(dlg_->m_cellEdit->text().toStdString(), "3");
  test::Press(Qt::Key_A, Qt::AltModifier);  // 增加记录, the quantity committed first
  EXPECT_EQ(Shown(1, kQuantity), "3.00");
  EXPECT_EQ(dlg_->Model().DataRowCount(), 2);
  test::ChooseInCombo(Head("仓库:"), "一号库");
  test::Click(&Head("指 定 张："));
  test::Press(Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(qobject_cast<QLineEdit*>(&Head("指 定 张："))->text().toStdString(), "");
  boxes_->Answer(QMessageBox::Yes);
  test::Press(Qt::Key_S, Qt::AltModifier);  // 保存
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(StoredProducts(), "9001");
}

// A row whose product was never chosen, or a receipt of empty rows, is refused; nothing is stored.
TEST_F(BillViewTest, ARowWithoutItsProductAndAnEmptyReceiptAreRefused) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), Lines{"没有要保存的记录!"});
  ClickCell(1, kProduct);
  test::ChooseInCombo(*dlg_->m_cellCombo, "螺丝");
  ClickCell(1, kQuantity);
  test::Type("2");
  Tool("增加记录");
  ClickCell(2, kQuantity);
  test::Type("5");
  boxes_->Clear();
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), Lines{"第2行的产品不允许为空,不能保存!"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
}

// The navigation buttons are all in view on the screen the windows are laid out for, and the
// window fills a larger one, its head laid out anew.
TEST_F(BillViewTest, TheToolbarShowsEveryBillCommandAtTheSmallestScreenAndALarger) {
  ASSERT_TRUE(OpenWindow());
  for (const char* caption : {"新建", "保存", "第一张", "上一张", "下一张", "最后一张"})
    EXPECT_TRUE(desk_->ToolEnabled(caption)) << caption;
  test::GrabScreen(desk_->Frame(), "bill14_frame_1024x768");
  Tool("新建");
  desk_->Resize({1600, 1000});
  test::GrabScreen(desk_->Frame(), "bill14_frame_1600x1000");
  EXPECT_EQ(dlg_->width(), desk_->View().width());
  // The head's controls follow the window's new size, each beside its label.
  EXPECT_EQ(&Head("供应商:"), dlg_->m_slots[0].combo);
  EXPECT_EQ(&Head("仓库:"), dlg_->m_slots[1].combo);
  EXPECT_EQ(&Head("项目:"), dlg_->m_slots[2].combo);
  EXPECT_FALSE(dlg_->m_slots[2].combo->geometry().intersects(dlg_->m_Grid->geometry()));
}

// Each command the main view sends to the bill window is offered by the toolbar or the window's
// context menu; each item of the menu, chosen on a window that shows no bill, refuses or does
// nothing, and asks nothing.
TEST_F(BillViewTest, EveryCommandRoutedToTheBillWindowIsOfferedAndTaken) {
  ASSERT_TRUE(OpenWindow());
  QMenu* popup = desk_->View().ContextMenu[dlg_->ContextPopup() - 1];
  QMenu* more = popup->actions().back()->menu();
  ASSERT_TRUE(more);
  std::vector<QAction*> offered;
  for (QWidget* source : std::initializer_list<QWidget*>{popup, more, desk_->Frame().MainToolBar,
                                                         desk_->Frame().NavigationToolBar})
    for (QAction* action : source->actions())
      if (!action->isSeparator() && !action->menu()) offered.push_back(action);
  // The ids no control of the receipt's window gives: the main view's record-paging aliases, the
  // second id of the source-bill import, and the order window's 停用.
  const std::vector<int> unoffered{command::kFirstRecord,          command::kPreviousRecord,
                                   command::kNextRecord,           command::kLastRecord,
                                   command::kImportSourceBillsToo, command::kStopOrder};
  for (const routing::Row& row : routing::Table()) {
    const auto& shown = row.displayed;
    if (row.present != ViewSlot::Bill &&
        std::find(shown.begin(), shown.end(), ViewSlot::Bill) == shown.end())
      continue;
    for (int id : row.commands) {
      const bool offers = std::any_of(offered.begin(), offered.end(),
                                      [id](QAction* a) { return a->data().toInt() == id; });
      EXPECT_TRUE(offers || std::find(unoffered.begin(), unoffered.end(), id) != unoffered.end())
          << id;
    }
  }

  // Each item, chosen by a right click into the grid and a click on it.
  const QPoint at = dlg_->m_Grid->viewport()->rect().center();
  auto choose = [&](QMenu& menu, QAction* action) {
    test::RightClick(dlg_->m_Grid->viewport(), at);
    QMenu* open = test::OpenMenu();
    ASSERT_EQ(open, popup);
    if (&menu == more) {
      test::ChooseInMenu(*open, popup->actions().back()->text());
      ASSERT_EQ(test::OpenMenu(), more);
    }
    boxes_->Clear();
    test::ChooseInMenu(*test::OpenMenu(), action->text());
  };
  // 新建 would start a bill; it has tests of its own.
  for (QMenu* menu : {popup, more})
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || action->menu() || !action->isEnabled() ||
          action->data().toInt() == command::kNew)
        continue;
      SCOPED_TRACE(action->text().toStdString());
      // The export asks where to write first; the operator thinks again.
      if (action->data().toInt() == command::kExport)
        test::WhenModal<QFileDialog>([](QFileDialog& files) {
          ASSERT_TRUE(QTest::qWaitForWindowActive(&files));
          test::Press(Qt::Key_Escape);
        });
      choose(*menu, action);
      if (action->data().toInt() == command::kImportSourceBills ||
          action->data().toInt() == command::kImportOrder)
        EXPECT_EQ(boxes_->Texts(), Lines{"请新建单据!"});
    }
}

// On a bill type that no order is defined on, the import commands of its context menu say so,
// and the new bill stays as it was.
TEST_F(BillViewTest, TheImportCommandsOfABillTypeWithoutOrdersSayWhy) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  for (const char* caption : {"引入订单", "引入来源单据"}) {
    SCOPED_TRACE(caption);
    boxes_->Clear();
    Command(caption);
    EXPECT_EQ(boxes_->Texts(), Lines{"此类单据没有可引入的订单,不能引入!"});
    EXPECT_EQ(dlg_->Model().bill.links.bill, 0);
    EXPECT_EQ(dlg_->Model().DataRowCount(), 1);
  }
  test::GrabScreen(*dlg_, "bill14_import_without_orders");
}

// The unify commands of the bill's menu, chosen by a right click on the row they start from:
// 统一价格 gives that row's price to the other rows of its product, 统一单位 its unit to every row,
// and a type whose rows show no unit says so.
TEST_F(BillViewTest, TheUnifyCommandsOfTheMenuWorkFromTheRowRightClicked) {
  AddUnitsAndItems();
  constexpr int32_t kFinishedGoods = 40;
  std::string rights = ",";
  for (int32_t type : {14, kFinishedGoods}) {
    rights += std::to_string(type) + ",";
    db::Recordset fine = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {type});
    for (; !fine.IsEOF(); fine.MoveNext()) rights += std::to_string(fine.Fields(0).AsInt()) + ",";
  }
  LogIn(client_.AddOperator("钱七", "", rights));
  // The entry of the open cell's list that shows `text`, chosen.
  auto choose = [&](const char* text) {
    ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
    const int entry = dlg_->m_cellCombo->findText(QString::fromUtf8(text), Qt::MatchContains);
    ASSERT_GE(entry, 0) << text;
    test::ChooseInCombo(*dlg_->m_cellCombo, entry);
  };

  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2");
  const struct {
    const char* product;
    const char* quantity;
    const char* price;
  } more[] = {{"螺母", "1", "4"}, {"螺丝", "5", "2.5"}};
  int row = 1;
  for (const auto& line : more) {
    Tool("增加记录");
    ++row;
    choose(line.product);
    ClickCell(row, kQuantity);
    test::Type(QString::fromUtf8(line.quantity));
    ClickCell(row, kPrice);
    test::Type(QString::fromUtf8(line.price));
  }
  test::Press(Qt::Key_Return);
  ASSERT_EQ(Shown(3, kAmount), "12.50");
  boxes_->Clear();
  Command("统一价格", 1, kPrice);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_EQ(Shown(3, kPrice) + "|" + Shown(3, kAmount), "2.00|10.00");
  EXPECT_EQ(Shown(2, kPrice) + "|" + Shown(2, kAmount), "4.00|4.00");
  test::GrabScreen(*dlg_, "bill14_unifyPrice");
  Command("统一单位", 2, kQuantity);
  EXPECT_EQ(boxes_->Texts(), Lines{"此单据没有单位列!"});

  // The receipt typed is let go unsaved.
  boxes_->Answer(QMessageBox::No);
  ASSERT_TRUE(OpenAnother(QStringLiteral("产成品入库单")));
  Tool("新建");
  int product = 0, unit = 0;
  for (int c = 2; c < dlg_->m_Grid->Cols(); ++c) {
    if (Shown(0, c) == "产品") product = c;
    if (Shown(0, c) == "单位") unit = c;
  }
  ASSERT_TRUE(product && unit);
  const char* lines[][2] = {{"钢板", "个"}, {"铜管", "箱"}, {"钢板", "个"}};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    if (r > 1) Tool("增加记录");
    // The item's name typed into its cell, the one match taken by Enter.
    ClickCell(r, product);
    test::Type(QString::fromUtf8(lines[r - 1][0]));
    test::Press(Qt::Key_Return);
    // The unit stands beyond the screen's width: the grid is scrolled to it.
    test::ScrollToEnd(*dlg_->m_Grid, Qt::Horizontal);
    ClickCell(r, unit);
    choose(lines[r - 1][1]);
  }
  EXPECT_EQ(Shown(1, product) + "|" + Shown(2, product) + "|" + Shown(3, product),
            "钢板|铜管|钢板");
  test::Press(Qt::Key_Return);
  boxes_->Clear();
  Command("统一单位", 2, unit);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_EQ(Shown(1, unit) + "|" + Shown(2, unit) + "|" + Shown(3, unit), "箱|箱|箱");
  test::GrabScreen(*dlg_, "bill40_unifyUnit");
}

// A new bill of a type wider than its window (产成品入库单), opened by an operator who may enter
// it.
class WideBillTest : public BillViewTest {
 protected:
  bool OpenNewFinishedGoods() {
    AddUnitsAndItems();
    constexpr int32_t kFinishedGoods = 40;
    std::string rights = "," + std::to_string(kFinishedGoods) + ",";
    db::Recordset fine = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kFinishedGoods});
    for (; !fine.IsEOF(); fine.MoveNext()) rights += std::to_string(fine.Fields(0).AsInt()) + ",";
    LogIn(client_.AddOperator("钱七", "", rights));
    if (!OpenWindow(QStringLiteral("产成品入库单"))) return false;
    Tool("新建");
    return true;
  }
  // The grid column headed `caption`; 0 when none is.
  int Column(const char* caption) const {
    for (int c = 2; c < dlg_->m_Grid->Cols(); ++c)
      if (Shown(0, c) == caption) return c;
    return 0;
  }
};

// A bill wider than its window (产成品入库单) keeps its 序号 column, title and cells, at the left
// beside the row markers when the grid is scrolled sideways to its last column, and the cell
// clicked there is typed into.
TEST_F(WideBillTest, TheLineNumbersStayInSightWhenAWideBillScrollsSideways) {
  ASSERT_TRUE(OpenNewFinishedGoods());
  ui::FlexGrid& grid = *dlg_->m_Grid;
  const int product = Column("产品"), unit = Column("单位");
  ASSERT_TRUE(product && unit);
  ASSERT_EQ(Shown(0, 1), "序号");
  ClickCell(1, product);
  test::Type(QStringLiteral("钢板"));
  test::Press(Qt::Key_Return);
  test::DragSliderToEnd(grid, Qt::Horizontal);
  ASSERT_GT(grid.horizontalScrollBar()->value(), 0) << "the bill fits its window";
  const QRect view = grid.viewport()->geometry();
  const int left = view.left() + grid.ColWidth(1) / 2;
  const int rowY = view.top() + grid.RowHeight(1) / 2;
  const int titleY = grid.horizontalHeader()->geometry().center().y();
  EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(left, titleY))), 1) << "title";
  EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(left, rowY))), 1) << "first line";
  const int rightEdge = view.left() + grid.ColWidth(1) - 2;
  EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(rightEdge, rowY))), 1) << "its width";
  EXPECT_TRUE(view.contains(grid.CellRect(1, 1)));
  ClickCell(1, unit);
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  const int box = dlg_->m_cellCombo->findText(QStringLiteral("箱"), Qt::MatchContains);
  ASSERT_GE(box, 0);
  test::ChooseInCombo(*dlg_->m_cellCombo, box);
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(1, unit), "箱");
  EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(left, rowY))), 1) << "after typing";
  EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(QPoint(rightEdge, rowY))), 1)
      << "its width after typing";
  test::GrabScreen(*dlg_, "bill40_fixedColumns");
}

// On a wide bill scrolled sideways, a click on a held 序号 is the grid's own click there: the text
// typed into the open cell is taken first, that line's 序号 becomes the current cell with the
// keyboard in the grid, and the rows stay scrolled; Right then opens the product's editor, in
// sight. The totals stand under their columns, the held ones too.
TEST_F(WideBillTest, AClickOnAHeldLineNumberIsTheGridsOwn) {
  ASSERT_TRUE(OpenNewFinishedGoods());
  ui::FlexGrid& grid = *dlg_->m_Grid;
  const int product = Column("产品"), note = Column("备注");
  ASSERT_TRUE(product && note);
  ClickCell(1, product);
  test::Type(QStringLiteral("钢板"));
  test::Press(Qt::Key_Return);
  test::DragSliderToEnd(grid, Qt::Horizontal);
  const int scrolled = grid.horizontalScrollBar()->value();
  ASSERT_GT(scrolled, 0) << "the bill fits its window";
  ClickCell(1, note);
  test::Type(QStringLiteral("急件"));
  ClickCell(1, 1);
  EXPECT_EQ(Shown(1, note), "急件");
  EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(1, 1));
  EXPECT_EQ(grid.horizontalScrollBar()->value(), scrolled);
  EXPECT_EQ(test::FocusWidget(), &grid);
  const test::TotalsRow totals = test::TotalsInSight(*dlg_);
  ASSERT_TRUE(totals.view) << "the totals are out of sight";
  test::ExpectUnderTheRows(grid, totals, *dlg_);
  test::GrabScreen(*dlg_, "bill40_heldLineNumberClicked");
  test::Press(Qt::Key_Right);
  ASSERT_EQ(grid.Col(), product);
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  const QWidget* seen = test::WidgetSeenAt(grid.mapToGlobal(grid.CellRect(1, product).center()));
  EXPECT_TRUE(seen == dlg_->m_cellCombo || dlg_->m_cellCombo->isAncestorOf(seen))
      << "the product's editor is out of sight";
}

// On a wide bill stepped sideways by whole columns no column shows cut beside the held 序号; the
// current cell shows as current wherever it is, the held 序号 too; and a total clicked leaves no
// highlight in the totals once a line's cell is clicked, held or not.
TEST_F(WideBillTest, TheCurrentCellShowsWhereverItIsAndTheTotalsKeepNoOldHighlight) {
  ASSERT_TRUE(OpenNewFinishedGoods());
  ui::FlexGrid& grid = *dlg_->m_Grid;
  const int product = Column("产品");
  ASSERT_TRUE(product);
  ClickCell(1, product);
  test::Type(QStringLiteral("钢板"));
  test::Press(Qt::Key_Return);
  const int titleY = grid.horizontalHeader()->geometry().center().y();
  const int rowY = grid.CellRect(1, 1).center().y();
  int steps = 0;
  for (; steps < grid.Cols() && test::ScrollOneStep(grid, Qt::Horizontal); ++steps)
    for (const int y : {titleY, rowY})
      EXPECT_EQ(test::ColumnCutBesideTheHeld(grid, y), -1) << "after " << steps + 1 << " steps";
  ASSERT_GT(steps, 0) << "the bill fits its window";
  test::GrabScreen(*dlg_, "bill40_byWholeColumns");

  PinnedTotals* strip = PinnedTotals::Of(grid);
  ASSERT_TRUE(strip && strip->Row() >= 0);
  // The totals' places: under the held 序号, and under the last column.
  for (const int col : {1, grid.Cols() - 1}) {
    SCOPED_TRACE(testing::Message() << "column " << col);
    const QModelIndex total = strip->model()->index(strip->Row(), col - 1);
    const QRect place = strip->visualRect(total);
    ASSERT_TRUE(strip->viewport()->rect().contains(place.center())) << "the total is out of sight";
    const QRect shown(strip->viewport()->mapTo(strip, place.topLeft()), place.size());
    test::Click(strip->viewport(), place.center());
    ClickCell(1, 1);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(1, 1));
    EXPECT_GT(test::HighlightShare(grid, grid.CellRect(1, 1)), 0.5)
        << "the current 序号 shows no highlight";
    EXPECT_LT(test::HighlightShare(*strip, shown), 0.1)
        << "the totals keep the highlight of the total clicked before";
    if (col == 1) test::GrabScreen(*dlg_, "bill40_heldCurrentAfterATotal");
  }
  EXPECT_EQ(boxes_->Texts(), Lines{});
}

TEST_F(BillViewTest, TheRequisitionWindowLaysOutItsHeadAndGrid) {
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kRequisition});
  std::string text = "," + std::to_string(kRequisition) + ",";
  for (; !rights.IsEOF(); rights.MoveNext()) text += std::to_string(rights.Fields(0).AsInt()) + ",";
  LogIn(client_.AddOperator("钱七", "", text));
  ASSERT_TRUE(OpenWindow(QStringLiteral("部门领用单")));
  EXPECT_EQ(dlg_->Model().bill.type.name, "部门领用单");
  ASSERT_TRUE(dlg_->m_slots[1].combo);
  EXPECT_EQ(dlg_->m_slots[1].label->text().toStdString(), "仓库:");
  Tool("新建");
  ClickCell(1, kQuantity);
  ClickCell(1, 2);
  EXPECT_TRUE(dlg_->m_cellCombo->isVisible());
  EXPECT_GE(dlg_->m_cellCombo->findText("螺母"), 0);
  test::GrabScreen(*dlg_, "bill16");
}

TEST_F(BillViewTest, AnAuditedBillShowsItsStampAndLockedHead) {
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "1", "5");
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  ASSERT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  // Another operator audits it meanwhile; the window reads it again.
  client_.QueryAccountSet("UPDATE ta_14 SET l_Aid = 1, l_aidmen = '李四'");
  Tool("第一张");
  EXPECT_TRUE(dlg_->m_stampAudited->isVisible());
  EXPECT_EQ(dlg_->m_editAuditor->text().toStdString(), "李四");
  EXPECT_FALSE(dlg_->m_slots[0].combo->isEnabled());
  ClickCell(1, kQuantity);
  EXPECT_FALSE(dlg_->m_cellEdit->isVisible());
  test::GrabScreen(*dlg_, "bill14_audited");
}

// With the printing engine installed, the preview button opens its preview of the bill; a print
// started there marks the bill, and the window shows the mark.
class BillViewPrintTest : public BillViewTest {
 protected:
  test::PdfPrintEngine engine_{client_.folder() / "preview.pdf"};
};

TEST_F(BillViewPrintTest, ThePreviewButtonShowsTheBillAndAPrintFromItMarksTheBill) {
  // A receipt of two rows from 东方公司 typed and saved.
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  TypeFirstRow("螺丝", "3", "2.5");
  Tool("增加记录");
  test::ChooseInCombo(*dlg_->m_cellCombo, "垫片");
  ClickCell(2, kQuantity);
  test::Type("12");
  ClickCell(2, kPrice);
  test::Type("0.2");
  test::Press(Qt::Key_Return);
  test::ChooseInCombo(Head("供应商:"), "东方公司");
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  ASSERT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  ASSERT_EQ(Count("SELECT count(*) FROM ta_15"), 2);
  ASSERT_TRUE(desk_->ToolEnabled("预览"));
  ASSERT_TRUE(desk_->ToolEnabled("打印"));
  EXPECT_FALSE(dlg_->m_staticPrinted->isVisible());
  boxes_->Clear();
  bool previewed = false;
  test::WhenEngineDialog("CPrint3Dlg", [&](QDialog& preview) {
    previewed = true;
    test::AwaitActive(preview);
    preview.showNormal();
    test::ResizeOnDesktop(preview, {1024, 768});
    test::PreviewPageLine(preview);
    test::GrabScreen(preview, "bill14_preview");
    test::WhenRangeDialog();
    test::Click(preview, QStringLiteral("开始打印(&P)"));
    // Escape leaves the preview without its question.
    test::AwaitActive(preview);
    test::Press(Qt::Key_Escape);
  });
  Tool("预览");
  EXPECT_TRUE(previewed);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_TRUE(dlg_->m_staticPrinted->isVisible());
  EXPECT_EQ(dlg_->m_staticPrinted->text().toStdString(), "此单据已打印");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_UNAid = 1"), 1);
  EXPECT_NE(engine_.Text().find("垫片"), std::string::npos);
}

}  // namespace
}  // namespace koval::client
