#pragma once
// Drives a modal dialog the code under test runs: once the dialog's own loop is running (it may
// open after other loops have come and gone), `act` fills it in and closes it, as an operator
// would. No clock is involved: the check runs each time the event loop comes round. Once the act
// has closed it, the window it came over gets the focus back, as a desktop gives it back.
//
//   test::WhenModal<CSettingDlg>([](CSettingDlg& d) { d.CancelButton->click(); });
//   EXPECT_FALSE(theApp.InitInstance());
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace koval::test {

template <class Dialog>
void WhenModal(std::function<void(Dialog&)> act, int rounds = 100000) {
  QTimer::singleShot(0, [act = std::move(act), rounds]() mutable {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      QPointer<Dialog> shown(dialog);
      QPointer<QWidget> owner(dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr);
      act(*dialog);
      // The window the dialog came over has the focus again, as a desktop gives it back.
      if (owner && owner->isVisible() && (!shown || !shown->isVisible())) owner->activateWindow();
      return;
    }
    if (rounds > 0)
      WhenModal<Dialog>(std::move(act), rounds - 1);
    else
      ADD_FAILURE() << "the dialog never opened";
  });
}

}  // namespace koval::test
