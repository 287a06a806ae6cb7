#pragma once
// A test program's output leaves it line by line as it is written, not in blocks: when a test
// hangs and is killed at its timeout, what the program wrote up to then (the test it had started,
// its last message) is still there to read. Called first thing in main, before any output.
#include <cstdio>

namespace koval::test {

inline void WriteOutputAsItComes() {
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

}  // namespace koval::test
