// Formsmith, the design platform: the start-up sequence, then the message loop.
#include <QApplication>
#include <QMessageBox>

#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/DesignerCommon.h"
#include "platform/ui/qt/QtMessageHandler.h"
#include "platform/ui/qt/QtTranslations.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  koval::ui::LoadQtChineseTranslations();
  koval::ui::InstallQtMessageHandler();
  // A question whose Yes destroys data offers No as its default answer.
  koval::designer::AttachDefaultNoAsker([](const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  });
  using koval::designer::theApp;
  int exitCode = koval::designer::kFailedStartExitCode;
  if (theApp.InitInstance()) exitCode = QApplication::exec();
  theApp.ExitInstance();
  return exitCode;
}
