// The Quotawatch library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/admin/quotawatch/AddDataBaseField.h"

namespace koval::quotawatch {
namespace {

const com::ServerModule& QuotawatchModule() {
  static const com::ServerModule module{"Quotawatch",
                                        {
                                            com::Class<AddDataBaseField>("AddDataBaseField"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::quotawatch

KOVAL_SERVER_EXPORTS(koval::quotawatch::QuotawatchModule)
