// Re-login: the login dialog once more, then the previous session's windows go and the new
// session's rights, menus and console come.
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/SessionReload.h"
#include "client/shell/SessionRow.h"
#include "client/shell/WaitingProgram.h"
#include "platform/system/ComputerName.h"

namespace koval::client {

void CTradedeskView::OnRelogin() {
  setFocus();
  if (!SaveQuestion(true)) return;
  {
    CEnterDlg enter(this);
    enter.ReloginFlag = 1;
    if (enter.exec() != QDialog::Accepted) return;
  }
  // What the login dialog covered is drawn again before the reading starts, which turns the
  // drawing off until it is done: a message of a failed step must not stand over its picture.
  if (QWidget* frame = window()) frame->repaint();
  WaitingProgram waiting("装载数据");
  bool read = false;
  {
    try {
      HideDisplayedWindow();
      DestroyCellReport();
      DeleteSessionWindows();
      SetCurrentWindow(nullptr);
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
    RemoveSessionRow(sys::ComputerName(), RemovalFailure::Silent);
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
