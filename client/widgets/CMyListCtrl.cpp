/*
 * Gives a tree widget the row-and-column interface of a list control, with top-level items as
 * rows. Item data and image index live in two user roles of column 0, beside the texts. A heading
 * click reaches OnColumnClick, which picks the direction for SortColumn; that compares texts with
 * TextAfter and exchanges row contents through SwapRows, so the item objects themselves never move
 * while sorting.
 */
#include "client/widgets/CMyListCtrl.h"

#include <QHeaderView>
#include <QStyle>

#include "platform/text/Gbk.h"
#include "platform/ui/qt/ColumnFit.h"

namespace koval::client {
namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

CMyListCtrl::CMyListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setColumnCount(0);
  // Qt's own sorting must stay off: it would move rows as texts are set, and the positions callers
  // hold would point at other rows.
  setSortingEnabled(false);
  connect(header(), &QHeaderView::sectionClicked, this, &CMyListCtrl::OnColumnClick);
}

void CMyListCtrl::InitStyle() {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setSectionsMovable(true);
  // Qt emits sectionClicked only for clickable sections, so sorting by a heading click depends on
  // this call.
  header()->setSectionsClickable(true);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setStyleSheet(
      QStringLiteral("QTreeView::item { border-right: 1px solid #c0c0c0;"
                     " border-bottom: 1px solid #c0c0c0; }"));
  viewport()->update();
}

// An index outside 0 to the column count appends the column; the return value is the index really
// used.
int CMyListCtrl::InsertColumn(int column, const QString& heading, int width) {
  const int count = columnCount();
  if (column < 0 || column > count) column = count;
  QStringList labels;
  for (int c = 0; c < count; ++c) labels << headerItem()->text(c);
  labels.insert(column, heading);
  setColumnCount(count + 1);
  // Texts of the columns right of the new one move over with it.
  for (int row = 0; row < GetItemCount(); ++row) {
    QTreeWidgetItem* item = topLevelItem(row);
    // Runs from the right so that no text is overwritten before it is copied: inserting at 1 among
    // three columns copies 2 to 3, then 1 to 2, and blanks 1. Item data and image stay in column
    // 0.
    for (int c = count; c > column; --c) item->setText(c, item->text(c - 1));
    item->setText(column, QString());
  }
  setHeaderLabels(labels);
  setColumnWidth(column, width);
  return column;
}

void CMyListCtrl::FitColumnsToTexts() {
  const int rows = GetItemCount();
  // Without rows there is nothing to measure, and the columns keep the widths they were given.
  if (rows == 0) return;
  const QFontMetrics cells = fontMetrics();
  const QFontMetrics headings = header()->fontMetrics();
  // Column 0's texts stand right of the row's picture.
  const int picture = HasSmallImages() ? iconSize().isValid()
                                             ? iconSize().width()
                                             : style()->pixelMetric(QStyle::PM_SmallIconSize)
                                       : 0;
  int lastFilled = -1, used = 0;
  for (int c = 0; c < columnCount(); ++c) {
    if (isColumnHidden(c)) continue;
    QStringList texts;
    bool filled = false;
    for (int r = 0; r < rows; ++r) {
      // Measures the first kFittedRows rows and the last one, which bounds the work in a long
      // list. Whether a column counts as filled is judged from the same rows.
      if (r >= ui::kFittedRows && r != rows - 1) continue;
      texts << topLevelItem(r)->text(c);
      filled = filled || !texts.back().isEmpty();
    }
    const int heading = ui::FittedWidth(1, headings, {headerItem()->text(c)});
    const int shift = c == 0 ? picture : 0;
    // The picture's room is taken off before fitting and added back after: with a 16-pixel
    // picture, a column 0 of 100 is fitted as 84 pixels of text. An unfilled column gets 0 here
    // and so falls back to its heading's width below.
    const int width = filled ? ui::FittedWidth(columnWidth(c) - shift, cells, texts) + shift : 0;
    setColumnWidth(c, std::max(width, heading));
    used += columnWidth(c);
    if (filled) lastFilled = c;
  }
  // The room left in the list goes to the last column that shows something, not to an empty
  // last one.
  header()->setStretchLastSection(false);
  // With a viewport of 500 and 420 used, the last filled column grows by 80. Hidden columns were
  // left out of the sum.
  if (lastFilled >= 0 && used < viewport()->width())
    setColumnWidth(lastFilled, columnWidth(lastFilled) + viewport()->width() - used);
}

