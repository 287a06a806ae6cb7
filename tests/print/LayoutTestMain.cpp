// The main of the print layer's layout tests: a layout measures its texts in their fonts, which
// takes a QGuiApplication; it renders offscreen, with no display.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>

#include "tests/support/OutputAsItComes.h"
#include "tests/support/main/CaseSupervisor.h"

int main(int argc, char** argv) {
  koval::test::WriteOutputAsItComes();
  if (const auto status = koval::test::SuperviseCases(argc, argv)) return *status;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  koval::test::ReportCasesToSupervisor();
  return RUN_ALL_TESTS();
}
