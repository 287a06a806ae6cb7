/*
 * Presents a table whose title rows and columns count as ordinary cells, by mapping grid
 * coordinates onto Qt's table, its headers and its corner button. Fixed-row texts and row headings
 * live in arrays here and are copied into header items on each change; the other texts live in the
 * table's items. Reshape keeps the table's size and those arrays in step, while AddItem and
 * RemoveItem adjust them row by row. Callers fill cells and then merge, usually between
 * SetRedraw(false) and SetRedraw(true).
 */
#include "platform/ui/qt/FlexGrid.h"

#include "platform/ui/qt/ColumnFit.h"
#include "platform/ui/qt/GridAccessible.h"
#include "platform/ui/qt/RowHeading.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionHeader>
#include <QStylePainter>

namespace koval::ui {
namespace {

const QColor kFixedBack(0xE0, 0xE0, 0xE0);

Qt::Alignment QtAlign(FlexGrid::Align align) {
  switch (align) {
    case FlexGrid::Align::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case FlexGrid::Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : HoldingTable<QTableWidget>(parent) {
  InstallGridAccessibility();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  // SetTopRow and TopRow rely on this mode: the scroll bar's value then counts rows, not pixels.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  // Column 0's title (序号 and the like) sits where the two headers meet.
  corner_ = findChild<QAbstractButton*>();
  if (corner_) corner_->installEventFilter(this);
  // With the default of one fixed row and one fixed column, this gives the table itself a single
  // row and a single column.
  Reshape(2, 2);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    PaintCorner();
    // True ends the event here; otherwise the button would paint itself over the text.
    return true;
  }
  return QTableWidget::eventFilter(watched, event);
}

void FlexGrid::updateGeometries() {
  // Rows or columns added are laid out from inside the grid's own paint. A header moved there (a
  // grid scrolled to its end that grows: its last row no longer lines up with the bottom) shifts
  // its picture in a way that never reaches the screen, so it is painted whole again.
  const int rowsAt = verticalHeader()->offset(), colsAt = horizontalHeader()->offset();
  HoldingTable<QTableWidget>::updateGeometries();
  if (verticalHeader()->offset() != rowsAt) verticalHeader()->viewport()->update();
  if (horizontalHeader()->offset() != colsAt) horizontalHeader()->viewport()->update();
  Held().Place();
}

QString FlexGrid::CornerText() const {
  QStringList lines;
  for (int r = 0; r < fixedRows_; ++r) lines << fixedTexts_[r][0];
  return lines.join('\n');
}

void FlexGrid::PaintCorner() {
  QStyleOptionHeader option;
  option.initFrom(corner_);
  option.rect = corner_->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  // The column count is tested too, since with no columns the fixed rows hold no element 0 for
  // CornerText to read.
  option.text = fixedCols_ > 0 && cols_ > 0 ? CornerText() : QString();
  option.textAlignment = Qt::AlignCenter;
  QStylePainter painter(corner_);
  painter.drawControl(QStyle::CE_Header, option);
}

// Derived from the table's own row count, so it changes as soon as fixedRows_ does. Code that
// alters fixedRows_ must take the total first.
int FlexGrid::Rows() const {
  return fixedRows_ + rowCount();
}
int FlexGrid::Cols() const {
  return cols_;
}

void FlexGrid::SetRows(int rows) {
  Reshape(rows, cols_);
}
void FlexGrid::SetCols(int cols) {
  Reshape(Rows(), cols);
}

// The total stays as it was unless more fixed rows are asked for than there are rows. Going from 1
// to 2 fixed rows in a grid of 5 leaves 3 data rows instead of 4.
void FlexGrid::SetFixedRows(int rows) {
  if (rows < 0) rows = 0;
  const int total = Rows();
  // Rows that change between fixed and data keep their texts.
  QVector<QVector<QString>> texts(total, QVector<QString>(cols_));
  for (int r = 0; r < total; ++r)
    for (int c = 0; c < cols_; ++c) texts[r][c] = TextMatrix(r, c);
  // Set only after the texts are read, because TextMatrix uses it to decide where a text is
  // stored.
  fixedRows_ = rows;
  Reshape(std::max(total, rows), cols_);
  for (int r = 0; r < total; ++r)
    for (int c = 0; c < cols_; ++c) SetTextMatrix(r, c, texts[r][c]);
}

// Carries the texts over and rebuilds the table's items, so colours, fonts and alignments set on
// single cells go with the old items. Per-row data and column alignments are kept, as they are
// indexed by grid row and column.
void FlexGrid::SetFixedCols(int cols) {
  if (cols < 0) cols = 0;
  const int total = Rows();
  QVector<QVector<QString>> texts(total, QVector<QString>(cols_));
  for (int r = 0; r < total; ++r)
    for (int c = 0; c < cols_; ++c) texts[r][c] = TextMatrix(r, c);
  // Kept aside because cols_ drops to 0 before the rebuild, while the texts still have to be
  // written back over the old number of columns.
  const int oldCols = cols_;
  // The table's column count depends on whether column 0 is the row header.
  clear();
  setRowCount(0);
  setColumnCount(0);
  fixedCols_ = cols;
  cols_ = 0;
  rowHeaderTexts_.clear();
  Reshape(total, std::max(oldCols, cols));
  for (int r = 0; r < total; ++r)
    for (int c = 0; c < oldCols; ++c) SetTextMatrix(r, c, texts[r][c]);
}

// Sizes the table and every array beside it together. The arrays must have their new size before
// the headers are refreshed, since the refreshes read them.
void FlexGrid::Reshape(int rows, int cols) {
  if (cols < 0) cols = 0;
  if (rows < fixedRows_) rows = fixedRows_;
  const int dataRows = rows - fixedRows_;
  // The first fixed column is the row header and takes no table column: 4 grid columns make 3
  // here. With 0 grid columns the subtraction gives -1, which the clamp turns into 0.
  const int tableCols = std::max(0, fixedCols_ > 0 ? cols - 1 : cols);
  cols_ = cols;
  setColumnCount(tableCols);
  setRowCount(dataRows);
  fixedTexts_.resize(fixedRows_);
  for (auto& row : fixedTexts_) row.resize(cols_);
  // Indexed by table row, whereas rowData_ below is indexed by grid row and has entries for the
  // fixed rows too. Insertions and removals must use the matching index for each.
  rowHeaderTexts_.resize(dataRows);
  rowData_.resize(rows);
  colAlign_.resize(cols_, Align::Left);
  mergeCols_.resize(cols_, false);
  horizontalHeader()->setVisible(fixedRows_ > 0);
  verticalHeader()->setVisible(fixedCols_ > 0);
  for (int c = 0; c < cols_; ++c) RefreshColumnHeader(c);
  for (int r = fixedRows_; r < rows; ++r) RefreshRowHeader(r);
  // Further fixed columns stay grey and cannot be selected.
  for (int c = 1; c < fixedCols_ && c < cols_; ++c)
    for (int r = fixedRows_; r < rows; ++r) {
      QTableWidgetItem* item = CellItem(r, c, true);
      item->setBackground(kFixedBack);
      item->setFlags(Qt::ItemIsEnabled);
    }
  // Past the row header, the fixed columns stay at the left as the rows scroll sideways.
  Held().Hold(std::max(0, fixedCols_ - 1));
}

// Column 0 has no header item when it is the row header. Its title goes into a property that the
// accessibility objects read, and the corner is repainted to show it.
void FlexGrid::RefreshColumnHeader(int col) {
  if (InHeaderColumn(col)) setProperty(kCornerHeading, CornerText());
  if (InHeaderColumn(col) && corner_) corner_->update();
  if (InHeaderColumn(col) || fixedRows_ == 0) return;
  QStringList lines;
  for (int r = 0; r < fixedRows_; ++r) lines << fixedTexts_[r][col];
  // Without an item of its own Qt would show the section's number, so one is made even for an
  // empty title. The table owns it from then on.
  auto* item = horizontalHeaderItem(TableCol(col));
  if (!item) {
    item = new QTableWidgetItem;
    setHorizontalHeaderItem(TableCol(col), item);
  }
  item->setText(lines.join('\n'));
  item->setTextAlignment(Qt::AlignCenter);
}

void FlexGrid::RefreshRowHeader(int row) {
  if (fixedCols_ == 0) return;
  auto* item = verticalHeaderItem(TableRow(row));
  if (!item) {
    item = new QTableWidgetItem;
    setVerticalHeaderItem(TableRow(row), item);
  }
  item->setText(rowHeaderTexts_[TableRow(row)]);
}

// Expects a data row and a column outside the row header. Cells exist only once something is
// stored in them, so the result may be null when create is false. A new cell takes its column's
// alignment, which is how SetColAlignment reaches cells made later.
QTableWidgetItem* FlexGrid::CellItem(int row, int col, bool create) {
  const int tr = TableRow(row), tc = TableCol(col);
  QTableWidgetItem* cell = item(tr, tc);
  if (!cell && create) {
    cell = new QTableWidgetItem;
    cell->setTextAlignment(QtAlign(colAlign_[col]));
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(tr, tc, cell);
  }
  return cell;
}

QString FlexGrid::TextMatrix(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  // Tested before the header column, so the cell in a fixed row of column 0 is read from the fixed
  // texts. SetTextMatrix tests in the same order, which keeps both on the same storage.
  if (IsFixedRow(row)) return fixedTexts_[row][col];
  if (InHeaderColumn(col)) return rowHeaderTexts_[TableRow(row)];
  const QTableWidgetItem* cell = item(TableRow(row), TableCol(col));
  return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  if (IsFixedRow(row)) {
    fixedTexts_[row][col] = text;
    RefreshColumnHeader(col);
  } else if (InHeaderColumn(col)) {
    rowHeaderTexts_[TableRow(row)] = text;
    RefreshRowHeader(row);
  } else {
    CellItem(row, col, true)->setText(text);
  }
}

void FlexGrid::ClearTexts() {
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < cols_; ++c) SetTextMatrix(r, c, QString());
}

int FlexGrid::Row() const {
  return currentRow() < 0 ? -1 : GridRow(currentRow());
}
int FlexGrid::Col() const {
  return currentColumn() < 0 ? -1 : GridCol(currentColumn());
}

void FlexGrid::SetCurrent(int row, int col) {
  // Fixed rows and the row header are not cells of the table, so they cannot become current.
  if (IsFixedRow(row) || InHeaderColumn(col) || row >= Rows() || col >= cols_) return;
  setCurrentCell(TableRow(row), TableCol(col));
}

int FlexGrid::TopRow() const {
  if (rowCount() == 0) return fixedRows_;
  int top = rowAt(0);
  // rowAt gives -1 when no row lies at the top edge; the scroll bar's value stands in for it.
  return GridRow(top < 0 ? verticalScrollBar()->value() : top);
}

void FlexGrid::SetTopRow(int row) {
  // An empty table would give the clamp below an upper bound of -1, under its lower bound.
  if (rowCount() == 0) return;
  int tr = std::clamp(TableRow(row), 0, rowCount() - 1);
  verticalScrollBar()->setValue(tr);
}

bool FlexGrid::RowIsVisible(int row) const {
  if (IsFixedRow(row)) return fixedRows_ > 0;
  if (row >= Rows()) return false;
  int tr = TableRow(row);
  if (isRowHidden(tr)) return false;
  int y = rowViewportPosition(tr);
  // A row that only touches an edge is out of view: at y -20 with height 20 it ends at 0 and does
  // not count.
  return y + rowHeight(tr) > 0 && y < viewport()->height();
}

int FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= cols_) return 0;
  if (InHeaderColumn(col)) return verticalHeader()->width();
  return columnWidth(TableCol(col));
}

