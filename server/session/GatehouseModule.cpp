// The Gatehouse library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/session/CDataBase.h"
#include "server/session/CEnter.h"
#include "server/session/CLoginInfo.h"
#include "server/session/CNewInfo.h"
#include "server/session/System.h"

namespace koval::gatehouse {
namespace {

const com::ServerModule& GatehouseModule() {
  static const com::ServerModule module{"Gatehouse",
                                        {
                                            com::Class<CLoginInfo>("CLoginInfo"),
                                            com::Class<CNewInfo>("CNewInfo"),
                                            com::Class<CDataBase>("DataBase"),
                                            com::Class<CEnter>("Enter"),
                                            com::Class<System>("System"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::gatehouse

KOVAL_SERVER_EXPORTS(koval::gatehouse::GatehouseModule)
