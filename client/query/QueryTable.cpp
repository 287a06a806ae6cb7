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

int GridRowsModel::PartRows() const {
  if (!rows_) return 0;
  const int data = std::max(0, rows_->Rows() - rows_->FixedRows());
  const int totals = rows_->EndsWithTotals() && data > 0 ? 1 : 0;
  return part_ == Part::Totals ? totals : data - totals;
}

int GridRowsModel::GridRowOf(int row) const {
  if (!rows_) return -1;
  return part_ == Part::Totals ? rows_->Rows() - 1 : row + rows_->FixedRows();
}

void GridRowsModel::Show(GridRows* rows) {
  beginResetModel();
  rows_ = rows;
  shown_ = PartRows();
  endResetModel();
}

void GridRowsModel::Refresh() {
  if (!rows_) return;
  const int now = PartRows();
  if (now > shown_) {
    beginInsertRows(QModelIndex(), shown_, now - 1);
    shown_ = now;
    endInsertRows();
  } else if (now < shown_) {
    Show(rows_);
    return;
  }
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
  for (int r = 0; r < rows_->FixedRows(); ++r) lines << Q(rows_->Text(r, section));
  return lines.join('\n');
}

bool GridRowsModel::canFetchMore(const QModelIndex& parent) const {
  return part_ == Part::Lines && !parent.isValid() && rows_ && rows_->CanFetchMore();
}

void GridRowsModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  rows_->FetchMore(kFetchRows);
  Refresh();
}

QueryTable::QueryTable(QWidget* parent) : QTableView(parent), totals_(new QTableView(parent)) {
  setModel(&model_);
  for (QTableView* view : {static_cast<QTableView*>(this), totals_}) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(kRowPixels);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  }
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    emit CellDoubleClicked(model_.GridRowOf(index.row()), index.column());
  });
  connect(&model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { FitColumns(first, last); });

  // The totals row: the grid's columns without their heading, scrolled only by the grid.
  totals_->setModel(&totalsModel_);
  totals_->horizontalHeader()->hide();
  totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals_->setFocusPolicy(Qt::ClickFocus);
  totals_->setAccessibleName(QStringLiteral("合计"));
  totals_->hide();
  connect(totals_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    emit CellDoubleClicked(totalsModel_.GridRowOf(index.row()), index.column());
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, totals_,
          [this](int col, int, int size) { totals_->setColumnWidth(col, size); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, totals_->horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, totals_,
          [this] { totals_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
  connect(&totalsModel_, &QAbstractItemModel::modelReset, this, [this] { PlaceAgain(); });
  connect(&totalsModel_, &QAbstractItemModel::rowsInserted, this, [this] { PlaceAgain(); });
}

void QueryTable::Show(GridRows* rows) {
  model_.Show(rows);
  totalsModel_.Show(rows);
  if (!rows) return;
  for (int c = 0; c < rows->Cols(); ++c) setColumnWidth(c, rows->ColWidth(c) / kTwipsPerPixel);
  FitColumns(0, model_.rowCount() - 1);
  PlaceAgain();
}

void QueryTable::Place(const QRect& place) {
  place_ = place;
  const bool totals = totalsModel_.rowCount() > 0;
  const int below = totals ? kRowPixels + 2 * totals_->frameWidth() : 0;
  setGeometry(place.adjusted(0, 0, 0, -below));
  totals_->setVisible(totals && isVisibleTo(parentWidget()));
  if (!totals) return;
  // Its cells stand under the grid's: the same left edge, width and columns inside the frames.
  totals_->setGeometry(x(), y() + height(), viewport()->width() + 2 * totals_->frameWidth(), below);
  for (int c = 0; c < totalsModel_.columnCount(); ++c) totals_->setColumnWidth(c, columnWidth(c));
  totals_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void QueryTable::PlaceAgain() {
  if (place_.isValid()) Place(place_);
}

void QueryTable::updateGeometries() {
  QTableView::updateGeometries();
  // A scroll bar that came or went changed the width the totals' cells follow.
  PlaceAgain();
}

void QueryTable::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  PlaceAgain();
}

void QueryTable::hideEvent(QHideEvent* event) {
  QTableView::hideEvent(event);
  totals_->hide();
}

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
    for (int r = 0; r < totalsModel_.rowCount(); ++r)
      texts << totalsModel_.index(r, c).data(Qt::DisplayRole).toString();
    width = ui::FittedWidth(width, cells, texts);
    if (width != columnWidth(c)) setColumnWidth(c, width);
  }
}

void QueryTable::Refresh() {
  model_.Refresh();
  totalsModel_.Refresh();
  // The totals that came with a fetch may be wider than what the lines asked for.
  if (totalsModel_.rowCount() > 0) FitColumns(0, -1);
}

std::vector<int> QueryTable::Widths() const {
  std::vector<int> widths;
  for (int c = 0; c < model_.columnCount(); ++c) widths.push_back(columnWidth(c) * kTwipsPerPixel);
  return widths;
}

int QueryTable::GridRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? model_.GridRowOf(current.row()) : -1;
}

int QueryTable::GridCol() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() : -1;
}

}  // namespace koval::client::query
