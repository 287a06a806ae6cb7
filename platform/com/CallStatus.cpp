/*
 * Tracks the innermost call per thread; each scope restores the outer one when it ends, so
 * FailCall marks only the innermost.
 */
#include "platform/com/CallStatus.h"

namespace koval::com {
namespace {

thread_local CallStatus* current = nullptr;

}  // namespace

CallScope::CallScope(CallStatus* status) : status_(status ? status : &own_), outer_(current) {
  *status_ = CallStatus::Succeeded;
  current = status_;
}

CallScope::~CallScope() {
  current = outer_;
}

void FailCall() {
  if (current) *current = CallStatus::Failed;
}

}  // namespace koval::com
