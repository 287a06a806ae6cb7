// Re-login: the login dialog once more, then the previous session's windows go and the new
// session's rights, menus and console come.
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <optional>

#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/system/ComputerName.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr const char* kGatehouseFailed = "创建中间层组建失败!";

}  // namespace

void CTradedeskView::OnRelogin() {
  setFocus();
  if (!SaveQuestion(true)) return;
  {
    CEnterDlg enter(this);
    enter.ReloginFlag = 1;
    if (enter.exec() != QDialog::Accepted) return;
  }
  std::optional<WaitingProgram> waiting(std::in_place, "装载数据");
  // Each stop ends the waiting program before it tells the operator why.
  auto stop = [&waiting](const char* text, MessageIcon icon) {
    waiting.reset();
    if (text) Prompt(text, icon);
  };
  auto* frame = qobject_cast<CMainFrame*>(window());
  try {
    HideDisplayedWindow();
    DestroyCellReport();
    DeleteSessionWindows();
    SetCurrentWindow(nullptr);

    const std::string computerName = sys::ComputerName();
    QString ztName, userName;
    {
      auto info = CreateServerObject<ICNewInfo>("gatehouse.CNewInfo", CreationFailure::Silent());
      if (!info) return stop(kGatehouseFailed, MessageIcon::Error);
      const std::optional<PackedGrid> session =
          PackedGrid::FromVariant(info->GetTextInfo(computerName));
      if (!session) return stop("数据不正确!", MessageIcon::Warning);
      for (int row = 0; row < session->Rows(); ++row) {
        ztName = QString::fromStdString(session->CellString(row, 0));
        userName = QString::fromStdString(session->CellString(row, 1));
        theApp.LoginDate = session->CellString(row, 2);
      }
    }
    if (frame)
      frame->setWindowTitle(
          CMainFrame::TitleText(ztName, userName, QString::fromStdString(theApp.LoginDate)));
    if (!theApp.ReadSessionRecord()) return stop(nullptr, MessageIcon::None);
    if (!theApp.ReadSessionRights(computerName,
                                  CreationFailure::Text(kGatehouseFailed, MessageIcon::Error)))
      return stop(nullptr, MessageIcon::None);

    // The module popups after "系统" go; the fixed menu stays.
    if (frame) {
      const QList<QAction*> items = frame->menuBar()->actions();
      for (qsizetype i = items.size() - 1; i >= 1; --i) frame->menuBar()->removeAction(items[i]);
    }
    for (QPointer<QMenu>& menu : theApp.ModuleMenus) delete menu.data();
    theApp.ModuleMenus.clear();

    setUpdatesEnabled(false);
    DeleteConsoleButtons();
    theApp.ConsoleGroupNames.clear();
    theApp.ConsoleGroupItems.assign(CTradedeskApp::kConsoleGroups, {});
    theApp.ConsoleGroupPictures.assign(CTradedeskApp::kConsoleGroups, {});
    CurrentGroupIndex = -1;
    FunctionButtonCount = 0;
    if (!theApp.BuildModuleMenu()) {
      waiting.reset();
      setUpdatesEnabled(true);
      return;
    }
    RebuildGroupButtons();
    setUpdatesEnabled(true);
    if (frame) {
      frame->showNormal();
      frame->showMaximized();
      frame->repaint();
    }
    waiting.reset();
  } catch (...) {
    waiting.reset();
  }
  OnModuleGroup(command::kFirstGroupButton);
  update();
  theApp.ShowStartAlarms();
}

}  // namespace koval::client
