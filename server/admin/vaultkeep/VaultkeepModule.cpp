// The Vaultkeep library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/admin/vaultkeep/Database.h"

namespace koval::vaultkeep {
namespace {

const com::ServerModule& VaultkeepModule() {
  static const com::ServerModule module{"Vaultkeep",
                                        {
                                            com::Class<Database>("Database"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::vaultkeep

KOVAL_SERVER_EXPORTS(koval::vaultkeep::VaultkeepModule)
