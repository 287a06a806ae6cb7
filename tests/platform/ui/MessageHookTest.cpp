// The message hook's scopes: a recorder records while it lives and puts back the handler it
// replaced.
#include "platform/ui/MessageHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace koval::ui {
namespace {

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

}  // namespace
}  // namespace koval::ui
