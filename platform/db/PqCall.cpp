/*
 * Runs statements through libpq and turns each answer into an owned result or an exception. An
 * answer goes to Own first and then to FailureOf, which decides whether it failed and whether the
 * session went with it. Calls made here raise pqxx exceptions, while ThrowError serves callers
 * that want the db layer's own Error. PqSend and PqReadSent are two halves of one exchange: the
 * answers must be read before the connection takes another statement.
 */
#include "platform/db/PqCall.h"

#include <pqxx/except>

#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"

namespace koval::db {

PqResult Own(PGresult* result) {
  // The deleter also runs for a null pointer, which PQclear accepts.
  return PqResult(result, [](const PGresult* r) { PQclear(const_cast<PGresult*>(r)); });
}

namespace {

[[noreturn]] void Throw(const PqFailure& failure, const std::string& query) {
  if (failure.lost) throw pqxx::broken_connection(failure.text);
  throw pqxx::sql_error(failure.text, query,
                        failure.sqlState.empty() ? nullptr : failure.sqlState.c_str());
}

// The result held, or its failure thrown (it is freed on the way).
PqResult Checked(PGconn* conn, PGresult* answered, const std::string& query) {
  PqResult result = Own(answered);
  if (std::optional<PqFailure> failure = FailureOf(conn, result.get())) Throw(*failure, query);
  return result;
}

}  // namespace

PqValues::PqValues(const Params& params) {
  pointers_.reserve(params.size());
  // An empty string still gives a non-null pointer, which keeps '' distinct from NULL.
  for (const Param& param : params)
    pointers_.push_back(param.isNull() ? nullptr : param.text().c_str());
}

void ThrowError(const PqFailure& failure) {
  // The SQLSTATE is tested before the loss, the reverse of Throw: a lost session that brought a
  // state is reported here as a server error.
  if (!failure.sqlState.empty()) throw Error::FromServer(failure.text, failure.sqlState);
  if (failure.lost) throw Error::Unreachable(failure.text);
  throw Error::FromLibrary(failure.text);
}

std::optional<PqFailure> FailureOf(PGconn* conn, const PGresult* result) {
  // No result counts as a fatal error, so a call with nullptr always yields a failure; PqSend
  // relies on that when it dereferences the answer.
  switch (result ? PQresultStatus(result) : PGRES_FATAL_ERROR) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_SINGLE_TUPLE:
    case PGRES_EMPTY_QUERY:
      return std::nullopt;
    default:
      break;
  }
  PqFailure failure;
  const char* message = result ? PQresultErrorMessage(result) : "";
  failure.text = ErrorText(*message ? message : PQerrorMessage(conn));
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  failure.sqlState = state ? state : "";
  failure.lost = PQstatus(conn) == CONNECTION_BAD || SessionLost(failure.sqlState);
  return failure;
}

PqResult PqExec(PGconn* conn, const std::string& sql, const Params& params) {
  if (params.empty()) return Checked(conn, PQexec(conn, sql.c_str()), sql);
  const PqValues values(params);
  return Checked(
      conn, PQexecParams(conn, sql.c_str(), values.count(), nullptr, values.data(), nullptr, nullptr, 0),
      sql);
}

PqResult PqExecPrepared(PGconn* conn, const std::string& name, const Params& params) {
  const PqValues values(params);
  return Checked(
      conn, PQexecPrepared(conn, name.c_str(), values.count(), values.data(), nullptr, nullptr, 0),
      name);
}

void PqPrepare(PGconn* conn, const std::string& name, const std::string& sql) {
  Checked(conn, PQprepare(conn, name.c_str(), sql.c_str(), 0, nullptr), sql);
}

void PqSend(PGconn* conn, const std::string& sql) {
  if (PQsendQuery(conn, sql.c_str()) != 1) Throw(*FailureOf(conn, nullptr), sql);
}

std::vector<PqResult> PqReadSent(PGconn* conn, const std::string& sql) {
  std::vector<PqResult> results;
  std::optional<PqFailure> first;
  // Read to the end whatever fails on the way: the session takes no statement before.
  while (PqResult result = Own(PQgetResult(conn))) {
    if (std::optional<PqFailure> failure = FailureOf(conn, result.get()); failure && !first)
      first = std::move(failure);
    results.push_back(std::move(result));
  }
  // A connection can die without leaving a failed result, and the rows read so far must not pass
  // for a complete answer.
  if (!first && PQstatus(conn) == CONNECTION_BAD) first = FailureOf(conn, nullptr);
  if (first) Throw(*first, sql);
  return results;
}

}  // namespace koval::db
