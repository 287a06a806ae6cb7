/*
 * Turns packed server rows into tree node records and into the tab-separated text that grids take
 * as rows, and holds the small rules on codes, numbering and searching that go with them.
 * NodeRecordOf reads a node row once; the code, label and row-text functions then work from that
 * record alone. Detail rows skip the record and go straight to text through DetailRowText. The
 * functions keep no state and call no server.
 */
#include "client/master/ProductTree.h"

#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/master/MasterText.h"
#include "client/widgets/SentNumber.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/Gbk.h"
#include "server/base/MyClass.h"

namespace koval::client::master {
namespace {

// The columns of a node row of FillGrid(tree, 2, 0).
enum NodeColumn {
  kId = 0,
  kGrade = 1,
  // Columns 2 to 7 hold the level numbers, so kLevels may not exceed 6 or the loop in NodeRecordOf
  // would run into kStruct.
  kFirstLevel = 2,
  kStruct = 8,
  kIsDetail = 9,
  kType = 10,
  kCode = 11,
  kFirstField = 12,
};
// The columns of a detail row of FillGrid(detail, 3, …).
constexpr int kDetailNumber = 2;
constexpr int kFirstDetailField = 3;

}  // namespace

int LevelWidth(std::string_view structure, int level) {
  return TreeNodeRecord::WidthOf(structure, level);
}

// Gives only the number of the node's own level. The range check guards the array index: a grade
// below 1 or above kLevels yields an empty text.
std::string OwnPaddedNumber(const TreeNodeRecord& node) {
  if (node.grade < 1 || node.grade > TreeNodeRecord::kLevels) return {};
  return PaddedNumber(node.levels[static_cast<size_t>(node.grade - 1)],
                      LevelWidth(node.widths, node.grade));
}

// Joins the padded numbers from the first level down to the node's own: parts 01 and 007 make
// 01007. Levels beyond kLevels are ignored.
std::string NodeCode(const TreeNodeRecord& node) {
  std::string code;
  for (int level = 1; level <= node.grade && level <= TreeNodeRecord::kLevels; ++level)
    code +=
        PaddedNumber(node.levels[static_cast<size_t>(level - 1)], LevelWidth(node.widths, level));
  return code;
}

// The single blank is what lets a label be split back into code and name, so code itself must not
// contain one.
std::string NodeLabel(std::string_view code, std::string_view name) {
  return std::string(code) + " " + std::string(name);
}

// widths has one character for each level, so a node of grade 3 under a three-character structure
// is at the bottom. A next level of width 0 also ends the tree.
bool CanAddChild(const TreeNodeRecord& node) {
  if (node.grade >= static_cast<int32_t>(node.widths.size())) return false;
  return LevelWidth(node.widths, node.grade + 1) != 0;
}

// Counts GBK bytes, not UTF-8 ones: a common Chinese character takes 2 instead of 3. A text
// exactly at the limit does not fit.
bool FitsFieldTexts(std::string_view texts) {
  return text::Utf8ToGbk(texts).size() < kFieldTextsLimit;
}

TreeNodeRecord NodeRecordOf(const PackedGrid& nodes, int r) {
  TreeNodeRecord node;
  node.id = nodes.IntCell(r, kId);
  node.grade = nodes.IntCell(r, kGrade);
  for (int k = 0; k < TreeNodeRecord::kLevels; ++k)
    node.levels[static_cast<size_t>(k)] = nodes.IntCell(r, kFirstLevel + k);
  node.widths = nodes.CellString(r, kStruct);
  node.isDetail = nodes.IntCell(r, kIsDetail);
  node.category = nodes.IntCell(r, kType);
  node.code = nodes.CellString(r, kCode);
  node.name = nodes.CellString(r, kFirstField);
  // The name is the first field and opens the joined texts. If they are too long, columns keeps
  // its initial value while name and code are still filled.
  std::string texts = node.name;
  for (int c = kFirstField + 1; c < nodes.Columns(); ++c) texts += "\t" + nodes.CellString(r, c);
  if (FitsFieldTexts(texts)) node.columns = texts;
  return node;
}

// A sibling list shows just the node's own number, where PrintNodeRowText gives the full code
// because its rows come from different parents.
std::string SiblingRowText(const TreeNodeRecord& node) {
  return "\t" + OwnPaddedNumber(node) + "\t" + node.columns;
}

std::string PrintNodeRowText(const TreeNodeRecord& node) {
  return "\t" + NodeCode(node) + "\t" + node.columns;
}

// Formats a value only when the field asks for it and it has no comma yet, so text already grouped
// is not formatted twice. Nullopt arises solely when an integer or real column holds something
// SentNumber cannot read.
std::optional<std::string> ShownDetailValue(std::string_view value, const FieldDef& field) {
  if (field.format != 1 || value.find(',') != std::string_view::npos) return std::string(value);
  const MyClass numbers(MyClass::ZeroWhole::Blank);
  std::string shown;
  if (!field.IsLookup() && (field.typeCode == kIntegerCell || field.typeCode == kRealCell)) {
    const std::optional<double> figure = SentNumber(value);
    if (!figure) return std::nullopt;
    shown = field.typeCode == kIntegerCell ? numbers.FormatInteger(text::FigureText(*figure))
                                           : numbers.FormatFigure(*figure, field.decimals);
  } else {
    shown = numbers.FormatDecimal(value, field.decimals);
  }
  // Only the exact text 0.00 becomes blank; 0.000 stays.
  return shown == "0.00" ? std::string() : shown;
}

// Column 3 pairs with fields[0], column 4 with fields[1]; columns past the list are copied
// unchanged. One unreadable figure gives up the whole row, which can happen only with reformat on.
std::optional<std::string> DetailRowText(const PackedGrid& rows, int r,
                                         const std::vector<FieldDef>& fields, bool reformat) {
  std::string text = " \t" + NumberText(rows.IntCell(r, kDetailNumber));
  for (int c = kFirstDetailField; c < rows.Columns(); ++c) {
    const size_t k = static_cast<size_t>(c - kFirstDetailField);
    const std::string value = rows.CellString(r, c);
    if (!reformat || k >= fields.size()) {
      text += "\t" + value;
      continue;
    }
    const std::optional<std::string> shown = ShownDetailValue(value, fields[k]);
    if (!shown) return std::nullopt;
    text += "\t" + *shown;
  }
  return text;
}

int32_t NextDetailNumber(const std::string* last) {
  return last ? LeadingNumber(*last) + 1 : 1;
}

// Moving down is blocked in row 1 for a number below 2, and elsewhere when the row above is
// directly before: 4 above 5 collides, 4 above 6 does not.
bool NumberDownCollides(int row, int32_t number, int32_t previousNumber) {
  return row == 1 ? number < 2 : previousNumber + 1 == number;
}

// The order of the ids carries the new numbering, and each is followed by a tab, the last
// included: 5 and 9 give "5\t9\t".
std::string RenumberList(const std::vector<int32_t>& detailIds) {
  std::string list;
  for (int32_t id : detailIds) list += std::to_string(id) + "\t";
  return list;
}

std::string CodeListEntry(std::string_view code, int32_t id) {
  return std::string(code) + "," + std::to_string(id) + ";";
}

// Skips the leading and number columns. Each text ends in a tab, unlike NodeRecordOf, which puts
// tabs only between texts.
std::string FieldTextsOfRow(const GridCells& grid, int row) {
  std::string texts;
  for (int c = 2; c < grid.Cols(); ++c) texts += grid.Text(row, c) + "\t";
  return texts;
}

// Pairs each non-empty text with the first column whose heading in row 0 equals its name; unknown
// headings are dropped. A row is kept when every pair matches as a substring, so with no
// conditions all rows from 1 on are returned.
std::vector<int> LocatedRows(const GridCells& grid, const std::vector<std::string>& names,
                             const std::vector<std::string>& texts) {
  std::vector<std::pair<int, std::string>> conditions;
  for (size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    for (int c = 0; c < grid.Cols(); ++c)
      if (grid.Text(0, c) == names[i]) {
        conditions.emplace_back(c, texts[i]);
        break;
      }
  }
  std::vector<int> kept;
  for (int r = 1; r < grid.Rows(); ++r) {
    bool keep = true;
    for (const auto& [column, wanted] : conditions)
      if (grid.Text(r, column).find(wanted) == std::string::npos) keep = false;
    if (keep) kept.push_back(r);
  }
  return kept;
}

std::string ChangeQuestion(std::string_view firstCell, std::string_view secondCell,
                           std::string_view heading, std::string_view oldText,
                           std::string_view newText) {
  return "[" + std::string(firstCell) + "/" + std::string(secondCell) + "]的[" +
         std::string(heading) + "]列已经由[" + std::string(oldText) + "]改为[" +
         std::string(newText) + "] 您真的确认修改吗?";
}

}  // namespace koval::client::master
