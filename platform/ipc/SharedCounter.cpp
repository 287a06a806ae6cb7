/*
 * Maps one 64-bit integer of a named shared memory object and reads or raises it atomically; when
 * a step of the constructor fails, value_ stays null, Value answers 0 and Increment does nothing.
 */
#include "platform/ipc/SharedCounter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace koval::ipc {

SharedCounter::SharedCounter(std::string_view name) {
  // One object per user: a counter others could write would be no assurance.
  std::string object = "/koval-" + std::string(name) + "-" + std::to_string(getuid());
  int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st {};
  // A new object has size 0 and is grown to eight zero bytes, so counting starts at 0; one already
  // large enough keeps its count.
  bool sized = fstat(fd, &st) == 0 && (st.st_size >= static_cast<off_t>(sizeof(uint64_t)) ||
                                       ftruncate(fd, sizeof(uint64_t)) == 0);
  void* memory = sized ? mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (memory != MAP_FAILED) value_ = static_cast<uint64_t*>(memory);
}

// Only the mapping goes; the object keeps its name and its count for the next process that opens
// it.
SharedCounter::~SharedCounter() {
  if (value_) munmap(value_, sizeof(uint64_t));
}

uint64_t SharedCounter::Value() const {
  return value_ ? std::atomic_ref<uint64_t>(*value_).load() : 0;
}

void SharedCounter::Increment() {
  if (value_) std::atomic_ref<uint64_t>(*value_).fetch_add(1);
}

}  // namespace koval::ipc
