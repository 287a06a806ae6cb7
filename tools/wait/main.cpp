// The waiting program: "等待 *<text>" shows the text until its starter ends the program.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QScreen>

#include "platform/ui/qt/QtTranslations.h"
#include "tools/wait/WaitingText.h"
#include "tools/wait/WaitingWindow.h"

int main(int argc, char** argv) {
  // A starter that dies without ending it would leave the window up for good.
  const pid_t starter = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != starter) return 0;

  QApplication app(argc, argv);
  koval::ui::LoadQtChineseTranslations();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  koval::wait::WaitingWindow window(QString::fromStdString(koval::wait::WaitingText(arguments)));
  window.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
  window.show();
  return app.exec();
}
