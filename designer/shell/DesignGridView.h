#pragma once
// How the design platform's windows show their models' grids in the client's grid control: the
// columns laid out from the model's column table (twips to pixels, 300-twip rows), the texts and
// the current cell copied over without the control's change signals, and a control laid over a
// cell as an in-place editor.
#include <QWidget>

#include "designer/shell/DesignGrid.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::designer {

using ui::FlexGrid;

// Screen pixels of a length in twips (1/1440 inch) on the widget's screen.
int TwipsToPixels(const QWidget& widget, int twips);

// Captions, widths and alignments of the model's columns; column 0 may merge.
void LayOutGrid(FlexGrid& grid, const DesignGrid& model);
// The control shows the model: its rows, its texts (changed cells only) and its current cell.
void ShowGrid(const DesignGrid& model, FlexGrid& grid);
// The control lies over cell (row, col) of the grid, shown and raised.
void PlaceOverCell(QWidget& control, const FlexGrid& grid, int row, int col);

// A cell as the model's grid counts it, caption row and marker column included, from the row and
// column that the control's cell signals give, which count neither.
struct ModelCell {
  int row;
  int col;
};
ModelCell ModelCellOf(const FlexGrid& grid, int signalRow, int signalCol);

}  // namespace koval::designer
