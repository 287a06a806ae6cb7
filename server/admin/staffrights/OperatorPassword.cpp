/*
 * Hashes and checks passwords, and reads or sets the super user's stored one. StoredPassword and
 * PasswordAccepted both drop trailing blanks first, so a hash made by one can be verified by the
 * other. SetAdministratorPassword stores through StoredPassword, so blanks alone clear the
 * password.
 */
#include "server/admin/staffrights/OperatorPassword.h"

#include "platform/text/Trim.h"
#include "server/base/PasswordHash.h"
#include "server/base/SystemSettings.h"

namespace koval::admin {

std::string DatabaseOf(int32_t employeeId, const std::string& accountSetDatabase) {
  return employeeId == kSuperUserId ? server::SystemDatabaseName() : accountSetDatabase;
}

std::string StoredPassword(std::string_view typed) {
  std::string_view password = text::TrimRight(typed);
  if (password.empty()) return {};
  return server::HashPassword(password);
}

bool PasswordAccepted(std::string_view stored, std::string_view typed) {
  if (text::TrimRight(stored).empty()) return true;
  return server::VerifyPassword(stored, text::TrimRight(typed));
}

int64_t SetAdministratorPassword(db::Connection& db, std::string_view typed) {
  int64_t changed = 0;
  db.Execute("UPDATE l_Administrator SET l_Password = $1", {StoredPassword(typed)}, &changed);
  return changed;
}

std::optional<std::string> AdministratorPassword(db::Connection& db) {
  // coalesce turns a NULL password into '', leaving nullopt to mean only that the row is missing.
  db::Recordset rs = db.Execute("SELECT coalesce(l_Password, '') FROM l_Administrator LIMIT 1");
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsText();
}

}  // namespace koval::admin
