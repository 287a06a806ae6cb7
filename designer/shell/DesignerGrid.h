#pragma once
// What the designers do on their field grids (the client's FlexGrid): lay a grid out from its
// column table, read and write whole rows, append, remove and renumber field rows, keep the "★"
// marker on the current row, and lay the in-place editors over the cell they edit.
#include <QObject>
#include <QPointer>
#include <functional>
#include <span>
#include <vector>

#include "designer/shell/FieldDefTexts.h"
#include "platform/ui/qt/FlexGrid.h"

class QWidget;

namespace koval::designer {

using ui::FlexGrid;

struct GridColumn {
  const char* caption;
  int twips;  // 0 hides the column
  FlexGrid::Align align;
};

// Screen pixels of a length in twips (1/1440 inch) on the widget's screen.
int TwipsToPixels(const QWidget& widget, int twips);

// A grid of `rows` rows (the caption row included) with the columns' captions, widths and
// alignments; every row 300 twips high; column 0 may merge.
void LayOutGrid(FlexGrid& grid, std::span<const GridColumn> columns, int rows);
// The grid back to its caption row.
void CutToCaptionRow(FlexGrid& grid);

GridRow RowTexts(const FlexGrid& grid, int row);
void SetRowTexts(FlexGrid& grid, int row, const GridRow& texts);
// Every data row, in order.
std::vector<GridRow> DataRows(const FlexGrid& grid);
// Appends a row of these texts, 300 twips high; answers its grid row.
int AppendRow(FlexGrid& grid, const GridRow& texts);
// A new field row: its number in column 1 and, below another data row, the type, width and
// alignment (columns 3 to 5) of the row above.
void AppendFieldRow(FlexGrid& grid);
// Removes the current data row and renumbers the rows below it; with one data row the grid is
// cut back to its caption row. Nothing without a current data row.
void RemoveCurrentRow(FlexGrid& grid);
// " " in column 0 of every row, "★" in the current row.
void MarkCurrentRow(FlexGrid& grid, const QString& blank = QStringLiteral(" "));

// The in-place editors of one designer: one of them at a time lies over the cell it edits and
// commits its text when it loses the focus (not when its own list drops down); a commit that
// ran hides it.
class InPlaceEditors : public QObject {
 public:
  explicit InPlaceEditors(QWidget& owner);

  void Add(QWidget* control);
  void HideAll();
  // The control over cell (row, col) of the grid: moved there, shown, focused and raised.
  void Place(QWidget* control, FlexGrid* grid, int row, int col);
  // Whether the control lies open over that very cell.
  bool IsOpenOn(const QWidget* control, const FlexGrid* grid, int row, int col) const;

  // The cell last opened, which a commit writes into.
  FlexGrid* grid() const { return grid_; }
  int row() const { return row_; }
  int col() const { return col_; }

  // Called when a control loses the focus; true when the commit ran.
  std::function<bool(QWidget* control)> commit;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& owner_;
  std::vector<QPointer<QWidget>> controls_;
  QPointer<FlexGrid> grid_;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace koval::designer
