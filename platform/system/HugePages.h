#pragma once
// Memory a process takes for the first time costs a fault of the kernel at every page it
// touches, which for an answer of hundreds of megabytes costs more than writing it. Where room
// about to be written spans whole huge pages, the kernel is asked to back it with them: a fault
// every two megabytes instead of every four kilobytes.
#include <cstddef>

namespace koval::sys {

// Advice only: where the kernel declines it the pages come one by one, as they would anyway.
void AdviseHugePages(void* room, size_t bytes);

}  // namespace koval::sys
