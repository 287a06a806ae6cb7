#pragma once
// The dBase driver that stood between the system and the stocktaking terminal's exchange files:
// free tables, one per .dbf file, read and written through shapelib. Texts are GBK in the file
// (the table carries that code page) and UTF-8 here; a text longer than its field is cut at a
// character boundary, as the driver stored it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace koval::dbase {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class FieldType { Character, Numeric, Date, Logical, Other };

struct Field {
  std::string name;
  FieldType type = FieldType::Character;
  int width = 0;
  int decimals = 0;
};

class Table {
 public:
  // A new table without records; a file of that name is replaced.
  static Table Create(const std::filesystem::path& path, const std::vector<Field>& fields);
  static Table Open(const std::filesystem::path& path, bool forWriting = false);

  ~Table();
  Table(Table&& other) noexcept;
  Table& operator=(Table&&) = delete;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::vector<Field>& Fields() const { return fields_; }
  // By name without regard to case; -1 when the table has no such field.
  int FieldIndex(std::string_view name) const;
  // Records marked deleted are counted too; see IsDeleted.
  int RecordCount() const;
  bool IsDeleted(int record) const;

  // The field's stored text without the blanks that pad it; empty for an empty value.
  std::string Text(int record, int field) const;

  // Appends one record, a value per field by position (missing values stay empty): a text for
  // a character field, a number written as text for a numeric one. Throws Error for a value its
  // field cannot hold and for fields of other types.
  void Append(const std::vector<std::string>& values);

  // Writes what is pending and closes the file; the destructor does the same.
  void Close();

 private:
  explicit Table(void* handle);
  void RequireOpen() const;
  void CheckIndex(int record, int field) const;
  // What a field stores for a value: GBK cut to the width, or the number as written.
  static std::string Prepared(const Field& field, const std::string& value);

  void* handle_ = nullptr;
  std::vector<Field> fields_;
};

}  // namespace koval::dbase
