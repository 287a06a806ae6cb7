/*
 * Shows the catalogue of backups in a grid and turns the panel's buttons into calls on the model.
 * Selecting a row runs OnSelChange(), which records it in CurRow; ChosenRow() checks that record
 * before restore or delete uses it. Grid row 0 is the heading, so grid row r stands for entry r -
 * 1 of model_.Rows(), and both must stay in the same order. Commands that need a path or
 * conditions ask the model for leave first, then run a dialog, then act.
 */
#include "client/admin/CDATABASEDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include "client/admin/AdminGrid.h"
#include "client/admin/CDATABEIFENDlg.h"
#include "client/admin/CDelBillFilterDlg.h"
#include "client/admin/WaitCursor.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {
namespace {

using ui::FlexGrid;

ModuleWindowRegistration CDATABASEDlgRegistration(SystemWindow::Backup, [](QWidget* parent) {
  return new CDATABASEDlg(parent);
});

}  // namespace

CDATABASEDlg::CDATABASEDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("数据备份"), parent),
      Grid(new CTamselGrid(this)),
      CreateButton(new CXPButton(QStringLiteral("创建备份(&B)"), this)),
      RestoreButton(new CXPButton(QStringLiteral("恢复备份(&U)"), this)),
      DeleteButton(new CXPButton(QStringLiteral("删除备份(&M)"), this)),
      ClearButton(new CXPButton(QStringLiteral("清除单据(&L)"), this)),
      RestoreFileButton(new CXPButton(QStringLiteral("从文件恢复(&F)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&X)"), this)),
      Frame(new QGroupBox(QStringLiteral("备份列表"), this)),
      Note(MakeNote(QStringLiteral("请注意:本功能只能在服务器端操作成功！"))) {
  // A widget created later lies above its siblings, so the frame would otherwise cover the grid
  // and the buttons.
  Frame->lower();
  RefreshButton->hide();
  connect(CreateButton, &QPushButton::clicked, this, &CDATABASEDlg::OnCreateBackup);
  connect(RestoreButton, &QPushButton::clicked, this, &CDATABASEDlg::OnRestoreBackup);
  connect(DeleteButton, &QPushButton::clicked, this, &CDATABASEDlg::OnDeleteBackup);
  connect(ClearButton, &QPushButton::clicked, this, &CDATABASEDlg::OnClearBills);
  connect(RestoreFileButton, &QPushButton::clicked, this, &CDATABASEDlg::OnRestoreFromFile);
  connect(RefreshButton, &QPushButton::clicked, this, &CDATABASEDlg::OnRefresh);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { OnSelChange(); });
  // The current row is the backup the commands act on; nothing is typed.
  RefuseTypingOn(*Grid);
  OnInitDialog();
}

// False tells the caller that the command was not handled here; Refresh is the one command this
// panel takes.
bool CDATABASEDlg::HandleCommand(int commandId) {
  if (PanelCommandOf(commandId) != PanelCommand::Refresh) return false;
  OnRefresh();
  return true;
}

void CDATABASEDlg::OnInitDialog() {
  Grid->setAccessibleName(Frame->title());
  SetClientToolTip(DeleteButton, QStringLiteral("删除备份"), QStringLiteral("删除一个已有备份"));
  SetClientToolTip(CreateButton, QStringLiteral("创建备份"), QStringLiteral("创建一个数据库备份"));
  SetClientToolTip(RestoreButton, QStringLiteral("恢复备份"), QStringLiteral("恢复备份"));
  SetClientToolTip(ClearButton, QStringLiteral("清除单据"),
                   QStringLiteral("清除当前账套内所有单据"));
  SetClientToolTip(RestoreFileButton, QStringLiteral("从文件恢复"),
                   QStringLiteral("从备份文件恢复账套"));
  // The columns must be set up before ShowRows() adds rows to them.
  FillGrid();
  model_.OnInitDialog();
  ShowRows();
}

void CDATABASEDlg::FillGrid() {
  // Six headings are read by index without a check, so BackupModel::Headings() must hold at least
  // that many.
  const std::vector<std::string>& h = BackupModel::Headings();
  const auto text = ColumnAlignment(ColumnShows::Text);
  SetUpGrid(*Grid, {{h[0].c_str(), 300},
                    {h[1].c_str(), 1050},
                    {h[2].c_str(), 1800, text},
                    {h[3].c_str(), 2100, text},
                    {h[4].c_str(), 1500, text},
                    {h[5].c_str(), 2100}});
}