void FlexGrid::SetColWidth(int col, int pixels) {
  if (col < 0 || col >= cols_) return;
  if (InHeaderColumn(col)) {
    // This pins the header at the given width, so it no longer follows the width of its texts.
    verticalHeader()->setFixedWidth(std::max(0, pixels));
    return;
  }
  setColumnWidth(TableCol(col), std::max(0, pixels));
}

// The width is passed from one measurement to the next and can only grow, so the headings' need is
// the least the cells start from. A hidden column returns at once.
int FlexGrid::FittedColWidth(int col, int width, int firstRow, int lastRow) const {
  if (width <= 0) return width;
  // Heading rows stand in the column header (or, for column 0, where the headers meet).
  if (firstRow < fixedRows_) {
    QStringList lines;
    for (int r = 0; r < fixedRows_; ++r) lines << fixedTexts_[r][col];
    const QHeaderView* header = InHeaderColumn(col) ? verticalHeader() : horizontalHeader();
    width = FittedWidth(width, header->fontMetrics(), lines);
    // Data rows start after the headings. When only headings were asked for, this is past lastRow
    // and the loops below do nothing.
    firstRow = fixedRows_;
  }
  if (InHeaderColumn(col)) {
    QStringList texts;
    // With kFittedRows at 1000, rows 1 to 5000 are measured as rows 1 to 1000 and row 5000.
    for (int r = firstRow; r <= lastRow; ++r)
      if (r - firstRow < kFittedRows || r == lastRow) texts << rowHeaderTexts_[TableRow(r)];
    return FittedWidth(width, verticalHeader()->fontMetrics(), texts);
  }
  const QFontMetrics plain = fontMetrics();
  for (int r = firstRow; r <= lastRow; ++r) {
    if (r - firstRow >= kFittedRows && r != lastRow) continue;
    const QTableWidgetItem* cell = item(TableRow(r), TableCol(col));
    if (!cell || cell->text().isEmpty()) continue;
    // A cell in a font of its own (bold) is measured in it.
    const QVariant own = cell->data(Qt::FontRole);
    width = FittedWidth(width, own.isValid() ? QFontMetrics(own.value<QFont>()) : plain,
                        {cell->text()});
  }
  return width;
}

