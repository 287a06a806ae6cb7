/*
 * Hashes a typed password into one stored text and checks typed text against it. StoredPassword
 * writes the form that Split takes apart for PasswordAccepted and OldPasswordMatches, while the
 * database functions carry that text to and from its tables. Length is not checked on storing, so
 * a caller asks PasswordTooLong first.
 */
#include "server/base/OperatorPassword.h"

#include "common/serverframe/PasswordHash.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"

namespace koval::admin {
namespace {

constexpr char kExactHashMark = '|';

// The hash of the password without its trailing blanks ('' for none), and the hash of the text
// as typed when that had trailing blanks.
struct StoredHashes {
  std::string_view trimmed;
  std::optional<std::string_view> exact;
};

StoredHashes Split(std::string_view stored) {
  stored = text::TrimRight(stored);
  // The first mark parts the hashes, so the trimmed hash must hold none itself.
  const size_t mark = stored.find(kExactHashMark);
  if (mark == std::string_view::npos) return {stored, std::nullopt};
  return {stored.substr(0, mark), stored.substr(mark + 1)};
}

// An empty hash means no password is set; it matches only empty text and is not handed to
// VerifyPassword.
bool Opens(std::string_view hash, std::string_view password) {
  return hash.empty() ? password.empty() : server::VerifyPassword(hash, password);
}

}  // namespace

std::string DatabaseOf(int32_t employeeId, const std::string& accountSetDatabase) {
  return employeeId == kSuperUserId ? server::SystemDatabaseName() : accountSetDatabase;
}

std::string StoredPassword(std::string_view typed) {
  const std::string_view trimmed = text::TrimRight(typed);
  std::string stored = trimmed.empty() ? std::string() : server::HashPassword(trimmed);
  // "ab " is kept as the hash of "ab", the mark and the hash of "ab ". Blanks alone give the mark
  // and one hash, which Split reads as an empty trimmed part.
  if (trimmed.size() != typed.size()) stored += kExactHashMark + server::HashPassword(typed);
  return stored;
}

bool PasswordAccepted(std::string_view stored, std::string_view typed) {
  const StoredHashes hashes = Split(stored);
  if (hashes.trimmed.empty()) return true;
  return server::VerifyPassword(hashes.trimmed, text::TrimRight(typed));
}

bool OldPasswordMatches(std::string_view stored, std::string_view typed, bool superUser) {
  const StoredHashes hashes = Split(stored);
  // Only a password set with trailing blanks has an exact hash; without one the super user falls
  // through to the operators' rule. An operator whose password was set as "ab " must give "ab"
  // here.
  if (superUser && hashes.exact) return server::VerifyPassword(*hashes.exact, typed);
  // Compared with the text without its trailing blanks: one typed after it is a difference.
  if (text::TrimRight(typed).size() != typed.size()) return false;
  return Opens(hashes.trimmed, typed);
}

int64_t SetAdministratorPassword(db::Connection& db, std::string_view typed) {
  int64_t changed = 0;
  db.Execute("UPDATE l_Administrator SET l_Password = $1", {StoredPassword(typed)}, &changed);
  return changed;
}

std::optional<std::string> AdministratorPassword(db::Connection& db) {
  // A null password reads as '', so nullopt means only that there is no row.
  db::Recordset rs = db.Execute("SELECT coalesce(l_Password, '') FROM l_Administrator LIMIT 1");
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsText();
}

std::optional<std::string> OperatorPassword(db::Connection& db, int32_t employeeId) {
  db::Recordset rs = db.Execute(
      "SELECT coalesce(l_Password, '') FROM TA_EnterEmployee WHERE l_ID = $1", {employeeId});
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsText();
}

bool PasswordTooLong(std::string_view typed) {
  // Counted after conversion: 24 two-byte characters and one letter make 49 and pass, 25 two-byte
  // characters make 50 and do not.
  return text::Utf8ToGbk(typed).size() > kPasswordBytes;
}

std::string MissingOperator(int32_t employeeId) {
  return "操作员不存在: " + std::to_string(employeeId);
}

}  // namespace koval::admin