void CDATABASEDlg::LoadList() {
  model_.LoadList();
  ShowRows();
}

void CDATABASEDlg::ShowRows() {
  // Blocks the grid's signals until the method returns, so that neither the filling nor the final
  // setCurrentCell() runs OnSelChange() and alters CurRow.
  const QSignalBlocker quiet(Grid);
  Grid->SetRows(1);
  // A list read anew may hold other backups where the chosen row was: the choice is made again.
  CurRow = 0;
  for (const BackupRow& backup : model_.Rows()) {
    const int row = Grid->Rows();
    // The leading tab leaves column 0 empty and puts the row number in column 1. The four texts go
    // into one arg() call, which replaces them in a single pass: a file name containing %4 is kept
    // as it is.
    Grid->AddItem(
        QStringLiteral("\t%1\t%2\t%3\t%4\t%5")
            .arg(row)
            .arg(QString::fromStdString(backup.setName), QString::fromStdString(backup.file),
                 QString::fromStdString(backup.database), QString::fromStdString(backup.time)),
        row);
    Grid->SetRowData(row, backup.id);
  }
  ShowFilledRows(*Grid);
  Grid->setCurrentCell(-1, -1);
}

void CDATABASEDlg::OnRefresh() {
  LoadList();
}

void CDATABASEDlg::OnSelChange() {
  // A negative row, as when no cell is current, is stored as 0, which ChosenRow() reads as no
  // choice.
  CurRow = std::max(0, Grid->Row());
  RowCount = Grid->Rows();
  CurCol = std::max(0, Grid->Col());
  MoveMarker(*Grid, CurRow);
}

int CDATABASEDlg::ChosenRow() const {
  // With three backups the grid has 4 rows, so 1 to 3 pass, while 0 and a stale 4 both give 0.
  return CurRow >= 1 && CurRow < Grid->Rows() ? CurRow : 0;
}

void CDATABASEDlg::OnCreateBackup() {
  if (!model_.MayCreateBackup()) return;
  CDATABEIFENDlg path(this);
  path.Mode = 0;
  if (path.exec() != QDialog::Accepted) return;
  // Created after the path dialog has closed, so the wait cursor covers the backup and not the
  // user's choosing.
  WaitCursor cursor;
  model_.CreateBackup(path.ChosenPath);
  ShowRows();
}

void CDATABASEDlg::OnRestoreBackup() {
  WaitCursor cursor;
  // Without a chosen row the model receives -1, unlike in OnDeleteBackup(), which returns before
  // reaching the model.
  model_.RestoreBackup(ChosenRow() - 1);
}

void CDATABASEDlg::OnRestoreFromFile() {
  if (!model_.MayRestore()) return;
  CDATABEIFENDlg path(this);
  path.Mode = 1;
  if (path.exec() != QDialog::Accepted) return;
  WaitCursor cursor;
  model_.RestoreFromFile(path.ChosenPath);
}

void CDATABASEDlg::OnDeleteBackup() {
  const int row = ChosenRow();
  if (row == 0) return;
  WaitCursor cursor;
  // When the model answers false, the grid keeps its row and its numbering.
  if (!model_.DeleteBackup(row - 1)) return;
  RemoveGridRow(*Grid, row);
  // The grid moves its current cell while the row leaves, before the rows are renumbered.
  OnSelChange();
  // Closes the gap in the numbers: after row 2 of 4 is deleted, the old rows 3 and 4 stand at 2
  // and 3 and get those numbers in column 1.
  for (int r = 1; r < Grid->Rows(); ++r) Grid->SetTextMatrix(r, 1, QString::number(r));
}

void CDATABASEDlg::OnClearBills() {
  if (!model_.MayClearBills()) return;
  CDelBillFilterDlg conditions(this);
  if (conditions.exec() != QDialog::Accepted) return;
  WaitCursor cursor;
  model_.ClearBills(conditions.Request);
}

void CDATABASEDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  // The five offsets lie 70 apart, from 65 to 345.
  const QRect frame = PlaceList(*Grid, *Frame,
                                {{CreateButton, 65},
                                 {RestoreButton, 135},
                                 {DeleteButton, 205},
                                 {ClearButton, 275},
                                 {RestoreFileButton, 345}});
  Note->setGeometry(frame.left(), frame.bottom() + 10, frame.width(), 15);
}

}  // namespace koval::client
