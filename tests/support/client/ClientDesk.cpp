/*
 * Builds the client's main window in start-up order and drives it through its menu bar and
 * toolbar, letting the window settle after each action.
 */
#include "tests/support/client/ClientDesk.h"

#include <QMenuBar>
#include <memory>

#include "client/shell/CTradedeskApp.h"
#include "platform/com/CreateObject.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

ClientDesk::ClientDesk() {
  // The cell-report library the main view drives, registered as the run command registers it.
  std::string whyNot;
  // EXPECT throughout, since a fatal gtest assertion returns from its function in a way a
  // constructor does not allow.
  EXPECT_EQ(com::RegisterServerLibrary(TempInstall::LibraryPath("Gridbook"), &whyNot), 0) << whyNot;
  EXPECT_TRUE(client::theApp.BuildConsoleGroups());
  auto frame = std::make_unique<client::CMainFrame>();
  EXPECT_TRUE(frame->OnCreate());
  // The QPointer does not own the frame; the destructor deletes it.
  frame_ = frame.release();
  client::theApp.m_pMainWnd = frame_;
  EXPECT_TRUE(client::theApp.BuildModuleMenus());
  ShowOnDesktop(*frame_, kSmallScreen);
}

ClientDesk::~ClientDesk() {
  // Cleared first, so theApp never points at a frame being destroyed.
  client::theApp.m_pMainWnd = nullptr;
  delete frame_.data();
}

void ClientDesk::Choose(const QString& menu, const QString& item) {
  QMenu* opened = OpenMenuBarMenu(*frame_->menuBar(), menu);
  ASSERT_TRUE(opened);
  ChooseInMenu(*opened, item);
  Settle();
}

void ClientDesk::Command(const QString& caption) {
  Click(Button(*frame_, caption));
  Settle();
}

void ClientDesk::GrabAtBothSizes(const std::string& name) {
  frame_->resize(kLargerScreen);
  Settle();
  GrabScreen(*frame_, name);
  frame_->resize(kSmallScreen);
  Settle();
  GrabScreen(*frame_, name + "_1024x768");
}

}  // namespace koval::test
