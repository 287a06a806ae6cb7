/*
 * Puts up the client's main frame for a test and drives it by simulated input. The constructor's
 * order matters: the console groups come before the frame, and the frame is made theApp's main
 * window before the module menus are built. Menu entries and buttons are found by their readable
 * caption, and one that is missing is recorded as a test failure.
 */
#include "tests/support/client/MainWindowHost.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QToolBar>

#include "client/shell/CTradedeskApp.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {
namespace {

QAbstractButton* ToolButton(const client::CMainFrame& frame, const QString& caption) {
  QAbstractButton* found = nullptr;
  for (QToolBar* bar : {frame.MainToolBar, frame.NavigationToolBar})
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
      if (button->isVisible() && ReadableCaption(button->text()) == caption) found = button;
  if (!found) ADD_FAILURE() << "no toolbar button \"" << caption.toStdString() << "\" is shown";
  return found;
}

}  // namespace

MainWindowHost::MainWindowHost(QSize screen) {
  EXPECT_TRUE(client::theApp.BuildConsoleGroups());
  frame_ = new client::CMainFrame;
  EXPECT_TRUE(frame_->OnCreate());
  client::theApp.m_pMainWnd = frame_;
  EXPECT_TRUE(client::theApp.BuildModuleMenus());
  ShowOnDesktop(*frame_, screen);
}

MainWindowHost::~MainWindowHost() {
  client::theApp.EditState = 0;
  delete frame_.data();
}

QWidget* MainWindowHost::OpenModule(const QString& entry) {
  // Taken before the menu choice, because opening a view changes the frame's size and Resize must
  // bring the old one back.
  const QSize screen = frame_->size();
  QString menu;
  for (QAction* group : frame_->menuBar()->actions())
    if (group->menu())
      for (QAction* item : group->menu()->actions())
        if (ReadableCaption(item->text()) == entry) menu = group->text();
  if (menu.isEmpty()) {
    ADD_FAILURE() << "no menu offers \"" << entry.toStdString() << "\"";
    return nullptr;
  }
  ChooseInMenuBar(*frame_->menuBar(), menu, entry);
  // The view maximises the frame; there is no window manager here to do it.
  Resize(screen);
  return View().CurrentWindow.data();
}

void MainWindowHost::ClickTool(const QString& caption) {
  Click(ToolButton(*frame_, caption));
  AwaitInputHandled();
}

bool MainWindowHost::ToolEnabled(const QString& caption) const {
  QAbstractButton* button = ToolButton(*frame_, caption);
  // A missing button also answers false, besides the failure ToolButton records.
  return button && button->isEnabled();
}

void MainWindowHost::Resize(QSize screen) {
  frame_->showNormal();
  frame_->setGeometry(QRect(QPoint(0, 0), screen));
  ResizeOnDesktop(*frame_, screen);
}

void MainWindowHost::GrabAtBothSizes(const std::string& name) {
  Resize({1600, 1000});
  GrabScreen(*frame_, name);
  // The check for unseen parts needs this size, and the frame is left at it afterwards.
  Resize(kSmallestScreen);
  GrabScreen(*frame_, name + "_1024x768");
  EXPECT_EQ(UnseenOnSmallScreen(*frame_), std::vector<std::string>{}) << name;
}

}  // namespace koval::test
