#pragma once
// A forward-only recordset over one statement's rows, as the servers read them: EOF, MoveNext,
// fields by index or by name (without regard to case), NULL aware. Its rows are all in hand
// (Connection::Execute), or arrive one at a time while it is read (Connection::ExecuteStreamed).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_result;

namespace koval::db {

class RowStream;
class Recordset;

enum class FieldKind { Null, Int, Double, Text, Date, Bytes, Bool, Other };

struct DateTime {
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Field {
 public:
  FieldKind Kind() const;
  bool IsNull() const;
  std::string Name() const;

  // Integer columns and counts as 32-bit values; reals and numerics as doubles.
  int32_t AsInt() const;
  double AsDouble() const;
  // The value's text as the server sends it; empty for NULL.
  std::string AsText() const;
  // The same without a copy, valid while the recordset lives.
  std::string_view Text() const { return {value_, length_}; }
  DateTime AsDate() const;
  // The raw bytes of a bytea value.
  std::string AsBytes() const;

 private:
  friend class Recordset;
  Field(const Recordset* owner, int column, FieldKind kind, const char* value, size_t length)
      : owner_(owner),
        column_(column),
        kind_(kind),
        value_(value ? value : ""),
        length_(length),
        null_(value == nullptr) {}
  const Recordset* owner_;
  int column_;
  FieldKind kind_;  // of the column's type
  const char* value_;
  size_t length_;
  bool null_;
};

class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  // False for a statement that returns no rows (an INSERT, an UPDATE, a DDL statement).
  bool IsOpen() const;
  bool IsEOF() const;
  void MoveNext();
  // To row `row` (from 0) of the rows the statement returned, which are all in hand: a reader
  // that orders rows itself goes back and forth.
  void MoveTo(int row);
  void Close();

  int FieldCount() const;
  Field Fields(int index) const;
  // Throws db::Error for a name the statement did not select.
  Field Fields(std::string_view name) const;
  // The rows the statement returned (for readers that size their answer first); a recordset
  // whose rows arrive while it is read knows no count and throws.
  int RowCount() const;

 private:
  friend class Field;
  friend class Connection;
  explicit Recordset(std::shared_ptr<const pg_result> result);
  explicit Recordset(std::shared_ptr<RowStream> stream);
  std::string ColumnName(int index) const;
  // The current row's values, read once per row.
  void LoadRow() const;

  std::shared_ptr<const pg_result> result_;  // every row in hand
  std::shared_ptr<RowStream> stream_;        // or rows as they arrive
  int row_ = 0;
  std::vector<FieldKind> kinds_;  // per column, of its type
  mutable int loadedRow_ = -1;
  mutable std::vector<const char*> values_;  // nullptr for NULL
  mutable std::vector<size_t> lengths_;
};

}  // namespace koval::db
