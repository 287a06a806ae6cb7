#pragma once
// Statements run on a session's own handle, with the client library's results held from the
// moment it hands them over: freed however the caller ends. (libpqxx 6 drops the result of a
// statement whose session was lost on the way before it holds it, so every call the server's
// stop cut off left its result behind.) Only the db layer sees this header.
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Param.h"

namespace koval::db {

using PqResult = std::shared_ptr<const PGresult>;

// Holds what the client library answered (none stays none).
PqResult Own(PGresult* result);

// What a failed statement tells: its text, its SQLSTATE (empty for the client library's own)
// and whether the session is gone with it.
struct PqFailure {
  std::string text;
  std::string sqlState;
  bool lost = false;
};
// The failure `result` (none: no answer came) tells on `conn`; none for a statement that worked.
std::optional<PqFailure> FailureOf(PGconn* conn, const PGresult* result);
// The failure as the db layer's error, for a statement run outside the client library's
// exceptions: the server's with its SQLSTATE, else a lost session's, else the library's.
[[noreturn]] void ThrowError(const PqFailure& failure);

// A statement's parameters as the client library takes them: each value's text, or none for
// NULL. They point into `params`, which must outlive them.
class PqValues {
 public:
  explicit PqValues(const Params& params);
  int count() const { return static_cast<int>(pointers_.size()); }
  const char* const* data() const { return pointers_.data(); }

 private:
  std::vector<const char*> pointers_;
};

// Each answers the statement's result, or throws its failure as the client library's exceptions
// (pqxx::broken_connection for a lost session, pqxx::sql_error otherwise), which the db layer
// translates. Without parameters a text may hold several commands; the last one's result comes
// back.
PqResult PqExec(PGconn* conn, const std::string& sql, const Params& params = {});
PqResult PqExecPrepared(PGconn* conn, const std::string& name, const Params& params);
void PqPrepare(PGconn* conn, const std::string& name, const std::string& sql);
// Sends a text without waiting for its answer; PqReadSent reads every result it brings, to the
// last, and throws the first failure among them once all are in.
void PqSend(PGconn* conn, const std::string& sql);
std::vector<PqResult> PqReadSent(PGconn* conn, const std::string& sql);

}  // namespace koval::db
