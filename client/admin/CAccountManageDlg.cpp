/*
 * Shows the account sets in a grid and passes the operator's commands to model_, which holds the
 * rows and does the work. Grid row 0 is the heading, so grid row n stands for model row n - 1, and
 * each command that needs a set goes through CurrentDataRow first. Loading and modifying redraw
 * the whole grid through ShowRows, while a successful deletion takes out just the one row.
 */
#include "client/admin/CAccountManageDlg.h"

#include <QGroupBox>

#include "client/admin/AdminGrid.h"
#include "client/admin/CZtAidSetDlg.h"
#include "client/admin/WaitCursor.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {
namespace {

// Constructed at static initialisation, so the panel's factory is in place without a call from
// elsewhere in this code.
ModuleWindowRegistration CAccountManageDlgRegistration(SystemWindow::AccountSets,
                                                       [](QWidget* parent) {
                                                         return new CAccountManageDlg(parent);
                                                       });

}  // namespace

CAccountManageDlg::CAccountManageDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("账套管理"), parent),
      Grid(new CTamselGrid(this)),
      DeleteButton(new CXPButton(QStringLiteral("删除账套(&L)"), this)),
      ReloadButton(new CXPButton(QStringLiteral("刷    新(&X)"), this)),
      ModifyButton(new CXPButton(QStringLiteral("修改账套(&F)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退   出"), this)),
      ShowAllButton(new CXPButton(QStringLiteral("全部弹出(&Z)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新"), this)),
      ExportButton(new CXPButton(QStringLiteral("(&I)"), this)),
      Frame(new QGroupBox(QStringLiteral("账套列表"), this)) {
  // The frame is created last and would lie over the grid and buttons, taking their mouse clicks;
  // lowering it puts it behind them.
  Frame->lower();
  // Refresh and export stay reachable through HandleCommand although these buttons are hidden.
  for (CXPButton* hidden : {ExitButton, ShowAllButton, RefreshButton, ExportButton}) hidden->hide();
  connect(DeleteButton, &QPushButton::clicked, this, &CAccountManageDlg::OnDeleteSet);
  connect(ReloadButton, &QPushButton::clicked, this, &CAccountManageDlg::OnRefresh);
  connect(ModifyButton, &QPushButton::clicked, this, &CAccountManageDlg::OnModifySet);
  connect(ShowAllButton, &QPushButton::clicked, this, &CAccountManageDlg::OnShowAll);
  connect(RefreshButton, &QPushButton::clicked, this, &CAccountManageDlg::OnRefresh);
  connect(ExportButton, &QPushButton::clicked, this, &CAccountManageDlg::OnExport);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { OnCurrentRowChange(); });
  // A click on the cell that is already current raises no currentCellChanged, so the marker is
  // also set on a plain click.
  connect(Grid, &QTableWidget::cellClicked, this, [this] { OnCurrentRowChange(); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { OnModifySet(); });
  // The current row is the set the commands act on; nothing is typed.
  RefuseTypingOn(*Grid);
  OnInitDialog();
}

// The result tells the caller whether the command was handled here; anything but refresh and
// export gives false.
bool CAccountManageDlg::HandleCommand(int commandId) {
  switch (PanelCommandOf(commandId)) {
    case PanelCommand::Refresh:
      OnRefresh();
      return true;
    case PanelCommand::Export:
      OnExport();
      return true;
    default:
      return false;
  }
}

void CAccountManageDlg::OnInitDialog() {
  Grid->setAccessibleName(Frame->title());
  SetClientToolTip(DeleteButton, QStringLiteral("删除账套"), QStringLiteral("删除一个选定的账套"));
  SetClientToolTip(ReloadButton, QStringLiteral("刷    新"), QStringLiteral("刷新账套列表"));
  SetClientToolTip(ModifyButton, QStringLiteral("修改账套"), QStringLiteral("修改账套基本信息"));
  SetClientToolTip(ExitButton, QStringLiteral("退   出"), QStringLiteral("退出账套管理"));
  // The columns have to exist before ShowRows adds items, and the model has to finish its start-up
  // before its rows are drawn.
  FillGrid();
  model_.OnInitDialog();
  ShowRows();
}

