#pragma once
// While it stands, the programs a test starts look for leaks when they end (the test command
// leaves that out for its cost): under the sanitizers a leak then ends such a program with a
// report and a failing status. Elsewhere it changes nothing.
#include <cstdlib>
#include <string>

namespace koval::test {

class LeaksLookedFor {
 public:
  LeaksLookedFor() {
    const char* options = std::getenv("ASAN_OPTIONS");
    had_ = options != nullptr;
    if (had_) before_ = options;
    ::setenv("ASAN_OPTIONS", ((had_ ? before_ + ":" : "") + "detect_leaks=1").c_str(), 1);
  }
  ~LeaksLookedFor() {
    if (had_)
      ::setenv("ASAN_OPTIONS", before_.c_str(), 1);
    else
      ::unsetenv("ASAN_OPTIONS");
  }
  LeaksLookedFor(const LeaksLookedFor&) = delete;
  LeaksLookedFor& operator=(const LeaksLookedFor&) = delete;

 private:
  bool had_ = false;
  std::string before_;
};

}  // namespace koval::test
