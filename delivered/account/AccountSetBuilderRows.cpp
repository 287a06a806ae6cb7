// The fixed-name tables, the seed rows and p_tilter of the delivered account set.
#include <cstdio>
#include <string>

#include "delivered/account/AccountSetBuilder.h"
#include "server/base/DefinitionNames.h"
#include "server/billset/DeliveredSetUpgrade.h"
#include "server/billset/SetProcedures.h"

namespace koval::delivered {
namespace {

// The tables that definitions and fields are looked up in by id.
constexpr std::string_view kIdIndexed[] = {"ta_tablename", "ta_tablestruct", "ta_billstruct"};

// The code of a first-level node: the last w digits of its number, w the first digit of the
// code widths.
std::string FirstLevelCode(int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010d", number);
  const size_t width = static_cast<size_t>(kTreeStruct.front() - '0');
  return std::string(digits + 10 - width);
}

// A text literal of the profile's own constants, for the one statement that cannot bind them
// (a function body).
std::string TextLiteral(std::string_view text) {
  std::string literal = "'";
  for (char c : text) {
    if (c == '\'') literal += '\'';
    literal += c;
  }
  return literal + "'";
}

}  // namespace

void AccountSetBuilder::CreateFixedTables() {
  for (const FixedTableSpec& table : FixedTables())
    db_.Execute("create table " + server::SqlName(table.name) + " (" + std::string(table.columns) +
                ")");
  for (std::string_view table : kIdIndexed)
    db_.Execute("create index on " + server::SqlName(table) + " (l_id)");
}

void AccountSetBuilder::SeedVersion() {
  db_.Execute(
      "insert into TA_Version (edition, schema_edition, procedures_digest, delivered_edition)"
      " values ($1, $2, $3, $4)",
      {kEdition, kSchemaEdition, SetProceduresDigest(), kDeliveredSetEdition});
}

void AccountSetBuilder::SeedTreeRows() {
  for (const TreeNodeSpec& node : TreeNodes()) {
    const std::string code = FirstLevelCode(node.number);
    db_.Execute("insert into " + server::SqlName(server::DataTableName(node.table)) +
                    " (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Code,"
                    "  l_Grade, l_IsDetail, l_Struct, l_type, " +
                    server::SqlName(server::FieldColumnName(node.nameField)) +
                    ") values ($1, $2, 0, 0, 0, 0, 0, $3, 1, 1, $4, $5, $6)",
                {node.id, node.number, code, kTreeStruct, node.category, node.name});
    db_.Execute("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, $2, $3, $4)",
                {node.id, node.table, kRegistryKind, code});
  }
  for (const TreeRowSpec& row : TreeRows()) {
    db_.Execute("insert into " + server::SqlName(server::DataTableName(row.table)) +
                    " (l_id, l_firstid, l_fathertableid, l_number, " +
                    server::SqlName(server::FieldColumnName(row.nameField)) + ", " +
                    server::SqlName(server::FieldColumnName(row.factorField)) +
                    ") values ($1, $2, $3, $4, $5, $6)",
                {row.id, row.node, row.table - 1, row.number, row.name, row.factor});
    db_.Execute("insert into ta_ID (l_id, l_tablenameid, l_type) values ($1, $2, $3)",
                {row.id, row.table, kRegistryKind});
  }
}

// One row per module group, first column the group's name, in display order.
void AccountSetBuilder::CreateTilter() {
  std::string groups;
  int sort = 0;
  for (std::string_view group : ModuleGroups()) {
    if (sort > 0) groups += ", ";
    groups += "(" + std::to_string(++sort) + ", " + TextLiteral(group) + ")";
  }
  db_.Execute(
      "create function p_tilter() returns table (l_name varchar) language sql stable as $body$ "
      "select g.l_name::varchar from (values " +
      groups + ") as g(l_sort, l_name) order by g.l_sort $body$");
}

}  // namespace koval::delivered
