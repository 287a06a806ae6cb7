#pragma once
// The proof a caller gives with an operator's password (the login dialog's checks, a change of a
// password), limited: every program calls the operator services in its own process, so the wrong
// answers are counted where every program sees them, in the account set's operation log
// (TA_Log, l_Operate "密码错误", the database server's clock). After kWrongPasswordsAllowed wrong
// answers for one operator from one workstation within kWrongPasswordPause, every check of that
// operator from there is refused until the oldest of them is that old; a right answer before
// then does not wipe the count.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace koval::admin {

inline constexpr int kWrongPasswordsAllowed = 5;
inline constexpr std::string_view kWrongPasswordPause = "5 minutes";
inline constexpr std::string_view kTooManyWrongPasswords = "密码错误次数太多,请5分钟后再试!";
inline constexpr std::string_view kWrongPasswordLine = "密码错误";

// The condition on a line of TA_Log that counts now as a wrong answer, whoever's and from
// wherever: ProvePassword counts those of one operator from one workstation, and the log's deletion
// keeps them all (deleted, they would let the next guesses in). NULL for a line without a time.
std::string CountedWrongPassword();

// How the typed text is compared: as the login compares (trailing blanks aside, no password set
// lets in), or as the proof of a change compares the old one (OldPasswordMatches: exactly, so an
// operator without a password proves it with an empty text only).
enum class PasswordRule { Login, Old };

// On `accountSet` (a connection on the set's database, no transaction open): whether `typed`
// opens the stored password of `employeeId` (the super user's from the system database). An
// operator that is not there is answered false. A wrong answer is counted; a check past the
// limit is refused (db::Error kTooManyWrongPasswords, logged) before anything is compared.
// `storedOf` reads the stored password where another table keeps it (nothing: no such row).
using StoredPasswordOf = std::function<std::optional<std::string>(db::Connection&)>;
bool ProvePassword(db::Connection& accountSet, int32_t employeeId, std::string_view typed,
                   PasswordRule rule, const StoredPasswordOf& storedOf = {});

// Where an operator service keeps its operators' passwords: the statement reading one ($1 the
// operator's id) and the one storing one ($1 the stored text, $2 the id).
struct PasswordTable {
  std::string_view select;
  std::string_view update;
};

// A change of a password, as every operator service makes it: whoever holds the server's login
// could call it, so the old password is the proof, compared by PasswordRule::Old as the
// change-password dialog's own check compares it (counted as ProvePassword counts). Refused with
// words, logged, nothing written: an operator that is not there, a wrong old password
// ("密码输入错误!", the change-password dialog's words, the log naming the operator, never a
// password), a new one longer than the login's block holds. The super user's goes to the system
// database, an operator's to `table`.
void ChangePassword(db::Connection& accountSet, int32_t employeeId, std::string_view oldPassword,
                    std::string_view newPassword, const PasswordTable& table);

}  // namespace koval::admin
