// Cases that end their program in every way a case can, for the supervisor's own test: run only
// by that test, never registered with ctest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(Supervised, PassesFirst) {}

TEST(Supervised, FailsAnExpectation) { EXPECT_EQ(1, 2); }

TEST(Supervised, Aborts) { std::abort(); }

#if defined(__SANITIZE_ADDRESS__)
#define KOVAL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVAL_ADDRESS_SANITIZER 1
#endif
#endif

TEST(Supervised, ReadsFreedMemory) {
#ifdef KOVAL_ADDRESS_SANITIZER
  auto* freed = new int(7);
  delete freed;
  volatile int read = *freed;
  (void)read;
#else
  GTEST_SKIP() << "built without AddressSanitizer";
#endif
}

TEST(Supervised, ExitsMidway) { std::exit(0); }

TEST(Supervised, Hangs) {
  for (;;) pause();
}

TEST(Supervised, PassesLast) {}

}  // namespace
