#include "server/admin/staffrights/SetEmployeeWorn.h"

#include "server/admin/staffrights/AdminFrame.h"

namespace koval::staffrights {

Variant SetEmployeeWorn::FillWornTable() {
  return admin::GridOfAccountSet(
      "SELECT l_id, l_name FROM ta_tablename WHERE l_warn = 1 ORDER BY l_id", {}, 2,
      CellRule::Billcore);
}

Variant SetEmployeeWorn::EmployeeWorn(int32_t EmployeeID) {
  return admin::GridOfAccountSet(
      "SELECT coalesce(l_EmployeeWorn, '') FROM TA_EnterEmployee WHERE l_ID = $1", {EmployeeID}, 1,
      CellRule::Billcore);
}

Variant SetEmployeeWorn::SaveEmployeeWorm(int32_t EmployeeID, const std::string& WormID) {
  return admin::ExecuteOnAccountSet(
      "UPDATE TA_EnterEmployee SET l_EmployeeWorn = $1 WHERE l_ID = $2", {WormID, EmployeeID});
}

}  // namespace koval::staffrights
