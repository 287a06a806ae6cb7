#pragma once
// What the benchmarks share: clocks, memory figures, the size argument, side-by-side rounds and
// the figure lines scripts/bench.sh reads to print a path's growth between two sizes.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

template <class Fn>
double MillisOf(Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The milliseconds a side of a comparison takes: a side that returns a number has timed the part
// of its work that counts itself.
template <class Side>
double SideMillis(Side& side) {
  if constexpr (std::is_same_v<std::invoke_result_t<Side&>, double>)
    return side();
  else
    return MillisOf(side);
}

// The medians of a's and b's times (milliseconds) over `rounds` rounds, a and b in turn in each
// round so that both meet the same load of the shared machine.
template <class A, class B>
std::pair<double, double> InTurns(int rounds, A&& a, B&& b) {
  std::vector<double> first, second;
  for (int round = 0; round < rounds; ++round) {
    first.push_back(SideMillis(a));
    second.push_back(SideMillis(b));
  }
  return {Median(first), Median(second)};
}

// The size a benchmark is run at: its first argument, else `fallback`.
inline long SizeArgument(int argc, char** argv, long fallback) {
  if (argc < 2) return fallback;
  const long size = std::atol(argv[1]);
  if (size <= 0) {
    std::fprintf(stderr, "%s: the size must be a positive number, not %s\n", argv[0], argv[1]);
    std::exit(2);
  }
  return size;
}

// A figure of a hot path for scripts/bench.sh: "figure <key> <value> <unit>". The script runs a
// benchmark at two sizes and prints each key's growth between them.
inline void Figure(const std::string& key, double value, const char* unit) {
  std::printf("figure %s %.6g %s\n", key.c_str(), value, unit);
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
// Starts the peak resident size (VmHWM) over from the resident size now, so that the peak of one
// step can be read apart from the steps before it.
inline void RestartPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}
inline long long ResidentBytes() {
  return StatusBytes("VmRSS:");
}
// The bytes this process's allocations hold now (freed memory the allocator keeps not counted).
inline long long AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

}  // namespace koval::bench
