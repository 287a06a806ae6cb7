// The message hook's scopes: a recorder records while it lives and puts back the handler it
// replaced; an act runs before every message while its owner lives.
#include "platform/ui/MessageHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
