// makeledger PATH: makes the empty ledger of an account set and year of the older finance
// program, as the program does when a year is opened.
#include <cstdio>

#include "standins/oldfin/OldFinLedger.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeledger PATH\n");
    return 2;
  }
  try {
    koval::oldfin::CreateLedger(argv[1]);
  } catch (const koval::oldfin::AccessError& e) {
    std::fprintf(stderr, "makeledger: %s\n", e.what());
    return 1;
  }
  return 0;
}
