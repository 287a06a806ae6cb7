#pragma once
// The delivered bill set: every fixed number the account-set template carries, in one place.
// Definition ids, field ids, lookups, costing roles, module groups and console pictures, the
// columns that statements of the bill set name beside the declared fields, and the seed rows.
// Another bill set would be another profile; the builder reads only this.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/FineRights.h"

namespace koval::delivered {

enum class FieldType { Text, Int, Real, Date };

// A declared field (a ta_tablestruct row): list, tree, tree detail, bill body or BOM column.
// The costing roles of the stock bills' fields come from the bill set's stock bills
// (billset::billstorage::kStockBills), not from here.
struct FieldSpec {
  int32_t id = 0;
  std::string_view name;
  FieldType type = FieldType::Text;
  int32_t sourceTable = 0;  // a lookup: the table it takes its values from
  int32_t sourceField = 0;  // and the field of that table it shows
  int32_t role = 0;         // l_FliedProperty of a BOM column
  bool unchanged = false;   // 不改变: the detail table also carries Al_<id>
  int32_t derive = 0;       // l_isDerive: kDerivingField or kDerivedField
};
// A lookup whose choice fills its row's derived lookups (l_isDerive 2), and those (1).
constexpr int32_t kDerivingField = 2;
constexpr int32_t kDerivedField = 1;

enum class Control { Edit, Combo, Date, Number };

// A declared head control of a bill (a ta_billstruct row).
struct HeadSpec {
  int32_t id = 0;
  std::string_view caption;
  Control control = Control::Edit;
  int32_t sourceTable = 0;
  int32_t sourceField = 0;
};

// A column that a statement of the bill set names but no field declares.
struct ColumnSpec {
  std::string_view name;
  std::string_view type;  // SQL type
};

struct DefinitionSpec {
  int32_t id = 0;
  int32_t kind = 0;
  std::string_view name;
  std::string_view group;
  std::vector<HeadSpec> head;     // bills
  std::vector<FieldSpec> fields;  // lists, trees, BOM tables, a detail table of its own
  std::vector<FieldSpec> detail;  // tree detail, bill body, an order's own body fields
  std::vector<ColumnSpec> compat;
  std::vector<ColumnSpec> detailCompat;
  int32_t source = 0;  // bill query: detail table; order: bill head; BOM: item tree
  int32_t itemField = 0;
  int32_t quantityField = 0;
  bool hidden = false;  // kept out of the module lists (l_IsShow 1)
};

// In the order they are written: a definition's module position within its group follows it.
const std::vector<DefinitionSpec>& Definitions();
// The definition of that id; nullptr when the profile has none.
const DefinitionSpec* DefinitionOf(int32_t id);
// A lookup into a tree's detail table is picked from the tree (L_Tree 1).
bool PickedFromTree(const FieldSpec& field);

// The module groups, in the order p_tilter answers them.
std::span<const std::string_view> ModuleGroups();

// Console pictures are handed to the modules in definition order while they last.
constexpr int32_t kFirstPicture = 480;
constexpr int32_t kLastPicture = 517;

// The data version the template is delivered at.
constexpr int32_t kEdition = 3;
// The edition of the schema upgrade it is delivered at: the last of the upgrade's steps, whose
// work a new set holds from the start.
constexpr int32_t kSchemaEdition = 26;

// Columns every bill or order head and detail table carries beyond its generated ones: those the
// bill set's statements use, and those the schema upgrade adds to bill tables.
std::span<const ColumnSpec> HeadColumns();
std::span<const ColumnSpec> DetailColumns();

// A bill body whose amount is its quantity times its price: the bill window computes the amount
// and totals quantity and amount. The stock bills' bodies are priced by their costing roles;
// these are the other priced bodies.
struct PricedBody {
  int32_t bill = 0;
  int32_t quantity = 0;
  int32_t price = 0;
  int32_t amount = 0;
};
std::span<const PricedBody> PricedBodies();
// The amount's formula of a priced body, "[a]=[q]*[p]", its fields named by their places in the
// bill's body counted from 1, as the bill window reads it. Throws db::Error when the body does
// not declare one of them.
std::string PricedFormula(const PricedBody& body);

// Fixed-name tables of the account set, with their columns in table order. Among them the rows
// of a layout the bill set's services still read though no definition of the set owns them.
struct FixedTableSpec {
  std::string_view name;
  std::string_view columns;
};
std::span<const FixedTableSpec> FixedTables();

// Seed rows of the coded trees: nodes (first level) and detail rows.
struct TreeNodeSpec {
  int32_t table = 0;
  int32_t id = 0;
  int32_t number = 0;  // level-1 number
  int32_t category = 0;
  int32_t nameField = 0;
  std::string_view name;
};
struct TreeRowSpec {
  int32_t table = 0;  // the detail table
  int32_t id = 0;
  int32_t node = 0;
  int32_t number = 0;
  int32_t nameField = 0;
  std::string_view name;
  int32_t factorField = 0;
  double factor = 0;
};
constexpr std::string_view kTreeStruct = "333333";
// The kind value the code-table editor registers its rows with in ta_ID.
constexpr int32_t kRegistryKind = 2;
std::span<const TreeNodeSpec> TreeNodes();
std::span<const TreeRowSpec> TreeRows();

// Fine rights: the fixed rights of the system functions, then per module the rights of its
// kind, numbered on from kFirstModuleRight in module order.
using RightSpec = fineright::SystemRight;
std::span<const RightSpec> SystemRights();
constexpr int32_t kFirstModuleRight = fineright::kFirstModuleRight;
std::span<const std::string_view> ModuleRightNames(int32_t moduleKind);

}  // namespace koval::delivered
