#pragma once
// The one way a window asks the middle tier. The object is created by its ProgID for one
// operation and released after it; each call's status is read, so a call that did not complete
// answers nothing and is never taken for an answer. Each failure is told by the words the caller
// names: the creation's (most often "创建中间层组件失败!"), and the call's, which by default are
// none, since the server has told the operator why (common/serverframe/MethodFrame.h); a window
// that adds its own ("读取数据失败!") names it.
//
//   ServerAsk<IEnter> enter("gatehouse.Enter");
//   if (!enter) return;                            // the operator has been told
//   auto answer = enter([&](IEnter& e) { return e.SingleZtInformation(ztId); });
//   if (!answer) return;                           // the call failed; told as named
//
//   // One call, object and all: nothing when either failed.
//   auto answer = AskServer<ITree>("billcore.Tree", [&](ITree& t) { return t.FillTree(id); });
#include <string_view>
#include <utility>

#include "client/widgets/ServerObject.h"
#include "platform/com/Ask.h"
#include "platform/com/Object.h"

namespace koval::client {

// What the window tells when a call fails; CallFailure::Silent() when the server has told it.
using CallFailure = CreationFailure;

template <class Call, class I>
using AskAnswer = com::AskAnswer<Call, I>;

// One call through an object already made: its answer, or nothing (false) after telling
// `onCall` when its status says it failed; nothing, told no more, when there is no object.
template <class I, class Call>
AskAnswer<Call, I> AskThrough(const com::Ref<I>& object, Call&& call,
                              const CallFailure& onCall = CallFailure::Silent()) {
  if (!object) return AskAnswer<Call, I>{};
  AskAnswer<Call, I> answer = com::Ask(object, std::forward<Call>(call));
  if (!answer) TellCreationFailed(onCall);
  return answer;
}

// An object of the middle tier for one operation, asked call by call.
template <class I>
class ServerAsk {
 public:
  explicit ServerAsk(std::string_view progId, const CreationFailure& onCreate = {},
                     CallFailure onCall = CallFailure::Silent())
      : object_(CreateServerObject<I>(progId, onCreate)), onCall_(std::move(onCall)) {}

  // Whether the object was made (when not, the operator has been told).
  explicit operator bool() const { return static_cast<bool>(object_); }

  template <class Call>
  AskAnswer<Call, I> operator()(Call&& call) const {
    return AskThrough(object_, std::forward<Call>(call), onCall_);
  }

  // Lets the object go before the end of the scope, for a caller that goes on without it.
  void Release() { object_ = {}; }

 private:
  com::Ref<I> object_;
  CallFailure onCall_;
};

// One call on an object made for it: its answer, or nothing after telling the failure as named.
template <class I, class Call>
AskAnswer<Call, I> AskServer(std::string_view progId, Call&& call,
                             const CreationFailure& onCreate = {},
                             const CallFailure& onCall = CallFailure::Silent()) {
  return ServerAsk<I>(progId, onCreate, onCall)(std::forward<Call>(call));
}

}  // namespace koval::client
