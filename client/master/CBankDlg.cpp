#include "client/master/CBankDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>

#include "client/master/MasterCommandIds.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/MasterView.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/DialogLook.h"

namespace koval::client {

using namespace master;

CBankDlg::CBankDlg(QWidget* parent)
    : CModuleWindow(parent), m_grid(new CTamselGrid(this)), m_frame(new QGroupBox(this)) {
  SetDialogBackground(*this, kWindowBack);
  m_frame->lower();
  editor_ = std::make_unique<InPlaceEditor>(*m_grid, EditorOwner(
                                                         model_,
                                                         [this](const InPlaceEditor::Typed& typed) {
                                                           model_.Commit(typed.text.toStdString());
                                                         },
                                                         [this] { ShowModel(); }));
  m_edit = editor_->Edit();
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  ConnectSignals();
}

CBankDlg::~CBankDlg() = default;

void CBankDlg::ConnectSignals() {
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(); });
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnCellChanged(); });
}

void CBankDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment == Moment::EveryTime) m_nTableID = record.TableId;
  if (moment == Moment::AfterCreation) InitialiseOnce();
}

void CBankDlg::FirstShown() {
  InitialiseOnce();
}

void CBankDlg::Reused() {
  model_.ForgetAddedRows();
  if (initialised_ && initialisedTableId_ != m_nTableID) {
    initialisedTableId_ = m_nTableID;
    ReloadForTable();
  }
}

void CBankDlg::InitialiseOnce() {
  if (initialised_) return;
  initialised_ = true;
  initialisedTableId_ = m_nTableID;
  OnInitDialog();
}

int CBankDlg::ContextPopup() const {
  return master::command::kPopupWithAddDelete;
}

bool CBankDlg::HandleCommand(int commandId) {
  switch (commandId) {
    case client::command::kPrint:
    case master::command::kMenuPrint:
      OnPrint(0);
      return true;
    case client::command::kPreview:
    case master::command::kMenuPreview:
      OnPreview(1);
      return true;
    case client::command::kRefresh:
    case master::command::kMenuRefresh:
      OnRefresh();
      return true;
    case client::command::kExport:
      OnExport();
      return true;
    case client::command::kAddRecord:
    case master::command::kMenuAdd:
      OnAdd();
      return true;
    case client::command::kDelete:
    case master::command::kMenuDelete:
      OnDelete();
      return true;
    default:
      return false;
  }
}

void CBankDlg::ShowModel() {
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

void CBankDlg::OnRefresh() {
  if (!OnEditKillFocus()) return;
  WaitCursor wait;
  model_.Refresh();
  ShowModel();
}

void CBankDlg::OnCellChanged() {
  // An edit still open belongs to the cell that was current until now.
  if (!OnEditKillFocus()) {
    ShowModel();
    return;
  }
  model_.SetCurrentCell(m_grid->Row(), m_grid->Col());
  ShowModel();
}

bool CBankDlg::OnEditKillFocus() {
  return editor_->Commit();
}

void CBankDlg::OnAdd() {
  if (!OnEditKillFocus()) return;
  model_.Add();
  ShowModel();
}

void CBankDlg::OnDelete() {
  if (!OnEditKillFocus()) return;
  model_.Delete();
  ShowModel();
}

void CBankDlg::OnPrint(int preview) {
  if (OnEditKillFocus()) model_.Print(preview);
}

void CBankDlg::OnPreview(int) {
  if (OnEditKillFocus()) model_.Preview();
}

void CBankDlg::OnExport() {
  if (OnEditKillFocus()) ExportThroughDialog(this, model_);
}

void CBankDlg::OnOK() {
  OnKeyDown(Qt::Key_Return);
}

void CBankDlg::OnKeyDown(int key) {
  const GridKey move = GridKeyOf(key);
  if (move == GridKey::Other || !OnEditKillFocus()) return;
  m_grid->setFocus();
  model_.Key(move);
  ShowModel();
}

void CBankDlg::keyPressEvent(QKeyEvent* event) {
  OnKeyDown(event->key());
  event->accept();
}

void CBankDlg::resizeEvent(QResizeEvent* event) {
  CModuleWindow::resizeEvent(event);
  const int w = width();
  const int h = height();
  m_grid->setGeometry(QRect(QPoint(20, 70), QPoint(w - 20 - 1, h - 20 - 1)));
  m_frame->setGeometry(QRect(QPoint(10, 55), QPoint(w - 10 - 1, h - 10 - 1)));
  editor_->Show(model_.Editor());
}

void CBankDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitle(painter, width(), QString::fromStdString(model_.Title()));
}

}  // namespace koval::client
