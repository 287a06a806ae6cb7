/*
 * Tests the gridbook add-in both through the object a client calls and through the widgets of its
 * window. The fixture supplies that object, the host window, the recorded message boxes and the
 * stored documents, while theApp holds the state that the calls and the window share. A test opens
 * the window first, then sends command codes or clicks and compares the sheet, the messages and
 * the store. Modal dialogs block the call that opens them, so their handler is registered
 * beforehand with WhenModal.
 */
#include "addins/gridbook/CShowCellDll.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "addins/gridbook/SearchDlg.h"
#include "client/widgets/CXPButton.h"
#include "tests/addins/gridbook/GridbookFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::gridbook {
namespace {

using ShowCellDllTest = GridbookFixture;

TEST_F(ShowCellDllTest, TheWindowLivesInsideTheClientsWindowUntilDestroyed) {
  ASSERT_TRUE(object_);
  const Variant handle = object_->ShowDlg(static_cast<int32_t>(host_.winId()));
  ASSERT_TRUE(handle.isInt());
  // The handle comes back as a signed 32-bit number. Going through uint32_t keeps a set top bit
  // from being extended into a wider WId.
  QWidget* window = QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle.asInt())));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, theApp.Window.data());
  EXPECT_EQ(window->parentWidget(), &host_);
  EXPECT_TRUE(window->isVisible());
  // The client maximises it; the sheet fills it below the fields.
  window->resize(800, 600);
  // In a window of 800 × 600 the sheet keeps 20 pixels free at the left, right and bottom: 800 -
  // 40 = 760 and 600 - 110 - 20 = 470. The frame keeps 10 pixels: 780 and 600 - 95 - 10 = 495.
  EXPECT_EQ(theApp.Window->Cell->geometry(), QRect(20, 110, 760, 470));
  EXPECT_EQ(theApp.Window->SheetFrame->geometry(), QRect(10, 95, 780, 495));

  object_->ShowCellMainDlg("客户报表");
  object_->AlterAppFlag(2);
  object_->EmployeeID(kClerk);
  EXPECT_EQ(theApp.Title, "客户报表");
  EXPECT_EQ(theApp.AppFlag, 2);
  EXPECT_EQ(theApp.EmployeeID, kClerk);
  // The calls without an effect answer nothing and change nothing.
  EXPECT_EQ(object_->ShowCellDll(), Variant());
  EXPECT_EQ(object_->Save(), Variant());
  EXPECT_EQ(object_->ShowCurrentBillID(9), Variant());
  EXPECT_EQ(theApp.AppFlag, 2);
  EXPECT_EQ(theApp.CurrentNumber, 0);
  EXPECT_TRUE(Documents().empty());

  object_->DestroyWindow();
  EXPECT_FALSE(theApp.Window);
  // The host has no such child left, so the window is really gone and not merely hidden.
  EXPECT_EQ(host_.findChildren<CellReportDlg*>().size(), 0);
  // Commands without a window do nothing, and say so by the call's status.
  EXPECT_FALSE(Command(5));
  EXPECT_TRUE(Texts().empty());
  // No window is made for a parent that does not exist.
  EXPECT_EQ(object_->ShowDlg(0), Variant::Int(0));
  EXPECT_TRUE(object_.Failed());
  EXPECT_FALSE(theApp.Window);
}

TEST_F(ShowCellDllTest, TheWindowShowsWhatTheModelHoldsAndStoresWhatTheSheetHolds) {
  StoreModel("模板内容");
  OpenModule("客户报表");
  EXPECT_FALSE(object_.Failed());
  EXPECT_EQ(Shown(0, 0), "模板内容");
  // Until a document is begun the sheet shows the model but takes no input, and no number is
  // given.
  EXPECT_TRUE(Window().Cell->EditLocked());
  EXPECT_FALSE(Window().DateEdit->isEnabled());
  EXPECT_EQ(Number(), "");

  ASSERT_TRUE(NewDocument());
  EXPECT_FALSE(Window().Cell->EditLocked());
  EXPECT_TRUE(Window().DateEdit->isEnabled());
  EXPECT_EQ(Number(), "0001");
  // What the operator types and the date chosen are what is stored.
  Window().Cell->SetCellText(0, 2, 1, "数量10");
  Window().DateEdit->setDate(QDate(2024, 3, 5));
  // As Tradedesk's view holds it on a screen of 1600 × 1000 and of 1024 × 768.
  Window().resize(1600, 890);
  test::GrabScreen(Window(), "CellReportDlg");
  Window().resize(1024, 660);
  test::GrabScreen(Window(), "CellReportDlg_1024x768");
  EXPECT_EQ(test::UnseenOnSmallScreen(Window()), std::vector<std::string>{});
  ASSERT_TRUE(Command(5));
  // The question comes before the save and the report after it, so the order of the texts matters.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
  // The date is the one set in the field above, which shows that the store takes it from there and
  // not from the clock.
  EXPECT_EQ(Documents(), std::vector<std::string>{"1|2024-03-05|5|模板内容"});
  // The line above shows only one cell's text; comparing whole books also covers the cell typed
  // into.
  EXPECT_EQ(StoredBook(1), Window().Cell->Book());
  EXPECT_FALSE(Window().Cell->Modified());

  // A save that did not happen fails the client's call, which then keeps its edit state.
  messages_.SetAnswer(ui::MessageResult::No);
  EXPECT_FALSE(Command(5));
  // The flag still has the value from the first save, so the declined one has not changed it.
  EXPECT_EQ(theApp.AppFlag, kAppFlagSaved);
  // Moves that find nothing further are no failure.
  EXPECT_TRUE(Command(9));
  EXPECT_TRUE(Command(8));
  EXPECT_EQ(Number(), "0001");
  // Nor are the codes without a command.
  EXPECT_TRUE(Command(11));
}

