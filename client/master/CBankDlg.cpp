/*
 * Passes grid, edit and command events to a code-table model and redraws the window from that
 * model. ApplyModule supplies the table id that OnInitDialog and ReloadForTable hand over, so it
 * has to be set before either runs. Cell changes first close the open edit, and ShowModel then
 * brings the grid, current cell and overlay back in line with the model.
 */
#include "client/master/CBankDlg.h"

#include <QGroupBox>

#include "client/master/MasterGrid.h"
#include "client/widgets/DialogLook.h"

namespace koval::client {

using namespace master;

CBankDlg::CBankDlg(QWidget* parent) : MasterWindow(parent) {
  m_grid = new CTamselGrid(this);
  m_frame = new QGroupBox(this);
  SetDialogBackground(*this, kWindowBack);
  m_frame->lower();
  MakeEditor(
      [this](const InPlaceEditor::Typed& typed) { model_.Commit(typed.text.toStdString()); });
  m_edit = editor_->Edit();
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(); });
  // A click on the cell that is already current raises no currentCellChanged, so clicks are
  // connected as well.
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnCellChanged(); });
}

CBankDlg::~CBankDlg() = default;

void CBankDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment == Moment::EveryTime) m_nTableID = record.TableId;
  if (moment == Moment::AfterCreation) InitialiseOnce();
}

void CBankDlg::Reused() {
  model_.ForgetAddedRows();
  MasterWindow::Reused();
}

int CBankDlg::ContextPopup() const {
  return master::command::kPopupWithAddDelete;
}

bool CBankDlg::HandleCommand(int commandId) {
  switch (commandId) {
    case client::command::kAddRecord:
    case master::command::kMenuAdd:
      OnAdd();
      return true;
    case client::command::kDelete:
    case master::command::kMenuDelete:
      OnDelete();
      return true;
    default:
      return MasterWindow::HandleCommand(commandId);
  }
}

void CBankDlg::ShowModel() {
  // The columns are shaped again only for a new head generation. Signals are blocked meanwhile,
  // since resizing the grid can move its current cell and would call OnCellChanged in mid-rebuild.
  if (shownHead_ != model_.HeadGeneration()) {
    shownHead_ = model_.HeadGeneration();
    const QSignalBlocker quiet(m_grid);
    m_grid->SetRows(1);
    ShapeFieldGrid(*m_grid, model_.Fields());
    m_grid->SetMergeCol(0, true);
  }
  m_grid->SetRedraw(false);
  ShowCells(model_.Grid(), *m_grid, model_.Row(), model_.Col());
  m_grid->SetRedraw(true);
  editor_->Show(model_.Editor());
  update();
}

void CBankDlg::OnInitDialog() {
  WaitCursor wait;
  model_.Open(m_nTableID);
  ShowModel();
}

void CBankDlg::ReloadForTable() {
  model_.ReloadForTable(m_nTableID);
  ShowModel();
}

void CBankDlg::OnCellChanged() {
  // An edit still open belongs to the cell that was current until now.
  if (CloseEditors()) model_.SetCurrentCell(m_grid->Row(), m_grid->Col());
  ShowModel();
}

void CBankDlg::OnAdd() {
  Run([this] { model_.Add(); });
}

void CBankDlg::OnDelete() {
  Run([this] { model_.Delete(); });
}

void CBankDlg::resizeEvent(QResizeEvent* event) {
  MasterWindow::resizeEvent(event);
  const int w = width();
  const int h = height();
  // QRect takes its bottom right corner as inside, hence the - 1: a width of 800 gives columns 20
  // to 779, a margin of 20 on both sides.
  m_grid->setGeometry(QRect(QPoint(20, 70), QPoint(w - 20 - 1, h - 20 - 1)));
  m_frame->setGeometry(QRect(QPoint(10, 55), QPoint(w - 10 - 1, h - 10 - 1)));
  // The overlay is placed again because the grid beneath it has just changed its size.
  editor_->Show(model_.Editor());
}

}  // namespace koval::client
