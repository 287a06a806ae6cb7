#pragma once
// Drives a modal dialog the code under test runs: once the dialog's own loop is running (it may
// open after other loops have come and gone), `act` fills it in and closes it, as an operator
// would. The check runs each time the event loop comes round, for as long as a slow machine may
// take to open the dialog (a count of rounds ran out while a test waited on something else), and
// no longer than the case that set it (CasesEnded). Once `act` has closed it, the window it came
// over gets the focus back (GiveFocusBackTo), as on a desktop.
//
//   test::WhenModal<CSettingDlg>([](CSettingDlg& d) { d.CancelButton->click(); });
//   EXPECT_FALSE(theApp.InitInstance());
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "tests/support/qt/UserInput.h"
#include "tests/support/qt/WindowsLeftOpen.h"

namespace koval::test {

// A dialog `act` left open is closed, failing the test, once it has stood a minute: its loop
// would otherwise hold the test until it is killed.
inline void CloseLeftOpen(QPointer<QWidget> dialog) {
  QTimer::singleShot(60000, dialog, [dialog] {
    if (!dialog->isVisible()) return;
    ADD_FAILURE() << "the " << dialog->metaObject()->className()
                  << " was left open after it was filled in";
    if (auto* shown = qobject_cast<QDialog*>(dialog.data()))
      shown->reject();
    else
      dialog->close();
  });
}

template <class Dialog>
void WhenModal(std::function<void(Dialog&)> act, QDeadlineTimer until = QDeadlineTimer(30000),
               int ofCase = CasesEnded()) {
  QTimer::singleShot(0, [act = std::move(act), until, ofCase]() mutable {
    if (CasesEnded() != ofCase) return;  // its case is over
    // A dialog is modal from the start of its showing, which may let other events run.
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) {
      QPointer<Dialog> shown(dialog);
      QPointer<QWidget> owner(dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr);
      act(*dialog);
      if (owner && (!shown || !shown->isVisible())) GiveFocusBackTo(owner);
      if (shown && shown->isVisible()) CloseLeftOpen(QPointer<QWidget>(shown.data()));
      return;
    }
    if (!until.hasExpired())
      WhenModal<Dialog>(std::move(act), until, ofCase);
    else
      ADD_FAILURE() << "the dialog never opened";
  });
}

}  // namespace koval::test
