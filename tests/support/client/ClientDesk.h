#pragma once
// Tradedesk's main window as the start-up makes it once the login is through (the console groups,
// the main frame, the module menus), filling a screen of 1024×768, the smallest the client is laid
// out for; windows opened from its menus and console, its toolbar's commands clicked, as an
// operator does. (It stands on the desktop's main screen: a dialog of a window on the second
// screen is moved to the main one, which shares its coordinates, and is lost on the way.)
//
//   test::ClientDesk desk;                             // after client.LogIn(...)
//   desk.Choose("系统", "权限设置(&P)...");
//   auto* rights = desk.Displayed<CPurviewDlg>();
//   desk.Command("刷新");
//   desk.GrabAtBothSizes("CPurviewDlg");
#include <gtest/gtest.h>

#include <QPointer>
#include <QSize>
#include <QString>
#include <string>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskView.h"

namespace koval::test {

class ClientDesk {
 public:
  static constexpr QSize kSmallScreen{1024, 768};
  // A screen larger than that.
  static constexpr QSize kLargerScreen{1600, 1000};

  ClientDesk();
  ~ClientDesk();
  ClientDesk(const ClientDesk&) = delete;
  ClientDesk& operator=(const ClientDesk&) = delete;

  client::CMainFrame& Frame() const { return *frame_; }
  client::CTradedeskView& View() const { return *frame_->View(); }
  // The window on display, when it is a Window (failing the test when it is not).
  template <class Window>
  Window* Displayed() const {
    auto* window = qobject_cast<Window*>(View().CurrentWindow.data());
    EXPECT_TRUE(window) << "the window on display is not the one expected";
    return window;
  }
  // Clicks the menu bar's `menu` and then its `item`.
  void Choose(const QString& menu, const QString& item);
  // Clicks the toolbar button that reads `caption`.
  void Command(const QString& caption);
  // The main window grabbed into screens/<name>_1024x768.png at the small screen's size and into
  // screens/<name>.png at the larger one; it is left at the small size.
  void GrabAtBothSizes(const std::string& name);

 private:
  QPointer<client::CMainFrame> frame_;
};

}  // namespace koval::test
