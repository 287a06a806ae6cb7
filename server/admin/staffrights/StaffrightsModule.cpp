// The Staffrights library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/admin/staffrights/SetEmployee.h"
#include "server/admin/staffrights/SetEmployeeWorn.h"

namespace koval::staffrights {
namespace {

const com::ServerModule& StaffrightsModule() {
  static const com::ServerModule module{"Staffrights",
                                        {
                                            com::Class<SetEmployee>("SetEmployee"),
                                            com::Class<SetEmployeeWorn>("SetEmployeeWorn"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval::staffrights

KOVAL_SERVER_EXPORTS(koval::staffrights::StaffrightsModule)
