#pragma once
#include <stdexcept>
#include <string>

namespace koval::db {

// Whose words an error carries. The system's own are a refusal composed for the operator; the
// database's are the server's (or its client library's) raw text, meant for whoever looks into
// the fault; a connection failure is a server that could not be reached or was lost.
enum class ErrorOrigin { System, Database, Connection };

// The server's SQLSTATE for a disk it could not write to for want of room.
inline constexpr const char* kDiskFullState = "53100";
// A lock the statement waited for longer than the session lets it.
inline constexpr const char* kLockNotAvailableState = "55P03";
// A statement the server cancelled on request.
inline constexpr const char* kQueryCanceledState = "57014";
// Two sessions each waiting for what the other held: the server cancelled this one.
inline constexpr const char* kDeadlockState = "40P01";

// A failed database step, with its text and where that text comes from.
class Error : public std::runtime_error {
 public:
  // A refusal in the system's own words.
  explicit Error(const std::string& message)
      : std::runtime_error(message), origin_(ErrorOrigin::System) {}
  Error(const std::string& message, std::string sqlState, ErrorOrigin origin)
      : std::runtime_error(message), sqlState_(std::move(sqlState)), origin_(origin) {}

  // The server's own text for a statement it refused; its SQLSTATE tells a lost or refused
  // connection, and a procedure's own RAISE (P0001), apart from the rest.
  static Error FromServer(const std::string& text, const std::string& sqlState);
  // The client library's text when the session could not be had or was lost.
  static Error Unreachable(const std::string& text) {
    return Error(text, {}, ErrorOrigin::Connection);
  }
  // Any other text of the client library.
  static Error FromLibrary(const std::string& text) {
    return Error(text, {}, ErrorOrigin::Database);
  }

  const std::string& sqlState() const { return sqlState_; }
  ErrorOrigin origin() const { return origin_; }

 private:
  std::string sqlState_;
  ErrorOrigin origin_;
};

// Whether the statement gave up over what another session held, by waiting its limit or by
// meeting it in a deadlock: its transaction stored nothing and the work can be tried again later.
inline bool HeldElsewhere(const Error& e) {
  return e.origin() == ErrorOrigin::Database &&
         (e.sqlState() == kLockNotAvailableState || e.sqlState() == kDeadlockState);
}

}  // namespace koval::db
