// The main of the widget tests: a QApplication around gtest. Under the test command each widget
// test holds a virtual X server of its own (ctest hands one out per test, see scripts/xvfb.sh),
// so focus and activation behave as on a desktop where nothing else runs; without one the widgets
// render offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include "platform/ui/qt/GridAccessible.h"
#include "platform/ui/qt/QtTranslations.h"
#include "tests/support/OutputAsItComes.h"
#include "tests/support/main/CaseSupervisor.h"
#include "tests/support/qt/ControlKeys.h"
#include "tests/support/qt/ReaderBus.h"
#include "tests/support/qt/WindowsLeftOpen.h"

namespace {

// ctest names the display it allotted as "id:d<number>,slots:1".
QByteArray AllottedDisplay() {
  const QByteArray allotted = qgetenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
  const int start = allotted.indexOf("id:d");
  if (start < 0) return {};
  const int end = allotted.indexOf(',', start);
  return ":" + allotted.mid(start + 4, end < 0 ? -1 : end - start - 4);
}

}  // namespace

int main(int argc, char** argv) {
  koval::test::WriteOutputAsItComes();
  if (const auto status = koval::test::SuperviseCases(argc, argv)) return *status;
  if (!koval::test::StartReaderBusWhereListened(argc, argv)) return 1;
  if (const QByteArray display = AllottedDisplay(); !display.isEmpty()) {
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // The tests see Qt's texts as the programs' users do.
  koval::ui::LoadQtChineseTranslations();
  // As the programs do before their first window.
  koval::ui::InstallGridAccessibility();
  ::testing::InitGoogleTest(&argc, argv);
  koval::test::ReportCasesToSupervisor();
  koval::test::CloseWindowsLeftOpenAfterEachCase();
  // Every window a case shows has one Alt key per control.
  koval::test::CheckControlKeysOfEveryWindowShown();
  return RUN_ALL_TESTS();
}
