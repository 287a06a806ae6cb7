// The main of the test programs that need no Qt application.
#include <gtest/gtest.h>

#include "tests/support/OutputAsItComes.h"

int main(int argc, char** argv) {
  koval::test::WriteOutputAsItComes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
