// Re-login: the login dialog once more, then the previous session's windows go and the new
// session's rights, menus and console come.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/SessionReload.h"
#include "client/shell/SessionRow.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/system/ComputerName.h"

namespace koval::client {
namespace {

// A session whose row has gone while the login dialog was up.
constexpr const char* kSessionEnded = server::kSessionEnded;
// How soon an ended session looks again whether the dialog in its way has closed.
constexpr int kModalRecheck = 100;

}  // namespace

void CTradedeskView::OnRelogin() {
  if (!SaveQuestion(true)) return;
  if (!RunLogin()) {
    // A refused login gave the session its row back. One whose row could not come back, or went
    // with new server settings, has ended: the operator is told and logs in again.
    if (!theApp.WorkstationRow.SessionLost()) return;
    Prompt(kSessionEnded, ui::MessageIcon::Warning);
    EndSession();
    if (!RunLogin()) return;
  }
  ReadNewSession();
}

void CTradedeskView::OnSessionEnded() {
  // Every call that found the end is heard; the first one here takes the operator to the login.
  if (!theApp.HasSession()) return;
  // A dialog (the message that told the operator, a window's own) still runs its loop: the
  // session's windows go once it has closed.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(kModalRecheck, this, [this] { OnSessionEnded(); });
    return;
  }
  EndSession();
  if (!RunLogin()) return;
  ReadNewSession();
}

bool CTradedeskView::RunLogin() {
  CEnterDlg enter(this);
  enter.ReloginFlag = 1;
  return enter.exec() == QDialog::Accepted;
}

void CTradedeskView::EndSessionWindows() {
  HideDisplayedWindow();
  DestroyCellReport();
  DeleteSessionWindows();
  SetCurrentWindow(nullptr);
}

void CTradedeskView::EndSession() {
  EndSessionWindows();
  theApp.WorkstationRow.End(RemovalFailure::Silent);
  DropSession();
}

void CTradedeskView::ReadNewSession() {
  // What the login dialog covered is drawn again before the reading starts, which turns the
  // drawing off until it is done: a message of a failed step must not stand over its picture.
  if (QWidget* frame = window()) frame->repaint();
  WaitingProgram waiting("装载数据");
  bool read = false;
  {
    try {
      EndSessionWindows();
      setUpdatesEnabled(false);
      RemoveModuleMenus();
      DeleteConsoleButtons();
      CurrentGroupIndex = -1;
      FunctionButtonCount = 0;
      SessionReload reload;
      read = reload.Read(sys::ComputerName()) && theApp.BuildModuleMenus();
      if (read) {
        const SessionReload::Names& names = reload.SessionNames();
        if (auto* frame = qobject_cast<CMainFrame*>(window()))
          frame->setWindowTitle(CMainFrame::TitleText(QString::fromStdString(names.ztName),
                                                      QString::fromStdString(names.userName),
                                                      QString::fromStdString(names.loginDate)));
        RebuildGroupButtons();
      }
    } catch (...) {
      read = false;
    }
  }
  waiting.End();
  setUpdatesEnabled(true);
  // Neither login's rights, menus, console nor session row remain after a failed step.
  if (!read) {
    theApp.WorkstationRow.End(RemovalFailure::Silent);
    return DropSession();
  }
  if (auto* frame = qobject_cast<CMainFrame*>(window())) {
    frame->showNormal();
    frame->showMaximized();
    frame->repaint();
  }
  // Restoring and maximising the frame re-spaces the console, whether or not the desktop
  // resized the window for it.
  OnSize();
  OnModuleGroup(command::kFirstGroupButton);
  update();
  theApp.ShowStartAlarms();
}

void CTradedeskView::RemoveModuleMenus() {
  // The module popups after "系统" go; the fixed menu stays.
  if (auto* frame = qobject_cast<CMainFrame*>(window())) {
    const QList<QAction*> items = frame->menuBar()->actions();
    for (qsizetype i = items.size() - 1; i >= 1; --i) frame->menuBar()->removeAction(items[i]);
  }
  for (QPointer<QMenu>& menu : theApp.ModuleMenus) delete menu.data();
  theApp.ModuleMenus.clear();
}

void CTradedeskView::DropSession() {
  RemoveModuleMenus();
  theApp.DropSession();
  DeleteConsoleButtons();
  CurrentGroupIndex = -1;
  FunctionButtonCount = 0;
  setUpdatesEnabled(true);
  if (auto* frame = qobject_cast<CMainFrame*>(window()))
    frame->setWindowTitle(QString::fromUtf8(kProductTitle.data(), kProductTitle.size()));
  UpdateCommandStates();
  update();
}

}  // namespace koval::client
