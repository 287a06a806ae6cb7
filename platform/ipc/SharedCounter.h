#pragma once
// A 64-bit counter in POSIX shared memory that every process of this user on this machine sees:
// writers count their changes, readers compare what they read with what they saw before.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::ipc {

class SharedCounter {
 public:
  explicit SharedCounter(std::string_view name);
  ~SharedCounter();
  SharedCounter(const SharedCounter&) = delete;
  SharedCounter& operator=(const SharedCounter&) = delete;

  // False when the shared memory could not be had; the counter then never tells of no change.
  bool IsShared() const { return value_ != nullptr; }
  uint64_t Value() const;
  void Increment();

 private:
  uint64_t* value_ = nullptr;
};

}  // namespace koval::ipc
