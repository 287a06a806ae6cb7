// Formsmith, the design platform: the start-up sequence, then the message loop.
#include <QApplication>

#include "designer/shell/CFormsmithApp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::designer::InstallMessageBoxes();
  using koval::designer::theApp;
  int exitCode = koval::designer::kFailedStartExitCode;
  if (theApp.InitInstance()) exitCode = QApplication::exec();
  theApp.ExitInstance();
  return exitCode;
}
