/*
 * Joins a workbook to a grid and a row of sheet tabs and passes the host's file and print calls on
 * to it. Choosing a tab runs ShowSheet, which gives the model a pointer to that sheet and then
 * applies its widths, heights and merges to the grid. Typed edits reach the sheet through the
 * model, whose Edited signal sets modified_; dragged headers reach it through the two resize
 * handlers. Because the model points into book_, replacing the book must be followed by ShowSheet,
 * as SetBook does.
 */
#include "standins/cellcontrol/CellControl.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "standins/cellcontrol/CellSheetModel.h"
#include "standins/cellcontrol/CellStyle.h"
#include "standins/cellcontrol/SheetPainter.h"

namespace koval::cellcontrol {
namespace {

// Draws the cells' border lines over what the grid draws.
class BorderDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The base class paints first, so its background cannot cover the border lines.
    QStyledItemDelegate::paint(painter, option, index);
    const uint8_t borders = static_cast<uint8_t>(index.data(CellSheetModel::kBordersRole).toInt());
    DrawBorders(*painter, option.rect, borders);
  }
};

}  // namespace

CellControl::CellControl(QWidget* parent)
    : QWidget(parent),
      Grid(new QTableView(this)),
      SheetTabs(new QTabBar(this)),
      model_(new CellSheetModel(this)) {
  model_->SetBaseFont(font());
  Grid->setModel(model_);
  Grid->setItemDelegate(new BorderDelegate(Grid));
  // The grid emits customContextMenuRequested only under this policy.
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Without this the style's own minimum would widen narrow columns and rows; sizes down to 0 can
  // come from a document.
  Grid->horizontalHeader()->setMinimumSectionSize(0);
  Grid->verticalHeader()->setMinimumSectionSize(0);
  SheetTabs->setShape(QTabBar::RoundedSouth);
  SheetTabs->setExpanding(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Grid, 1);
  layout->addWidget(SheetTabs);

  connect(model_, &CellSheetModel::Edited, this, [this] { modified_ = true; });
  connect(SheetTabs, &QTabBar::currentChanged, this, &CellControl::ShowSheet);
  connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          &CellControl::OnColumnResized);
  connect(Grid->verticalHeader(), &QHeaderView::sectionResized, this, &CellControl::OnRowResized);
  connect(Grid, &QWidget::customContextMenuRequested, this, &CellControl::OnGridContextMenu);

  SetBook(CellBook());
}

int32_t CellControl::OpenFile(const QString& path, const QString& /*password*/) {
  // The file is read into a separate book, so a failure leaves book_ and the grid untouched.
  std::optional<CellBook> book = CellBook::LoadFrom(path.toStdString());
  if (!book) return 0;
  SetBook(std::move(*book));
  return 1;
}

int32_t CellControl::SaveFile(const QString& path) {
  return book_.SaveTo(path.toStdString()) ? 1 : 0;
}

int32_t CellControl::ExportExcelFile(const QString& path, int32_t /*options*/) {
  return book_.ExportExcel(path.toStdString()) ? 1 : 0;
}

void CellControl::PrintSheet(bool showDialog) {
  QPrinter printer(QPrinter::HighResolution);
  if (showDialog) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  PrintPages(printer);
}

void CellControl::PrintPreview(bool /*showDialog*/) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  // The preview asks for the pages through this signal, again whenever its page settings change,
  // so the sheet is painted anew each time.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { PrintPages(*target); });
  preview.exec();
}

void CellControl::Redraw() {
  // The cells are painted on the grid's viewport, so that is the widget to update.
  Grid->viewport()->update();
  update();
}

void CellControl::SetCurSheet(int32_t sheet) {
  if (sheet < 0 || sheet >= book_.SheetCount()) return;
  // A change of tab already runs ShowSheet through currentChanged. The direct call below covers
  // the case where the tab is current already and no signal comes.
  SheetTabs->setCurrentIndex(sheet);
  ShowSheet(sheet);
}

