/*
 * Keeps typed cells as a list with at most one entry per column, sorted by column, and asks the
 * yes/no question before they are dropped.
 */
#include "client/master/OfferedRow.h"

#include <algorithm>

#include "client/widgets/Prompt.h"

namespace koval::client::master {

void OfferedRow::Hold(int col, std::string text, int32_t chosenId) {
  // The old entry goes first, so retyping replaces it and an empty text clears it.
  std::erase_if(held_, [col](const Held& held) { return held.col == col; });
  if (text.empty()) return;
  held_.push_back({col, std::move(text), chosenId});
  std::sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.col < b.col; });
}

bool GiveUpUnnamedRow(std::string_view nameHeading) {
  return Prompt("新增的一行还没有输入[" + std::string(nameHeading) +
                    "],不能保存。要放弃这一行已录入的内容吗?\n选\"否\"回到这一行输入[" +
                    std::string(nameHeading) + "]。",
                ui::MessageIcon::Question, ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

}  // namespace koval::client::master
