#pragma once
// How the operator services keep passwords: as salted hashes, never as typed, and no answer
// carries one. The empty text stands for "no password set".
//
// Two comparisons are asked of a stored password. The login compares without trailing blanks on
// either side, and a password that is empty without them lets anyone in. The change-password
// dialog compares exactly with the password its opener was given: an operator's without its
// trailing blanks (so a typed trailing blank is a difference), the super user's as stored. So a
// password typed with trailing blanks is kept as the hash of the text without them, followed by
// "|" and the hash of the text as typed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace koval::admin {

// The operator id of the super user, whose password is the one row of l_Administrator in the
// system database and who has no operator row.
inline constexpr int32_t kSuperUserId = 0;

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

}  // namespace koval::admin
