#include "platform/ui/MessageHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace koval::ui {
namespace {

using namespace std::chrono_literals;

void WaitFor(const std::atomic<bool>& flag) {
  while (!flag) std::this_thread::sleep_for(1ms);
}

// Two windows of one process may save at once, each with its waiting program: a message of the
// one runs the other's act while the other may be going.
TEST(BeforeMessages, AnOwnerGoingOnAnotherThreadWaitsForItsRunningActToFinish) {
  MessageRecorder recorder;
  std::atomic<bool> started = false, release = false, finished = false, dropped = false;
  auto before = std::make_unique<BeforeMessages>([&] {
    started = true;
    WaitFor(release);
    finished = true;
  });
  std::thread shower([] { ShowMessage("提示", "保存成功!"); });
  bool actDoneWhenDropped = false;
  std::thread dropper([&] {
    WaitFor(started);
    before.reset();
    actDoneWhenDropped = finished;
    dropped = true;
  });
  WaitFor(started);
  // Give the owner every chance to go while its act still runs.
  for (int i = 0; i < 200 && !dropped; ++i) std::this_thread::sleep_for(1ms);
  release = true;
  shower.join();
  dropper.join();
  EXPECT_TRUE(actDoneWhenDropped);
  EXPECT_EQ(recorder.Count(), 1u);
}

TEST(BeforeMessages, AnActRunsBeforeEveryMessageOnlyWhileItsOwnerLives) {
  MessageRecorder recorder;
  int runs = 0;
  {
    BeforeMessages before([&] { ++runs; });
    ShowMessage("提示", "一");
    ShowMessage("提示", "二");
  }
  ShowMessage("提示", "三");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(recorder.Count(), 3u);
}

}  // namespace
}  // namespace koval::ui
