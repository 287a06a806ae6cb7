/*
 * Checks an operator's password against the stored one, counting wrong answers in TA_Log, and
 * changes a password on that proof. ProvePassword counts first, then reads the stored text,
 * compares it and logs a failure. ChangePassword goes through it before it writes a new password.
 */
#include "server/base/PasswordTries.h"

#include <optional>
#include <string>

#include "common/serverframe/ServerLog.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "server/base/HeldRights.h"
#include "server/base/OperatorPassword.h"

namespace koval::admin {

std::string CountedWrongPassword() {
  // The comparison is strict: with a pause of 5 minutes, a line stamped 10:00:00 counts up to
  // 10:05:00 and no longer at that moment.
  return "(l_Operate = '" + std::string(kWrongPasswordLine) + "' AND l_Date > localtimestamp - " +
         "interval '" + std::string(kWrongPasswordPause) + "')";
}

bool ProvePassword(db::Connection& accountSet, int32_t employeeId, std::string_view typed,
                   PasswordRule rule, const StoredPasswordOf& storedOf) {
  const std::string computer = sys::ComputerName();
  const std::string database = accountSet.DefaultDatabase();
  db::Recordset wrong = accountSet.Execute(
      "SELECT count(*) FROM TA_Log WHERE l_EmployeeID = $1 AND l_ComputerName = $2 AND " +
          CountedWrongPassword(),
      {employeeId, computer});
  // Five counted lines refuse the sixth check even if its password is right, since nothing has
  // been compared yet.
  if (wrong.Fields(0).AsInt() >= kWrongPasswordsAllowed)
    server::RefuseLogged(database, kTooManyWrongPasswords);

  const bool superUser = employeeId == kSuperUserId;
  std::optional<std::string> stored;
  if (storedOf) {
    stored = storedOf(accountSet);
  } else if (superUser) {
    accountSet.SetDefaultDatabase(DatabaseOf(employeeId, database));
    // A system database without the super user's row has no password set either.
    stored = AdministratorPassword(accountSet).value_or("");
    // The wrong answer is logged through this same connection, so the account set's database has
    // to be the default again before the insert.
    accountSet.SetDefaultDatabase(database);
  } else {
    stored = OperatorPassword(accountSet, employeeId);
  }
  // No stored value means no such operator: that fails under either rule and is logged as a wrong
  // answer too. An empty stored text is still compared.
  const bool opens = stored && (rule == PasswordRule::Login
                                    ? PasswordAccepted(*stored, typed)
                                    : OldPasswordMatches(*stored, typed, superUser));
  // Stamped to the second it fell in, never rounded up past the wrong answer.
  if (!opens)
    accountSet.Execute(
        "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
        "VALUES ($1, $2, date_trunc('second', localtimestamp), $3, 1)",
        {employeeId, std::string(kWrongPasswordLine), computer});
  return opens;
}

void ChangePassword(db::Connection& accountSet, int32_t employeeId, std::string_view oldPassword,
                    std::string_view newPassword, const PasswordTable& table) {
  const std::string database = accountSet.DefaultDatabase();
  const bool superUser = employeeId == kSuperUserId;
  // Stays empty for the super user, which sends ProvePassword to its own branch for the system
  // database.
  StoredPasswordOf storedOf;
  if (!superUser)
    storedOf = [&](db::Connection& c) -> std::optional<std::string> {
      db::Recordset rs = c.Execute(table.select, {employeeId});
      if (rs.IsEOF()) return std::nullopt;
      return rs.Fields(0).AsText();
    };
  // Asked before the proof, so that a missing operator gets its own message and adds no wrong
  // answer to the log.
  if (!superUser && !storedOf(accountSet))
    server::RefuseLogged(database, MissingOperator(employeeId));
  if (!ProvePassword(accountSet, employeeId, oldPassword, PasswordRule::Old, storedOf)) {
    server::LogServerError(database, db::Error("操作员" + std::to_string(employeeId) +
                                               "修改密码被拒绝: 密码错误"));
    throw db::Error("密码输入错误!");
  }
  if (PasswordTooLong(newPassword)) server::RefuseLogged(database, kPasswordTooLong);
  if (superUser) {
    accountSet.SetDefaultDatabase(DatabaseOf(employeeId, database));
    SetAdministratorPassword(accountSet, newPassword);
  } else {
    accountSet.Execute(table.update, {StoredPassword(newPassword), employeeId});
  }
}

}  // namespace koval::admin
