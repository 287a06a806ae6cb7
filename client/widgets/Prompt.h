#pragma once
// The client's message box: caption "提示" unless a window says otherwise.
#include <string>

#include "platform/ui/MessageHook.h"

namespace koval::client {

inline ui::MessageResult Prompt(const std::string& text, ui::MessageIcon icon,
                                ui::MessageButtons buttons = ui::MessageButtons::Ok) {
  return ui::ShowMessage("提示", text, icon, buttons);
}

// A text typed into a lookup cell that names no item: the operator is told which, and the text
// stays for him to change.
inline void RefuseUnknown(const std::string& typed) {
  Prompt("没有找到[" + typed + "],请重新输入!", ui::MessageIcon::Warning);
}

// Why a command did nothing.
inline void Refuse(const std::string& text, ui::MessageIcon icon = ui::MessageIcon::Warning) {
  Prompt(text, icon);
}

}  // namespace koval::client
