#pragma once
// How operators' passwords are kept and checked, for the operator services and for the proof a
// login gives Gatehouse: as salted hashes, never as typed, and no answer or log line carries one.
// The empty text stands for "no password set".
//
// Two comparisons are asked of a stored password. The login compares without trailing blanks on
// either side, and a password that is empty without them lets anyone in. The change-password
// dialog compares exactly with the password its opener was given: an operator's without its
// trailing blanks (so a typed trailing blank is a difference), the super user's as stored. So a
// password typed with trailing blanks is kept as the hash of the text without them, followed by
// "|" and the hash of the text as typed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/SuperUser.h"
#include "platform/db/Connection.h"

namespace koval::admin {

// The super user's password is the one row of l_Administrator in the system database.
using ::koval::kSuperUserId;

// The database a method given a login works on for an operator id: the system database for the
// super user, else the account-set database the caller named.
std::string DatabaseOf(int32_t employeeId, const std::string& accountSetDatabase);

// What is stored for a typed password: '' when it is empty (no password), else its hashes.
std::string StoredPassword(std::string_view typed);

// The login's comparison: whether the typed password opens the stored one; a stored password
// that is empty without its trailing blanks lets anyone in.
bool PasswordAccepted(std::string_view stored, std::string_view typed);

// The change-password dialog's comparison of the typed old password, exact: the super user's
// password as stored, an operator's without its trailing blanks; an empty one only matches an
// empty text.
bool OldPasswordMatches(std::string_view stored, std::string_view typed, bool superUser);

// Sets the super user's password on the system database (every row of l_Administrator, as
// there is meant to be one); answers the rows changed.
int64_t SetAdministratorPassword(db::Connection& db, std::string_view typed);

// The stored password text of the super user ('' when none is set); nothing when there is no row.
std::optional<std::string> AdministratorPassword(db::Connection& db);

// The stored password text of an operator of the account set `db` is on; nothing when there is
// no such operator.
std::optional<std::string> OperatorPassword(db::Connection& db, int32_t employeeId);

// The login block's password field holds 49 bytes of GBK text and a zero: a longer password
// would be cut there and never prove its login, so it is refused where it is set.
inline constexpr size_t kPasswordBytes = 49;
inline constexpr std::string_view kPasswordTooLong = "密码太长,不能超过49个字节!";
bool PasswordTooLong(std::string_view typed);

// The words for an operator that is not there (deleted meanwhile, or never there).
std::string MissingOperator(int32_t employeeId);

}  // namespace koval::admin
