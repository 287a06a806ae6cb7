/*
 * Checks that a named mutex has one holder at a time, within a process and across processes, and
 * that its name comes free when the holder is destroyed or killed. Lock files lie in the folder
 * KOVAL_RUNTIME_DIR names, which the fixture makes anew for each test. Tests across processes pair
 * StartHolder, which returns once the child has reported on taking the name, with Kill, which
 * waits until the child is gone before the name is tried again.
 */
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
    // Static, so the mutex outlives the lambda and stays held while the child pauses; a plain
    // local would release the name on return, before the parent looks.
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
  // mkdtemp made the folder 0700; 0755 lets group and others enter it. The refusal must come
  // before a lock file is made.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  EXPECT_EQ(NamedMutex("Nadrelrun-2005").state(), State::Failed);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Nadrelrun-2005.lock"));
}

TEST_F(NamedMutexTest, AskingWhetherANameIsHeldNeverMakesNorTakesIt) {
  // Never taken: asking leaves no lock file behind.
  EXPECT_EQ(NamedMutex::IsHeld("bbobrdgu-1383"), false);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "bbobrdgu-1383.lock"));

  auto holder = std::make_unique<NamedMutex>("bbobrdgu-1383");
  ASSERT_TRUE(holder->owned());
  EXPECT_EQ(NamedMutex::IsHeld("bbobrdgu-1383"), true);
  EXPECT_EQ(NamedMutex::IsHeld("bbobrdgu-1384"), false);
  // Asking opened and closed the file: the holder still has it.
  EXPECT_EQ(NamedMutex("bbobrdgu-1383").state(), State::AlreadyExists);
  holder.reset();
  EXPECT_EQ(NamedMutex::IsHeld("bbobrdgu-1383"), false);
  // Asking did not take the name: the next holder gets it.
  EXPECT_EQ(NamedMutex("bbobrdgu-1383").state(), State::Owned);
}

TEST_F(NamedMutexTest, ANameHeldByAnotherProcessIsHeldUntilItDies) {
  pid_t child = StartHolder([] {
    static NamedMutex held("bbobrdgu-1383");
    return held.owned();
  });
  EXPECT_EQ(NamedMutex::IsHeld("bbobrdgu-1383"), true);
  Kill(child);
  EXPECT_EQ(NamedMutex::IsHeld("bbobrdgu-1383"), false);
}

TEST_F(NamedMutexTest, AFolderOthersCanEnterCannotBeAsked) {
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  // Neither true nor false: the empty optional keeps "cannot tell" apart from "not held".
  EXPECT_EQ(NamedMutex::IsHeld("Nadrelrun-2005"), std::nullopt);
}

}  // namespace
}  // namespace koval::ipc
