// The bill card's widgets, bound to its model.
#include "client/bill/CShowBillDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/bill/BillSession.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/PinnedTotals.h"
#include "platform/ui/qt/RowHeading.h"

namespace koval::client {
Qt::Alignment AlignmentOf(int code) {
  // Qt::AlignCenter already includes vertical centring, which the other two have to add. Codes
  // outside 3 to 8, negative ones included, end up left-aligned.
  if (code >= 3 && code <= 5) return Qt::AlignCenter;
  if (code >= 6 && code <= 8) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

namespace {

const QColor kFixedColour(212, 208, 220);

// The card's grid: bringing a frozen cell into sight moves only the rows, since the frozen
// columns are always in sight sideways; any other cell is brought out from under them.
class CardGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  // Adds up the current widths, so it follows a column the user has dragged: widths of 30 and 80
  // with two frozen columns give 110. The test against columnCount() keeps a frozenCols larger
  // than the table harmless.
  int FrozenWidth() const {
    int width = 0;
    for (int c = 0; c < frozenCols && c < columnCount(); ++c) width += columnWidth(c);
    return width;
  }
  void scrollTo(const QModelIndex& index, ScrollHint hint) override {
    // The base call may also scroll sideways, so the position is noted first and put back for a
    // frozen cell.
    const int sideways = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    if (index.column() < frozenCols) {
      horizontalScrollBar()->setValue(sideways);
      return;
    }
    // How far the column's left edge lies under the frozen view. With 110 pixels frozen and the
    // column at 70, hidden is 40; scrolling back by 40 puts the column at 110, just clear of it.
    // This arithmetic needs the per-pixel horizontal scrolling set in the constructor.
    const int hidden = FrozenWidth() - columnViewportPosition(index.column());
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
  }
  // Stays 0 until Sync copies the model's count; FrozenWidth is then 0 and PlaceFrozen hides the
  // overlay.
  int frozenCols = 0;
};

// The marker column heads the card's lines: a reader hears each heading by its line (the last, the
// totals, as such), the current one said to be so, where the mark itself means nothing read out.
void NameLineHeadings(QTableWidget& grid, int fixedRows) {
  const int last = grid.rowCount() - 1;
  // With one fixed row and five rows in all, rows 1 to 3 are passed to RowHeard as 0 to 2 and row
  // 4 is read as the totals. A sheet of fixed rows alone skips the loop.
  for (int r = fixedRows; r <= last; ++r)
    if (QTableWidgetItem* heading = grid.item(r, 0)) {
      heading->setData(Qt::AccessibleTextRole,
                       r == last ? ui::TotalsHeard() : ui::RowHeard(r - fixedRows));
      // Taken from the marker text in the cell, so this function has to run again after that text
      // changes, as Sync and the current-cell handler do.
      heading->setData(Qt::AccessibleDescriptionRole, ui::RowHeadingTold(heading->text()));
    }
}

}  // namespace

// Builds and connects the widgets without loading a bill: DoModal fills the model, and Sync
// carries it into the widgets.
CShowBillDlg::CShowBillDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("单据卡片"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  m_title = new QLabel(this);
  m_title->setAlignment(Qt::AlignCenter);
  QFont titleFont(QString::fromUtf8("楷体_GB2312"));
  titleFont.setPixelSize(20);
  titleFont.setWeight(QFont::ExtraBold);
  titleFont.setItalic(true);
  m_title->setFont(titleFont);
  m_title->setStyleSheet("color: rgb(255, 0, 0);");
  auto edit = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    return e;
  };
  m_editDate = edit();
  m_editAuditor = edit();
  m_editRecorder = edit();
  // All eight label and edit pairs are created and laid out once, hidden; Sync then shows those
  // the current bill uses.
  for (int k = 0; k < 8; ++k) {
    m_headLabels[k] = new QLabel(this);
    m_headEdits[k] = edit();
    m_headLabels[k]->hide();
    m_headEdits[k]->hide();
  }
  // Sync and PlaceFrozen cast m_grid back to CardGrid with static_cast, so no other kind of table
  // may be put here.
  m_grid = new CardGrid(this);
  NameList(*m_grid, windowTitle(), QStringLiteral("明细"));
  (new PinnedTotals(*m_grid, [this] { return m_grid->rowCount() > m_model.sheet.fixedRows; }))
      ->NameFor(windowTitle());
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->hide();
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Pixel scrolling matters both ways: scrollTo corrects the horizontal bar by a pixel distance,
  // and the two vertical bars exchange raw values, which have to be in the same unit.
  m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The overlay shares the grid's model and selection, so texts, colours and the current cell need
  // no copying. Spans, row heights, column widths and hidden columns belong to each view and have
  // to be mirrored by hand.
  m_frozen = new QTableView(m_grid);
  m_frozen->setModel(m_grid->model());
  m_frozen->setSelectionModel(m_grid->selectionModel());
  // Keeps the keyboard with m_grid, whose scrollTo knows about the frozen columns.
  m_frozen->setFocusPolicy(Qt::NoFocus);
  m_frozen->verticalHeader()->hide();
  m_frozen->horizontalHeader()->hide();
  m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_frozen->setFrameShape(QFrame::NoFrame);
  m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Both are children of the grid; the overlay must lie above the viewport or the scrolled cells
  // would cover it.
  m_grid->viewport()->stackUnder(m_frozen);
  // The viewport shrinks when a scroll bar appears: the frozen view follows its height.
  m_grid->viewport()->installEventFilter(this);
  // The two bars drive each other without looping, because valueChanged is sent only when the
  // value really changes.
  connect(m_grid->verticalScrollBar(), &QAbstractSlider::valueChanged,
          m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
  connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged,
          m_grid->verticalScrollBar(), &QAbstractSlider::setValue);
  // A changed column width alters the overlay's column and perhaps its total width, so it is also
  // placed anew.
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int col, int, int size) {
            m_frozen->setColumnWidth(col, size);
            PlaceFrozen();
          });
  connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
  m_sourceNote = new QPushButton(this);
  m_sourceNote->setFlat(true);
  m_sourceNote->setStyleSheet("color: rgb(0, 0, 255); text-align: left;");
  m_sourceNote->hide();
  m_btnFirst = new QPushButton("|<", this);
  m_btnPrevious = new QPushButton("<", this);
  m_btnNext = new QPushButton(">", this);
  m_btnLast = new QPushButton(">|", this);

  auto* arrows = new QHBoxLayout;
  arrows->addWidget(m_sourceNote, 1);
  for (QPushButton* b : {m_btnFirst, m_btnPrevious, m_btnNext, m_btnLast}) {
    b->setFixedWidth(28);
    b->hide();
    arrows->addWidget(b);
  }
  // Head fields 0 and 1 beside the date, 4 to 7 below them, 2 and 3 beside the signatures.
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QString::fromUtf8("录入日期:"), this), 0, 0);
  top->addWidget(m_editDate, 0, 1);
  const int topRow[] = {0, 1};
  for (int k : topRow) {
    // Field 0 takes columns 2 and 3, field 1 columns 4 and 5, after the date's label and edit in
    // columns 0 and 1.
    top->addWidget(m_headLabels[k], 0, 2 + 2 * k);
    top->addWidget(m_headEdits[k], 0, 3 + 2 * k);
  }
  for (int k = 4; k < 8; ++k) {
    // Second row, two columns to a field: field 4 takes columns 0 and 1, field 7 columns 6 and 7.
    top->addWidget(m_headLabels[k], 1, 2 * (k - 4));
    top->addWidget(m_headEdits[k], 1, 2 * (k - 4) + 1);
  }
  auto* bottom = new QHBoxLayout;
  for (int k : {2, 3}) {
    bottom->addWidget(m_headLabels[k]);
    bottom->addWidget(m_headEdits[k]);
  }
  bottom->addWidget(new QLabel(QString::fromUtf8("审核人："), this));
  bottom->addWidget(m_editAuditor);
  bottom->addWidget(new QLabel(QString::fromUtf8("录入人："), this));
  bottom->addWidget(m_editRecorder);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_title);
  layout->addLayout(arrows);
  layout->addLayout(top);
  layout->addWidget(m_grid, 1);
  layout->addLayout(bottom);
  resize(680, 430);

  // Each arrow moves the model first and then redraws the whole card from it; without Sync the old
  // bill would stay on screen.
  connect(m_btnFirst, &QPushButton::clicked, this, [this] { m_model.OnFirst(), Sync(); });
  connect(m_btnPrevious, &QPushButton::clicked, this, [this] { m_model.OnPrevious(), Sync(); });
  connect(m_btnNext, &QPushButton::clicked, this, [this] { m_model.OnNext(), Sync(); });
  connect(m_btnLast, &QPushButton::clicked, this, [this] { m_model.OnLast(), Sync(); });
  connect(m_sourceNote, &QPushButton::clicked, this, [this] { m_model.OnShowSource(); });
  // The signal's first argument is the new current row. MarkCurrentRow updates the sheet, and just
  // column 0 is copied back, which avoids rebuilding the grid while its current cell is changing.
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
    m_model.MarkCurrentRow(row);
    for (int r = 0; r < m_grid->rowCount(); ++r)
      if (QTableWidgetItem* marker = m_grid->item(r, 0))
        marker->setText(QString::fromStdString(m_model.sheet.Text(r, 0)));
    NameLineHeadings(*m_grid, m_model.sheet.fixedRows);
  });
  // Another bill opens as a further modal card on top of this one, which stays open beneath it.
  m_model.showBillCard = [this](int32_t table, const std::string& caption,
                                const std::vector<int32_t>& bills,
                                int32_t shown) { Open(this, table, caption, bills, shown); };
}

