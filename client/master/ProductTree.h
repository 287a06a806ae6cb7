#pragma once
// What the product window computes about its category tree and its grid rows: a node's code and
// label from its TreeNodeRecord, the record of a node as IShowTable::FillGrid answers it, the
// texts of the sibling, detail and print rows, the numbers of detail rows, and the rows a locate
// keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/trees/TreeNodeRecord.h"

namespace koval {
class PackedGrid;
}

namespace koval::client::master {

class GridCells;
struct FieldDef;

// Categories of a first-level node (l_type).
enum Category : int32_t { kFinishedGoods = 0, kRawMaterials = 1, kOtherGoods = 2 };

// The structure of a new table: three digits on every level.
inline constexpr std::string_view kNewTreeStructure = "333333";

// The code digits of a level (1 to 6) in the structure; 0 when the structure has no digit there.
int LevelWidth(std::string_view structure, int level);
// The node's number on its own level, padded to that level's width.
std::string OwnPaddedNumber(const TreeNodeRecord& node);
// The padded numbers of the node's levels from the first to its own.
std::string NodeCode(const TreeNodeRecord& node);
std::string NodeLabel(std::string_view code, std::string_view name);

// A node may get children while its level is not the structure's last and the next level has
// digits.
bool CanAddChild(const TreeNodeRecord& node);

// The record of row r of IShowTable::FillGrid(tree, 2, 0): l_ID, l_Grade, six level numbers,
// l_Struct, l_IsDetail, l_type, l_code, then the fields; the name is the first field, the field
// texts all fields joined by TAB (kept only below 500 characters).
TreeNodeRecord NodeRecordOf(const PackedGrid& nodes, int r);
// Field texts are kept below this many characters (GBK bytes, as the record holds them).
inline constexpr size_t kFieldTextsLimit = 500;
bool FitsFieldTexts(std::string_view texts);

// The grid row of a node among its siblings: its padded number and its field texts.
std::string SiblingRowText(const TreeNodeRecord& node);
// A print row of every node: its full code and field texts.
std::string PrintNodeRowText(const TreeNodeRecord& node);

// A detail row of IShowTable::FillGrid(detail, 3, …): l_ID, l_firstid, l_number, the fields.
// Formatted fields (l_isbit) without "," are shown with thousands separators, a zero amount empty.
// Nothing when a formatted number field is no sent number (told: the rows are not shown).
std::optional<std::string> DetailRowText(const PackedGrid& rows, int r,
                                         const std::vector<FieldDef>& fields, bool reformat);
// A field's value as the detail grid shows it: a number field's read by the rule of sent numbers
// and rounded once from its figure; nothing, after telling the operator, when it is none.
std::optional<std::string> ShownDetailValue(std::string_view value, const FieldDef& field);

// The number of a detail row added after the row whose number text is `last` (none: 1).
int32_t NextDetailNumber(const std::string* last);
// Number down would collide: row 1 numbered below 2, or a later row one above its neighbour.
bool NumberDownCollides(int row, int32_t number, int32_t previousNumber);

// The renumber list: the detail ids in row order, each followed by TAB.
std::string RenumberList(const std::vector<int32_t>& detailIds);
// One pair of ITree::AlterAllCode's list: code, ",", id, ";".
std::string CodeListEntry(std::string_view code, int32_t id);

// The field texts of a node rebuilt from its grid row: columns 2 to the last, each with a TAB.
std::string FieldTextsOfRow(const GridCells& grid, int row);

// The data rows (from 1) a locate keeps: every non-empty text occurs in the row's cell of the
// column whose heading equals its name; names without such a column are passed over.
std::vector<int> LocatedRows(const GridCells& grid, const std::vector<std::string>& names,
                             const std::vector<std::string>& texts);

// The confirmation of a changed cell of a node or detail row.
std::string ChangeQuestion(std::string_view firstCell, std::string_view secondCell,
                           std::string_view heading, std::string_view oldText,
                           std::string_view newText);

}  // namespace koval::client::master
