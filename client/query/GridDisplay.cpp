/*
 * Copies a QueryGrid's layout, texts, colours and row data into a FlexGrid, and carries the column
 * widths back in twips. ShowGrid does the whole copy and calls ShowRowColours for each row, which
 * can also be called alone when only one row changed. ShowGrid sets the widths from the grid, so
 * widths changed in the view last only if TakeWidths ran before it.
 */
#include "client/query/GridDisplay.h"

namespace koval::client::query {
namespace {

constexpr int kTwipsPerPixel = 15;

ui::FlexGrid::Align AlignOf(int code) {
  switch (code) {
    case 4:
      return ui::FlexGrid::Align::Center;
    case 7:
      return ui::FlexGrid::Align::Right;
    default:
      return ui::FlexGrid::Align::Left;
  }
}

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
QColor ColourOf(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

void ShowGrid(const QueryGrid& grid, ui::FlexGrid& view) {
  view.SetRedraw(false);
  view.SetFixedCols(grid.FixedCols());
  view.SetCols(grid.Cols());
  view.SetRows(grid.FixedRows());
  view.SetFixedRows(grid.FixedRows());
  view.SetRows(std::max(grid.Rows(), grid.FixedRows()));
  for (int c = 0; c < grid.Cols(); ++c) {
    // The division drops the remainder: 310 twips become 20 pixels, which ViewWidths would read
    // back as 300.
    view.SetColWidth(c, grid.ColWidth(c) / kTwipsPerPixel);
    view.SetColAlignment(c, AlignOf(grid.ColAlignment(c)));
    view.SetMergeCol(c, grid.MergeCol(c));
  }
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c)
      view.SetTextMatrix(r, c, QString::fromStdString(grid.Text(r, c)));
    ShowRowColours(grid, view, r);
    if (r >= grid.FixedRows()) view.SetRowData(r, grid.RowData(r));
  }
  view.FitColumnsToTexts();
  view.SetRedraw(true);
}

void ShowRowColours(const QueryGrid& grid, ui::FlexGrid& view, int row) {
  if (row < 0 || row >= grid.Rows()) return;
  for (int c = 0; c < grid.Cols(); ++c) {
    const uint32_t colour = grid.CellColour(row, c);
    // Cells with kNoColour are skipped, so the view keeps the background it already has there.
    if (colour != kNoColour) view.SetCellBackColor(row, c, ColourOf(colour));
  }
}

bool EndsWithTotals(const ui::FlexGrid& view) {
  // Read from the rows the view shows: it asks while its rows are being laid out anew.
  const QAbstractItemModel& rows = *view.model();
  const int last = rows.rowCount() - 1;
  if (last < 0) return false;
  // Blanks are removed first, so "合 计" counts as well.
  auto heads = [](QString text) { return text.remove(' ').startsWith(QStringLiteral("合计")); };
  if (heads(rows.headerData(last, Qt::Vertical).toString())) return true;
  for (int c = 0; c < std::min(3, rows.columnCount()); ++c)
    if (heads(rows.index(last, c).data().toString())) return true;
  return false;
}

PinnedTotals& PinTotals(ui::FlexGrid& view) {
  // The lambda holds a reference to the view, so the view must live as long as anything that calls
  // it.
  return *new PinnedTotals(view, [&view] { return EndsWithTotals(view); });
}

std::vector<int> ViewWidths(const ui::FlexGrid& view) {
  std::vector<int> widths;
  for (int c = 0; c < view.Cols(); ++c) widths.push_back(view.ColWidth(c) * kTwipsPerPixel);
  return widths;
}

void TakeWidths(QueryGrid& grid, const ui::FlexGrid& view) {
  const std::vector<int> widths = ViewWidths(view);
  for (int c = 0; c < grid.Cols() && c < static_cast<int>(widths.size()); ++c)
    grid.SetColWidth(c, widths[c]);
}

}  // namespace koval::client::query
