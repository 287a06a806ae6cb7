// The Sitecard library: its object map and its exported entry points.
#include "addins/sitecard/CClientGloble.h"
#include "platform/com/ServerModule.h"

namespace koval::sitecard {
namespace {

const com::ServerModule& SitecardModule() {
  static const com::ServerModule module{"Sitecard",
                                        {
                                            com::Class<CClientGloble>("ClientGloble"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::sitecard

KOVAL_SERVER_EXPORTS(koval::sitecard::SitecardModule)
