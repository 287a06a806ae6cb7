#pragma once
// The grid every window of the client shows its rows in, with the calls its windows make on it:
// rows and columns counted with their fixed (title) rows and columns, texts by row and column,
// the first scrolled row, widths, alignments, colours, merged cells, per-row data and the cell
// rectangles in-place editors are laid over. Fixed rows show as the column header and the first
// fixed column as the row header, so titles never scroll away; further fixed columns are held at
// the left as the rows scroll sideways (HeldColumns). The grid is read-only: windows edit a cell
// through an editor of their own placed over CellRect.
#include <QColor>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <QVector>

#include "platform/ui/qt/HeldColumns.h"

namespace koval::ui {

class FlexGrid : public HoldingTable<QTableWidget> {
  Q_OBJECT

 public:
  enum class Align { Left, Center, Right };

  explicit FlexGrid(QWidget* parent = nullptr);

  int Rows() const;
  void SetRows(int rows);
  int Cols() const;
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int rows);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int cols);

  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  // Empties every text, fixed ones included; sizes stay.
  void ClearTexts();

  // The current cell, in grid coordinates; -1 when none is current.
  int Row() const;
  int Col() const;
  void SetCurrent(int row, int col);

  // The first data row in view, and whether a row is (wholly or partly) in view.
  int TopRow() const;
  void SetTopRow(int row);
  bool RowIsVisible(int row) const;

  int ColWidth(int col) const;
  void SetColWidth(int col, int pixels);
  // Widens every shown column whose texts would not fit (ColumnFit.h): its heading rows in the
  // header's font, its cells in theirs. Widths are never narrowed, and a hidden column stays so.
  void FitColumnsToTexts();
  // Widens the cell's column when its text would not fit.
  void FitColumnToText(int row, int col);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int pixels);

  Align ColAlignment(int col) const;
  void SetColAlignment(int col, Align align);
  void SetCellAlignment(int row, int col, Align align);
  void SetCellBackColor(int row, int col, const QColor& color);
  QColor CellBackColor(int row, int col) const;
  void SetCellForeColor(int row, int col, const QColor& color);
  void SetCellBold(int row, int col, bool bold);

  // Data rows of a column marked for merging join where neighbours hold the same text.
  void SetMergeCol(int col, bool merge);
  bool MergeCol(int col) const;
  // Recomputes the merged cells (done by SetRedraw(true) too).
  void ApplyMerges();

  // A data row from TAB-separated texts, at index (a grid row) or at the end.
  void AddItem(const QString& tabSeparated, int index = -1);
  void RemoveItem(int row);

  qint64 RowData(int row) const;
  void SetRowData(int row, qint64 value);

  // The cell's rectangle in the grid's own coordinates (header included): where an in-place
  // editor goes.
  QRect CellRect(int row, int col) const;

  // Off while many cells change, on again to paint once (and merge).
  void SetRedraw(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void updateGeometries() override;

 private:
  bool IsFixedRow(int row) const { return row < fixedRows_; }
  bool InHeaderColumn(int col) const { return fixedCols_ > 0 && col == 0; }
  int TableRow(int row) const { return row - fixedRows_; }
  int TableCol(int col) const { return fixedCols_ > 0 ? col - 1 : col; }
  int GridRow(int tableRow) const { return tableRow + fixedRows_; }
  int GridCol(int tableCol) const { return fixedCols_ > 0 ? tableCol + 1 : tableCol; }
  QTableWidgetItem* CellItem(int row, int col, bool create);
  // The width (at least `width`) column `col` needs for its texts in rows first to last.
  int FittedColWidth(int col, int width, int firstRow, int lastRow) const;
  void RefreshColumnHeader(int col);
  void RefreshRowHeader(int row);
  void Reshape(int rows, int cols);
  // The fixed rows' texts of column 0, where the two headers meet.
  QString CornerText() const;
  void PaintCorner();

  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int cols_ = 2;
  // [fixed row][grid column]
  QVector<QVector<QString>> fixedTexts_;
  // Row-header texts of the data rows (the first fixed column).
  QVector<QString> rowHeaderTexts_;
  QVector<qint64> rowData_;
  QVector<Align> colAlign_;
  QVector<bool> mergeCols_;
  int rowHeaderWidth_ = -1;
  // The table's corner button, which draws no text of its own.
  QWidget* corner_ = nullptr;
};

}  // namespace koval::ui
