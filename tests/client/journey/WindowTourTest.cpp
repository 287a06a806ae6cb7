// Every window of the client's menus as an operator who may use them all opens it, on a screen of
// 1600 × 1000 and on one of 1024 × 768: a picture of each in screens/ (tour-<menu>-<entry>.png and
// tour-<menu>-<entry>_1024x768.png; a dialog the entry opens, tour-<menu>-<entry>_1024x768.png),
// nothing of it lost on the small screen (UnseenOnSmallScreen), and what each window's grids show
// painted whole; no two items of any menu the windows build share the letter that chooses them,
// and no two controls of a window (the main window's toolbar keys with the window it shows) or of
// a dialog share their Alt key; every control Tab reaches in a window or dialog, its lists, grids
// and trees included, is named for a screen reader, who hears the keyboard on the one control that
// has it. The print dialog a window's 预览 opens, and each page of its style sheet, is looked at so
// too.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <set>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlKeys.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MenuKeys.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

// What a reader finds amiss in a window: the controls it cannot name, and the objects that say
// they have the keyboard without having it (or the control with it that does not say so), added
// to `unnamed` under the window's name.
void AddReadersFindings(QWidget& window, const std::string& name, std::set<std::string>& unnamed) {
  for (const std::string& control : test::UnnamedControls(window))
    unnamed.insert(name + ": " + control);
  for (const std::string& focused : test::FocusAstray(window))
    unnamed.insert(name + ": focus: " + focused);
}

// A dialog as the tour looks at it: grabbed into screens/ as it fits the small screen, the
// letters its controls share and what a reader finds amiss added to the tour's.
void LookAtDialog(QDialog& dialog, const std::string& name, std::set<std::string>& sharedKeys,
                  std::set<std::string>& unnamed) {
  test::GrabFitting(dialog, name);
  for (std::string& shared : test::SharedControlKeys(dialog)) sharedKeys.insert(std::move(shared));
  AddReadersFindings(dialog, name, unnamed);
}

// While it lives, a dialog (not a message box) that a menu entry runs is checked to fit the small
// screen, to give each control a key of its own and a name a reader hears, grabbed into screens/
// and closed by Escape, as an operator looks at it and leaves it.
class DialogCatcher : public QObject {
 public:
  DialogCatcher(std::string name, std::set<std::string>& sharedKeys, std::set<std::string>& unnamed)
      : name_(std::move(name)), sharedKeys_(sharedKeys), unnamed_(unnamed) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || qobject_cast<QMessageBox*>(dialog) || !dialog->isVisible()) return;
      poll_.stop();
      caught_ = true;
      test::AwaitActive(*dialog);
      LookAtDialog(*dialog, name_, sharedKeys_, unnamed_);
      test::Press(Qt::Key_Escape);
    });
    poll_.start(0);
  }
  bool Caught() const { return caught_; }

 private:
  std::string name_;
  std::set<std::string>& sharedKeys_;
  std::set<std::string>& unnamed_;
  QTimer poll_;
  bool caught_ = false;
};

// The letters items of one menu share, in every menu the frame and its windows have built so far
// (the grids' context menus among them), added to `shared`.
void AddSharedKeys(const QWidget& frame, std::set<std::string>& shared) {
  for (const QMenu* menu : frame.findChildren<QMenu*>())
    for (std::string& found : test::SharedKeys(menu->title(), menu->actions()))
      shared.insert(std::move(found));
}

std::string FileName(const QString& text) {
  return test::ReadableCaption(text).remove(QStringLiteral("...")).toStdString();
}

class WindowTourBase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string rights = client_.EveryFineRight();
    for (db::Recordset ids = client_.QueryAccountSet("select l_id from ta_tablename order by 1");
         !ids.IsEOF(); ids.MoveNext())
      rights += std::to_string(ids.Fields(0).AsInt()) + ",";
    const int clerk = client_.AddOperator("王五", "", rights);
    ASSERT_TRUE(client_.LogIn(clerk, ""));
    desk_ = std::make_unique<test::MainWindowHost>();
  }
  void TearDown() override { desk_.reset(); }

  test::ClientInstall client_;
  test::MessageBoxes boxes_;
  std::unique_ptr<test::MainWindowHost> desk_;
};

