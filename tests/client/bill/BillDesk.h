#pragma once
// The bill window as an operator meets it: the client's main window on the test's desktop, the
// bill type's module chosen in the menu bar, commands given by the toolbar, cells clicked where
// they are drawn and typed into, the program's message boxes answered by their buttons, the
// product picker filled in and chosen from.
#include <QAbstractItemView>
#include <QMenu>
#include <QString>
#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "client/bill/CBillDlg.h"
#include "client/bill/CShowBillDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/shell/ContextMenus.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CTamselGrid.h"
#include "platform/text/Trim.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {

class BillViewTest : public BillModelTest {
 protected:
  // The window of the bill type `entry` of the module menus, the main window on a screen of
  // `screen`.
  CBillDlg* OpenWindow(const QString& entry = QStringLiteral("采购入库单"),
                       QSize screen = test::kSmallestScreen) {
    boxes_.emplace();
    desk_ = std::make_unique<test::MainWindowHost>(screen);
    dlg_ = desk_->OpenModule<CBillDlg>(entry);
    // The test's install has no cell-report library: the view says so once, as it starts.
    boxes_->Clear();
    return dlg_;
  }
  // Another bill type's window, chosen in the same main window's menu bar.
  CBillDlg* OpenAnother(const QString& entry) {
    dlg_ = desk_->OpenModule<CBillDlg>(entry);
    return dlg_;
  }
  void Tool(const char* caption) { desk_->ClickTool(QString::fromUtf8(caption)); }
  // An item of the window's context menu, by a right click into the grid, on the body cell
  // (row, col) when one is given (in its 更多 submenu when the menu itself has none of that
  // caption).
  void Command(const char* caption, int row = 0, int col = 0) {
    if (row > 0)
      test::RightClickCell(*dlg_->m_Grid, row, col);
    else
      test::RightClick(dlg_->m_Grid->viewport(), dlg_->m_Grid->viewport()->rect().center());
    QMenu* menu = test::OpenMenu();
    ASSERT_TRUE(menu) << "no context menu";
    const QString wanted = test::ReadableCaption(QString::fromUtf8(caption));
    for (QAction* action : menu->actions())
      if (test::ReadableCaption(action->text()) == wanted) {
        test::ChooseInMenu(*menu, wanted);
        return;
      }
    test::ChooseInMenu(*menu, QString::fromUtf8(kMoreCaption));
    ASSERT_TRUE(test::OpenMenu());
    test::ChooseInMenu(*test::OpenMenu(), wanted);
  }

  // A body cell as the grid draws it.
  void ClickCell(int row, int col) { test::ClickCell(*dlg_->m_Grid, row, col); }
  // A new bill's first row as an operator types it: its warehouse chosen in the head, the product
  // chosen in the product cell's list, the quantity and the price clicked and typed (the price's
  // editor left open).
  void TypeFirstRow(const char* product, const char* quantity, const char* price) {
    test::ChooseInCombo(Head("仓库:"), "一号库");
    ClickCell(1, kProduct);
    test::ChooseInCombo(*dlg_->m_cellCombo, QString::fromUtf8(product));
    ClickCell(1, kQuantity);
    test::Type(QString::fromUtf8(quantity));
    ClickCell(1, kPrice);
    test::Type(QString::fromUtf8(price));
  }
  // A receipt of 3 螺丝 at 2 typed and saved (the save's question confirmed), then its quantity
  // typed over with `quantity` and left unsaved: a stored bill being changed.
  void SaveReceiptThenTypeQuantity(const char* quantity) {
    Tool("新建");
    TypeFirstRow("螺丝", "3", "2");
    test::Press(Qt::Key_Return);
    boxes_->Answer(QMessageBox::Yes);
    Tool("保存");
    ASSERT_EQ(boxes_->Texts().back(), "保存成功!");
    ClickCell(1, kQuantity);
    test::Type(QString::fromUtf8(quantity));
    test::Press(Qt::Key_Return);
  }
  std::string Shown(int row, int col) const {
    return std::string(text::Trim(dlg_->m_Grid->TextMatrix(row, col).toStdString()));
  }
  // The body column whose heading reads `heading`; 0 when none does.
  int ColumnHeaded(const char* heading) const {
    for (int c = 2; c < dlg_->m_Grid->Cols(); ++c)
      if (Shown(0, c) == heading) return c;
    return 0;
  }
  // The head's field after the label `caption` ("供应商:").
  QWidget& Head(const char* caption) const {
    return *test::FieldBeside(*dlg_, QString::fromUtf8(caption));
  }

  // The product picker, once it opens: the products whose names hold `name` listed by its name
  // filter, the first of them ticked (every one with `all`), then 选择列表.
  static void PickWhenAsked(const QString& name, bool all = false) {
    test::WhenModal<CPmcTreeDlg>([name, all](CPmcTreeDlg& picker) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
      test::Click(test::FieldBeside(picker, QStringLiteral("品名：")));
      test::Type(name);
      ASSERT_GT(picker.m_list->topLevelItemCount(), 0) << name.toStdString();
      if (all)
        test::Click(test::Button(picker, QStringLiteral("全部选择")));
      else
        test::ClickItem(*picker.m_list, picker.m_list->model()->index(0, 0));
      test::Click(test::Button(picker, QStringLiteral("选择列表")));
    });
  }

  // The title of the bill card that a click on the window's source note opens; Escape closes it.
  std::string SourceCardTitle() {
    std::string title;
    test::WhenModal<CShowBillDlg>([&](CShowBillDlg& card) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
      title = card.m_title->text().toStdString();
      test::Press(Qt::Key_Escape);
    });
    test::Click(dlg_->m_staticSource);
    return title;
  }

  // The product ids of the stored receipt's rows, in their order.
  std::string StoredProducts(int32_t bill = 1) const {
    return client_
        .QueryAccountSet(
            "SELECT string_agg(l_88::text, ',' ORDER BY l_id) FROM ta_15 WHERE l_billid = $1",
            {bill})
        .Fields(0)
        .AsText();
  }

  // The message boxes from the window's opening on; before it, the model's messages are recorded.
  std::optional<test::MessageBoxes> boxes_;
  std::unique_ptr<test::MainWindowHost> desk_;
  CBillDlg* dlg_ = nullptr;
};

}  // namespace koval::client
