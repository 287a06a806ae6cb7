/*
 * Shows a GridRows source in a Qt table: GridRowsModel translates between the view's rows and the
 * source's, and QueryTable adds column widths, held columns and the pinned totals. The source's
 * fixed rows become the header text, so view row 0 is the first row after them. The model keeps a
 * pointer to the source without owning it, so the source must outlive its showing or be replaced
 * through Show. When the view asks for more, the model fetches from the source, announces the new
 * rows, and that signal fits the columns to them.
 */
#include "client/query/QueryTable.h"

#include <QColor>
#include <QHeaderView>
#include <QScrollBar>

#include "platform/ui/qt/ColumnFit.h"

namespace koval::client::query {
namespace {

constexpr int kTwipsPerPixel = 15;
// Rows 300 twips high.
constexpr int kRowPixels = 20;
// Behind the fixed columns, for cells that have no colour of their own.
const QColor kFixedBack(212, 208, 200);

Qt::Alignment AlignmentOf(int code) {
  switch (code) {
    case 4:
      return Qt::AlignCenter;
    case 7:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

int GridRowsModel::DataRows() const {
  return rows_ ? std::max(0, rows_->Rows() - rows_->FixedRows()) : 0;
}

// A source that has only headings has no totals row to pin, hence the test for shown rows.
bool GridRowsModel::EndsWithTotals() const {
  return rows_ && rows_->EndsWithTotals() && shown_ > 0;
}

// With one fixed row, view row 0 is grid row 1; without a source the answer is -1.
int GridRowsModel::GridRowOf(int row) const {
  return rows_ ? row + rows_->FixedRows() : -1;
}

void GridRowsModel::Show(GridRows* rows) {
  beginResetModel();
  rows_ = rows;
  shown_ = DataRows();
  endResetModel();
}

// `shown_` is the count the view was last told, while the source may already hold more. With 50
// shown and 80 present, rows 50 to 79 are announced as inserted.
void GridRowsModel::Refresh() {
  if (!rows_) return;
  const int now = DataRows();
  if (now > shown_) {
    beginInsertRows(QModelIndex(), shown_, now - 1);
    // Has to change between the begin and end calls, because rowCount answers from it and Qt
    // expects the new count once the insertion ends.
    shown_ = now;
    endInsertRows();
  } else if (now < shown_) {
    // A shrunken source is treated as a new one, since nothing tells which rows went.
    Show(rows_);
    return;
  }
  // Rows shown before are announced as changed too: where the source ends with totals, the former
  // last row now holds an ordinary line.
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
}

int GridRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int GridRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !rows_ ? 0 : rows_->Cols();
}

QVariant GridRowsModel::data(const QModelIndex& index, int role) const {
  if (!rows_ || !index.isValid()) return {};
  const int row = GridRowOf(index.row()), col = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return Q(rows_->Text(row, col));
    case Qt::TextAlignmentRole:
      return static_cast<int>(AlignmentOf(rows_->ColAlignment(col)));
    case Qt::BackgroundRole: {
      const uint32_t colour = rows_->CellColour(row, col);
      // A cell's own colour comes before the grey of the fixed columns. It is unpacked from
      // 0xRRGGBB, so 0xFF8000 gives red 255, green 128 and blue 0.
      if (colour != kNoColour)
        return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
      if (col < rows_->FixedCols()) return kFixedBack;
      return {};
    }
    default:
      return {};
  }
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!rows_ || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  QStringList lines;
  // Several fixed rows become one heading with a line for each.
  for (int r = 0; r < rows_->FixedRows(); ++r) lines << Q(rows_->Text(r, section));
  return lines.join('\n');
}

bool GridRowsModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && rows_ && rows_->CanFetchMore();
}

void GridRowsModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  rows_->FetchMore(kFetchRows);
  Refresh();
}

QueryTable::QueryTable(QWidget* parent) : ui::HoldingTable<QTableView>(parent) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(kRowPixels);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    emit CellDoubleClicked(model_.GridRowOf(index.row()), index.column());
  });
  // Only the rows just inserted are measured, so a fetch doesn't go through all earlier lines
  // again.
  connect(&model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { FitColumns(first, last); });
  totals_ = new PinnedTotals(*this, [this] { return model_.EndsWithTotals(); });
}

void QueryTable::Show(GridRows* rows) {
  model_.Show(rows);
  if (!rows) {
    Held().Hold(0);
    return;
  }
  // Widths arrive in twips at 15 to the pixel, so 1200 makes 80 pixels.
  for (int c = 0; c < rows->Cols(); ++c) setColumnWidth(c, rows->ColWidth(c) / kTwipsPerPixel);
  // Showing a source resets the model and doesn't signal inserted rows, so the first fit has to be
  // asked for here.
  FitColumns(0, model_.rowCount() - 1);
  Held().Hold(rows->FixedCols());
}

// Fits each column to its heading and then to texts of rows `first` to `last`, plus the totals.
// Only the first ui::kFittedRows of the range and its last row are read, which bounds the work for
// long lists. A range of 0 to -1 reads no lines and leaves just the heading and the totals, as
// Refresh uses it.
void QueryTable::FitColumns(int first, int last) {
  const QFontMetrics cells(font());
  const QFontMetrics heading(horizontalHeader()->font());
  for (int c = 0; c < model_.columnCount(); ++c) {
    int width = ui::FittedWidth(columnWidth(c), heading,
                                {model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()});
    QStringList texts;
    for (int r = first; r <= last; ++r)
      if (r - first < ui::kFittedRows || r == last)
        texts << model_.index(r, c).data(Qt::DisplayRole).toString();
    if (model_.EndsWithTotals())
      texts << model_.index(model_.rowCount() - 1, c).data(Qt::DisplayRole).toString();
    width = ui::FittedWidth(width, cells, texts);
    if (width != columnWidth(c)) setColumnWidth(c, width);
  }
}

void QueryTable::Refresh() {
  model_.Refresh();
  totals_->Follow();
  // The totals that came with a fetch may be wider than what the lines asked for.
  if (model_.EndsWithTotals()) FitColumns(0, -1);
}

// Converts back to twips for the width files. The part of a pixel lost in Show isn't recovered:
// 1210 twips show as 80 pixels and come back as 1200.
std::vector<int> QueryTable::Widths() const {
  std::vector<int> widths;
  for (int c = 0; c < model_.columnCount(); ++c) widths.push_back(columnWidth(c) * kTwipsPerPixel);
  return widths;
}

// Answers in the source's row numbers, fixed rows counted, as CellDoubleClicked does; -1 when no
// cell is current.
int QueryTable::GridRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? model_.GridRowOf(current.row()) : -1;
}

int QueryTable::GridCol() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() : -1;
}

}  // namespace koval::client::query
