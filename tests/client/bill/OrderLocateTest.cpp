// A new sales delivery takes orders through the order picker, whose 定位 narrows its list with the
// locate dialog; driven as the operator goes: the window from the menus, 新建, the grid's context
// menu, the dialogs' buttons and keys, message boxes answered by their buttons.
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "client/bill/CSelectDingDanDlg.h"
#include "client/query/CFilterDlg.h"
#include "platform/text/Trim.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class OrderLocateTest : public BillViewTest {
 protected:
  static constexpr int32_t kDelivery = 54, kSalesOrder = 52;

  OrderLocateTest() {
    LogIn(client_.AddOperator("孙八", "", ModuleRights({kDelivery, kSalesOrder})));
  }

  // An order for `partner` entered and saved in the order window, dated `date` when one is
  // given; its number.
  int32_t SaveOrderOf(const std::string& partner, QDate date = {}) {
    theApp.CurrentModuleKind = 11;
    auto order = Open(kSalesOrder);
    Enter(*order, {{"螺丝", "10", "2"}});
    order->EnableEditing();
    Pick(*order, 0, partner);
    if (date.isValid()) order->bill.date = date;
    EXPECT_TRUE(order->OnSave()) << ::testing::PrintToString(Texts());
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
    return text::LeadingInt(order->bill.controls.number);
  }
  void SaveOrderOfEastern() { SaveOrderOf("东方公司"); }

  // The numbers the picker lists, in its order.
  static std::vector<int32_t> Listed(const QTableWidget& grid) {
    std::vector<int32_t> numbers;
    for (int r = 0; r < grid.rowCount(); ++r)
      numbers.push_back(grid.item(r, 1) ? text::LeadingInt(grid.item(r, 1)->text().toStdString())
                                        : 0);
    return numbers;
  }
};

TEST_F(OrderLocateTest, ALocateThatFindsNothingIsGivenUpAndThePickerKeepsItsList) {
  SaveOrderOfEastern();
  // The ways an operator gives up the locate dialog: the focus stays in the partner's list with
  // the keys, and goes to the button with the click.
  struct GivingUp {
    const char* how;
    std::function<void(CFilterDlg&)> act;
  };
  const GivingUp cases[] = {
      {"取消 clicked",
       [](CFilterDlg& d) { test::Click(test::Button(d, QStringLiteral("取消(&C)"))); }},
      {"Alt+C", [](CFilterDlg&) { test::PressButtonKey(Qt::Key_C, Qt::AltModifier); }},
      {"Escape", [](CFilterDlg&) { test::Press(Qt::Key_Escape); }},
  };
  ASSERT_TRUE(OpenWindow(QStringLiteral("销售发货单")));
  Tool("新建");
  std::vector<std::string> outcomes;
  test::WhenModal<QDialog>([&](QDialog& picker) {
    test::AwaitActive(picker);
    auto* grid = picker.findChild<QTableWidget*>();
    ASSERT_TRUE(grid);
    for (const GivingUp& giving : cases) {
      SCOPED_TRACE(giving.how);
      const int listed = grid->rowCount();
      bool stayed = false;
      // A partner with no order typed, 确定 by Enter: nothing found; the operator gives up.
      test::WhenModal<CFilterDlg>([&](CFilterDlg& locate) {
        test::AwaitActive(locate);
        test::ReplaceText(*test::FieldBeside(locate, QStringLiteral("购货单位:")),
                          QStringLiteral("南方公司"));
        test::Press(Qt::Key_Return);
        stayed = locate.isVisible();
        test::GrabScreen(locate, "CFilterDlg_nothing_found");
        giving.act(locate);
      });
      test::Click(test::Button(picker, QStringLiteral("定    位(&D)")));
      outcomes.push_back(std::string(giving.how) + (stayed ? " stayed" : " closed") + ", " +
                         std::to_string(grid->rowCount() - listed) + " rows more");
    }
    test::Press(Qt::Key_Escape);
  });
  Command("引入订单");
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{"取消 clicked stayed, 0 rows more",
                                      "Alt+C stayed, 0 rows more", "Escape stayed, 0 rows more"}));
  EXPECT_EQ(boxes_->Texts(), std::vector<std::string>(3, "没有符合您要定位的项目!"));
  EXPECT_EQ(Shown(1, kProduct), "");
}

// With no order to take, 定位 says so and opens no locate dialog: it could list nothing.
TEST_F(OrderLocateTest, LocateOnAPickerWithNoOrdersSaysSoAndOpensNothing) {
  ASSERT_TRUE(OpenWindow(QStringLiteral("销售发货单")));
  Tool("新建");
  bool locateOpened = false;
  int listed = -1;
  test::WhenModal<QDialog>([&](QDialog& picker) {
    test::AwaitActive(picker);
    auto* grid = picker.findChild<QTableWidget*>();
    ASSERT_TRUE(grid);
    listed = grid->rowCount();
    // Were it opened, it is given up as an operator would.
    test::WhenModal<CFilterDlg>([&](CFilterDlg& locate) {
      locateOpened = true;
      test::AwaitActive(locate);
      test::Click(test::Button(locate, QStringLiteral("取消(&C)")));
    });
    test::Click(test::Button(picker, QStringLiteral("定    位(&D)")));
    test::Press(Qt::Key_Escape);
  });
  Command("引入订单");
  EXPECT_EQ(listed, 0);
  EXPECT_EQ(boxes_->Texts(), Lines{"无引入数据!"});
  EXPECT_FALSE(locateOpened);
}

