/*
 * Builds the main window for a test and drives it through its menu bar and buttons. The
 * constructor publishes the frame in theApp and the destructor withdraws it, so two desks must not
 * overlap. Set-up steps are checked with EXPECT, which records a failure and carries on.
 */
#include "tests/client/query/QueryDesk.h"

#include <memory>

#include "client/shell/CTradedeskApp.h"
#include "platform/com/CreateObject.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client::query {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

QueryDesk::QueryDesk() {
  // The cell-report library the main view drives, registered as the run command registers it.
  std::string whyNot;
  EXPECT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Gridbook"), &whyNot), 0)
      << whyNot;
  EXPECT_TRUE(theApp.BuildConsoleGroups());
  auto frame = std::make_unique<CMainFrame>();
  EXPECT_TRUE(frame->OnCreate());
  // The QPointer does not own the frame; from here the destructor's delete is what frees it.
  frame_ = frame.release();
  theApp.m_pMainWnd = frame_;
  EXPECT_TRUE(theApp.BuildModuleMenus());
  test::ShowOnDesktop(*frame_, kSmallestScreen);
}

QueryDesk::~QueryDesk() {
  // Cleared first, so code running during the frame's destruction finds no half-destroyed window
  // through theApp.
  theApp.m_pMainWnd = nullptr;
  // Had the frame already been destroyed, the QPointer would be null and this delete would do
  // nothing.
  delete frame_.data();
}

void QueryDesk::OpenModule(const std::string& menu, const std::string& module) {
  test::ChooseInMenuBar(*frame_->menuBar(), Q(menu), Q(module));
  // Opening maximises the main window; the tests keep the screen they chose.
  frame_->showNormal();
  test::ResizeOnDesktop(*frame_, kSmallestScreen);
}

void QueryDesk::Command(const std::string& caption) {
  test::Click(test::Button(*frame_, Q(caption)));
  test::AwaitInputHandled();
}

void QueryDesk::GrabAtBothSizes(const std::string& name) {
  // The smallest size comes last because the check after the loop examines the frame as the loop
  // leaves it.
  for (const QSize size : {kLargeScreen, kSmallestScreen}) {
    test::ResizeOnDesktop(*frame_, size);
    const std::string suffix = size == kSmallestScreen ? ""
                                                       : "_" + std::to_string(size.width()) + "x" +
                                                             std::to_string(size.height());
    test::GrabScreen(*frame_, name + suffix);
  }
  EXPECT_EQ(test::UnseenOnSmallScreen(*frame_), std::vector<std::string>{}) << name;
}

}  // namespace koval::client::query
