#pragma once
// How the operator services keep passwords: as salted hashes, never as typed, and no answer
// carries one. The empty text stands for "no password set". Trailing blanks never counted at
// login, so they are left out of what is hashed and of what is checked.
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

// What is stored for a typed password: '' when it is empty (no password), else its hash.
std::string StoredPassword(std::string_view typed);

// Whether the typed password opens the stored one; a stored '' lets anyone in.
bool PasswordAccepted(std::string_view stored, std::string_view typed);

// Sets the super user's password on the system database (every row of l_Administrator, as
// there is meant to be one); answers the rows changed.
int64_t SetAdministratorPassword(db::Connection& db, std::string_view typed);

// The stored password text of the super user ('' when none is set); nothing when there is no row.
std::optional<std::string> AdministratorPassword(db::Connection& db);

}  // namespace koval::admin
