#pragma once
// What a preview of a definition knows, without widgets: the module Tradedesk makes of the
// definition (its kind, name, source and print settings, as the module menus read them), so that
// the preview can open the very window Tradedesk opens for it.
#include <cstdint>
#include <optional>
#include <string>

#include "client/shell/ModuleRecord.h"

namespace koval::designer {

class PreviewModel {
 public:
  // The module of the definition; false after telling the implementer why there is none (a
  // failed call has been told by the reader, a definition Tradedesk offers no module of is told
  // "读取数据失败!").
  bool Load(int32_t tableId);

  // The login date of the workstation's Tradedesk session, which the windows take for today's
  // bills; nullopt after telling that the session row could not be read.
  static std::optional<std::string> SessionLoginDate();

  const client::ModuleRecord& Record() const { return record_; }
  bool Loaded() const { return loaded_; }
  // Whether Tradedesk's library of the kind is there to show it; else the text that says so.
  bool WindowAvailable() const;
  std::string MissingWindowText() const;

 private:
  client::ModuleRecord record_;
  bool loaded_ = false;
};

}  // namespace koval::designer
