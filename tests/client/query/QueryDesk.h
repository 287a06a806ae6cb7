#pragma once
// The query windows as the operator meets them: Tradedesk's main window made as start-up makes it
// once the login is through (console groups, main frame, module menus), shown on the test's
// desktop at 1024×768, the smallest screen the windows are laid out for; a module opened from its
// menu, the toolbar's commands clicked.
//
//   QueryDesk desk;
//   auto* window = desk.Open<CQueryBillDlg>("查询报表", "销售明细查询");
//   desk.Command(QueryDesk::kQueryCommand);
#include <gtest/gtest.h>

#include <QPointer>
#include <QSize>
#include <string>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskView.h"

namespace koval::client::query {

class QueryDesk {
 public:
  // The smallest screen the windows are laid out for, and a larger one.
  static constexpr QSize kSmallestScreen{1024, 768};
  static constexpr QSize kLargeScreen{1600, 1000};
  // The toolbar's query button (显示 in the popup menus).
  static constexpr char kQueryCommand[] = "显示查询";

  // After the login (theApp holds the session).
  QueryDesk();
  ~QueryDesk();
  QueryDesk(const QueryDesk&) = delete;
  QueryDesk& operator=(const QueryDesk&) = delete;

  CMainFrame& Frame() { return *frame_; }

  // Chooses the module in the menu bar; the window on display, which must be a Window.
  template <class Window>
  Window* Open(const std::string& menu, const std::string& module) {
    OpenModule(menu, module);
    auto* window = qobject_cast<Window*>(frame_->View()->CurrentWindow.data());
    EXPECT_TRUE(window) << module << " is not on display";
    return window;
  }
  // Clicks the toolbar button that reads `caption`.
  void Command(const std::string& caption);
  // The main window grabbed into screens/<name>.png at the smallest screen and at the larger one
  // (<name>_1600x1000.png), nothing of it lost on the smallest; it is left at the smallest.
  void GrabAtBothSizes(const std::string& name);

 private:
  void OpenModule(const std::string& menu, const std::string& module);

  QPointer<CMainFrame> frame_;
};

}  // namespace koval::client::query