// A click on the picker's orders marks the row and leaves the cell clicked current, as in any
// list: the keys go on from there.
TEST_F(OrderLocateTest, AClickOnThePickersOrdersKeepsTheCellClickedCurrent) {
  SaveOrderOfEastern();
  SaveOrderOfEastern();
  ASSERT_TRUE(OpenWindow(QStringLiteral("销售发货单")));
  Tool("新建");
  std::vector<std::string> current;
  test::WhenModal<CSelectDingDanDlg>([&](CSelectDingDanDlg& picker) {
    test::AwaitActive(picker);
    QTableWidget& grid = *picker.m_grid;
    ASSERT_EQ(grid.rowCount(), 2);
    for (const auto& [row, col] : {std::pair{1, 2}, std::pair{0, 3}, std::pair{1, 1}}) {
      test::ClickItem(grid, grid.model()->index(row, col));
      current.push_back(
          std::to_string(grid.currentRow()) + "," + std::to_string(grid.currentColumn()) +
          (grid.item(row, 1)->background().color() == QColor(210, 230, 255) ? " marked" : ""));
    }
    test::GrabFitting(picker, "CSelectDingDanDlg_clicked");
    test::Press(Qt::Key_Escape);
  });
  Command("引入订单");
  // The third click, in the number of a marked row, unmarks it.
  EXPECT_EQ(current, (Lines{"1,2 marked", "0,3 marked", "1,1"}));
}

// The picker's list of orders takes no typing: what is typed on it sounds and goes nowhere, least
// of all into the list's search for a row, which would move the current order.
TEST_F(OrderLocateTest, TypingOnThePickersListKeepsTheCurrentOrder) {
  SaveOrderOfEastern();
  SaveOrderOfEastern();
  ASSERT_TRUE(OpenWindow(QStringLiteral("销售发货单")));
  Tool("新建");
  std::vector<std::pair<int, int>> current;
  test::WhenModal<QDialog>([&](QDialog& picker) {
    test::AwaitActive(picker);
    auto* grid = picker.findChild<QTableWidget*>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), 2);
    test::ClickItem(*grid, grid->model()->index(1, 1));
    current.emplace_back(grid->currentRow(), grid->currentColumn());
    // What the search for a row would find: the first row's text in the current column.
    const QString first = grid->item(0, std::max(0, grid->currentColumn()))->text().left(1);
    ASSERT_FALSE(first.isEmpty());
    for (const QString& typed : {first, QStringLiteral("东")}) {
      test::Type(typed);
      current.emplace_back(grid->currentRow(), grid->currentColumn());
    }
    test::Press(Qt::Key_Escape);
  });
  Command("引入订单");
  ASSERT_EQ(current.size(), 3u);
  EXPECT_EQ(current, (std::vector<std::pair<int, int>>(3, current.front())));
  EXPECT_EQ(boxes_->Texts(), std::vector<std::string>{});
}

// The locate dialog going while it is up, its partner list holding the keys (its owner goes
// with it): the list loses the keys as the dialog hides on its way, when nothing of the dialog's
// own is left to take the choice.
TEST_F(OrderLocateTest, TheLocateDialogGoingWhileItsPartnerListHasTheKeysTakesNothing) {
  test::MessageBoxes boxes;
  int64_t chosen = -1;
  {
    CFilterDlg locate;
    locate.m_nBillTableID = kSalesOrder;
    locate.OnInitDialog();
    test::ShowOnDesktop(locate);
    auto* partner = test::FieldBeside(locate, QStringLiteral("购货单位:"));
    ASSERT_TRUE(partner);
    test::ReplaceText(*partner, QStringLiteral("南方公司"));
    test::Press(Qt::Key_Tab);
    test::Click(partner);
    ASSERT_EQ(test::FocusWidget(), partner);
    test::GrabScreen(locate, "CFilterDlg_partner_typed");
    chosen = locate.Model().Conditions().ChosenId(0);
  }
  EXPECT_EQ(chosen, 702);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
}

