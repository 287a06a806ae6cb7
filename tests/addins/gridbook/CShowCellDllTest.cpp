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
#include "client/shell/CXPButton.h"
#include "tests/addins/gridbook/GridbookFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::gridbook {
namespace {

using ShowCellDllTest = GridbookFixture;

TEST_F(ShowCellDllTest, TheWindowLivesInsideTheClientsWindowUntilDestroyed) {
  ASSERT_TRUE(object_);
  const Variant handle = object_->ShowDlg(static_cast<int32_t>(host_.winId()));
  ASSERT_TRUE(handle.isInt());
  QWidget* window = QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle.asInt())));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, theApp.Window.data());
  EXPECT_EQ(window->parentWidget(), &host_);
  EXPECT_TRUE(window->isVisible());
  // The client maximises it; the sheet fills it below the fields.
  window->resize(800, 600);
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
  EXPECT_EQ(host_.findChildren<CellReportDlg*>().size(), 0);
  // Commands without a window do nothing.
  object_->UseCellFun(5);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ShowCellDllTest, TheModelIsShownLockedAndANewDocumentStartsFromIt) {
  StoreModel("模板内容");
  OpenModule();
  EXPECT_EQ(theApp.TableID, kTable);
  EXPECT_EQ(Shown(0, 0), "模板内容");
  EXPECT_TRUE(Window().Cell->EditLocked());
  EXPECT_FALSE(Window().Cell->Modified());
  EXPECT_FALSE(Window().DateEdit->isEnabled());
  EXPECT_EQ(Number(), "");
  EXPECT_FALSE(std::filesystem::exists(TempDocument()));

  // A table without documents: number 1 and an open sheet with the model in it.
  NewDocument();
  EXPECT_EQ(Shown(0, 0), "模板内容");
  EXPECT_FALSE(Window().Cell->EditLocked());
  EXPECT_TRUE(Window().DateEdit->isEnabled());
  EXPECT_EQ(Number(), "0001");
  EXPECT_EQ(theApp.CurrentNumber, 0);

  StoreDocument(7, "2024-01-02", kClerk, "七");
  NewDocument();
  EXPECT_EQ(Number(), "0008");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ShowCellDllTest, ATableWithoutAModelShowsAnEmptySheet) {
  StoreModel("别的表", kTable + 1);
  StoreDocument(1, "2024-01-02", kClerk, "一");
  OpenModule();
  Command(6);
  ASSERT_EQ(Shown(0, 0), "一");
  NewDocument();
  EXPECT_EQ(Shown(0, 0), "");
  EXPECT_EQ(Number(), "0002");
}

TEST_F(ShowCellDllTest, ANewDocumentIsStoredWithItsDateAndAuthorThenOverwritten) {
  StoreModel("模板内容");
  OpenModule();
  NewDocument();
  Window().DateEdit->setDate(QDate(2024, 3, 5));
  Window().Cell->SetCellText(0, 1, 1, "数量10");
  Command(5);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(messages_.Messages().back().caption, "提示!");
  EXPECT_EQ(Documents(), std::vector<std::string>{"1|2024-03-05|5|模板内容"});
  EXPECT_EQ(theApp.AppFlag, kAppFlagSaved);
  EXPECT_EQ(theApp.CurrentNumber, 1);
  EXPECT_EQ(theApp.CurrentAuthor, kClerk);
  EXPECT_EQ(Number(), "0001");
  EXPECT_FALSE(std::filesystem::exists(TempDocument()));

  // The stored sheet is the one on screen.
  Window().Cell->SetCellText(0, 0, 0, "改过的");
  messages_.Clear();
  Command(5);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(Documents(), std::vector<std::string>{"1|2024-03-05|5|改过的"});
  Command(6);
  EXPECT_EQ(Window().Cell->CellText(0, 1, 1), "数量10");

  // No to the question: nothing is stored, but the client's flag still says saved.
  Window().Cell->SetCellText(0, 0, 0, "不存");
  theApp.AppFlag = kAppFlagNewDocument;
  messages_.SetAnswer(ui::MessageResult::No);
  Command(5);
  EXPECT_EQ(Documents(), std::vector<std::string>{"1|2024-03-05|5|改过的"});
  EXPECT_EQ(theApp.AppFlag, kAppFlagSaved);
}

TEST_F(ShowCellDllTest, SavingNeedsANumberAndTheDocumentsAuthor) {
  StoreDocument(1, "2024-01-02", kOther, "他人的");
  OpenModule();
  Command(5);
  EXPECT_EQ(Texts(), std::vector<std::string>{"请新建单据!"});
  EXPECT_EQ(theApp.AppFlag, kAppFlagSaved);

  Command(6);
  EXPECT_TRUE(Window().Cell->EditLocked());
  messages_.Clear();
  Command(5);
  EXPECT_EQ(Texts(), std::vector<std::string>{"录入人与当前用户不相同!不能保存! "});
  EXPECT_EQ(Documents(), std::vector<std::string>{"1|2024-01-02|6|他人的"});
}

