#include "server/trees/TreeSql.h"

#include <algorithm>
#include <cstdio>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::trees {

TreeNodeRecord ReadNodeRecord(const Variant& para, bool needCategory) {
  std::optional<TreeNodeRecord> record =
      para.isString() ? TreeNodeRecord::FromBytes(para.str()) : std::nullopt;
  if (!record || (needCategory && !record->category)) throw db::Error("树节点记录不完整");
  if (record->grade < 1 || record->grade > TreeNodeRecord::kLevels)
    throw db::Error("树节点的级次超出范围: " + std::to_string(record->grade));
  return *record;
}

std::string PathCondition(showtable::Statement& statement, const Levels& path, int upTo,
                          std::string_view alias) {
  if (upTo <= 0) return "true";
  std::string condition;
  for (int k = 0; k < upTo; ++k) {
    if (k > 0) condition += " and ";
    condition +=
        std::string(alias) + std::string(kLevelColumns[k]) + " = " + statement.Bind(path[k]);
  }
  return condition;
}

std::string TreeCode(const Levels& path, int grade, std::string_view widths) {
  std::string code;
  for (int k = 0; k < grade && k < TreeNodeRecord::kLevels; ++k) {
    if (static_cast<size_t>(k) >= widths.size() || widths[k] < '0' || widths[k] > '9') continue;
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%010d", path[k]);
    const int width = std::min(widths[k] - '0', length);
    code.append(digits + length - width, width);
  }
  return code;
}

std::optional<std::string> ColumnType(db::Connection& db, int32_t table, std::string_view column) {
  db::Recordset rs = db.Execute(
      "select format_type(a.atttypid, a.atttypmod) from pg_attribute as a "
      "where a.attrelid = to_regclass($1) and a.attname = $2 and not a.attisdropped",
      {server::SqlName(server::DataTableName(table)), text::AsciiLower(column)});
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsText();
}

bool IsIntegerType(const std::optional<std::string>& type) {
  return type && (*type == "integer" || *type == "smallint" || *type == "bigint");
}

std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string PrefixPattern(std::string_view prefix) {
  std::string pattern;
  for (char c : prefix) {
    if (c == '\\' || c == '%' || c == '_') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace koval::trees
