// Formsmith, the design platform: the start-up sequence, then the message loop.
#include <QApplication>

#include "designer/shell/CFormsmithApp.h"
#include "platform/ui/qt/QtMessageHandler.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::ui::InstallQtMessageHandler();
  using koval::designer::theApp;
  int exitCode = 0;
  if (theApp.InitInstance()) exitCode = QApplication::exec();
  theApp.ExitInstance();
  return exitCode;
}
