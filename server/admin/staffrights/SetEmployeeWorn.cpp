/*
 * Lists the tables that can raise alarms, and reads or saves an operator's choice of them, kept as
 * text on the operator's row. The two reads are single statements through GridOfAccountSet; the
 * save opens its own frame to check a right and the row count in one transaction.
 */
#include "server/admin/staffrights/SetEmployeeWorn.h"

#include <optional>

#include "server/admin/staffrights/AdminFrame.h"
#include "server/base/HeldRights.h"
#include "server/base/OperatorPassword.h"

namespace koval::staffrights {

Variant SetEmployeeWorn::FillWornTable() {
  return admin::GridOfAccountSet(
      "SELECT l_id, l_name FROM ta_tablename WHERE l_warn = 1 ORDER BY l_id", {}, 2,
      CellRule::Billcore);
}

Variant SetEmployeeWorn::EmployeeWorn(int32_t EmployeeID) {
  // A NULL list comes back as one row with an empty cell, which differs from an unknown operator.
  return admin::GridOfAccountSet(
      "SELECT coalesce(l_EmployeeWorn, '') FROM TA_EnterEmployee WHERE l_ID = $1", {EmployeeID}, 1,
      CellRule::Billcore);
}

// An operator deleted meanwhile, or never there, is told rather than answered with a save that
// stored nothing. The rights window's 报警设置, whoever calls.
Variant SetEmployeeWorn::SaveEmployeeWorm(int32_t EmployeeID, const std::string& WormID) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(Variant(), admin::kInTransaction, [&](db::Connection& db, Variant&) {
    server::RequireFineRight(db, server::Held(held), server::kRightsFunction, "报警设置");
    int64_t changed = 0;
    db.Execute("UPDATE TA_EnterEmployee SET l_EmployeeWorn = $1 WHERE l_ID = $2",
               {WormID, EmployeeID}, &changed);
    // PostgreSQL counts matched rows, so saving the same list again is not mistaken for a missing
    // operator.
    if (changed == 0)
      server::RefuseLogged(db.DefaultDatabase(), admin::MissingOperator(EmployeeID));
  });
}

}  // namespace koval::staffrights
