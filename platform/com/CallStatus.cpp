#include "platform/com/CallStatus.h"

namespace koval::com {
namespace {

thread_local CallStatus current = CallStatus::Succeeded;

}  // namespace

CallScope::CallScope() : outer_(current) {
  current = CallStatus::Succeeded;
}

CallScope::~CallScope() {
  current = outer_;
}

CallStatus CallScope::Status() const {
  return current;
}

void FailCall() {
  current = CallStatus::Failed;
}

}  // namespace koval::com