void CAccountManageDlg::FillGrid() {
  // Six headings are read by index, so Headings() must hold at least that many, in the order in
  // which ShowRows joins the fields.
  const std::vector<std::string>& h = AccountManageModel::Headings();
  const auto text = ColumnAlignment(ColumnShows::Text);
  SetUpGrid(*Grid, {{h[0].c_str(), 300},
                    {h[1].c_str(), 1200},
                    {h[2].c_str(), 2250, text},
                    {h[3].c_str(), 3000, text},
                    {h[4].c_str(), 2250, text},
                    {h[5].c_str(), 1500}});
  // A long unit name wraps in its own column rather than push the set's name out of sight.
  SetYieldingColumn(*Grid, 2);
}

// The flag goes to the model unchanged: 0 from OnRefresh, 1 from OnShowAll.
void CAccountManageDlg::LoadList(int flag) {
  WaitCursor cursor;
  model_.LoadList(flag);
  ShowRows();
}

void CAccountManageDlg::ShowRows() {
  // Cuts the grid back to its heading, so that a redraw does not add to the old rows.
  Grid->SetRows(1);
  for (const AccountSetRow& set : model_.Rows()) {
    // The row count is also the index of the next free row: with only the heading there it is 1.
    // The leading tab in the text leaves the marker column empty.
    const int row = Grid->Rows();
    Grid->AddItem(QString::fromStdString("\t" + set.number + "\t" + set.unitName + "\t" + set.name +
                                         "\t" + set.server + "\t" + set.startDate),
                  row);
    Grid->SetRowData(row, set.ztId);
  }
  ShowFilledRows(*Grid);
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
  // Called directly because an empty list sets no current cell, and the marker still has to be
  // brought up to date.
  OnCurrentRowChange();
}

// Gives 0 when no set is current, which covers the heading, a negative row and a row past the end.
// Callers must test for 0 before passing row - 1 to the model.
int CAccountManageDlg::CurrentDataRow() const {
  const int row = Grid->Row();
  return row >= 1 && row < Grid->Rows() ? row : 0;
}

void CAccountManageDlg::OnCurrentRowChange() {
  MoveMarker(*Grid, Grid->Row());
}

void CAccountManageDlg::OnDeleteSet() {
  const int row = CurrentDataRow();
  if (row == 0) return;
  const int col = Grid->Col();
  WaitCursor cursor;
  // Comparing the load count before and after tells a failure that reread the list, where the grid
  // must be redrawn, from a refusal that left the rows alone.
  const int loads = model_.Loads();
  if (!model_.OnDeleteSet(row - 1)) {
    // A failed deletion reads the list again.
    if (model_.Loads() != loads) ShowRows();
    return;
  }
  // Worked out before the row goes, while Rows() still counts it: with four sets Rows() is 5, so 4
  // is passed.
  const int next = RowAfterRemoval(row, Grid->Rows() - 1);
  RemoveGridRow(*Grid, row);
  // The operator's column is kept, but never the marker column: column 0 or -1 becomes 1.
  Grid->SetCurrent(next, std::max(col, 1));
  OnCurrentRowChange();
}

void CAccountManageDlg::OnModifySet() {
  const int row = CurrentDataRow();
  if (row == 0) return;
  std::optional<AccountManageModel::Modification> modification = model_.StartModify(row - 1);
  if (!modification) return;
  CZtAidSetDlg information(modification->information, this);
  information.exec();
  // Runs however the dialog was closed, since the result of exec() is not looked at; the grid is
  // then redrawn from the model.
  model_.FinishModify(*modification);
  ShowRows();
}

void CAccountManageDlg::OnRefresh() {
  LoadList(0);
}

void CAccountManageDlg::OnShowAll() {
  LoadList(1);
}

void CAccountManageDlg::OnExport() {
  // The right is checked before the file dialog, so an operator without it is not asked for a
  // path. A cancelled dialog ends the export quietly, and the wait cursor starts only after the
  // choice.
  if (!model_.MayExport()) return;
  std::optional<std::string> path = ChooseExportFile(this);
  if (!path) return;
  WaitCursor cursor;
  model_.Export(*path);
}

void CAccountManageDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  // Lays out the list, its frame and the three visible buttons again after each size change, once
  // the base class has handled the event.
  PlaceList(*Grid, *Frame, {{DeleteButton, 65}, {ReloadButton, 135}, {ModifyButton, 205}});
}

}  // namespace koval::client
