// Formsmith, the design platform: the start-up sequence, then the message loop.
#include <QApplication>

#include "designer/shell/CFormsmithApp.h"
#include "platform/ui/qt/GridAccessible.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::designer::InstallMessageBoxes();
  // Before the first window: what a reader hears of a combo box or a button does not wait for a
  // grid to be made.
  koval::ui::InstallGridAccessibility();
  using koval::designer::theApp;
  int exitCode = koval::designer::kFailedStartExitCode;
  if (theApp.InitInstance()) exitCode = QApplication::exec();
  theApp.ExitInstance();
  return exitCode;
}
