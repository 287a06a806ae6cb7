#pragma once
// Formsmith as its program starts it, on a workstation whose client is logged in, driven as an
// implementer drives it: the navigation tree and the trees of 修改表 and 预览视图 double-clicked,
// the left bar's tabs and the menus clicked, a designer's cells clicked and typed into or chosen
// from, its buttons pressed, the program's message boxes read and answered by their buttons.
//
//   CMainFrame& frame = Start();
//   Navigate("创建单据");
//   auto* bill = Current<CreateBill>();
//   test::Click(bill->NewButton);
//   FillCell(*bill->DetailGrid, 1, 2, "数量");
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "designer/shell/CCoolTabCtrl.h"
#include "designer/shell/CMainFrame.h"
#include "designer/shell/ChildView.h"
#include "designer/shell/DefinitionTreeDlg.h"
#include "designer/shell/FormulaDlg.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::designer {

// The cell clicked as drawn and filled through the editor it opens: the text typed into an edit
// (it opens with its text selected, so the typing replaces it), or the entry of that text chosen
// in a list. The next click or key commits it.
inline void FillCell(ui::FlexGrid& grid, int row, int col, const QString& text) {
  test::ClickCell(grid, row, col);
  QWidget* editor = test::FocusWidget();
  ASSERT_TRUE(editor && editor != &grid) << "no editor opened at " << row << "," << col;
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    test::ChooseInCombo(*list, text);
  } else {
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor))
        << "no editor opened at " << row << "," << col << ": the focus is on a "
        << editor->metaObject()->className();
    test::Type(text);
  }
}

// A field row appended with the button (增加, 增加明细) and filled cell by cell; a click on its
// 序号 commits the last cell.
inline void AddFieldRow(QAbstractButton* add, ui::FlexGrid& grid, const QString& name,
                        const QString& type, const QString& width, const QString& position) {
  test::Click(add);
  const int row = grid.Rows() - 1;
  FillCell(grid, row, 2, name);
  FillCell(grid, row, 3, type);
  FillCell(grid, row, 4, width);
  FillCell(grid, row, 5, position);
  test::ClickCell(grid, row, 1);
}

// One step of composing a formula in the formula editor: a double click on the field of that
// row, or a click on the key of that caption.
struct FormulaStep {
  FormulaStep(int fieldRow) : field(fieldRow) {}
  FormulaStep(const char* keyCaption) : key(keyCaption) {}
  int field = 0;
  const char* key = nullptr;
};

// A double click on the formula cell opens the formula editor, where the steps compose the
// formula, and 存盘退出 takes it (the editor goes with 退出 when it refuses it).
inline void EnterFormula(ui::FlexGrid& grid, int row, int col, std::vector<FormulaStep> steps) {
  test::WhenModal<FormulaDlg>([steps](FormulaDlg& editor) {
    for (const FormulaStep& step : steps) {
      if (step.key)
        test::Click(test::Button(editor, QString::fromUtf8(step.key)));
      else
        test::DoubleClickCell(*editor.FieldGrid, step.field, 1);
    }
    test::Click(editor.OkButton);
    if (editor.isVisible()) test::Click(editor.CancelButton);
  });
  test::DoubleClickCell(grid, row, col);
}

// The grid's data rows as drawn, cells from `firstCol` on joined by "|".
inline Lines DrawnLines(const ui::FlexGrid& grid, int firstCol = 1) {
  Lines lines;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    std::string line;
    for (int c = firstCol; c < grid.Cols(); ++c)
      line += (c > firstCol ? "|" : "") + grid.TextMatrix(r, c).toStdString();
    lines.push_back(line);
  }
  return lines;
}

// The hand on Formsmith's frame: its left bar's pages and trees, and the window its view shows.
class FormsmithHand {
 public:
  explicit FormsmithHand(QPointer<CMainFrame>& frame) : frame_(frame) {}

