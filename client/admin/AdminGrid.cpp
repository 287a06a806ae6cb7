#include "client/admin/AdminGrid.h"

#include <QEvent>
#include <QFileDialog>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <vector>

#include "platform/ui/qt/ColumnFit.h"

namespace koval::client {
namespace {

constexpr char kColumnRoomName[] = "kovalColumnRoom";

// Keeps a grid's columns as wide as its texts need (never narrower than it was laid out) with the
// room they leave shared out among them, again whenever the grid's room changes. Lives as long as
// the grid it serves.
class ColumnRoom : public QObject {
 public:
  ColumnRoom(ui::FlexGrid& grid, std::vector<int> widths)
      : QObject(&grid), grid_(grid), viewport_(grid.viewport()), laidOut_(std::move(widths)) {
    setObjectName(QString::fromLatin1(kColumnRoomName));
    viewport_->installEventFilter(this);
  }

  void Fit() {
    if (fitting_) return;
    fitting_ = true;
    const int cols = std::min(grid_.Cols(), static_cast<int>(laidOut_.size()));
    for (int c = 0; c < cols; ++c) grid_.SetColWidth(c, laidOut_[static_cast<size_t>(c)]);
    grid_.FitColumnsToTexts();
    // Column 0 is the row header beside the viewport; the viewport's room is the others'.
    const int first = grid_.FixedCols() > 0 ? 1 : 0;
    std::vector<int> widths;
    int used = 0;
    for (int c = 0; c < grid_.Cols(); ++c) {
      widths.push_back(grid_.ColWidth(c));
      if (c >= first && widths.back() > 0) used += widths.back();
    }
    const int room = grid_.viewport()->width() - used;
    if (room < 0 && yielding_ >= first && yielding_ < cols) {
      int& width = widths[static_cast<size_t>(yielding_)];
      width -= std::min(-room, width - laidOut_[static_cast<size_t>(yielding_)]);
    }
    widths = ui::SharedOut(std::move(widths), first, room);
    for (int c = first; c < grid_.Cols(); ++c) grid_.SetColWidth(c, widths[static_cast<size_t>(c)]);
    FitRowHeights();
    fitting_ = false;
  }

  void SetYielding(int col) {
    yielding_ = col;
    Fit();
  }

 protected:
  // Compared by the pointer kept: the viewport's last events come while the grid is being torn
  // down, when none of its own functions may be called. The size the viewport takes as it is
  // shown (the row header's room given at the first layout) comes with no resize of its own.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == viewport_)
      Fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Each data row as high as the yielding column's text needs on the lines it wraps onto, and no
  // lower than every row is.
  void FitRowHeights() {
    if (yielding_ < 0 || yielding_ >= grid_.Cols()) return;
    const int width = grid_.ColWidth(yielding_);
    const int tableCol = yielding_ - (grid_.FixedCols() > 0 ? 1 : 0);
    for (int r = grid_.FixedRows(); r < grid_.Rows(); ++r) {
      const QModelIndex cell = grid_.model()->index(r - grid_.FixedRows(), tableCol);
      grid_.SetRowHeight(r, std::max(Twips(300), WrappedHeight(cell, width)));
    }
  }

  // The row height the cell's text takes wrapped in `width` (the grid's line below it included);
  // 0 when it fits on one line.
  int WrappedHeight(const QModelIndex& cell, int width) const {
    const QString text = cell.data().toString();
    if (grid_.fontMetrics().horizontalAdvance(text) + ui::kCellPadding <= width) return 0;
    QStyleOptionViewItem option;
    option.initFrom(&grid_);
    option.rect = QRect(0, 0, width, Twips(300));
    option.font = grid_.font();
    option.fontMetrics = grid_.fontMetrics();
    option.features |= QStyleOptionViewItem::WrapText;
    return grid_.itemDelegateForIndex(cell)->sizeHint(option, cell).height() +
           (grid_.showGrid() ? 1 : 0);
  }

  ui::FlexGrid& grid_;
  QObject* const viewport_;
  std::vector<int> laidOut_;
  int yielding_ = -1;
  bool fitting_ = false;
};

ColumnRoom* RoomOf(ui::FlexGrid& grid) {
  return dynamic_cast<ColumnRoom*>(
      grid.findChild<QObject*>(QString::fromLatin1(kColumnRoomName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void SetUpGrid(ui::FlexGrid& grid, std::initializer_list<GridColumn> columns) {
  grid.SetRows(1);
  grid.SetCols(static_cast<int>(columns.size()));
  grid.SetFixedRows(1);
  int col = 0;
  for (const GridColumn& column : columns) {
    grid.SetTextMatrix(0, col, QString::fromUtf8(column.heading));
    grid.SetColWidth(col, Twips(column.widthTwips));
    grid.SetColAlignment(col, column.align);
    ++col;
  }
  grid.SetRowHeight(0, Twips(300));
  std::vector<int> widths;
  for (const GridColumn& column : columns) widths.push_back(Twips(column.widthTwips));
  delete RoomOf(grid);
  new ColumnRoom(grid, std::move(widths));
}

void SetYieldingColumn(ui::FlexGrid& grid, int col) {
  if (ColumnRoom* room = RoomOf(grid)) room->SetYielding(col);
}

void SetRowHeights(ui::FlexGrid& grid) {
  for (int row = 0; row < grid.Rows(); ++row) grid.SetRowHeight(row, Twips(300));
}

void ShowFilledRows(ui::FlexGrid& grid) {
  SetRowHeights(grid);
  FitColumns(grid);
}

void FitColumns(ui::FlexGrid& grid) {
  if (ColumnRoom* room = RoomOf(grid))
    room->Fit();
  else
    grid.FitColumnsToTexts();
}

void MoveMarker(ui::FlexGrid& grid, int row) {
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    grid.SetTextMatrix(r, 0, QStringLiteral(" "));
  if (row >= grid.FixedRows() && row < grid.Rows()) grid.SetTextMatrix(row, 0, QStringLiteral("★"));
}

int RowAfterRemoval(int row, int dataRows) {
  return row == dataRows ? row - 1 : row;
}

void RemoveGridRow(ui::FlexGrid& grid, int row) {
  if (grid.Rows() - grid.FixedRows() == 1)
    grid.SetRows(grid.FixedRows());
  else
    grid.RemoveItem(row);
}

std::optional<std::string> ChooseExportFile(QWidget* parent) {
  QFileDialog box(parent, QStringLiteral("存放文件夹"));
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setNameFilter(QStringLiteral("Text files(*.xls)"));
  box.setDefaultSuffix(QStringLiteral("xls"));
  box.selectFile(QStringLiteral("*.xls"));
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().first().toStdString();
}

}  // namespace koval::client
