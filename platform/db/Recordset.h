#pragma once
// A forward-only recordset over one statement's rows, as the servers read them: EOF, MoveNext,
// fields by index or by name (without regard to case), NULL aware.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pqxx {
class result;
}

namespace koval::db {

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
  DateTime AsDate() const;
  // The raw bytes of a bytea value.
  std::string AsBytes() const;

 private:
  friend class Recordset;
  Field(const pqxx::result* result, int row, int column)
      : result_(result), row_(row), column_(column) {}
  const pqxx::result* result_;
  int row_;
  int column_;
};

class Recordset {
 public:
  Recordset();
  explicit Recordset(pqxx::result result);
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  // False for a statement that returns no rows (an INSERT, an UPDATE, a DDL statement).
  bool IsOpen() const;
  bool IsEOF() const;
  void MoveNext();
  void Close();

  int FieldCount() const;
  Field Fields(int index) const;
  // Throws db::Error for a name the statement did not select.
  Field Fields(std::string_view name) const;
  // The rows the statement returned (for readers that size their answer first).
  int RowCount() const;

 private:
  std::unique_ptr<pqxx::result> result_;
  int row_ = 0;
};

}  // namespace koval::db
