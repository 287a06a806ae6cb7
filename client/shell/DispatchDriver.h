#pragma once
// A late-bound driver of a component object: created by ProgID, its methods called by name as an
// automation driver calls them. For objects of programs outside the system, whose interfaces the
// client does not compile against. A call whose answer counts is asked as ServerAsk asks the
// system's own objects (client/widgets/ServerAsk.h): its status is read here alone, and a call
// that did not complete answers nothing. A call the object failed is told in the words the
// caller names (by default none: the object's frame has told why); a call that could not be made
// at all, the object having no such method or taking no such arguments, is a fault nothing else
// tells, and is told here, naming the method.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "client/widgets/ServerAsk.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Variant.h"

namespace koval::client {

class DispatchDriver {
 public:
  // False when the object cannot be created, after telling `onCreate` (by default nothing).
  bool CreateDispatch(std::string_view progId,
                      const CreationFailure& onCreate = CreationFailure::Silent());
  bool connected() const { return object_ != nullptr; }
  void ReleaseDispatch() { object_.reset(); }

  // The method called for its effect alone: neither its answer nor whether it completed is read.
  void Invoke(std::string_view method, std::initializer_list<Variant> args);
  // The method's answer; nothing when the call did not complete: the driver not connected (told
  // when it was created), the call not made (told here), or failed by the object (told by
  // `onCall`).
  std::optional<Variant> Ask(std::string_view method, std::initializer_list<Variant> args,
                             const CallFailure& onCall = CallFailure::Silent());

 private:
  enum class Outcome { Answered, NotConnected, NotMade, Failed };
  Variant Call(std::string_view method, std::initializer_list<Variant> args, Outcome& outcome);

  com::ObjectPtr object_;
};

// What the operator is told of a call that could not be made.
std::string CallNotMadeText(std::string_view method);

}  // namespace koval::client
