#pragma once
// The changes the schema upgrade makes, each guarded by what the catalogue says, so a database
// that already has a column or table keeps it as it is and a second run changes nothing. Works on
// the caller's connection, inside the caller's transaction.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::quotawatch {

// A column a table must have, with the SQL type it gets when it is added.
struct ColumnStep {
  std::string_view table;
  std::string_view column;
  std::string_view type;
};

class SchemaChanges {
 public:
  explicit SchemaChanges(db::Connection& db) : db_(db) {}

  // One run per database at a time: the lock lasts until the caller's transaction ends.
  void LockForRun();

  bool TableExists(std::string_view table);
  // Adds the column when the table lacks it; true when it did. A missing table is an error.
  bool AddColumn(std::string_view table, std::string_view column, std::string_view type);
  void AddColumns(std::span<const ColumnStep> steps);
  // Creates the table with these columns (an SQL column list) when there is none of that name.
  void CreateTable(std::string_view table, std::string_view columns);
  // Makes a text column hold `width` characters, keeping every value without its trailing blanks
  // (NULL becoming empty text); a column already that wide, or unbounded, is left alone.
  void WidenText(std::string_view table, std::string_view column, int width);

  // The ids of the definitions of these kinds, in id order.
  std::vector<int32_t> DefinitionIds(std::initializer_list<int32_t> kinds);

  // The upgrade's own counter beside the data version in TA_Version (which it never touches):
  // 0 when the table has no row or the counter was never written.
  int32_t SchemaEdition();
  void SetSchemaEdition(int32_t edition);

  // What the set records beside it of the build that last upgraded it. Read alone, without
  // asking for a column the set may lack: a mark the set does not hold reads as 0 or empty.
  struct Marks {
    int32_t schemaEdition = 0;
    std::string proceduresDigest;
    int32_t deliveredEdition = 0;
  };
  Marks ReadMarks();
  // The columns must be there (the upgrade's last step adds them); no row, no mark.
  void SetProceduresDigest(const std::string& digest);
  void SetDeliveredEdition(int32_t edition);

 private:
  // The columns of a table (lower case), nullopt when there is no such table; read once a run.
  const std::optional<std::set<std::string>>& ColumnsOf(std::string_view table);

  db::Connection& db_;
  std::map<std::string, std::optional<std::set<std::string>>> columns_;
};

}  // namespace koval::quotawatch
