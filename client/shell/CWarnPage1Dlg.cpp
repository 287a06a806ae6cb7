/*
 * Shows one alarm table as a page: the model holds the head, the rows and the marker, and the grid
 * is a picture of it. OnInitDialog first builds the head through FillGrid, then reads the rows
 * through LoadRows, and both copy the model to the grid with ShowModel. Later a change of the
 * grid's current cell goes back to the model, which moves the marker.
 */
#include "client/shell/CWarnPage1Dlg.h"

#include <QPainter>
#include <QVBoxLayout>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/GridWidthFile.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/WaitingProgram.h"

namespace koval::client {
namespace {

const QColor kPageBack(240, 236, 240);
const QColor kHighlight(210, 230, 255);

}  // namespace

CWarnPage1Dlg::CWarnPage1Dlg(int32_t tableId, QWidget* parent)
    : QWidget(parent), Grid(new CTamselGrid(this)), tableId_(tableId) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Grid);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kPageBack);
  setPalette(colours);
  setAutoFillBackground(true);
  connect(Grid, &QTableWidget::currentCellChanged, this, &CWarnPage1Dlg::OnGridRowColChange);
}

void CWarnPage1Dlg::OnInitDialog() {
  FillGrid();
  LoadRows();
}

void CWarnPage1Dlg::FillGrid() {
  // A new model drops whatever an earlier call had read, so a repeated call does not add to old
  // rows.
  model_ = WarnPageModel(session_);
  ShowModel();
  // The page's grid code reads the table's doubled head from the application.
  model_.ReadHead(tableId_, theApp.TwoHeaderRows != 0);
  ShowModel();
}

void CWarnPage1Dlg::LoadRows() {
  Grid->SetRedraw(false);
  {
    WaitingProgram waiting("装载数据");
    model_.ReadRows(tableId_);
    ShowModel();
  }
  raise();
  Grid->SetRedraw(true);
}

void CWarnPage1Dlg::ShowModel() {
  // The state found here is put back at the end: under LoadRows painting stays off until LoadRows
  // itself turns it on.
  const bool redraw = Grid->updatesEnabled();
  Grid->SetRedraw(false);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetRows(model_.Rows());
  Grid->SetCols(model_.Cols());
  // A model with 1 row and 2 head rows fixes 1, so the fixed rows stay within the grid's rows.
  Grid->SetFixedRows(std::min(model_.FixedRows(), model_.Rows()));
  Grid->SetFixedCols(1);
  for (int c = 0; c < model_.Cols(); ++c) {
    Grid->SetColWidth(c, GridWidthFile::PixelsOf(model_.ColWidth(c)));
    Grid->SetColAlignment(c, GridAlign(model_.ColAlignment(c)));
    Grid->SetMergeCol(c, model_.MergeCol(c));
  }
  for (int r = 0; r < model_.Rows(); ++r) {
    Grid->SetRowHeight(r, GridWidthFile::PixelsOf(model_.RowHeight(r)));
    for (int c = 0; c < model_.Cols(); ++c)
      Grid->SetTextMatrix(r, c, QString::fromStdString(model_.Text(r, c)));
    if (r < model_.FixedRows()) continue;
    Grid->SetRowData(r, model_.RowData(r));
    if (model_.Highlighted(r))
      for (int c = 1; c < model_.Cols(); ++c) Grid->SetCellBackColor(r, c, kHighlight);
  }
  Grid->SetRedraw(redraw);
}

void CWarnPage1Dlg::OnGridRowColChange() {
  model_.MarkRow(Grid->Row());
  // The first column is written again for every row, because the row marked before has to lose its
  // sign too.
  for (int r = 0; r < model_.Rows(); ++r)
    Grid->SetTextMatrix(r, 0, QString::fromStdString(model_.Text(r, 0)));
}

void CWarnPage1Dlg::paintEvent(QPaintEvent*) {
  // The page draws nothing of its own; its background fills itself.
}

}  // namespace koval::client