// The card lives on the stack and the call returns once it is closed. The model's fields are set
// before DoModal, which looks up the table by m_nTableID and then starts the model.
void CShowBillDlg::Open(QWidget* parent, int32_t table, const std::string& caption,
                        const std::vector<int32_t>& bills, int32_t shown) {
  CShowBillDlg card(parent);
  card.m_model.m_nTableID = table;
  card.m_model.m_nBillID = shown;
  card.m_model.m_strBillName = caption;
  // Mode 1 goes with a list of bills and makes DoModal show the arrows; an empty list gives 0 and
  // no arrows.
  card.m_model.m_nListMode = bills.empty() ? 0 : 1;
  card.m_model.m_BillIDs = bills;
  card.DoModal();
}

// Use this rather than exec(), which would show the card unfilled. The paths, the account set and
// the heading flag have to be in the model before OnInitDialog, and Sync follows it so that the
// card opens complete.
int CShowBillDlg::DoModal() {
  const LocalBillSession session = LocalBillSession::FromApp();
  m_model.softPath = session.softPath;
  m_model.ztId = session.ztId;
  // The first record for the table decides; if there is none, m_bTwoHeaderRows keeps its value.
  for (const ModuleRecord& record : theApp.ModuleTable)
    if (record.TableId == m_model.m_nTableID) {
      m_model.m_bTwoHeaderRows = record.DoubleGridHead != 0;
      break;
    }
  m_model.OnInitDialog();
  for (QPushButton* b : {m_btnFirst, m_btnPrevious, m_btnNext, m_btnLast})
    b->setVisible(m_model.m_nListMode == 1);
  Sync();
  return exec();
}

