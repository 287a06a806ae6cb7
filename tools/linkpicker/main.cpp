// Linkpicker, the connection tool: chooses the database provider and network library.
#include <QApplication>

#include "platform/ui/qt/QtMessageHandler.h"
#include "platform/ui/qt/QtTranslations.h"
#include "tools/linkpicker/LinkpickerDlg.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::ui::LoadQtChineseTranslations();
  koval::ui::InstallQtMessageHandler();
  koval::linkpicker::LinkpickerDlg dialog;
  dialog.exec();
  return 0;
}
