// The Booksetup library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/admin/booksetup/CreateDatabase.h"

namespace koval::booksetup {
namespace {

const com::ServerModule& BooksetupModule() {
  static const com::ServerModule module{"Booksetup",
                                        {
                                            com::Class<CreateDatabase>("CreateDatabase"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::booksetup

KOVAL_SERVER_EXPORTS(koval::booksetup::BooksetupModule)
