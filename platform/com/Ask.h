#pragma once
// One call through an object of the middle tier with its status read: the answer of a call that
// completed, or nothing when the server failed it, so that a failed call's answer is never taken
// for one. The one place outside the servers that reads a call's status; a window asks through
// client/widgets/ServerAsk.h, which tells the operator besides.
//
//   auto answer = com::Ask(database, [&](IDataBase& d) { return d.HostInfo(hostId); });
//   if (!answer) ...                   // the call did not complete
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/com/Object.h"

namespace koval::com {

// A call's answer, or whether a call that answers nothing completed.
template <class Call, class I>
using AskAnswer = std::conditional_t<std::is_void_v<std::invoke_result_t<Call, I&>>, bool,
                                     std::optional<std::invoke_result_t<Call, I&>>>;

// Nothing (false) when there is no object or the call failed.
template <class I, class Call>
AskAnswer<Call, I> Ask(const Ref<I>& object, Call&& call) {
  using Answer = std::invoke_result_t<Call, I&>;
  if (!object) return AskAnswer<Call, I>{};
  if constexpr (std::is_void_v<Answer>) {
    {
      // The call runs through the reference, which records its status when it ends.
      auto through = object.operator->();
      std::forward<Call>(call)(*through.operator->());
    }
    return !object.Failed();
  } else {
    std::optional<Answer> answer;
    {
      auto through = object.operator->();
      answer.emplace(std::forward<Call>(call)(*through.operator->()));
    }
    if (object.Failed()) return std::nullopt;
    return answer;
  }
}

}  // namespace koval::com
