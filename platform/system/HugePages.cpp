/*
 * Asks the kernel for huge pages inside a buffer and ignores a refusal.
 */
#include "platform/system/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace koval::sys {
namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

}  // namespace

void AdviseHugePages(void* room, size_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(room);
  // Rounded inward: 3 MiB starting at 1 MiB advises 2 to 4 MiB.
  const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (start + bytes) & ~(kHugePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace koval::sys
