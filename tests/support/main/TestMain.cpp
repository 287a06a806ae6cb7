// The main of the test programs that need no Qt application.
#include <gtest/gtest.h>

#include "tests/support/OutputAsItComes.h"
#include "tests/support/main/CaseSupervisor.h"

int main(int argc, char** argv) {
  koval::test::WriteOutputAsItComes();
  if (const auto status = koval::test::SuperviseCases(argc, argv)) return *status;
  ::testing::InitGoogleTest(&argc, argv);
  koval::test::ReportCasesToSupervisor();
  return RUN_ALL_TESTS();
}
