// A soak workstation for the tests' short soak (tests/reliability/Soak.h).
#include "tests/reliability/Soak.h"

int main(int argc, char** argv) {
  return koval::soak::WorkstationMain(argc, argv);
}