// The lock works in three places: the model refuses edits, the headers cannot be dragged, and the
// grid opens no editor. ShowSheet can still set sizes, since a fixed header only stops the
// operator's dragging.
void CellControl::SetEditLocked(bool locked) {
  locked_ = locked;
  model_->SetLocked(locked);
  const QHeaderView::ResizeMode mode = locked ? QHeaderView::Fixed : QHeaderView::Interactive;
  Grid->horizontalHeader()->setSectionResizeMode(mode);
  Grid->verticalHeader()->setSectionResizeMode(mode);
  Grid->setEditTriggers(locked
                            ? QAbstractItemView::NoEditTriggers
                            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
}

// Between the assignment and ShowSheet(0) the model still points at a sheet of the former book, so
// nothing in between may make the grid read from it.
void CellControl::SetBook(CellBook book) {
  book_ = std::move(book);
  // Removing and adding tabs changes the current index and would run ShowSheet for tabs half
  // rebuilt; with the signals blocked, it is called once at the end.
  const QSignalBlocker blocker(SheetTabs);
  while (SheetTabs->count() > 0) SheetTabs->removeTab(0);
  for (int i = 0; i < book_.SheetCount(); ++i)
    SheetTabs->addTab(QString::fromStdString(book_.GetSheet(i).Name()));
  SheetTabs->setCurrentIndex(0);
  ShowSheet(0);
}

// Changes any sheet of the book, shown or not, and leaves modified_ alone. The model is told only
// when the sheet is the one shown, since its rows and columns refer to that sheet.
bool CellControl::SetCellText(int sheet, int row, int col, const QString& text) {
  if (sheet < 0 || sheet >= book_.SheetCount()) return false;
  if (!book_.GetSheet(sheet).SetText(row, col, text.toStdString())) return false;
  if (sheet == current_) model_->CellChanged(row, col);
  return true;
}

QString CellControl::CellText(int sheet, int row, int col) const {
  if (sheet < 0 || sheet >= book_.SheetCount()) return {};
  return QString::fromStdString(book_.GetSheet(sheet).Text(row, col));
}

int CellControl::PrintPages(QPagedPaintDevice& device) const {
  return SheetPainter(book_.GetSheet(current_), font()).Print(device);
}

void CellControl::ShowSheet(int index) {
  // The tab bar reports -1 when it has no current tab.
  if (index < 0 || index >= book_.SheetCount()) return;
  current_ = index;
  Sheet& sheet = book_.GetSheet(index);
  model_->SetSheet(&sheet);
  // The sheet's own sizes, not the operator's resizing, so nothing is marked modified.
  applyingLayout_ = true;
  QHeaderView* columns = Grid->horizontalHeader();
  QHeaderView* rows = Grid->verticalHeader();
  // The defaults go first, so that the sheet's own sizes then override them.
  columns->setDefaultSectionSize(Sheet::kDefaultColWidth);
  rows->setDefaultSectionSize(Sheet::kDefaultRowHeight);
  for (auto [col, width] : sheet.ColWidths()) Grid->setColumnWidth(col, width);
  for (auto [row, height] : sheet.RowHeights()) Grid->setRowHeight(row, height);
  // Spans are kept by the view, not the model, so those of the sheet shown before must go first.
  Grid->clearSpans();
  for (const Merge& m : sheet.Merges()) Grid->setSpan(m.row, m.col, m.rows, m.cols);
  applyingLayout_ = false;
}

// sectionResized comes for sizes set by code as well as for dragging, hence the test of
// applyingLayout_. The document counts as modified only if the sheet took the new width.
void CellControl::OnColumnResized(int col, int /*oldWidth*/, int newWidth) {
  if (applyingLayout_ || locked_) return;
  if (book_.GetSheet(current_).SetColWidth(col, newWidth)) modified_ = true;
}

void CellControl::OnRowResized(int row, int /*oldHeight*/, int newHeight) {
  if (applyingLayout_ || locked_) return;
  if (book_.GetSheet(current_).SetRowHeight(row, newHeight)) modified_ = true;
}

void CellControl::OnGridContextMenu(const QPoint& pos) {
  // The position is in viewport coordinates, which indexAt expects. The signal carries the column
  // first: a click in the third column of the fifth row sends 2, 4.
  const QModelIndex index = Grid->indexAt(pos);
  emit MouseRClick(index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1,
                   false);
}

}  // namespace koval::cellcontrol
