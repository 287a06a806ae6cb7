#pragma once
// What a caller on a workstation without a live login reads, however many calls it makes: the
// login ended, told once.
#include <string>
#include <vector>

#include "common/serverframe/MethodFrame.h"
#include "platform/ui/MessageHook.h"

namespace koval::test {

inline std::vector<std::string> MessageTexts(const ui::MessageRecorder& messages) {
  std::vector<std::string> texts;
  for (const ui::Message& m : messages.Messages()) texts.push_back(m.text);
  return texts;
}

inline std::vector<std::string> LoginEndedOnce() {
  return {server::kSessionEnded};
}

}  // namespace koval::test
