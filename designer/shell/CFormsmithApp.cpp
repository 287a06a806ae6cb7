#include "designer/shell/CFormsmithApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "addins/sitecard/IClientGloble.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "designer/shell/CAboutDlg.h"
#include "designer/shell/CMainFrame.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/DesignerCommon.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/ui/qt/QtMessageHandler.h"
#include "platform/ui/qt/QtTranslations.h"

namespace koval::designer {

CFormsmithApp theApp;

namespace {

using ui::MessageIcon;

// The mutex is created owned: a holder that exists already means another design platform.
bool TakeDesignMutex(std::unique_ptr<ipc::NamedMutex>& mutex) {
  mutex = std::make_unique<ipc::NamedMutex>(client::kDesignerMutexName);
  switch (mutex->state()) {
    case ipc::NamedMutex::State::Owned:
      return true;
    case ipc::NamedMutex::State::AlreadyExists:
      mutex.reset();
      client::Prompt("Koval设计平台已经开启!", MessageIcon::Warning);
      return false;
    case ipc::NamedMutex::State::Failed:
      break;
  }
  mutex.reset();
  client::Prompt(ipc::WithRuntimeFolderFault("创建互斥变量失败,程序将自动关闭!"),
                 MessageIcon::Warning);
  return false;
}

}  // namespace

bool CFormsmithApp::InitInstance() {
  AttachBusyIndicator([](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
  if (!FetchSoftPath()) return false;
  if (!TakeDesignMutex(DesignMutex)) return false;
  // The frame is the main window while it builds itself: its designers title it.
  auto* frame = new CMainFrame;
  m_pMainWnd = frame;
  if (!frame->OnCreate()) {
    delete frame;
    return false;
  }
  // Its normal place is the whole screen too, for a desktop that does not maximise windows.
  if (QScreen* screen = frame->screen()) frame->setGeometry(screen->availableGeometry());
  frame->showMaximized();
  frame->update();
  return true;
}

void CFormsmithApp::ExitInstance() {
  if (m_pMainWnd) delete m_pMainWnd.data();
  EndSplash();
  ReleaseDesignMutex();
  SoftPath.clear();
  ResetDesignState();
}

bool CFormsmithApp::FetchSoftPath() {
  const client::ServerAsk<IClientGloble> card("sitecard.ClientGloble");
  if (!card) return false;
  // An empty folder is kept as it is: the waiting program then cannot start, which is ignored.
  SoftPath = card([](IClientGloble& c) { return c.GetSoftPath(); }).value_or(Variant()).str();
  return true;
}

void CFormsmithApp::OnAppAbout() {
  CAboutDlg about(m_pMainWnd);
  about.exec();
}

void CFormsmithApp::StartSplash(std::string_view text) {
  SplashProcess = std::make_unique<client::WaitingProgram>(SoftPath, text);
}

void CFormsmithApp::EndSplash() {
  SplashProcess.reset();
}

void CFormsmithApp::ReleaseDesignMutex() {
  DesignMutex.reset();
}

void CFormsmithApp::EndProcess(int exitCode) {
  EndSplash();
  ReleaseDesignMutex();
  std::fflush(nullptr);
  // No window may outlive this point, and none of them may run its own ending.
  std::_Exit(exitCode);
}

void InstallMessageBoxes() {
  ui::LoadQtChineseTranslations();
  ui::InstallQtMessageHandler();
  AttachDefaultNoAsker([](const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  });
}

}  // namespace koval::designer