TEST_F(ShowCellDllTest, MovingGoesThroughTheTablesDocumentsAndStopsAtTheEnds) {
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocument(3, "2024-02-03", kOther, "三");
  StoreDocument(4, "2024-04-05", kClerk, "四");
  StoreDocument(2, "2024-01-01", kClerk, "别的表", kTable + 1);
  OpenModule();
  struct Step {
    int32_t code;
    const char* shown;
    const char* number;
    bool locked;
  } steps[] = {
      {6, "一", "0001", false}, {8, "三", "0003", true},  {8, "四", "0004", false},
      {8, "四", "0004", false}, {7, "三", "0003", true},  {9, "四", "0004", false},
      {7, "三", "0003", true},  {7, "一", "0001", false}, {7, "一", "0001", false},
  };
  for (const Step& step : steps) {
    Command(step.code);
    EXPECT_EQ(Shown(0, 0), step.shown) << step.code;
    EXPECT_EQ(Number(), step.number) << step.code;
    EXPECT_EQ(Window().Cell->EditLocked(), step.locked) << step.code;
  }
  EXPECT_EQ(Window().DateEdit->date(), QDate(2024, 1, 2));
  EXPECT_TRUE(Window().DateEdit->isEnabled());
  EXPECT_EQ(theApp.CurrentAuthor, kClerk);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(std::filesystem::exists(TempDocument()));
}

TEST_F(ShowCellDllTest, SearchFetchesTheDocumentOfTheNumberTyped) {
  StoreDocument(3, "2024-02-03", kOther, "三");
  OpenModule();
  QTest::keyClicks(Window().FetchEdit, "x3");
  EXPECT_EQ(Window().FetchEdit->text(), "3");
  QTest::mouseClick(Window().SearchButton, Qt::LeftButton);
  EXPECT_EQ(Shown(0, 0), "三");
  EXPECT_EQ(Number(), "0003");
  EXPECT_EQ(theApp.CurrentAuthor, kOther);

  Window().FetchEdit->setText("9");
  QTest::mouseClick(Window().SearchButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{"无此单据!"});
  EXPECT_EQ(Shown(0, 0), "三");
  EXPECT_EQ(theApp.CurrentNumber, 3);
}

TEST_F(ShowCellDllTest, DeletingTakesTheAuthorAndAConfirmationThenShowsTheModel) {
  StoreModel("模板内容");
  StoreDocument(3, "2024-02-03", kOther, "三");
  StoreDocument(4, "2024-04-05", kClerk, "四");
  OpenModule();
  Command(10);  // no number on screen
  EXPECT_TRUE(Texts().empty());

  Command(6);
  Command(10);
  EXPECT_EQ(Texts(), std::vector<std::string>{"录入人与当前用户不相同!不能删除! "});

  Command(9);
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::Cancel);
  Command(10);
  EXPECT_EQ(Texts(), std::vector<std::string>{"您真的要删除此单据吗?"});
  EXPECT_EQ(Documents().size(), 2u);

  messages_.SetAnswer(ui::MessageResult::Ok);
  Command(10);
  EXPECT_EQ(Documents(), std::vector<std::string>{"3|2024-02-03|6|三"});
  EXPECT_EQ(Number(), "");
  EXPECT_EQ(Shown(0, 0), "模板内容");
  EXPECT_TRUE(Window().Cell->EditLocked());
  EXPECT_EQ(theApp.CurrentNumber, 0);
  messages_.Clear();
  Command(5);
  EXPECT_EQ(Texts(), std::vector<std::string>{"请新建单据!"});
}

TEST_F(ShowCellDllTest, TheListsChoiceGoesIntoTheFetchField) {
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocument(3, "2024-02-03", kOther, "三");
  OpenModule();
  test::WhenModal<SearchDlg>([](SearchDlg& list) {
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
    static_cast<QDialog&>(box).accept();
  });
  Command(3);
  EXPECT_EQ(Texts(), std::vector<std::string>{"保存为EXCEL文件成功"});
  EXPECT_EQ(test::FileBytes(file), Window().Cell->Book().ExcelXml());

  messages_.Clear();
  test::WhenModal<QFileDialog>([](QFileDialog& box) { box.reject(); });
  Command(3);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ShowCellDllTest, PrintAndPreviewOpenTheirDialogs) {
  StoreModel("模板内容");
  OpenModule();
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
  Window().PopupMenu->actions().at(4)->trigger();
  EXPECT_TRUE(asked);
}

TEST_F(ShowCellDllTest, WithoutTheServiceTheOperatorIsToldAndNoFileIsWritten) {
  StoreModel("模板内容");
  OpenModule();
  NewDocument();
  ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Billcore")), 0);
  for (int32_t code : {4, 5, 6}) {
    messages_.Clear();
    Command(code);
    EXPECT_EQ(Texts(), std::vector<std::string>{"创建中间层组件失败"}) << code;
    EXPECT_FALSE(std::filesystem::exists(TempDocument())) << code;
  }
  EXPECT_EQ(Shown(0, 0), "模板内容");
}

}  // namespace
}  // namespace koval::gridbook
