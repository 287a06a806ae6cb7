// Seedmaker, the set-up tool: writes the system database's settings file and, when asked, makes
// the system database and the first account set anew.
#include <QApplication>

#include "platform/ui/qt/QtMessageHandler.h"
#include "platform/ui/qt/QtTranslations.h"
#include "tools/seedmaker/SeedmakerDlg.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::ui::LoadQtChineseTranslations();
  koval::ui::InstallQtMessageHandler();
  koval::seedmaker::SeedmakerDlg dialog;
  dialog.exec();
  return 0;
}
