// The Fiscalgate library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "standins/financedb/fiscalgate/Fiscalgate.h"

namespace koval::fiscalgate {
namespace {

const com::ServerModule& FiscalgateModule() {
  static const com::ServerModule module{
      "Fiscalgate",
      {com::Class<ToKovalNewInfo>("ToKovalNewInfo"), com::Class<ToKovalEnter>("ToKovalEnter"),
       com::Class<ToKovalLoginfo>("ToKovalLoginfo")}};
  return module;
}

}  // namespace
}  // namespace koval::fiscalgate

KOVAL_SERVER_EXPORTS(koval::fiscalgate::FiscalgateModule)