// Redraws the card from the model and can be repeated for each bill: old spans are cleared, and
// setItem deletes the item it replaces.
void CShowBillDlg::Sync() {
  m_title->setText(QString::fromStdString(m_model.m_strTitle));
  m_editDate->setText(QString::fromStdString(m_model.date));
  m_editAuditor->setText(QString::fromStdString(m_model.auditor));
  m_editRecorder->setText(QString::fromStdString(m_model.recorder));
  for (int k = 0; k < 8; ++k) {
    // A field needs a non-zero state and a visible row: fields 0 to 3 go by headRowShown[0], 4 to
    // 7 by headRowShown[1]. The size test comes first so that a short headStates is not read past
    // its end.
    const bool used = k < static_cast<int>(m_model.headStates.size()) &&
                      m_model.headStates[k] != 0 && m_model.headRowShown[k < 4 ? 0 : 1];
    m_headLabels[k]->setVisible(used);
    m_headEdits[k]->setVisible(used);
    if (!used) continue;
    m_headLabels[k]->setText(QString::fromStdString(m_model.headNames[k] + ":"));
    m_headEdits[k]->setText(QString::fromStdString(m_model.headTexts[k]));
  }
  m_sourceNote->setVisible(!m_model.sourceNote.empty());
  m_sourceNote->setText(QString::fromStdString(m_model.sourceNote));
  const BillSheet& sheet = m_model.sheet;
  // Spans outlive a change of contents, so those of the previous bill would otherwise merge the
  // wrong cells.
  m_grid->clearSpans();
  m_grid->setRowCount(sheet.Rows());
  m_grid->setColumnCount(sheet.Cols());
  for (int r = 0; r < sheet.Rows(); ++r) {
    for (int c = 0; c < sheet.Cols(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(sheet.Text(r, c)));
      // Headings centred, the body by its column.
      item->setTextAlignment(r < sheet.fixedRows ? Qt::AlignCenter : AlignmentOf(sheet.aligns[c]));
      // White is tested first and so wins over the fixed colour, even in a heading row or the
      // marker column.
      if (m_model.WhiteCell(r, c))
        item->setBackground(Qt::white);
      else if (r < sheet.fixedRows || c == 0)
        item->setBackground(kFixedColour);
      m_grid->setItem(r, c, item);
    }
    m_grid->setRowHeight(r, BillCardModel::kRowTwips / 15);
  }
  NameLineHeadings(*m_grid, sheet.fixedRows);
  m_frozen->clearSpans();
  for (const BillCardModel::Span& span : m_model.MergedCells()) {
    m_grid->setSpan(span.row, span.col, span.rows, span.cols);
    // Spans belong to one view, so a merge that starts in a frozen column is repeated in the
    // overlay.
    if (span.col < m_model.fixedCols) m_frozen->setSpan(span.row, span.col, span.rows, span.cols);
  }
  // Set before the widths, since each width changed below reaches PlaceFrozen through
  // sectionResized and needs the new count.
  static_cast<CardGrid*>(m_grid)->frozenCols = m_model.fixedCols;
  PinnedTotals::Of(*m_grid)->FreezeColumns(m_model.fixedCols);
  for (int c = 0; c < sheet.Cols(); ++c) {
    // The shared model gives the overlay all the columns; those that are not frozen are hidden
    // there.
    m_frozen->setColumnHidden(c, c >= m_model.fixedCols);
    // Twips to pixels, 15 to one: 1500 becomes 100, and a remainder is dropped.
    m_grid->setColumnWidth(c, sheet.widths[c] / 15);
    m_frozen->setColumnWidth(c, m_grid->columnWidth(c));
  }
  for (int r = 0; r < sheet.Rows(); ++r) m_frozen->setRowHeight(r, m_grid->rowHeight(r));
  PlaceFrozen();
}

