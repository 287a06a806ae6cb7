#pragma once
// A change another session makes reaches this process a moment later: what is expected is asked
// again until it holds, or until a deadline passes.
#include <chrono>
#include <functional>
#include <thread>

namespace koval::test {

// True once `done` holds, false when it still did not after `within`.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds within = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    // Asked again after a short pause rather than in a tight loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace koval::test