void FlexGrid::FitColumnsToTexts() {
  for (int c = 0; c < cols_; ++c) {
    const int width = FittedColWidth(c, ColWidth(c), 0, Rows() - 1);
    // An unchanged width is not set again: for column 0 that would pin the row header at its
    // present width.
    if (width != ColWidth(c)) SetColWidth(c, width);
  }
}

void FlexGrid::FitColumnToText(int row, int col) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  // A heading row is measured with the rows of the heading it is part of.
  const int width = FittedColWidth(col, ColWidth(col), IsFixedRow(row) ? 0 : row, row);
  if (width != ColWidth(col)) SetColWidth(col, width);
}

int FlexGrid::RowHeight(int row) const {
  if (row < 0 || row >= Rows()) return 0;
  // The fixed rows share one header, so each is given an equal part: two rows in a header of 48
  // pixels are 24 each.
  if (IsFixedRow(row)) return horizontalHeader()->height() / std::max(1, fixedRows_);
  return rowHeight(TableRow(row));
}

void FlexGrid::SetRowHeight(int row, int pixels) {
  if (row < 0 || row >= Rows()) return;
  if (IsFixedRow(row)) {
    // The height given for one fixed row is applied to all of them: 20 pixels with two fixed rows
    // ask for at least 40. It is a minimum, so a header that needs more for its texts stays
    // taller.
    horizontalHeader()->setMinimumHeight(std::max(0, pixels) * fixedRows_);
    return;
  }
  setRowHeight(TableRow(row), std::max(0, pixels));
}

