// The Pressroom library's object map and exported entry points. The print object joins the map
// with the print dialog that it runs.
#include "platform/com/ServerModule.h"

namespace koval::pressroom {
namespace {

const com::ServerModule& PressroomModule() {
  static const com::ServerModule module{"Pressroom", {}};
  return module;
}

}  // namespace
}  // namespace koval::pressroom

KOVAL_SERVER_EXPORTS(koval::pressroom::PressroomModule)
