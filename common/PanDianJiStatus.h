#pragma once
// The statuses the stocktaking terminal's library answers, and the text shown for each; a
// transfer that fails shows its text followed by ",操作被终止!". Both sides of a transfer (the
// server's import and the product window's export) show the same texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval {

inline std::string_view PanDianJiStatusText(int32_t status) {
  static constexpr std::string_view kTexts[] = {
      "通讯超时",       "链路错误",           "数据包过长",       "通讯口未打开",
      "非法波特率",     "通讯被取消",         "外部文件名不匹配", "外部文件未打开",
      "外部文件被截断", "外部文件已经被打开", "非法文件名",       "打开通讯口错误",
      "错误",           "读文件错误",         "写文件错误",       "请输入源文件名",
  };
  const int32_t index = -status - 1;
  return index >= 0 && index < static_cast<int32_t>(std::size(kTexts)) ? kTexts[index]
                                                                       : std::string_view();
}

// What is shown when a transfer ends with a status other than 0.
inline std::string PanDianJiFailureText(int32_t status) {
  return std::string(PanDianJiStatusText(status)) + ",操作被终止!";
}

}  // namespace koval
