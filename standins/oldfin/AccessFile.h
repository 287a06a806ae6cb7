#pragma once
// The older finance program's database files (its "Access" files such as ly.mdb), kept in a
// format of our own: one GBK text file of named tables with typed columns and their rows.
//
//   KOVAL-ACCESS 1
//   T <TAB> l_pz1 <TAB> makedate:text(255) <TAB> warrantNumber:integer <TAB> ...
//   R <TAB> l_pz1 <TAB> 2024-03-31 <TAB> 1001 <TAB> ...
//
// A T line declares a table and its columns (text(N) of at most N characters, integer of 32
// bits, number a decimal number); an R line is one row of a declared table. In values "\\",
// "\t", "\n" and "\r" stand for a backslash, a TAB, a line feed and a carriage return, and a
// value "\N" is NULL. Rows are only ever appended, so a writer adds whole rows at the end.
//
// A file is opened for one piece of work and locked while it is open, shared for reading and
// exclusive for writing, so two writers take their turns.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace koval::oldfin {

class AccessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ColumnType { Text, Integer, Number };

struct Column {
  std::string name;
  ColumnType type = ColumnType::Text;
  int width = 255;  // characters, for text columns
};

struct TableDef {
  std::string name;
  std::vector<Column> columns;
};

using Value = std::optional<std::string>;  // nullopt: NULL
using Row = std::vector<Value>;
using NamedValues = std::vector<std::pair<std::string, Value>>;

class AccessFile {
 public:
  // A new file with empty tables; fails when the path exists.
  static void Create(const std::filesystem::path& path, const std::vector<TableDef>& tables);
  // Opens an existing file; throws AccessError when it cannot be opened or is not such a file.
  static AccessFile Open(const std::filesystem::path& path, bool forWriting);

  ~AccessFile();
  AccessFile(AccessFile&& other) noexcept;
  AccessFile& operator=(AccessFile&&) = delete;
  AccessFile(const AccessFile&) = delete;
  AccessFile& operator=(const AccessFile&) = delete;

  // Tables and columns are found without regard to case; a missing one throws AccessError.
  const TableDef& Table(const std::string& name) const;
  // The rows stored, in the order they were added.
  const std::vector<Row>& Rows(const std::string& table) const;
  // The largest value of an integer column; nullopt when no row holds one.
  std::optional<int32_t> MaxInteger(const std::string& table, const std::string& column) const;

  // A row of the named columns (the others NULL), checked now and written by Commit.
  void Insert(const std::string& table, const NamedValues& values);
  // Appends every row inserted since the last commit in one write; on failure the file is left
  // as it was and nothing is committed.
  void Commit();

 private:
  AccessFile(int fd, bool forWriting);
  struct Stored {
    TableDef def;
    std::vector<Row> rows;
  };
  const Stored& Find(const std::string& name) const;
  void Parse(const std::string& content);

  int fd_ = -1;
  bool forWriting_ = false;
  std::map<std::string, Stored> tables_;  // by lower-case name
  std::vector<std::pair<std::string, Row>> pending_;
};

}  // namespace koval::oldfin
