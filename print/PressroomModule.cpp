// The Pressroom library's object map and exported entry points.
#include "platform/com/ServerModule.h"
#include "print/CShow.h"

namespace koval::pressroom {
namespace {

const com::ServerModule& PressroomModule() {
  static const com::ServerModule module{"Pressroom", {com::Class<CShow>("Show")}};
  return module;
}

}  // namespace
}  // namespace koval::pressroom

KOVAL_SERVER_EXPORTS(koval::pressroom::PressroomModule)