FlexGrid::Align FlexGrid::ColAlignment(int col) const {
  return col >= 0 && col < cols_ ? colAlign_[col] : Align::Left;
}

// Stored for cells made later and applied to those that exist, where it replaces an alignment set
// by SetCellAlignment. Cells are looked up without creating them, so an empty column gains no
// items.
void FlexGrid::SetColAlignment(int col, Align align) {
  if (col < 0 || col >= cols_) return;
  colAlign_[col] = align;
  if (InHeaderColumn(col)) return;
  for (int r = fixedRows_; r < Rows(); ++r)
    if (QTableWidgetItem* cell = CellItem(r, col, false)) cell->setTextAlignment(QtAlign(align));
}

void FlexGrid::SetCellAlignment(int row, int col, Align align) {
  if (IsFixedRow(row) || InHeaderColumn(col) || row >= Rows() || col >= cols_) return;
  CellItem(row, col, true)->setTextAlignment(QtAlign(align));
}

// Creates the cell when it has none yet, so a colour can be set before the text.
void FlexGrid::SetCellBackColor(int row, int col, const QColor& color) {
  if (IsFixedRow(row) || InHeaderColumn(col) || row >= Rows() || col >= cols_) return;
  CellItem(row, col, true)->setBackground(color);
}

// Gives the fixed grey for title cells and for places past the end, and white for a cell with no
// brush of its own.
QColor FlexGrid::CellBackColor(int row, int col) const {
  if (IsFixedRow(row) || InHeaderColumn(col) || row >= Rows() || col >= cols_) return kFixedBack;
  const QTableWidgetItem* cell = item(TableRow(row), TableCol(col));
  return cell && cell->background().style() != Qt::NoBrush ? cell->background().color()
                                                           : QColor(Qt::white);
}

void FlexGrid::SetCellForeColor(int row, int col, const QColor& color) {
  if (IsFixedRow(row) || InHeaderColumn(col) || row >= Rows() || col >= cols_) return;
  CellItem(row, col, true)->setForeground(color);
}

void FlexGrid::SetCellBold(int row, int col, bool bold) {
  if (IsFixedRow(row) || InHeaderColumn(col) || row >= Rows() || col >= cols_) return;
  QTableWidgetItem* cell = CellItem(row, col, true);
  // Starts from the cell's present font, so only the weight changes. FittedColWidth later measures
  // the cell in this font.
  QFont font = cell->font();
  font.setBold(bold);
  cell->setFont(font);
}

void FlexGrid::SetMergeCol(int col, bool merge) {
  if (col >= 0 && col < cols_) mergeCols_[col] = merge;
}

