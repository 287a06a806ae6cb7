// The bill-and-line picker's widgets, bound to its model.
#include "client/bill/CSelectDingDanDetailDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/bill/CSelectDingDanDlg.h"
#include "client/bill/CShowBillDlg.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {

// Lets the operator pick a source bill, or single lines of marked bills, to bring into another
// bill. The upper grid shows bills and the lower one their lines; clicks go to m_model, and the
// grids are then repainted or refilled from it. The constructor hands the model its locate and
// show-bill callbacks before OnInitDialog, then fills both grids. OnOK and OnImportLines have the
// model write m_result and close the dialog only when it reports success. Model bill rows count
// from 1 and lines from 0, so table rows are shifted on the way in.
CSelectDingDanDetailDlg::CSelectDingDanDetailDlg(const SourcePickRequest& request,
                                                 bool twoHeaderRows, QWidget* parent)
    : QDialog(parent), m_model(request, twoHeaderRows) {
  setWindowTitle(QString::fromStdString(m_model.bills.caption));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* bills = new QGroupBox(QString::fromUtf8("单据"), this);
  auto* lines = new QGroupBox(QString::fromUtf8("明细"), this);
  m_grid = new QTableWidget(bills);
  m_lineGrid = new QTableWidget(lines);
  for (QTableWidget* grid : {m_grid, m_lineGrid}) {
    grid->verticalHeader()->hide();
    // Bills and lines are only looked at and marked.
    RefuseTypingOn(*grid);
  }
  (new QVBoxLayout(bills))->addWidget(m_grid);
  (new QVBoxLayout(lines))->addWidget(m_lineGrid);
  m_btnOK = new CXPButton(QString::fromUtf8("引入单据(&O)"), this);
  m_btnImportLines = new CXPButton(QString::fromUtf8("引入明细(&E)"), this);
  m_btnLocate = new CXPButton(QString::fromUtf8("定    位(&D)"), this);
  m_btnShowAll = new CXPButton(QString::fromUtf8("全部显示(&A)"), this);
  m_btnExit = new CXPButton(QString::fromUtf8("退   出(&C)"), this);
  SetClientToolTip(m_btnOK, "引入单据", "引入一张选定的单据");
  SetClientToolTip(m_btnImportLines, "引入所选择的单据明细", "引入所选择的单据明细");
  SetClientToolTip(m_btnLocate, "定位单据", "定位单据");
  SetClientToolTip(m_btnShowAll, "显示全部单据", "显示全部单据");
  SetClientToolTip(m_btnExit, "取   消", "取消");
  auto* buttons = new QVBoxLayout;
  for (CXPButton* button : {m_btnOK, m_btnImportLines, m_btnLocate, m_btnShowAll, m_btnExit})
    buttons->addWidget(button);
  buttons->addStretch();
  auto* grids = new QVBoxLayout;
  grids->addWidget(bills);
  grids->addWidget(lines);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grids, 1);
  layout->addLayout(buttons);
  resize(760, 560);

  connect(m_grid, &QTableWidget::cellClicked, this,
          [this](int row, int) { OnClickSourceGrid(row + 1); });
  connect(m_lineGrid, &QTableWidget::cellClicked, this,
          [this](int row, int col) { OnClickLineGrid(row - LineRowOffset(), col); });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { m_model.bills.ShowSourceBill(row + 1); });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnImportLines, &QPushButton::clicked, this, [this] { OnImportLines(); });
  connect(m_btnShowAll, &QPushButton::clicked, this, [this] { OnShowAll(); });
  connect(m_btnLocate, &QPushButton::clicked, this, [this] { OnLocate(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { reject(); });
  m_model.bills.locate = [this](int32_t table) { return RunLocateDialog(this, table); };
  m_model.bills.showBillCard = [this](int32_t table, const std::string& caption,
                                      const std::vector<int32_t>& bills, int32_t shown) {
    CShowBillDlg::Open(this, table, caption, bills, shown);
  };
  m_model.OnInitDialog();
  ShowSourceBills(*m_grid, m_model.bills);
  ShowLines();
}

// One heading row is the grid's header; two are its first rows, joined as the model says.
int CSelectDingDanDetailDlg::LineRowOffset() const {
  return m_model.HeadingRows() == 2 ? 2 : 0;
}

void CSelectDingDanDetailDlg::ShowLines() {
  const GridTextTable grid = m_model.LineGrid();
  const int heading = m_model.HeadingRows(), offset = LineRowOffset();
  // One heading row gives 1 - 0 = 1 row left to the header; two give 2 - 2 = 0, so both become
  // table rows.
  const int skipped = heading - offset;  // grid rows drawn as the header
  m_lineGrid->clear();
  // clear() drops items and header labels but not spans, and old spans would join cells of the new
  // lines.
  m_lineGrid->clearSpans();
  m_lineGrid->setColumnCount(grid.Cols());
  m_lineGrid->horizontalHeader()->setVisible(offset == 0);
  QStringList headings;
  for (const std::string& caption : m_model.headings) headings << QString::fromStdString(caption);
  // Labels are set after the column count, since only existing columns can take one.
  m_lineGrid->setHorizontalHeaderLabels(headings);
  m_lineGrid->setRowCount(grid.Rows() - skipped);
  const QColor headingColour = palette().color(QPalette::Button);
  for (int r = skipped; r < grid.Rows(); ++r) {
    const int line = r - heading;
    for (int c = 0; c < grid.Cols(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(grid.Text(r, c)));
      // Leaves out the editable flag, so a line can be selected but not typed over.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (line < 0) {
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(headingColour);
      } else {
        // Shown as the model pads an odd row's texts, so equal texts stand at one place.
        if (c == 1) item->setTextAlignment(AlignmentOf(SourceLinePickModel::kNumberAlign));
        // The model's columns begin at table column 2, so column 2 takes the alignment of
        // columns[0].
        if (c >= 2) item->setTextAlignment(AlignmentOf(m_model.columns[c - 2].ShownAlign()));
      }
      // The table takes ownership of the item and deletes it at the next clear().
      m_lineGrid->setItem(r - skipped, c, item);
    }
  }
  // Spans within a heading row drawn as the header are passed over, as their table row would be
  // negative; the rest move up by the same number of rows as the cells.
  for (const GridSpan& span : m_model.MergedCells())
    if (span.row >= skipped)
      m_lineGrid->setSpan(span.row - skipped, span.col, span.rows, span.cols);
  // The items are new and have no line colours yet, so this must follow the fill.
  PaintLines();
}