void CShowBillDlg::PlaceFrozen() {
  const int width = static_cast<CardGrid*>(m_grid)->FrozenWidth();
  m_frozen->setVisible(width > 0);
  const int frame = m_grid->frameWidth();
  // The overlay is a child of the grid, not of its viewport, hence the offset by the frame. Taking
  // the viewport's height keeps it off the horizontal scroll bar.
  m_frozen->setGeometry(frame, frame, width, m_grid->viewport()->height());
  // Lines the rows up again in case the overlay's bar could not take the value at its former size.
  m_frozen->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
}

bool CShowBillDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid->viewport() && event->type() == QEvent::Resize) PlaceFrozen();
  // The event is passed on, so the viewport still handles its own resize.
  return QDialog::eventFilter(watched, event);
}

void CShowBillDlg::SaveColumnWidths() {
  std::vector<int> twips;
  // Pixels back to twips: a width loaded as 1510 is shown as 100 pixels and saved as 1500.
  for (int c = 0; c < m_grid->columnCount(); ++c) twips.push_back(m_grid->columnWidth(c) * 15);
  m_model.SaveColumnWidths(twips);
}

void CShowBillDlg::reject() {
  // Saved before the base call ends the dialog, while the grid still holds the widths of the bill
  // on show.
  SaveColumnWidths();
  QDialog::reject();
}

}  // namespace koval::client
