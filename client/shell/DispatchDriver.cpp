/*
 * Creates a component object by ProgID and calls its methods by name. Invoke and Ask both go
 * through Call, which reduces each attempt to one Outcome; Ask turns that into an answer or a
 * message, while Invoke drops it. Calls made before a successful CreateDispatch, or after
 * ReleaseDispatch, reach no object and give nothing.
 */
#include "client/shell/DispatchDriver.h"

#include <vector>

#include "platform/com/CallStatus.h"
#include "platform/com/Dispatch.h"
#include "platform/ui/MessageHook.h"

namespace koval::client {

bool DispatchDriver::CreateDispatch(std::string_view progId, const CreationFailure& onCreate) {
  object_ = com::CreateObject(progId);
  if (!connected()) TellCreationFailed(onCreate);
  return connected();
}

Variant DispatchDriver::Call(std::string_view method, std::initializer_list<Variant> args,
                             Outcome& outcome) {
  outcome = Outcome::NotConnected;
  if (!object_) return {};
  try {
    // Starts as Failed, so a status that Invoke leaves unset is not taken for an answer.
    com::CallStatus status = com::CallStatus::Failed;
    Variant answer =
        object_->Dispatch().Invoke(*object_, method, std::vector<Variant>(args), &status);
    outcome = status == com::CallStatus::Failed ? Outcome::Failed : Outcome::Answered;
    return answer;
  } catch (const com::DispatchError&) {
    // Only a DispatchError becomes NotMade; other exceptions pass on to the caller.
    outcome = Outcome::NotMade;
    return {};
  }
}

void DispatchDriver::Invoke(std::string_view method, std::initializer_list<Variant> args) {
  Outcome outcome;
  Call(method, args, outcome);
}

std::optional<Variant> DispatchDriver::Ask(std::string_view method,
                                           std::initializer_list<Variant> args,
                                           const CallFailure& onCall) {
  Outcome outcome;
  Variant answer = Call(method, args, outcome);
  switch (outcome) {
    case Outcome::Answered:
      return answer;
    case Outcome::NotMade:
      ui::ShowMessage("提示", CallNotMadeText(method), ui::MessageIcon::Error);
      break;
    case Outcome::Failed:
      TellCreationFailed(onCall);
      break;
    case Outcome::NotConnected:
      break;
  }
  return std::nullopt;
}

std::string CallNotMadeText(std::string_view method) {
  return "调用中间层组件失败: " + std::string(method);
}

}  // namespace koval::client
