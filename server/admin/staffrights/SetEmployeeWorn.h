#pragma once
#include "platform/com/Object.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"

namespace koval::staffrights {

// Each operator's list of alarm tables (TA_EnterEmployee.l_EmployeeWorn) and the tables that can
// raise alarms.
class SetEmployeeWorn final : public com::Component<ISetEmployeeWorn> {
 public:
  Variant FillWornTable() override;
  Variant EmployeeWorn(int32_t EmployeeID) override;
  Variant SaveEmployeeWorm(int32_t EmployeeID, const std::string& WormID) override;
};

}  // namespace koval::staffrights