int CMyListCtrl::InsertItem(int row, const QString& text) {
  if (row < 0 || row > GetItemCount()) row = GetItemCount();
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  item->setData(0, kDataRole, qint64{0});
  item->setData(0, kImageRole, 0);
  insertTopLevelItem(row, item);
  return row;
}

bool CMyListCtrl::SetItemText(int row, int column, const QString& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item || column < 0 || column >= columnCount()) return false;
  item->setText(column, text);
  return true;
}

QString CMyListCtrl::GetItemText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(column) : QString();
}

bool CMyListCtrl::SetItemData(int row, qint64 data) {
  QTreeWidgetItem* item = topLevelItem(row);
  // A row outside the list has no item; the setters then return false, and the getters return an
  // empty text or 0.
  if (!item) return false;
  item->setData(0, kDataRole, data);
  return true;
}

qint64 CMyListCtrl::GetItemData(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->data(0, kDataRole).toLongLong() : 0;
}

bool CMyListCtrl::SetItemImage(int row, int image) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return false;
  // The index is kept even when no image matches it yet, so that SetSmallImages can supply the
  // icon later.
  item->setData(0, kImageRole, image);
  item->setIcon(0, image >= 0 && image < smallImages_.size() ? smallImages_[image] : QIcon());
  return true;
}

int CMyListCtrl::GetItemImage(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->data(0, kImageRole).toInt() : 0;
}

bool CMyListCtrl::DeleteItem(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return false;
  // Deleting a QTreeWidgetItem also takes it out of its tree, so the rows below move up by one.
  delete item;
  return true;
}

void CMyListCtrl::SetSmallImages(const QList<QIcon>& images) {
  smallImages_ = images;
  // Setting each row's stored index again replaces icons taken from the previous list.
  for (int row = 0; row < GetItemCount(); ++row) SetItemImage(row, GetItemImage(row));
}

void CMyListCtrl::OnColumnClick(int column) {
  // Must come before the comparison, because sortedColumn_ is itself -1 until the first sort.
  if (column < 0) return;
  if (column == sortedColumn_ && sortFlag_ == 0)
    SortColumn(1, column);
  else
    SortColumn(0, column);
}

bool CMyListCtrl::TextAfter(const QString& a, const QString& b) {
  // std::string compares bytes as unsigned values, so Chinese characters, whose GBK lead bytes
  // start at 0x81, come after ASCII text.
  return text::Utf8ToGbk(a.toStdString()) > text::Utf8ToGbk(b.toStdString());
}

// An exchange sort, as the list has always sorted: equal texts keep no particular order.
void CMyListCtrl::SortColumn(int flag, int column) {
  sortedColumn_ = column;
  sortFlag_ = flag;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    QString key = GetItemText(i, column);
    for (int j = i + 1; j < count; ++j) {
      const QString text = GetItemText(j, column);
      // The comparison is strict both ways, so equal texts are not exchanged. Sorting "9", "10" up
      // swaps them, since '9' is greater than '1'.
      const bool swap = flag == 0 ? TextAfter(key, text) : TextAfter(text, key);
      if (!swap) continue;
      SwapRows(i, j);
      // Row i now holds the text that was in row j, and later rows must be compared with that one.
      key = text;
    }
  }
}

// Texts, item data and image travel; selection and other states stay with the position.
void CMyListCtrl::SwapRows(int a, int b) {
  QTreeWidgetItem* first = topLevelItem(a);
  QTreeWidgetItem* second = topLevelItem(b);
  if (HasSmallImages()) {
    // Goes through SetItemImage so that the icon changes together with the stored index.
    const int image = GetItemImage(a);
    SetItemImage(a, GetItemImage(b));
    SetItemImage(b, image);
  }
  const QVariant data = first->data(0, kDataRole);
  first->setData(0, kDataRole, second->data(0, kDataRole));
  second->setData(0, kDataRole, data);
  for (int c = 0; c < columnCount(); ++c) {
    const QString text = first->text(c);
    first->setText(c, second->text(c));
    second->setText(c, text);
  }
}

}  // namespace koval::client
