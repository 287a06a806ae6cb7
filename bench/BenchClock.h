#pragma once
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace koval::bench {

// Microseconds per call of fn, over n calls after a few warm-up calls.
template <class Fn>
double MicrosPerCall(int n, Fn&& fn) {
  for (int i = 0; i < 5; ++i) fn();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) fn();
  std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / n;
}

// A memory figure of this process from /proc/self/status ("VmHWM:", "VmRSS:"), in bytes.
inline long long StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long long kb = 0;
  while (status >> key) {
    if (key == field) {
      status >> kb;
      return kb * 1024;
    }
    std::getline(status, key);
  }
  return 0;
}

inline long long PeakResidentBytes() {
  return StatusBytes("VmHWM:");
}
inline long long ResidentBytes() {
  return StatusBytes("VmRSS:");
}

}  // namespace koval::bench
