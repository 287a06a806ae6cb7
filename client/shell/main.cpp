// Tradedesk, the run-time client: the start-up sequence, then the message loop.
#include <QApplication>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "platform/ui/qt/GridAccessible.h"
#include "platform/ui/qt/QtMessageHandler.h"
#include "platform/ui/qt/QtTranslations.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::ui::LoadQtChineseTranslations();
  koval::ui::InstallQtMessageHandler();
  // Before the first window: what a reader hears of a combo box or a button does not wait for a
  // grid to be made.
  koval::ui::InstallGridAccessibility();
  using koval::client::theApp;
  int exitCode = 0;
  if (theApp.InitInstance() && theApp.m_pMainWnd) exitCode = QApplication::exec();
  theApp.ExitInstance();
  return exitCode;
}