TEST_F(ShowCellDllTest, ADamagedDocumentLeavesTheSheetAsItWas) {
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocumentBytes(2, "2024-01-03", kClerk, "KOVALCELL\t1\nsheet\tS\t2\t2\n");
  OpenModule();
  // Opens document 1; the next command would move on to document 2, whose bytes cannot be read as
  // a book.
  ASSERT_TRUE(Command(6));
  EXPECT_FALSE(Command(8));
  EXPECT_EQ(Texts(), std::vector<std::string>{"单据文件已损坏,不能打开!"});
  // Sheet, number and date are checked together, so a load that changed one of them before failing
  // would be noticed.
  EXPECT_EQ(Shown(0, 0), "一");
  EXPECT_EQ(Number(), "0001");
  EXPECT_EQ(Window().DateEdit->date(), QDate(2024, 1, 2));
}

TEST_F(ShowCellDllTest, SearchFetchesTheDocumentOfTheNumberTyped) {
  StoreDocument(3, "2024-02-03", kOther, "三");
  OpenModule();
  // Sends real key events, so the field's refusal of a letter is tested too: of "x3" only "3"
  // stays.
  QTest::keyClicks(Window().FetchEdit, "x3");
  EXPECT_EQ(Window().FetchEdit->text(), "3");
  QTest::mouseClick(Window().SearchButton, Qt::LeftButton);
  EXPECT_EQ(Shown(0, 0), "三");
  EXPECT_EQ(Number(), "0003");
  // The author comes from the stored document, which belongs to someone other than the clerk.
  EXPECT_EQ(theApp.CurrentAuthor, kOther);

  Window().FetchEdit->setText("9");
  QTest::mouseClick(Window().SearchButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{"无此单据!"});
  EXPECT_EQ(Shown(0, 0), "三");
  // A failed search leaves document 3 current, in step with the sheet still shown.
  EXPECT_EQ(theApp.CurrentNumber, 3);
}

TEST_F(ShowCellDllTest, TheListsChoiceGoesIntoTheFetchField) {
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocument(3, "2024-02-03", kOther, "三");
  OpenModule();
  test::WhenModal<SearchDlg>([](SearchDlg& list) {
    // Items count from 0, so this is the second entry, document 3.
    list.List->setCurrentItem(list.List->topLevelItem(1));
    QTest::mouseClick(list.OkButton, Qt::LeftButton);
  });
  QTest::mouseClick(Window().FindButton, Qt::LeftButton);
  EXPECT_EQ(Window().FetchEdit->text(), "3");
  // Fetched only when the operator presses 搜索.
  EXPECT_EQ(Number(), "");
}

TEST_F(ShowCellDllTest, ExportWritesTheWorkbookWhereTheOperatorChooses) {
  StoreModel("模板内容");
  OpenModule();
  test::TempFolder folder;
  const std::filesystem::path file = folder / "报表.xls";
  test::WhenModal<QFileDialog>([&](QFileDialog& box) {
    EXPECT_EQ(box.windowTitle(), "输出EXCEL文件");
    box.selectFile(QString::fromStdString(file.string()));
    // accept is protected in QFileDialog but public in QDialog. It is virtual, so the call through
    // the base still runs the file dialog's own version.
    static_cast<QDialog&>(box).accept();
  });
  Command(3);
  EXPECT_EQ(Texts(), std::vector<std::string>{"保存为EXCEL文件成功"});
  // The file must match the book's XML byte for byte, although its name ends in .xls.
  EXPECT_EQ(test::FileBytes(file), Window().Cell->Book().ExcelXml());

  // Without this the success message from the first export would still be recorded, and the check
  // for no messages after a cancel would fail.
  messages_.Clear();
  test::WhenModal<QFileDialog>([](QFileDialog& box) { box.reject(); });
  Command(3);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ShowCellDllTest, PrintAndPreviewOpenTheirDialogs) {
  StoreModel("模板内容");
  OpenModule();
  // The flags prove that the dialogs opened: if a command did nothing, its handler would not run
  // and the checks inside it would be skipped unnoticed.
  bool printAsked = false, previewShown = false;
  test::WhenModal<QPrintDialog>([&](QPrintDialog& box) {
    printAsked = true;
    box.reject();
  });
  Command(0);
  test::WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
    previewShown = true;
    preview.reject();
  });
  Command(1);
  EXPECT_TRUE(printAsked);
  EXPECT_TRUE(previewShown);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ShowCellDllTest, ARightClickOnTheSheetOpensThePopupMenu) {
  OpenModule();
  QStringList texts;
  // The open menu holds up the emit below, so the timer fires inside the menu's own event loop.
  // Closing the menu there lets the emit return.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) texts << action->text();
      menu->close();
    }
  });
  emit Window().Cell->MouseRClick(1, 1, false);
  EXPECT_EQ(texts, (QStringList{"打   印(&P)", "预   览(&R)", "刷   新(&Z)", "显   示(&H)",
                                "导   出(&I)"}));
  // Its export asks for a file like the client's export command.
  bool asked = false;
  test::WhenModal<QFileDialog>([&](QFileDialog& box) {
    asked = true;
    box.reject();
  });
  // Index 4 is the fifth entry, 导出, in the list checked above.
  Window().PopupMenu->actions().at(4)->trigger();
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace koval::gridbook
