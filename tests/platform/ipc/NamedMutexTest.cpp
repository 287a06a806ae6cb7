#include "platform/ipc/NamedMutex.h"

#include <sys/stat.h>

#include "tests/platform/ipc/RuntimeFolderFixture.h"

namespace koval::ipc {
namespace {

using State = NamedMutex::State;
using NamedMutexTest = RuntimeFolderTest;

TEST_F(NamedMutexTest, OneHolderAtATimeAndTheNameIsFreeAgainOnceReleased) {
  auto first = std::make_unique<NamedMutex>("Nadrelrun-2005");
  EXPECT_EQ(first->state(), State::Owned);
  EXPECT_EQ(NamedMutex("Nadrelrun-2005").state(), State::AlreadyExists);
  // Another name is another mutex.
  EXPECT_EQ(NamedMutex("Nadrel-2005").state(), State::Owned);
  first.reset();
  EXPECT_EQ(NamedMutex("Nadrelrun-2005").state(), State::Owned);
}

TEST_F(NamedMutexTest, AHolderThatDiesReleasesTheName) {
  pid_t child = StartHolder([] {
    static NamedMutex held("Nadrelrun-2005");
    return held.owned();
  });
  EXPECT_EQ(NamedMutex("Nadrelrun-2005").state(), State::AlreadyExists);
  Kill(child);
  EXPECT_EQ(NamedMutex("Nadrelrun-2005").state(), State::Owned);
}

TEST_F(NamedMutexTest, EachRuntimeFolderHasItsOwnNames) {
  NamedMutex here("Nadrel-2005");
  ASSERT_TRUE(here.owned());
  setenv("KOVAL_RUNTIME_DIR", MakeFolder().c_str(), 1);
  EXPECT_EQ(NamedMutex("Nadrel-2005").state(), State::Owned);
}

TEST_F(NamedMutexTest, AFolderOthersCanEnterIsNotUsed) {
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  EXPECT_EQ(NamedMutex("Nadrelrun-2005").state(), State::Failed);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Nadrelrun-2005.lock"));
}

}  // namespace
}  // namespace koval::ipc
