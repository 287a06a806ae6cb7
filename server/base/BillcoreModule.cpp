// The Billcore library: its object map, in the order the classes were registered originally,
// and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/base/CheckDataCounts.h"
#include "server/base/CreateTable.h"

namespace koval {
namespace {

const com::ServerModule& BillcoreModule() {
  static const com::ServerModule module{"Billcore",
                                        {
                                            com::Class<CreateTable>("CreateTable"),
                                            com::Class<CheckDataCounts>("CheckDataCounts"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval

KOVAL_SERVER_EXPORTS(koval::BillcoreModule)
