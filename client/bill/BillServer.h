#pragma once
// The middle tier as the bill window reaches it. Each object is created by its ProgID for one
// operation and released after it; when it cannot be created the operator is told in the
// caller's words and the operation is abandoned. Every call is counted, and its status is read:
// a call that did not complete answers nothing, so a failed call is never taken for an answer and
// the bill on screen stays as it is. The server has told the operator why, by the one rule of its
// frame (common/serverframe/MethodFrame.h): its own refusal as it stands, "网络异常,请稍后重试!"
// only for a connection failure; the window adds nothing of its own.
//
//   auto bills = server.Open<IBillTable>(kBillTable, "创建中间层组件失败");
//   if (!bills) return;
//   auto number = server.Ask(bills, [&](IBillTable& b) { return b.billid(tableId); });
//   if (!number) return;               // the operator has been told
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/widgets/ServerAsk.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace koval::client {

inline constexpr std::string_view kBillTable = "billcore.BillTable";
inline constexpr std::string_view kShowTable = "billcore.ShowTable";
inline constexpr std::string_view kShowTitle = "billcore.ShowTitle";
inline constexpr std::string_view kTree = "billcore.Tree";
inline constexpr std::string_view kCreateDD = "billcore.CreateDD";
inline constexpr std::string_view kMonthSettle = "billcore.MonthSettle";
inline constexpr std::string_view kSaveBillMoBan = "billcore.SaveBillMoBan";
inline constexpr std::string_view kSetEmployee = "staffrights.SetEmployee";

inline constexpr std::string_view kCreateFailed = "创建中间层组件失败";

class BillServer {
 public:
  template <class I>
  com::Ref<I> Open(std::string_view progId, std::string_view failureText = kCreateFailed,
                   ui::MessageIcon icon = ui::MessageIcon::Error) const {
    return CreateServerObject<I>(progId, CreationFailure::Text(std::string(failureText), icon));
  }
  template <class I>
  com::Ref<I> OpenSilently(std::string_view progId) const {
    return CreateServerObject<I>(progId, CreationFailure::Silent());
  }

  // The answer of one call; nothing when its status says it failed (the server has told the
  // operator why).
  template <class I, class Call>
  std::optional<Variant> Ask(const com::Ref<I>& object, Call&& call) {
    ++calls_;
    return AskThrough(object, [&](I& o) -> Variant { return call(o); });
  }
  // An answer read as a 32-bit integer (0 for another answer); nothing when the call failed.
  template <class I, class Call>
  std::optional<int32_t> AskInt(const com::Ref<I>& object, Call&& call) {
    std::optional<Variant> answer = Ask(object, std::forward<Call>(call));
    if (!answer) return std::nullopt;
    return answer->isInt() ? answer->asInt() : 0;
  }

  // Middle-tier calls made so far.
  int64_t Calls() const { return calls_; }

 private:
  int64_t calls_ = 0;
};

}  // namespace koval::client
