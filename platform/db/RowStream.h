#pragma once
// The rows of one statement read from the server session as they arrive (the client library's
// single-row mode), for a Recordset that never holds them all: a period of a million lines
// is packed while the server is still producing it, in the memory of a row at a time. Only the
// db layer sees this header.
//
// While such rows remain unread the session can take no other statement: the connection refuses
// one (a reader that needs another statement meanwhile reads its rows whole), and reads what is
// left, dropping it, when the recordset goes, a rollback is asked for or the session is given
// back.
#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/Param.h"

namespace koval::db {

class RowStream {
 public:
  // Told of a failed statement before its error is thrown: `broken` when the session was lost.
  using FailureHandler = std::function<void(bool broken)>;

  // Sends the statement and reads up to its first row; a statement the server refuses throws
  // here, as an Execute would.
  RowStream(PGconn* conn, const std::string& sql, const Params& params, FailureHandler failed);
  ~RowStream();
  RowStream(const RowStream&) = delete;
  RowStream& operator=(const RowStream&) = delete;

  // The statement selects columns (it is not an INSERT, UPDATE or DDL without RETURNING).
  int Columns() const { return static_cast<int>(types_.size()); }
  unsigned ColumnType(int column) const { return types_[static_cast<size_t>(column)]; }
  const std::string& ColumnName(int column) const { return names_[static_cast<size_t>(column)]; }

  // A row is in hand.
  bool OnRow() const { return row_ < rows_; }
  const PGresult* Result() const { return result_; }
  int Row() const { return row_; }
  // To the next row (OnRow false at the end). A statement that fails on the way throws.
  void Next();

  // Rows remain unread on the session.
  bool Pending() const { return pending_; }
  // Reads and drops what remains, so that the session can take the next statement; never throws
  // (a lost session is reported to the connection).
  void Drain() noexcept;

 private:
  // To the statement's next result that holds rows; none once it has no more.
  void Advance();
  void TakeColumns(const PGresult* result);
  [[noreturn]] void Fail(PGresult* failure);

  PGconn* conn_;
  FailureHandler failed_;
  PGresult* result_ = nullptr;  // the current rows (one in single-row mode)
  int rows_ = 0;                // in it
  int row_ = 0;
  bool pending_ = false;
  bool described_ = false;
  std::vector<unsigned> types_;
  std::vector<std::string> names_;
};

}  // namespace koval::db
