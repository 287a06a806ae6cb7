#include "platform/db/RowStream.h"

#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"

namespace koval::db {

RowStream::RowStream(PGconn* conn, const std::string& sql, const Params& params,
                     FailureHandler failed)
    : conn_(conn), failed_(std::move(failed)) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const Param& param : params)
    values.push_back(param.isNull() ? nullptr : param.text().c_str());
  if (!PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                         values.data(), nullptr, nullptr, 0))
    Fail(nullptr);
  pending_ = true;
  // Without single-row mode the rows come whole, in one result: read the same way.
  PQsetSingleRowMode(conn_);
  Advance();
}

RowStream::~RowStream() {
  Drain();
}

void RowStream::Next() {
  if (++row_ < rows_) return;
  Advance();
}

void RowStream::Advance() {
  PQclear(result_);
  result_ = nullptr;
  rows_ = row_ = 0;
  while (pending_) {
    PGresult* next = PQgetResult(conn_);
    if (!next) {
      pending_ = false;
      break;
    }
    switch (PQresultStatus(next)) {
      case PGRES_SINGLE_TUPLE:
      case PGRES_TUPLES_OK:
      case PGRES_COMMAND_OK:
        TakeColumns(next);
        if (PQntuples(next) > 0) {
          result_ = next;
          rows_ = PQntuples(next);
          return;
        }
        PQclear(next);  // the end of the rows; the statement's end follows
        break;
      default:
        Fail(next);
    }
  }
}

void RowStream::TakeColumns(const PGresult* result) {
  if (described_) return;
  described_ = true;
  for (int c = 0; c < PQnfields(result); ++c) {
    types_.push_back(PQftype(result, c));
    names_.emplace_back(PQfname(result, c));
  }
}

void RowStream::Fail(PGresult* failure) {
  const std::string message = ErrorText(failure ? PQresultErrorMessage(failure) : "");
  const char* state = failure ? PQresultErrorField(failure, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlState = state ? state : "";
  PQclear(failure);
  Drain();
  const bool broken = PQstatus(conn_) == CONNECTION_BAD;
  if (failed_) failed_(broken);
  if (!sqlState.empty()) throw Error::FromServer(message, sqlState);
  const std::string text = message.empty() ? ErrorText(PQerrorMessage(conn_)) : message;
  if (broken) throw Error::Unreachable(text);
  throw Error::FromLibrary(text);
}

void RowStream::Drain() noexcept {
  PQclear(result_);
  result_ = nullptr;
  rows_ = row_ = 0;
  // Once the rows are all read the session may be another connection's, or gone.
  if (!pending_) return;
  bool failed = false;
  while (pending_) {
    PGresult* next = PQgetResult(conn_);
    pending_ = next != nullptr;
    failed = failed || (next && PQresultStatus(next) == PGRES_FATAL_ERROR);
    PQclear(next);
  }
  // A failure among the rows dropped still ends the transaction on the server.
  const bool broken = PQstatus(conn_) == CONNECTION_BAD;
  if ((failed || broken) && failed_) failed_(broken);
}

}  // namespace koval::db
