#pragma once
// A message read with its icon, as a person sees the box: "信息: 保存成功!", "警告: 结账失败!".
// A success is told with the information icon; a warning says something went wrong or is left.
//
//   EXPECT_EQ(test::WithIcons(messages_.Messages()), Lines{"信息: 审核成功!"});
#include <string>
#include <vector>

#include "platform/ui/MessageHook.h"

namespace koval::test {

inline std::string IconWord(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::Information:
      return "信息";
    case ui::MessageIcon::Warning:
      return "警告";
    case ui::MessageIcon::Error:
      return "错误";
    case ui::MessageIcon::Question:
      return "询问";
    case ui::MessageIcon::None:
      break;
  }
  return "无";
}

inline std::vector<std::string> WithIcons(const std::vector<ui::Message>& messages) {
  std::vector<std::string> read;
  for (const ui::Message& message : messages)
    read.push_back(IconWord(message.icon) + ": " + message.text);
  return read;
}

}  // namespace koval::test