class WindowTour : public WindowTourBase, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowTour, EveryWindowOfTheMenuAtBothScreenSizes) {
  const QString menu = QString::fromUtf8(GetParam());
  QMenu* found = nullptr;
  for (QAction* group : desk_->Frame().menuBar()->actions())
    if (group->menu() && test::ReadableCaption(group->text()) == menu) found = group->menu();
  ASSERT_TRUE(found) << GetParam();
  const std::vector<std::string> barKeys = test::SharedMenuKeys(*desk_->Frame().menuBar());
  std::set<std::string> sharedKeys(barKeys.begin(), barKeys.end());
  std::set<std::string> unnamed;
  std::vector<QString> entries;
  for (QAction* item : found->actions())
    if (!item->isSeparator() && !item->menu()) entries.push_back(item->text());
  for (const QString& entry : entries) {
    const QString readable = test::ReadableCaption(entry);
    // Logging in again and leaving the program end the tour, not show a window.
    if (readable.startsWith(QStringLiteral("登录")) || readable == QStringLiteral("退出")) continue;
    const std::string name = "tour-" + FileName(menu) + "-" + FileName(entry);
    SCOPED_TRACE(name);
    QPointer<QWidget> before = desk_->View().CurrentWindow.data();
    {
      DialogCatcher dialogs(name, sharedKeys, unnamed);
      test::ChooseInMenuBar(*desk_->Frame().menuBar(), menu, entry);
      if (dialogs.Caught()) continue;
    }
    QWidget* window = desk_->View().CurrentWindow.data();
    if (!window || window == before) continue;
    AddSharedKeys(desk_->Frame(), sharedKeys);
    for (std::string& shared : test::SharedControlKeys(desk_->Frame()))
      sharedKeys.insert(std::move(shared));
    AddReadersFindings(desk_->Frame(), name, unnamed);
    desk_->GrabAtBothSizes(name);
    for (ui::FlexGrid* grid : window->findChildren<ui::FlexGrid*>())
      if (grid->isVisible()) EXPECT_EQ(test::CutCells(*grid), std::vector<std::string>{});
    desk_->ClickTool(QStringLiteral("退出"));
  }
  AddSharedKeys(desk_->Frame(), sharedKeys);
  EXPECT_EQ(std::vector<std::string>(sharedKeys.begin(), sharedKeys.end()),
            std::vector<std::string>{});
  EXPECT_EQ(std::vector<std::string>(unnamed.begin(), unnamed.end()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Menus, WindowTour,
                         ::testing::Values("系统", "基础资料", "产品资料", "采购管理", "销售管理",
                                           "库存管理", "生产管理", "项目管理", "往来管理",
                                           "查询报表"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return "Menu" + std::to_string(info.index);
                         });

// The print dialog as a window's 预览 opens it (the log's, which always has lines), then its
// 打印风格设置 with each page brought up by its tab, its paper's 页面设置 and its 设置存取: the
// dialogs and every page give each control a key of its own and a name a reader hears.
class PrintTour : public WindowTourBase {
 protected:
  // The log's window, which always has lines to print, is the super user's.
  void SetUp() override {
    ASSERT_TRUE(client_.LogIn(0, ""));
    desk_ = std::make_unique<test::MainWindowHost>();
  }
};

TEST_F(PrintTour, ThePrintDialogAndEveryPageOfItsStyleSheet) {
  const test::PdfPrintEngine engine(client_.folder() / "tour.pdf");
  QWidget* log = desk_->OpenModule(QStringLiteral("操作日志..."));
  ASSERT_TRUE(log);
  test::Click(test::Button(*log, QStringLiteral("查询")));
  std::set<std::string> sharedKeys, unnamed;
  std::vector<std::string> pages, looked;
  test::WhenEngineDialog("CPrint3Dlg", [&](QDialog& preview) {
    test::AwaitActive(preview);
    // The sheet opens once the preview has laid its page out.
    test::PreviewPageLine(preview);
    // The preview fills the screen it opens on; only its keys and names are looked at.
    test::GrabScreen(preview, "tour-print");
    // A zoom chosen from its list, as a reader would choose it, before the preview is looked at.
    QComboBox* zoom = nullptr;
    for (QComboBox* box : preview.findChildren<QComboBox*>())
      if (box->accessibleName() == QStringLiteral("缩放比例")) zoom = box;
    ASSERT_TRUE(zoom);
    test::ChooseInCombo(*zoom, zoom->currentText());
    for (std::string& shared : test::SharedControlKeys(preview))
      sharedKeys.insert(std::move(shared));
    AddReadersFindings(preview, "tour-print", unnamed);
    test::WhenEngineDialog("CPrintStyleSheet", [&](QDialog& sheet) {
      test::AwaitActive(sheet);
      auto* tabs = sheet.findChild<QTabWidget*>();
      ASSERT_TRUE(tabs);
      for (int index = 0; index < tabs->count(); ++index) {
        const QString page = tabs->tabText(index);
        test::ChooseTab(*tabs, page);
        pages.push_back(page.toStdString());
        LookAtDialog(sheet, "tour-print-style-" + std::to_string(index + 1), sharedKeys, unnamed);
      }
      test::Click(test::Button(sheet, QStringLiteral("取消")));
    });
    test::Click(test::Button(preview, QStringLiteral("表单设置")));
    // The paper's dialog and where the settings are kept and fetched, each opened by its button,
    // looked at and left by Escape.
    const auto lookAt = [&](const char* dialogClass, const std::string& name, const char* button) {
      test::WhenEngineDialog(dialogClass, [&, name](QDialog& dialog) {
        test::AwaitActive(dialog);
        LookAtDialog(dialog, name, sharedKeys, unnamed);
        looked.push_back(dialog.windowTitle().toStdString());
        test::Press(Qt::Key_Escape);
      });
      test::Click(test::Button(preview, QString::fromUtf8(button)));
    };
    lookAt("QPageSetupDialog", "tour-print-page-setup", "表页设置");
    lookAt("CWhichDefaultDialog", "tour-print-setup-access", "设置存取");
    boxes_.Answer(QMessageBox::No);  // "是否保存当前打印设置?"
    test::Click(test::Button(preview, QStringLiteral("退出打印")));
  });
  boxes_.Clear();
  desk_->ClickTool(QStringLiteral("预览"));
  EXPECT_EQ(pages, (std::vector<std::string>{"表页风格设置", "字体与颜色设置", "底部附加注释设置",
                                             "打印注释位置调整"}));
  EXPECT_EQ(looked, (std::vector<std::string>{"页面设置", "设置存取"}));
  EXPECT_EQ(std::vector<std::string>(sharedKeys.begin(), sharedKeys.end()),
            std::vector<std::string>{});
  EXPECT_EQ(std::vector<std::string>(unnamed.begin(), unnamed.end()), std::vector<std::string>{});
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"是否保存当前打印设置?"});
}

}  // namespace
}  // namespace koval::client
