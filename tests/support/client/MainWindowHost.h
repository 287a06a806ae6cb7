#pragma once
// The client's main window as the program makes it after a login, on the test's desktop: the
// frame with its toolbars, the view, and the module menus of the session's rights. A test opens
// a module window by its menu entry and gives commands by the toolbar's buttons, as an operator
// does; the frame is shown at the size of the screen it would be maximised on.
//
//   test::MainWindowHost desk;                          // 1024 × 768
//   auto* bill = desk.OpenModule<client::CBillDlg>("采购入库单");
//   desk.ClickTool("新建");
#include <gtest/gtest.h>

#include <QPointer>
#include <QSize>
#include <QString>
#include <string>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskView.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::test {

class MainWindowHost {
 public:
  // Needs the session in theApp (ClientInstall::LogIn).
  explicit MainWindowHost(QSize screen = kSmallestScreen);
  ~MainWindowHost();
  MainWindowHost(const MainWindowHost&) = delete;
  MainWindowHost& operator=(const MainWindowHost&) = delete;

  client::CMainFrame& Frame() const { return *frame_; }
  client::CTradedeskView& View() const { return *frame_->View(); }

  // Chooses the module's entry in the menu bar (in the menu that holds it); the window it shows,
  // or null (the test fails).
  QWidget* OpenModule(const QString& entry);
  template <class Window>
  Window* OpenModule(const QString& entry) {
    auto* window = qobject_cast<Window*>(OpenModule(entry));
    if (!window) ADD_FAILURE() << "\"" << entry.toStdString() << "\" opened no window of its kind";
    return window;
  }
  // Clicks the toolbar button that reads `caption` ("新建", "保存", "第一张"); fails the test
  // when it is not shown (hidden in a toolbar's overflow, say).
  void ClickTool(const QString& caption);
  // Whether that toolbar button can be clicked now.
  bool ToolEnabled(const QString& caption) const;
  // The frame as on a screen of that size, maximised.
  void Resize(QSize screen);
  // The frame grabbed into screens/<name>.png as on a screen of 1600 × 1000 and into
  // screens/<name>_1024x768.png as on the 1024 × 768 one, where nothing of it may be lost
  // (UnseenOnSmallScreen); it is left at the latter.
  void GrabAtBothSizes(const std::string& name);

 private:
  QPointer<client::CMainFrame> frame_;
};

}  // namespace koval::test
