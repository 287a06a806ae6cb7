#pragma once
// A late-bound driver of a component object: created by ProgID, its methods called by name as an
// automation driver calls them. For objects of programs outside the system, whose interfaces the
// client does not compile against.
#include <initializer_list>
#include <string_view>

#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Variant.h"

namespace koval::client {

class DispatchDriver {
 public:
  // False when the object cannot be created (nothing is told here).
  bool CreateDispatch(std::string_view progId);
  bool connected() const { return object_ != nullptr; }
  void ReleaseDispatch() { object_.reset(); }

  // The method's answer; empty when the driver is not connected or the object has no such
  // method or cannot take the arguments.
  Variant Invoke(std::string_view method, std::initializer_list<Variant> args);
  // Whether the latest Invoke did not complete: no object, no such method, arguments it cannot
  // take, or the object failed the call.
  bool Failed() const { return status_ == com::CallStatus::Failed; }

 private:
  com::ObjectPtr object_;
  com::CallStatus status_ = com::CallStatus::Succeeded;
};

}  // namespace koval::client
