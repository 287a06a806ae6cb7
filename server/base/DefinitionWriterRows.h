/*
 * Carries the values of a definition, its table fields and its bill fields as plain structs with
 * no database access of their own. A table field's row is built in layers: Basic copies the place
 * and the common part, then TreeDetail or Body adds the columns of its kind. Columns a kind does
 * not set stay empty optionals, so the builder chosen decides which ones hold a value.
 */
#pragma once
// The rows the definition writer writes, shared by its files (creation and modification).
#include "server/base/DefinitionWriter.h"

namespace koval::server {

struct DefinitionWriter::DefinitionRow {
  int32_t id = 0;
  std::string name;
  int32_t kind = 0;
  // An empty optional stays distinct from 0 or empty text, which the plain members cannot express.
  std::optional<std::string> tableName;
  std::string module;
  std::optional<int32_t> tableDetail;
  std::optional<int32_t> sourceTable;
  std::optional<int32_t> doubleGridHead;
  std::optional<std::string> doublePrint;
  std::optional<std::string> doublePrintData;
  std::optional<int32_t> itemField;
  std::optional<int32_t> quantityField;
  std::optional<int32_t> checkQuantities;
};

struct DefinitionWriter::TableFieldRow {
  int32_t id = 0;
  int32_t ownerId = 0;
  int32_t tableType = 0;
  int32_t tableCols = 0;
  BasicFieldRow basic;
  // Written only for tree detail fields and bill body fields.
  std::optional<int32_t> sourceTable, sourceField, treeShow, total, thousands, derive, tree,
      notNull, unchanged, discount, alter;
  std::optional<std::string> formula, doubleHeadName;

  // The row of a field of each kind, as its text row asks.
  struct Place {
    // Four integers of one type: swapped positional initialisers would still compile.
    int32_t id;
    int32_t ownerId;
    int32_t tableType;
    int32_t tableCols;
  };
  static TableFieldRow Basic(const Place& at, const BasicFieldRow& field) {
    // Designated initialisers must follow the members' declaration order; the optionals left out
    // start empty.
    return {.id = at.id,
            .ownerId = at.ownerId,
            .tableType = at.tableType,
            .tableCols = at.tableCols,
            .basic = field};
  }
  static TableFieldRow TreeDetail(const Place& at, const TreeFieldRow& field) {
    // Only the BasicFieldRow part of the field passes through here, so its further columns need
    // copying one by one below.
    TableFieldRow row = Basic(at, field);
    row.sourceTable = field.sourceTable;
    row.sourceField = field.sourceField;
    row.treeShow = field.treeShow;
    row.thousands = field.thousands;
    return row;
  }
  static TableFieldRow Body(const Place& at, const BillDetailRow& field) {
    // treeShow is never set on this path and stays empty.
    TableFieldRow row = Basic(at, field);
    row.sourceTable = field.sourceTable;
    row.sourceField = field.sourceField;
    row.total = field.total;
    row.thousands = field.thousands;
    row.derive = field.derive;
    row.tree = field.tree;
    row.notNull = field.notNull;
    row.unchanged = field.unchanged;
    row.discount = field.discount;
    row.alter = field.alter;
    row.formula = field.formula;
    row.doubleHeadName = field.doubleHeadName;
    return row;
  }
};

struct DefinitionWriter::BillFieldRow {
  int32_t id = 0;
  int32_t ownerId = 0;
  BillHeadRow head;
};

}  // namespace koval::server