// 定位 in the order picker opens the locate dialog on the orders: its fields named for a reader,
// the dates typed and a partner chosen, 确定 ends it and the picker lists only the orders it found.
// Opened again, a number no order has is told and keeps the dialog up; 取消 then gives it up and
// the list stays as it was.
TEST_F(OrderLocateTest, TheLocateDialogNarrowsThePickersListToTheOrdersItFinds) {
  const int32_t first = SaveOrderOf("东方公司", QDate(2024, 2, 5));
  const int32_t second = SaveOrderOf("南方公司", QDate(2024, 2, 6));
  ASSERT_TRUE(OpenWindow(QStringLiteral("销售发货单")));
  Tool("新建");
  int64_t chosenBeforeOk = -1;
  std::vector<int32_t> before, found, afterNothingFound;
  bool stayedOnNothingFound = false;
  test::WhenModal<QDialog>([&](QDialog& picker) {
    test::AwaitActive(picker);
    auto* grid = picker.findChild<QTableWidget*>();
    ASSERT_TRUE(grid);
    before = Listed(*grid);
    test::WhenModal<CFilterDlg>([&](CFilterDlg& shown) {
      test::AwaitActive(shown);
      EXPECT_GE(shown.RecorderCombo->count(), 1);
      test::ReplaceText(*test::FieldBeside(shown, QStringLiteral("录入日期:")),
                        QStringLiteral("2024-02-01"));
      test::ReplaceText(*shown.ToDate, QStringLiteral("2024-02-29"));
      auto* partner =
          qobject_cast<QComboBox*>(test::FieldBeside(shown, QStringLiteral("购货单位:")));
      ASSERT_TRUE(partner);
      EXPECT_EQ(partner, shown.m_rows[0].combo);
      test::ChooseInCombo(*partner, QStringLiteral("南方公司"));
      test::Press(Qt::Key_Tab);
      chosenBeforeOk = shown.Model().Conditions().ChosenId(0);
      test::GrabFitting(shown, "CFilterDlg");
      EXPECT_EQ(test::UnnamedControls(shown), Lines{});
      test::Click(test::Button(shown, QStringLiteral("确定(&O)")));
    });
    test::Click(test::Button(picker, QStringLiteral("定    位(&D)")));
    found = Listed(*grid);

    test::WhenModal<CFilterDlg>([&](CFilterDlg& shown) {
      test::AwaitActive(shown);
      test::ReplaceText(*test::FieldBeside(shown, QStringLiteral("单    号:")),
                        QStringLiteral("9999"));
      test::Click(test::Button(shown, QStringLiteral("确定(&O)")));
      stayedOnNothingFound = shown.isVisible();
      test::Click(test::Button(shown, QStringLiteral("取消(&C)")));
    });
    test::Click(test::Button(picker, QStringLiteral("定    位(&D)")));
    afterNothingFound = Listed(*grid);
    test::Press(Qt::Key_Escape);
  });
  Command("引入订单");
  EXPECT_EQ(before, (std::vector<int32_t>{first, second}));
  EXPECT_EQ(chosenBeforeOk, 702);
  EXPECT_EQ(found, std::vector<int32_t>{second});
  EXPECT_TRUE(stayedOnNothingFound);
  EXPECT_EQ(afterNothingFound, found);
  EXPECT_EQ(boxes_->Texts(), Lines{"没有符合您要定位的项目!"});
}

// In the locate dialog a condition's open list is heard by the condition's caption; Escape closes
// the list alone, the dialog staying with the partner chosen and the keys in its box, and only the
// next Escape leaves the dialog: the picker's list stays as it was.
TEST_F(OrderLocateTest, TheLocateDialogsConditionListClosesAloneOnEscapeBeforeTheDialog) {
  SaveOrderOfEastern();
  ASSERT_TRUE(OpenWindow(QStringLiteral("销售发货单")));
  Tool("新建");
  std::vector<int32_t> before, after;
  test::WhenModal<QDialog>([&](QDialog& picker) {
    test::AwaitActive(picker);
    auto* grid = picker.findChild<QTableWidget*>();
    ASSERT_TRUE(grid);
    before = Listed(*grid);
    test::WhenModal<CFilterDlg>([&](CFilterDlg& shown) {
      test::AwaitActive(shown);
      test::ReplaceText(*shown.ToDate, QStringLiteral("2024-02-29"));
      auto* partner =
          qobject_cast<QComboBox*>(test::FieldBeside(shown, QStringLiteral("购货单位:")));
      ASSERT_TRUE(partner);
      test::ChooseInCombo(*partner, QStringLiteral("南方公司"));
      test::FieldListStepsOut(shown, *partner, QStringLiteral("购货单位"), [&] {
        EXPECT_TRUE(test::OnScreen(shown, shown.rect())
                        .save(test::ScreensFolder() + "/CFilterDlg_condition_list.png", "PNG"));
      });
      EXPECT_EQ(partner->currentText().toStdString(), "南方公司");
      test::Press(Qt::Key_Escape);
    });
    test::Click(test::Button(picker, QStringLiteral("定    位(&D)")));
    after = Listed(*grid);
    test::Press(Qt::Key_Escape);
  });
  Command("引入订单");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(after, before);
  EXPECT_EQ(boxes_->Texts(), Lines{});
}

}  // namespace
}  // namespace koval::client
