/*
 * Turns field-grid rows into the text that carries a new definition. RowsText owns the loop and
 * closes each row, while each builder passes it a lambda that writes the cells of one row. The
 * order of the Cell calls is the layout of the text, so a cell added or moved shifts those after
 * it.
 */
#include "designer/shell/FieldDefTexts.h"

#include <functional>
#include <initializer_list>

#include "common/TabRowText.h"

namespace koval::designer {
namespace {

// A grid cell; a row shorter than the grid reads as empty cells.
std::string_view CellOf(const GridRow& row, int column) {
  // The view points into the row's own string and holds only while that row stays unchanged.
  return column < static_cast<int>(row.size()) ? std::string_view(row[column]) : std::string_view();
}

void PlainCells(TabRowWriter& writer, const GridRow& row, std::initializer_list<int> columns) {
  for (int column : columns) writer.Cell(CellOf(row, column));
}

std::string RowsText(const std::vector<GridRow>& rows,
                     const std::function<void(TabRowWriter&, const GridRow&, int index)>& row) {
  TabRowWriter writer;
  for (size_t i = 0; i < rows.size(); ++i) {
    row(writer, rows[i], static_cast<int>(i));
    writer.EndRow();
  }
  return writer.text();
}

}  // namespace

std::string TickFlag(std::string_view cell) {
  return cell == "√" ? "1" : "0";
}

std::string DeriveFlag(std::string_view cell) {
  if (cell == "√") return "1";
  if (cell == "主") return "2";
  return "0";
}

std::string BasicFieldText(const std::vector<GridRow>& rows) {
  return RowsText(rows, [](TabRowWriter& w, const GridRow& row, int) {
    PlainCells(w, row, {2, 3, 4, 5});
  });
}

std::string TreeFieldText(const std::vector<GridRow>& rows) {
  return RowsText(rows, [](TabRowWriter& w, const GridRow& row, int) {
    PlainCells(w, row, {2, 3, 4, 5, 8, 9});
    w.Cell(TickFlag(CellOf(row, 10)));
  });
}

std::string BillHeadText(const std::vector<GridRow>& rows) {
  return RowsText(rows, [](TabRowWriter& w, const GridRow& row, int index) {
    w.Cell(TickFlag(CellOf(row, 1)));
    // Counted from the loop index, not read from column 2: the first row sends 1 whatever its cell
    // shows.
    w.Cell(index + 1);
    PlainCells(w, row, {3, 4, 7, 8, 9});
  });
}

std::string BillDetailText(const std::vector<GridRow>& rows) {
  return RowsText(rows, [](TabRowWriter& w, const GridRow& row, int) {
    // Sends fourteen cells for each row. A row with √ in column 8 and 主 in column 9 sends 1 and
    // then 2 after its first four cells.
    PlainCells(w, row, {2, 3, 4, 5});
    w.Cell(DeriveFlag(CellOf(row, 8)));
    w.Cell(DeriveFlag(CellOf(row, 9)));
    PlainCells(w, row, {10, 11, 12});
    w.Cell(DeriveFlag(CellOf(row, 13)));
    w.Cell(DeriveFlag(CellOf(row, 14)));
    PlainCells(w, row, {15, 16, 17});
  });
}

std::string FormulaFieldListText(const std::vector<GridRow>& rows) {
  return RowsText(rows, [](TabRowWriter& w, const GridRow& row, int) {
    PlainCells(w, row, {1, 2, 3});
  });
}

}  // namespace koval::designer