void CSelectDingDanDetailDlg::PaintLines() {
  // Lines start below any heading rows in the table, so the headings keep their own colour.
  const int offset = LineRowOffset();
  for (size_t line = 0; line < m_model.lines.size(); ++line) {
    const SourceLinePickModel::Line& shown = m_model.lines[line];
    for (int c = 0; c < m_lineGrid->columnCount(); ++c) {
      QTableWidgetItem* item = m_lineGrid->item(static_cast<int>(line) + offset, c);
      if (!item) continue;
      // An empty brush takes away the colour of a line no longer marked. Column 0 shows only the
      // fully flag and the other columns only the mark, so a line can carry both colours at once.
      QBrush colour;
      if (c == 0 && shown.fully) colour = QColor(100, 180, 255);
      if (c >= 1 && shown.marked) colour = QColor(210, 230, 255);
      item->setBackground(colour);
    }
  }
}

void CSelectDingDanDetailDlg::OnClickSourceGrid(int row) {
  // The model goes first, because both grids below are drawn from the marks it changes.
  m_model.OnClickSourceGrid(row);
  // The bills keep their rows and the cell clicked; the lines follow the marked bills.
  PaintSourceBills(*m_grid, m_model.bills);
  ShowLines();
}

void CSelectDingDanDetailDlg::OnClickLineGrid(int line, int col) {
  m_model.OnClickLineGrid(line, col);
  // Only colours change here, so the items stay and the grid keeps its scroll position and current
  // cell.
  PaintLines();
}

void CSelectDingDanDetailDlg::OnOK() {
  // currentRow() is -1 when no cell is current, which becomes 0 and is raised to 1, the first
  // bill. With table row 2 current the model gets 3, and with no bills it gets 0.
  const int current = m_model.bills.rows.empty() ? 0 : std::max(1, m_grid->currentRow() + 1);
  if (m_model.OnOK(current, m_result)) accept();
}

void CSelectDingDanDetailDlg::OnImportLines() {
  // The dialog stays open when the model refuses, so the operator can mark other lines.
  if (m_model.OnImportLines(m_result)) accept();
}

void CSelectDingDanDetailDlg::OnShowAll() {
  m_model.OnShowAll();
  // The set of bills may differ now, so the upper grid is filled again, not just recoloured as
  // after a click.
  ShowSourceBills(*m_grid, m_model.bills);
  ShowLines();
}

void CSelectDingDanDetailDlg::OnLocate() {
  // When the model reports no new result, both grids keep what they show.
  if (!m_model.OnLocate()) return;
  ShowSourceBills(*m_grid, m_model.bills);
  ShowLines();
}

}  // namespace koval::client