  // A click on the tab of the left bar's page.
  void ShowPage(const QString& title) { test::ChooseTab(*frame_->TabCtrl, title); }
  // A double click on an item of the navigation tree 创建表 (its page shown first).
  void Navigate(const QString& item) {
    if (frame_->TabCtrl->currentWidget() != frame_->NavTree) ShowPage("创建表");
    QTreeWidgetItem* root = frame_->NavTree->topLevelItem(0);
    QTreeWidgetItem* chosen = root;
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0) == item) chosen = root->child(i);
    DoubleClickTreeItem(*frame_->NavTree, chosen);
  }
  // A double click on a definition of the tree on the page 修改表 or 预览视图 (shown first): its
  // group is opened first by a click on its arrow when it is closed. An empty definition
  // double-clicks the group.
  void Open(const QString& page, const QString& group, const QString& definition) {
    if (frame_->TabCtrl->tabText(frame_->TabCtrl->currentIndex()) != page) ShowPage(page);
    auto* tree = qobject_cast<DefinitionTreeDlg*>(frame_->TabCtrl->currentWidget());
    ASSERT_TRUE(tree) << page.toStdString() << " shows no definition tree";
    QTreeWidgetItem* root = tree->Tree->topLevelItem(0);
    for (int g = 0; g < root->childCount(); ++g) {
      QTreeWidgetItem* groupItem = root->child(g);
      if (groupItem->text(0) != group) continue;
      if (definition.isEmpty()) return DoubleClickTreeItem(*tree->Tree, groupItem);
      if (!groupItem->isExpanded()) ClickArrow(*tree->Tree, groupItem);
      for (int i = 0; i < groupItem->childCount(); ++i)
        if (groupItem->child(i)->text(0) == definition)
          return DoubleClickTreeItem(*tree->Tree, groupItem->child(i));
      FAIL() << definition.toStdString() << " is not in " << group.toStdString();
    }
    FAIL() << group.toStdString() << " is not in the tree";
  }
  static void DoubleClickTreeItem(QTreeWidget& tree, QTreeWidgetItem* item) {
    const QModelIndex index = tree.indexFromItem(item);
    test::ScrollIntoView(tree, index);
    test::DoubleClickItem(tree, index);
    test::AwaitInputHandled();
  }
  // A click on the arrow before a tree item, which opens or closes it.
  static void ClickArrow(QTreeWidget& tree, QTreeWidgetItem* item) {
    const QModelIndex index = tree.indexFromItem(item);
    test::ScrollIntoView(tree, index);
    const QRect at = tree.visualRect(index);
    const bool wasOpen = item->isExpanded();
    test::Click(tree.viewport(), QPoint(at.left() - tree.indentation() / 2, at.center().y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isExpanded() != wasOpen; }))
        << item->text(0).toStdString() << " did not " << (wasOpen ? "close" : "open");
  }

  DesignWindow* Current() const { return frame_->View()->CurrentWindow(); }
  template <class Window>
  Window* Current() const {
    auto* window = qobject_cast<Window*>(Current());
    EXPECT_TRUE(window) << "another window is shown";
    return window;
  }

 private:
  QPointer<CMainFrame>& frame_;
};

class FormsmithTest : public DesignerTest, protected FormsmithHand {
 protected:
  FormsmithTest() : FormsmithHand(frame_) {}
  ~FormsmithTest() override {
    // The frame goes before the boxes, which may still be asked while it closes.
    if (frame_) delete frame_.data();
  }

  // Formsmith started as its program starts it, its frame given `size` and the focus.
  CMainFrame& Start(QSize size = {1100, 720}) {
    EXPECT_TRUE(theApp.InitInstance()) << ::testing::PrintToString(Texts());
    frame_ = theApp.m_pMainWnd;
    test::ShowOnDesktop(*frame_, size);
    return *frame_;
  }

  // The frame as on a screen of 1600 × 1000 and on one of 1024 × 768, grabbed into
  // screens/<name>.png and <name>_1024x768.png: the grids of the window it shows paint their
  // texts whole at both sizes, and nothing of it is lost on the small screen. `open` opens the
  // window anew at each size (a preview keeps the size it opened at). The frame is left at the
  // larger size.
  void GrabAtBothSizes(const std::string& name, const std::function<void()>& open = {}) {
    for (const QSize size : {QSize(1600, 1000), test::kSmallestScreen}) {
      test::ResizeOnDesktop(*frame_, size);
      if (open) open();
      test::GrabScreen(*frame_, size == test::kSmallestScreen ? name + "_1024x768" : name);
      if (QWidget* window = Current())
        for (ui::FlexGrid* grid : window->findChildren<ui::FlexGrid*>())
          if (grid->isVisible()) EXPECT_EQ(test::CutCells(*grid), Lines{}) << name;
    }
    EXPECT_EQ(test::UnseenOnSmallScreen(*frame_), Lines{}) << name;
    test::ResizeOnDesktop(*frame_, {1600, 1000});
  }

  // The texts of the message boxes shown so far, and a fresh start for the next step.
  Lines Texts() const { return boxes_.Texts(); }
  Lines TakeTexts() {
    Lines texts = Texts();
    boxes_.Clear();
    return texts;
  }
  // The same with each box's icon ("信息: 修改单据成功!").
  Lines TakeRead() {
    Lines read = boxes_.TextsWithIcons();
    boxes_.Clear();
    return read;
  }

  // Installed after the fixture's recorder: every message is a box of the program's own.
  test::MessageBoxes boxes_;
  QPointer<CMainFrame> frame_;
};

}  // namespace koval::designer
