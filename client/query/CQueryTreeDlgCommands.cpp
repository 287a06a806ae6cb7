// The tree query window's handlers: each hands the controls to the model, runs the model's
// command and shows the model again; the dialogs the commands need are opened here.
#include <QAction>

#include "client/query/CKcMingXiDlg.h"
#include "client/query/CMyPictureDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/GridDisplay.h"
#include "client/query/OtherWindows.h"
#include "client/query/QueryViewCommands.h"
#include "client/shell/CTradedeskApp.h"

namespace koval::client {

using query::WaitCursor;

void CQueryTreeDlg::OnQuery() {
  ReadControls();
  {
    WaitCursor wait;
    model_.OnQuery();
  }
  ShowModel();
}

void CQueryTreeDlg::OnRefresh() {
  ReadControls();
  {
    WaitCursor wait;
    model_.OnRefresh();
  }
  // The whole model is shown again, head condition and title included, not only the grids.
  ShowModel();
}

void CQueryTreeDlg::OnDisplayModeClicked() {
  // The period, condition and widths go to the model first, so the mode change works from what is
  // on screen.
  ReadControls();
  model_.OnDisplayModeClicked(std::max(0, m_radioMode[0]->group()->checkedId()));
  ShowModel();
}

void CQueryTreeDlg::OnPrint(int preview) {
  ReadControls();
  model_.OnPrint(preview);
}

void CQueryTreeDlg::OnPreview(int preview) {
  ReadControls();
  model_.OnPreview(preview);
}

void CQueryTreeDlg::OnExport() {
  ReadControls();
  query::ExportThroughDialog(this, model_);
}

void CQueryTreeDlg::SaveColumnWidths() {
  model_.SaveColumnWidths(query::ViewWidths(*m_gridSummary), query::ViewWidths(*m_gridDetail));
}

void CQueryTreeDlg::OnSummaryGridDblClick() {
  ReadControls();
  // The window is shown again only when the model answers true; otherwise the double click leaves
  // it as it is.
  if (model_.OnSummaryGridDblClick(m_gridSummary->Row())) ShowModel();
}

void CQueryTreeDlg::OnDetailGridDblClick() {
  ReadControls();
  if (model_.OnDetailGridDblClick()) ShowModel();
}

void CQueryTreeDlg::OnHeadLookup() {
  ReadControls();
  const query::HeadFieldList& heads = model_.Conditions().Fields();
  auto picked = query::PickItem(this, heads.sourceTables[0], model_.m_nTableID);
  if (!picked) return;
  // The picked item goes through the model, not straight into the edit, and ShowModel then brings
  // the result to the controls.
  model_.PickHead(*picked);
  ShowModel();
}

void CQueryTreeDlg::OnHeadComboKillFocus() {
  ReadControls();
  model_.LeaveHeadCombo();
  ShowModel();
}

// Lighter than the combo's handler: only the condition's text is taken and only its row is shown
// again, so grids and widths are not touched.
void CQueryTreeDlg::OnFirstHeadEditKillFocus() {
  query::TakeConditionText(m_head, model_.Conditions(), 0);
  model_.LeaveHeadEdit();
  query::ShowConditionRow(m_head, model_.Conditions(), 0);
}

void CQueryTreeDlg::OnTreeSelChanged() {
  QTreeWidgetItem* selected = m_tree->currentItem();
  // currentItem is null while the tree has no current item, and the model is then not told.
  if (selected) model_.OnTreeSelChanged(selected->data(0, Qt::UserRole).toInt());
}

void CQueryTreeDlg::OnPickCategories() {
  const int32_t table = model_.CategoryPickerTable();
  // Table 0 means there is nothing to pick from, the same test by which ShowModel hides the
  // button.
  if (table == 0) return;
  auto picked = query::PickItems(this, table, model_.m_nTableID, model_.CategoryPickerTicks());
  if (!picked) return;
  model_.PickCategories(*picked);
  // The tree has to match the new categories before its first item is used, because ShowTree may
  // replace every item. The grids are not queried again here.
  ShowTree();
  if (!treeItems_.empty()) m_tree->setCurrentItem(treeItems_.front());
}

void CQueryTreeDlg::OnTreeMarkClicked(int item) {
  // A left click redraws the marks only if the model reports a change, whereas a right click
  // redraws them every time.
  if (model_.ClickMark(item)) ShowTree();
}

void CQueryTreeDlg::OnTreeRightMarkClicked(int item) {
  model_.RightClickMark(item);
  ShowTree();
}

QList<QAction*> CQueryTreeDlg::GridMenuItems() const {
  QList<QAction*> sorting{sortAscending_, sortDescending_};
  // The constructor hands this method to the menus as a callback, so the chart flag is read when
  // the items are asked for, not when the window is built.
  if (theApp.ChartCompareFlag != 0) sorting.push_back(chart_);
  return sorting;
}

int CQueryTreeDlg::Sort(bool ascending) {
  // ShowGrids below shows the model again, so the current widths are read in first. The column
  // comes from the grid that is visible, summary or detail.
  ReadControls();
  const ui::FlexGrid& view = model_.m_bShowingDetail ? *m_gridDetail : *m_gridSummary;
  const int answer = model_.Sort(view.Col(), ascending);
  ShowGrids();
  return answer;
}

int CQueryTreeDlg::OnSortAscending() {
  return Sort(true);
}

int CQueryTreeDlg::OnSortDescending() {
  return Sort(false);
}

int CQueryTreeDlg::OnChartDisplay() {
  ReadControls();
  const auto inputs = model_.BeginChart(m_gridSummary->Col());
  // Without inputs from the model no chart opens. The answer is 1 in both cases, so a caller
  // cannot tell them apart by it.
  if (!inputs) return 1;
  CMyPictureDlg chart(this);
  chart.m_nRightID = inputs->rightId;
  chart.m_strTitle = inputs->title;
  chart.m_strColumnCaption = inputs->columnCaption;
  chart.m_nTableID = model_.m_nTableID;
  chart.m_strBTime = inputs->start;
  chart.m_strETime = inputs->end;
  chart.m_nID1 = inputs->id1;
  chart.m_nDetailTreeID = inputs->detailTreeId;
  chart.m_strTreeID = inputs->treeIds;
  chart.m_nType = inputs->type;
  chart.exec();
  return 1;
}

void CQueryTreeDlg::OnStockDetail() {
  ReadControls();
  const ui::FlexGrid& view = model_.m_bShowingDetail ? *m_gridDetail : *m_gridSummary;
  // Row and column are those of the visible grid. If the model finds no stock detail for that
  // cell, the dialog is not opened.
  const auto inputs = model_.BeginStockDetail(view.Row(), view.Col());
  if (!inputs) return;
  CKcMingXiDlg dialog(this);
  dialog.m_strCaption = inputs->caption;
  dialog.m_strProduct = inputs->product;
  dialog.m_nTag = inputs->tag;
  dialog.m_nCPID = inputs->productId;
  dialog.m_nCKID = inputs->storeId;
  dialog.m_strBTime = inputs->start;
  dialog.m_strETime = inputs->end;
  dialog.m_nMainDecimals = inputs->mainDecimals;
  dialog.m_nAuxDecimals = inputs->auxDecimals;
  dialog.exec();
}

void CQueryTreeDlg::OnSetFixCol() {
  // This also hands the column widths to the model, so ShowGrids can use them after the fixed
  // columns change.
  ReadControls();
  CSetFixColDlg fixed;
  fixed.m_nTableID = model_.m_nTableID;
  fixed.m_nFixCols = model_.m_nFixedCols;
  fixed.m_nCols = model_.SummaryGrid().Cols();
  if (fixed.exec() != QDialog::Accepted) return;
  model_.SetFixedColumns(fixed.m_nFixCols);
  ShowGrids();
}

void CQueryTreeDlg::OnSummaryGridClick() {
  Highlight(false);
}

void CQueryTreeDlg::OnDetailGridClick() {
  Highlight(true);
}

void CQueryTreeDlg::Highlight(bool detail) {
  ui::FlexGrid& view = detail ? *m_gridDetail : *m_gridSummary;
  // Read before the model's Highlight, which is given the new row. If row 3 was marked and row 7
  // is clicked, both are recoloured: 3 loses its mark and 7 gains it.
  const int marked = detail ? model_.m_nDetailMarkedRow : model_.m_nSummaryMarkedRow;
  const int row = view.Row();
  model_.Highlight(detail, row);
  const query::QueryGrid& grid = detail ? model_.DetailGrid() : model_.SummaryGrid();
  query::ShowRowColours(grid, view, marked);
  query::ShowRowColours(grid, view, row);
}

}  // namespace koval::client
