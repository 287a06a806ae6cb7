#include "platform/db/RowStream.h"

#include "platform/db/PqCall.h"

namespace koval::db {

RowStream::RowStream(PGconn* conn, const std::string& sql, const Params& params,
                     FailureHandler failed)
    : conn_(conn), failed_(std::move(failed)) {
  const PqValues values(params);
  if (!PQsendQueryParams(conn_, sql.c_str(), values.count(), nullptr, values.data(), nullptr,
                         nullptr, 0))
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
  PqFailure told = *FailureOf(conn_, Own(failure).get());
  Drain();
  const bool broken = PQstatus(conn_) == CONNECTION_BAD;
  if (failed_) failed_(broken);
  told.lost = told.lost || broken;
  ThrowError(told);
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