bool FlexGrid::MergeCol(int col) const {
  return col >= 0 && col < cols_ && mergeCols_[col];
}

// Starts from no spans, so runs that have since changed leave nothing behind. Runs are found from
// the current texts, so this must be called again after texts change.
void FlexGrid::ApplyMerges() {
  clearSpans();
  for (int col = 0; col < cols_; ++col) {
    if (!mergeCols_[col] || InHeaderColumn(col)) continue;
    int start = fixedRows_;
    // Goes one step past the last row so that a run reaching the end is closed too. With one fixed
    // row and the texts A, A, B, blank, blank in rows 1 to 5, only rows 1 and 2 are joined: empty
    // texts do not merge.
    for (int r = fixedRows_ + 1; r <= Rows(); ++r) {
      const bool same = r < Rows() && !TextMatrix(r, col).isEmpty() &&
                        TextMatrix(r, col) == TextMatrix(start, col);
      if (same) continue;
      if (r - start > 1) setSpan(TableRow(start), TableCol(col), r - start, 1);
      start = r;
    }
  }
  Held().CopySpans();
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
  // The position is taken before the row is inserted. With one fixed row and 5 rows in all, index
  // 3 inserts at row 3, while -1, 0 and 6 append at row 5.
  const int row = index < fixedRows_ || index > Rows() ? Rows() : index;
  const int tr = TableRow(row);
  insertRow(tr);
  // Both arrays must have their new entry before the texts are written, as SetTextMatrix reads and
  // writes by the new positions. The heading goes in by table row, the data by grid row.
  rowHeaderTexts_.insert(tr, QString());
  rowData_.insert(row, 0);
  const QStringList cells = tabSeparated.split('\t');
  // Texts beyond the last column are dropped, and columns without a text stay empty.
  for (int c = 0; c < cols_ && c < cells.size(); ++c) SetTextMatrix(row, c, cells[c]);
  for (int c = 1; c < fixedCols_ && c < cols_; ++c) {
    QTableWidgetItem* cell = CellItem(row, c, true);
    cell->setBackground(kFixedBack);
    cell->setFlags(Qt::ItemIsEnabled);
  }
  RefreshRowHeader(row);
}

void FlexGrid::RemoveItem(int row) {
  if (IsFixedRow(row) || row >= Rows()) return;
  // Rows after the removed one move up in the table and in both arrays, so grid row numbers a
  // caller kept for them are one too high afterwards.
  const int tr = TableRow(row);
  removeRow(tr);
  rowHeaderTexts_.remove(tr);
  rowData_.remove(row);
  for (int r = row; r < Rows(); ++r) RefreshRowHeader(r);
}

qint64 FlexGrid::RowData(int row) const {
  // Also answers for fixed rows, which have entries of their own; an unknown row gives 0.
  return row >= 0 && row < rowData_.size() ? rowData_[row] : 0;
}

void FlexGrid::SetRowData(int row, qint64 value) {
  if (row >= 0 && row < rowData_.size()) rowData_[row] = value;
}

QRect FlexGrid::CellRect(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  const QPoint viewportAt = viewport()->geometry().topLeft();
  if (InHeaderColumn(col)) {
    // The fixed rows of column 0 are drawn as one corner, so each of them gets the whole corner.
    if (IsFixedRow(row)) return {0, 0, verticalHeader()->width(), horizontalHeader()->height()};
    const int tr = TableRow(row);
    return {0, viewportAt.y() + rowViewportPosition(tr), verticalHeader()->width(), rowHeight(tr)};
  }
  // Where the cell shows: a held column's at the left whatever the sideways scroll.
  const int tc = TableCol(col);
  // The column's viewport position has the sideways scroll taken off. For a held column it is
  // added back: one at 80 with a scroll of 50 is reported at 30 and returns to 80, before the
  // viewport's own left edge is added.
  const int x = viewportAt.x() + columnViewportPosition(tc) +
                (Held().Holds(tc) ? horizontalHeader()->offset() : 0);
  if (IsFixedRow(row)) return {x, 0, columnWidth(tc), horizontalHeader()->height()};
  const int tr = TableRow(row);
  return {x, viewportAt.y() + rowViewportPosition(tr), columnWidth(tc), rowHeight(tr)};
}

void FlexGrid::SetRedraw(bool on) {
  // Merging comes while updates are still off, so the first paint after they resume already shows
  // the joined cells.
  if (on) ApplyMerges();
  setUpdatesEnabled(on);
}

}  // namespace koval::ui
