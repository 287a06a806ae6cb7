// The tree-query and ledger designers' windows offscreen: the design platform's view shows them
// for their commands, their buttons and lists reach the model, and each leaves a picture in
// screens/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "designer/shell/ChildView.h"
#include "designer/shell/DesignMessages.h"
#include "designer/shell/FormulaDlg.h"
#include "designer/treedesign/QueryDesignerView.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {
namespace {

class QueryDesignerViewTest : public DesignerTest {
 protected:
  QueryDesignerViewTest() {
    view_.resize(1100, 700);
    view_.show();
  }
  ~QueryDesignerViewTest() override { view_.OnClosePreviews(); }

  QueryDesignerView* Shown(int message) {
    SendDesignMessage(&view_, message);
    auto* window = dynamic_cast<QueryDesignerView*>(view_.CurrentWindow());
    if (window) {
      EXPECT_TRUE(window->isVisible());
    }
    return window;
  }

  // Every control of the name line and the tree lists lies inside the window, above the head
  // grid's frame, and the lists are wide enough to read.
  static void ExpectHeadRowInside(QueryDesignerView& window) {
    const QRect inside = window.rect();
    for (QWidget* control :
         {static_cast<QWidget*>(window.NameEdit), static_cast<QWidget*>(window.ModuleCombo),
          static_cast<QWidget*>(window.TreeLabel), static_cast<QWidget*>(window.TreeCombo),
          static_cast<QWidget*>(window.DoubleConditionLabel),
          static_cast<QWidget*>(window.DoubleConditionCombo)}) {
      const QRect at = control->geometry();
      EXPECT_TRUE(inside.contains(at)) << inside.width() << ": " << at.left() << "-" << at.right();
      EXPECT_LT(at.bottom(), window.HeadFrame->geometry().top()) << inside.width();
    }
    for (QComboBox* list : {window.TreeCombo, window.DoubleConditionCombo})
      EXPECT_GE(list->width(), 110) << inside.width();
  }

  ChildView view_;
};

TEST_F(QueryDesignerViewTest, TheViewShowsEachDesignerForItsCommand) {
  for (DesignSlot slot : {DesignSlot::TreeQueryDesigner, DesignSlot::EasyTreeQueryDesigner,
                          DesignSlot::DetailDesigner})
    EXPECT_TRUE(HasDesignWindow(slot));
  QueryDesignerView* tree = Shown(VM_TREEQUERY);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Model().Kind, QueryDesignKind::TreeQuery);
  QueryDesignerView* easy = Shown(VM_EASYTREEQUERY);
  ASSERT_TRUE(easy);
  EXPECT_EQ(easy->Model().Kind, QueryDesignKind::EasyTreeQuery);
  test::GrabScreen(*easy, "CreateEasyTreeQuery");
  QueryDesignerView* ledger = Shown(VM_DETAIL);
  ASSERT_TRUE(ledger);
  EXPECT_EQ(ledger->Model().Kind, QueryDesignKind::Ledger);
  EXPECT_FALSE(ledger->TreeCombo->isVisible());
  EXPECT_EQ(ledger->HeadGrid->rowCount(), 7);  // the caption row is the grid's header
  test::GrabScreen(*ledger, "CreateDetail");
}

TEST_F(QueryDesignerViewTest, ButtonsAndListsReachTheModel) {
  QueryDesignerView* window = Shown(VM_TREEQUERY);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->AddButton->isEnabled());
  EXPECT_FALSE(window->TreeCombo->isEnabled());
  window->NewButton->click();
  EXPECT_TRUE(window->AddButton->isEnabled());
  EXPECT_TRUE(window->TreeCombo->isEnabled());
  EXPECT_EQ(EditInProgress, 1);

  // The tree list offers the trees with detail; choosing one reaches the model and fills the
  // double condition with its detail table's fields.
  const int product = window->TreeCombo->findText("产品资料");
  ASSERT_GE(product, 0);
  window->TreeCombo->setCurrentIndex(product);
  EXPECT_EQ(window->Model().TreeTableID, 8);
  EXPECT_GT(window->DoubleConditionCombo->count(), 0);

  window->AddButton->click();
  window->AddButton->click();
  window->AddItemButton->click();
  EXPECT_EQ(window->HeadGrid->rowCount(), 1);  // the second waits for the first's name
  EXPECT_EQ(TakeTexts(), Lines{"字段名称不能为空!"});
  EXPECT_EQ(window->CalcGrid->rowCount(), 1);
  window->Model().HeadGrid.SetRowTexts(1, {" ", "1", "名称", "字符型", "160", "居左"});
  window->ShowAll();
  window->NameEdit->setText("果汁销量");
  test::GrabScreen(*window, "CreateTreeQuery");
  ExpectHeadRowInside(*window);

  // 是前期数 steps on a double click.
  window->Model().OnCellClick(2, 1, 12);
  emit window->CalcGrid->cellDoubleClicked(1, 12);
  EXPECT_EQ(window->Model().CalcGrid.Text(1, 12), "√");

  window->Model().SetName("");
  window->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"表名称不能为空!"});
  EXPECT_EQ(EditInProgress, 1);
}

// A narrower window takes the tree lists on a line of their own rather than cut them off.
TEST_F(QueryDesignerViewTest, TheHeadRowStaysInsideTheWindowAtAnyWidth) {
  QueryDesignerView* window = Shown(VM_TREEQUERY);
  ASSERT_TRUE(window);
  for (int width : {1300, 1100, 900, 720}) {
    view_.resize(width, 700);
    ASSERT_EQ(window->width(), width);
    ExpectHeadRowInside(*window);
  }
  EXPECT_EQ(window->DoubleConditionCombo->y(), window->ModuleCombo->y() + 30);
  test::GrabScreen(*window, "CreateTreeQuery_narrow");
}

TEST_F(QueryDesignerViewTest, ADoubleClickOnAFormulaCellEditsItThroughTheGenerator) {
  QueryDesignerView* window = Shown(VM_TREEQUERY);
  ASSERT_TRUE(window);
  window->NewButton->click();
  QueryDesignerModel& m = window->Model();
  m.HeadGrid.AppendRow({" ", "1", "销量", "浮点型", "90", "居右"});
  m.HeadGrid.AppendRow({" ", "2", "两倍", "浮点型", "90", "居右"});
  m.OnCellClick(1, 2, 12);
  window->ShowAll();
  // The editor keeps a formula the generator refuses open, and hands back the one it accepts.
  bool refusedStayedOpen = false;
  test::WhenModal<FormulaDlg>([&](FormulaDlg& dialog) {
    dialog.ExpressionEdit->setPlainText("[2]=[1];drop table ta_1");
    dialog.OkButton->click();
    refusedStayedOpen = dialog.isVisible();
    test::GrabScreen(dialog, "CreateTreeQuery_FormulaDlg");
    dialog.ExpressionEdit->setPlainText("[2]=[1]*2");
    dialog.OkButton->click();
  });
  emit window->HeadGrid->cellDoubleClicked(1, 12);
  EXPECT_TRUE(refusedStayedOpen);
  EXPECT_EQ(TakeTexts(), Lines{"计算列公式不正确"});
  EXPECT_EQ(m.HeadGrid.Text(2, 12), "[2]=[1]*2");
}

}  // namespace
}  // namespace koval::designer
