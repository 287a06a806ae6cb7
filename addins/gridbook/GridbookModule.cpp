// The Gridbook library: its object map and its exported entry points.
#include "addins/gridbook/CShowCellDll.h"
#include "platform/com/ServerModule.h"

namespace koval::gridbook {
namespace {

const com::ServerModule& GridbookModule() {
  static const com::ServerModule module{"Gridbook",
                                        {
                                            com::Class<CShowCellDll>("ShowCellDll"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::gridbook

KOVAL_SERVER_EXPORTS(koval::gridbook::GridbookModule)
