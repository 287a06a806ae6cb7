// The source-bill picker's widgets, bound to its model.
#include "client/bill/CSelectDingDanDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/bill/CShowBillDlg.h"
#include "client/query/CFilterDlg.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {

// Changes nothing but the backgrounds of items already in the grid, so it can run after each click
// without disturbing selection or scrolling. The loop stops at the shorter of grid and model, so
// neither is indexed past its end.
void PaintSourceBills(QTableWidget& grid, const SourcePickModel& model) {
  for (int r = 0; r < grid.rowCount() && r < static_cast<int>(model.rows.size()); ++r) {
    const SourcePickModel::Row& row = model.rows[static_cast<size_t>(r)];
    for (int c = 0; c < grid.columnCount(); ++c) {
      QTableWidgetItem* item = grid.item(r, c);
      // A row with fewer cells than there are headings leaves places without an item.
      if (!item) continue;
      // A default brush paints no background, so a cell that meets none of the conditions below
      // loses the colour of an earlier mark or state.
      QBrush colour;
      if (c == 0 && row.state == 1) colour = QColor(100, 230, 255);
      if (c == 0 && row.state == 2) colour = QColor(100, 180, 255);
      // The mark leaves column 0 alone so that state and mark can be read together: a marked row
      // in state 2 has the darker blue first and the pale blue after it.
      if (c >= 1 && row.marked) colour = QColor(210, 230, 255);
      item->setBackground(colour);
    }
  }
}

void ShowSourceBills(QTableWidget& grid, const SourcePickModel& model) {
  // clear() removes items and headings but keeps the table's size, hence both counts are set again
  // below.
  grid.clear();
  grid.setColumnCount(static_cast<int>(model.headings.size()));
  QStringList headings;
  for (const std::string& heading : model.headings) headings << QString::fromStdString(heading);
  grid.setHorizontalHeaderLabels(headings);
  for (size_t c = 0; c < model.widths.size(); ++c)
    grid.setColumnWidth(static_cast<int>(c), model.widths[c] / 15);
  grid.setRowCount(static_cast<int>(model.rows.size()));
  for (size_t r = 0; r < model.rows.size(); ++r) {
    const SourcePickModel::Row& row = model.rows[r];
    // Cells beyond the last heading are dropped, since the table has no column for them.
    for (size_t c = 0; c < row.cells.size() && c < model.headings.size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row.cells[c]));
      // The flags leave out Qt::ItemIsEditable, so the cell can be selected but not edited.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grid.setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
    grid.setRowHeight(static_cast<int>(r), 20);
  }
  // Has to come last, because it colours the items created above.
  PaintSourceBills(grid, model);
}

std::optional<std::vector<int32_t>> RunLocateDialog(QWidget* parent, int32_t table) {
  CFilterDlg filter(parent);
  filter.m_nBillTableID = table;
  // Cancelling gives nullopt, while an accepted search that found no bills gives an empty vector;
  // the caller can tell the two apart.
  if (filter.exec() != QDialog::Accepted) return std::nullopt;
  return filter.m_arrFoundBillIds;
}

CSelectDingDanDlg::CSelectDingDanDlg(const SourcePickRequest& request, QWidget* parent)
    : QDialog(parent), m_model(request) {
  setWindowTitle(QString::fromStdString(m_model.caption));
  SetDialogBackground(*this, QColor(212, 208, 220));
  m_grid = new QTableWidget(this);
  m_grid->verticalHeader()->hide();
  NameList(*m_grid, windowTitle(), QStringLiteral("单据"));
  // The bills are only looked at and marked.
  RefuseTypingOn(*m_grid);
  m_btnOK = new CXPButton(QString::fromUtf8("引入单据(&O)"), this);
  m_btnExit = new CXPButton(QString::fromUtf8("退出(&C)"), this);
  m_btnLocate = new CXPButton(QString::fromUtf8("定    位(&D)"), this);
  m_btnShowAll = new CXPButton(QString::fromUtf8("全部显示(&A)"), this);
  SetClientToolTip(m_btnOK, "引入单据", "引入一张选定的单据");
  SetClientToolTip(m_btnExit, "取   消", "取消");
  SetClientToolTip(m_btnLocate, "定位单据", "定位单据");
  SetClientToolTip(m_btnShowAll, "显示全部单据", "显示全部单据");
  auto* buttons = new QHBoxLayout;
  for (CXPButton* button : {m_btnOK, m_btnLocate, m_btnShowAll, m_btnExit})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(buttons);
  resize(620, 420);

  // The grid counts rows from 0 and the model from 1, so the first bill is passed as 1; the column
  // goes through unchanged.
  connect(m_grid, &QTableWidget::cellClicked, this,
          [this](int row, int col) { OnClickSourceGrid(row + 1, col); });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { m_model.ShowSourceBill(row + 1); });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnShowAll, &QPushButton::clicked, this, [this] { OnShowAll(); });
  connect(m_btnLocate, &QPushButton::clicked, this, [this] { OnLocate(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { reject(); });
  // Both callbacks are set before OnInitDialog, so the model has them from its first step on.
  m_model.locate = [this](int32_t table) { return RunLocateDialog(this, table); };
  m_model.showBillCard = [this](int32_t table, const std::string& caption,
                                const std::vector<int32_t>& bills, int32_t shown) {
    CShowBillDlg::Open(this, table, caption, bills, shown);
  };
  m_model.OnInitDialog();
  ShowSourceBills(*m_grid, m_model);
}

void CSelectDingDanDlg::OnClickSourceGrid(int row, int col) {
  m_model.OnClickSourceGrid(row, col);
  // Only the marks change: the list stays as it is, with the cell clicked current.
  PaintSourceBills(*m_grid, m_model);
}

void CSelectDingDanDlg::OnOK() {
  // With no current cell currentRow() is -1, which max turns into 1, the first bill; grid row 2
  // becomes 3. An empty list passes 0.
  const int current = m_model.rows.empty() ? 0 : std::max(1, m_grid->currentRow() + 1);
  // When the model returns false the dialog stays open with its marks as they were.
  if (m_model.OnOK(current, m_result)) accept();
}

void CSelectDingDanDlg::OnShowAll() {
  m_model.OnShowAll();
  ShowSourceBills(*m_grid, m_model);
}

void CSelectDingDanDlg::OnLocate() {
  // The grid is refilled only when the model reports true; otherwise the list on screen stays
  // untouched.
  if (m_model.OnLocate()) ShowSourceBills(*m_grid, m_model);
}

}  // namespace koval::client
