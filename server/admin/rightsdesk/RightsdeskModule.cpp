// The Rightsdesk library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/admin/rightsdesk/COperate.h"
#include "server/admin/rightsdesk/Loc.h"

namespace koval::rightsdesk {
namespace {

const com::ServerModule& RightsdeskModule() {
  static const com::ServerModule module{"Rightsdesk",
                                        {
                                            com::Class<Loc>("Loc"),
                                            com::Class<COperate>("Operate"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::rightsdesk

KOVAL_SERVER_EXPORTS(koval::rightsdesk::RightsdeskModule)
