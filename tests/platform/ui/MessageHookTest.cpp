// The message hook's scopes: a recorder records while it lives and puts back the handler it
// replaced; an act runs before every message while its owner lives.
#include "platform/ui/MessageHook.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace koval::ui {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> Texts(const MessageRecorder& recorder) {
  std::vector<std::string> texts;
  for (const Message& message : recorder.Messages()) texts.push_back(message.text);
  return texts;
}

// Two recorders that end out of the order they began in: each records while it lives, and a
// message after both reaches the handler the first replaced, never a recorder that is gone.
TEST(MessageHook, RecordersEndingOutOfOrderLeaveNoHandlerOfAnEndedOne) {
  std::vector<std::string> reachedBase;
  MessageHandler before = SetMessageHandler([&reachedBase](const Message& message) {
    reachedBase.push_back(message.text);
    return MessageResult::Ok;
  });
  auto first = std::make_unique<MessageRecorder>();
  auto second = std::make_unique<MessageRecorder>(MessageResult::Yes);
  EXPECT_EQ(ShowMessage("提示", "一", MessageIcon::Question, MessageButtons::YesNo),
            MessageResult::Yes);
  first.reset();
  ShowMessage("提示", "二");
  EXPECT_EQ(Texts(*second), (std::vector<std::string>{"一", "二"}));
  second.reset();
  ShowMessage("提示", "三");
  EXPECT_EQ(reachedBase, std::vector<std::string>{"三"});
  SetMessageHandler(std::move(before));
}

void WaitFor(const std::atomic<bool>& flag) {
  while (!flag) std::this_thread::sleep_for(1ms);
}

// Whether thread `tid` of this process is blocked on a lock or a condition (a futex wait) now.
bool BlockedOnLock(pid_t tid) {
  std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  file >> number;
  return number == SYS_futex;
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
  std::atomic<pid_t> dropperTid = 0;
  std::thread dropper([&] {
    dropperTid = gettid();
    WaitFor(started);
    before.reset();
    actDoneWhenDropped = finished;
    dropped = true;
  });
  WaitFor(started);
  // The act runs on until the owner has gone, or is held waiting for it (it waits for nothing
  // else once the act started).
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!dropped && !(dropperTid != 0 && BlockedOnLock(dropperTid)) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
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
