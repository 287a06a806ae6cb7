// A new sales delivery takes orders through the order picker, whose 定位 narrows its list with the
// locate dialog; driven as the operator goes: the window from the menus, 新建, the grid's context
// menu, the dialogs' buttons and keys, message boxes answered by their buttons.
#include <QDialog>
#include <QTableWidget>
#include <functional>

#include "client/query/CFilterDlg.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client {
namespace {

class OrderLocateTest : public BillViewTest {
 protected:
  static constexpr int32_t kDelivery = 54, kSalesOrder = 52;

  OrderLocateTest() {
    LogIn(client_.AddOperator("孙八", "", ModuleRights({kDelivery, kSalesOrder})));
  }

  // An order for 东方公司 entered and saved in the order window.
  void SaveOrderOfEastern() {
    theApp.CurrentModuleKind = 11;
    auto order = Open(kSalesOrder);
    Enter(*order, {{"螺丝", "10", "2"}});
    order->EnableEditing();
    Pick(*order, 0, "东方公司");
    EXPECT_TRUE(order->OnSave()) << ::testing::PrintToString(Texts());
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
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

}  // namespace
}  // namespace koval::client
