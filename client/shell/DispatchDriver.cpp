#include "client/shell/DispatchDriver.h"

#include <vector>

#include "platform/com/Dispatch.h"

namespace koval::client {

bool DispatchDriver::CreateDispatch(std::string_view progId) {
  object_ = com::CreateObject(progId);
  return connected();
}

Variant DispatchDriver::Invoke(std::string_view method, std::initializer_list<Variant> args) {
  status_ = com::CallStatus::Failed;
  if (!object_) return {};
  try {
    return object_->Dispatch().Invoke(*object_, method, std::vector<Variant>(args), &status_);
  } catch (const com::DispatchError&) {
    status_ = com::CallStatus::Failed;
    return {};
  }
}

}  // namespace koval::client
