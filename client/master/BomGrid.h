#pragma once
// What the bill-of-materials editor computes on its component grid: the totals row, the row
// formulas, the reformatting of formatted columns, the blanks of odd rows with two head rows,
// the ids kept behind lookup cells, the text a save sends (BOM GridData), the column widths of
// the grid width file and the labels of the product tree.
//
// The grid: head rows 0 (and 1 with two head rows), data rows after them, the totals row last;
// column 0 the marker, column 1 the component's number, columns 2 on one field each.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/master/MasterFields.h"

namespace koval {
class PackedGrid;
}

namespace koval::client::master {

class GridCells;

// The grid columns a formula names: every number in brackets, the target included; a bracketed
// constant (a text with ".") counts as 0.
std::vector<int> FormulaOperands(std::string_view formula);

// The ids behind the lookup cells: one list per lookup column (its slot, numbered from 1 in
// column order; every lookup column has one, however many the table has); element r − 1 of a
// list belongs to grid row r.
class LookupIds {
 public:
  void AssignSlots(const FieldList& fields);
  // The slot of a grid column; 0 for a column without one.
  int SlotOf(int column) const;
  // Mode 1: the slot of column `key` and row `row`; any other mode: slot key − 1 and row
  // `lastRow`.
  void Set(int row, int key, int32_t id, int mode, int lastRow);
  int32_t Get(int column, int row);
  // The id as "%d"; for a column whose lookup text is kept, followed by ",'", the cell text
  // (quotes doubled) and "'".
  std::string Text(int column, int row, const GridCells& grid, const FieldList& fields);
  // Element row − 1 of every slot's list goes, the lists first grown to `currentRow`.
  void RemoveRow(int row, int currentRow);
  void Clear();
  const std::map<int, int>& Slots() const { return slots_; }

 private:
  std::vector<int32_t>& Grown(int slot, int rows);
  std::map<int, int> slots_;               // grid column → slot
  std::vector<std::vector<int32_t>> ids_;  // by slot − 1
};

class BomGrid {
 public:
  BomGrid(GridCells& grid, const FieldList& fields, int headRows)
      : grid_(grid), fields_(fields), headRows_(headRows) {}

  int FirstDataRow() const { return headRows_; }
  int TotalsRow() const;

  // "合 计" in column 1 when the first field is summed, else "合    计" in column 2.
  void LabelTotals();
  // The column's data rows summed into the totals row.
  void SumColumn(int column);
  // A cell the storage service sent for `column`: a number field's read by the rule of sent
  // numbers and written as its figure's plain text, which the grid reads as it reads typed
  // figures; an empty one stays empty. Nothing, after telling the operator, when it is none.
  std::optional<std::string> SentCell(std::string_view sent, int column) const;
  // A typed or derived value as a formatted column shows it (commas taken out first).
  std::string Formatted(std::string_view text, const FieldDef& field) const;
  // Every cell of a formatted column from the first data row through the totals row that holds
  // no "," shown formatted; "0.00" shown empty.
  void ReformatColumn(int column);
  // The row's formula columns computed again; `editedColumn` is the column just committed.
  void EvaluateRowFormulas(int row, int editedColumn);
  // One blank added by alignment to the cells of odd rows from row 2 on, after trimming.
  void PadOddRows();
  // The text of a save: one entry per data row (see the window's save).
  std::string GridData(LookupIds& ids) const;

 private:
  const FieldDef* Field(int column) const { return fields_.ForColumn(column); }
  double OperandValue(int row, std::string_view operand) const;

  GridCells& grid_;
  const FieldList& fields_;
  int headRows_;
};

// The widths of the grid width file, read from its first 1200 bytes: "%d;" items, at most 300;
// item i is the width of grid column i in twips.
std::vector<int> ReadGridWidths(std::string_view fileBytes);

// The label of a row of ITree::ShowTreeBom: a category node "code name", a product "code%03d
// name s2 s3 s4 s5", or "code name" when its second or third show text is empty.
std::string BomTreeLabel(const PackedGrid& answer, int r);

}  // namespace koval::client::master
