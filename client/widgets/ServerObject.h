#pragma once
// How a client window reaches the middle tier: it creates the server object for one call by its
// ProgID and releases it after; when the object cannot be created it tells the operator (each
// caller names its own text, most often "创建中间层组件失败!") and abandons the operation.
//
//   auto info = CreateServerObject<ICNewInfo>("gatehouse.cnewinfo");
//   if (!info) return;                 // the operator has been told
//   Variant answer = info->DelInfo(computerName);
#include <string>
#include <string_view>

#include "platform/com/CreateObject.h"
#include "platform/com/Variant.h"
#include "platform/ui/MessageHook.h"

namespace koval::client {

inline constexpr std::string_view kCreateServerFailed = "创建中间层组件失败!";

// What the operator is told when an object cannot be created.
struct CreationFailure {
  std::string text{kCreateServerFailed};
  ui::MessageIcon icon = ui::MessageIcon::Error;
  std::string caption = "提示";
  bool silent = false;

  // The calls that show nothing when they fail.
  static CreationFailure Silent() { return CreationFailure{.silent = true}; }
  static CreationFailure Text(std::string text, ui::MessageIcon icon = ui::MessageIcon::Error) {
    return CreationFailure{.text = std::move(text), .icon = icon};
  }
};

void TellCreationFailed(const CreationFailure& failure);

template <class I>
com::Ref<I> CreateServerObject(std::string_view progId, const CreationFailure& failure = {}) {
  com::Ref<I> object = com::CreateInstance<I>(progId);
  if (!object) TellCreationFailed(failure);
  return object;
}

}  // namespace koval::client
