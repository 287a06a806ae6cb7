// The template list's widgets, bound to its model.
#include "client/bill/CBillMoBanDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/InPlaceEditor.h"
#include "client/widgets/RefusedTyping.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {
namespace {

// Shows a bill type's templates in a grid with one in-place editor and lets the operator change,
// delete or choose one. DoModal builds a fresh model through OnInitDialog and then runs the
// dialog. Most actions follow one path: Push puts the open editor's text into the model, the model
// acts, and Sync redraws grid, editor and outputs from it. syncing_ stops the grid's own signals
// during a Sync from starting that path again.
constexpr int kRowHeight = 20;

}  // namespace

// No model exists until OnInitDialog, so the callbacks and slots wired here check model_ or go
// through methods that do.
CBillMoBanDlg::CBillMoBanDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("模板"));
  resize(452, 320);
  SetDialogBackground(*this, QColor(240, 236, 240));
  m_Grid = new ui::FlexGrid(this);
  NameList(*m_Grid, windowTitle(), QStringLiteral("列表"));
  editor_ = std::make_unique<InPlaceEditor>(
      *m_Grid,
      InPlaceEditor::Owner{
          .commit = [this](const InPlaceEditor::Typed&) { return OnEditorKillFocus(); },
          .go =
              [this](EditorEvent event) {
                Push();
                model_->OnKeyDown(GridKeyOf(event));
                Sync();
              },
          .editable = [this](int row, int col) { return model_ && model_->Editable(row, col); },
          .moveTo = [this](int row, int col) { SetCell(row, col); },
          .closed = ModelEditorClosed(
              [this] {
                if (model_) model_->CloseEditor();
              },
              [this] { Sync(); }),
          // A template's number is the list's own.
          .refusesTyping = TypingRefusedBySound([this](int row, int col) {
            return model_ && row >= 1 && !model_->Editable(row, col);
          })});
  // Borrowed from editor_, which must outlive its use.
  m_editor = editor_->Edit();
  m_btnDelete = new CXPButton(QString::fromUtf8("删除(&D)"), this);
  m_btnConfirm = new CXPButton(QString::fromUtf8("确定(&O)"), this);
  m_btnExit = new CXPButton(QString::fromUtf8("退出(&C)"), this);
  SetClientToolTip(m_btnDelete, "删除", "删除一个模板");
  SetClientToolTip(m_btnConfirm, "确定", "确定");
  SetClientToolTip(m_btnExit, "退出", "退出");
  // The buttons stand 90 pixels apart at x = 5, 95 and 185, each 80 wide.
  int x = 5;
  for (CXPButton* button : {m_btnDelete, m_btnConfirm, m_btnExit}) {
    button->setGeometry(x, 8, 80, 26);
    button->setAutoDefault(false);
    x += 90;
  }
  m_Grid->SetFixedRows(1);
  m_Grid->SetFixedCols(1);
  m_Grid->SetCols(4);
  m_Grid->SetRows(1);
  const int widths[] = {20, 40, 100, 100};
  const ui::FlexGrid::Align aligns[] = {ui::FlexGrid::Align::Left, ui::FlexGrid::Align::Center,
                                        ui::FlexGrid::Align::Left, ui::FlexGrid::Align::Left};
  for (int c = 0; c < 4; ++c) {
    m_Grid->SetColWidth(c, widths[c]);
    m_Grid->SetColAlignment(c, aligns[c]);
  }

  // The table counts cells without the fixed row and column, the model with them, so table cell
  // (0, 0) is model cell (1, 1). A row or column of -1 means that no cell is current.
  connect(m_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (syncing_ || row < 0 || col < 0) return;
    SetCell(row + 1, col + 1);
  });
  // Clicking the cell that is already current changes no current cell, so the click itself has to
  // bring the editor back.
  connect(m_Grid, &QTableWidget::cellClicked, this, [this] { OnGridRowColChange(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_btnConfirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CBillMoBanDlg::~CBillMoBanDlg() = default;

// m_nTableID must be set before this call, as the model is built from it; the outputs are read
// after it returns Accepted.
int CBillMoBanDlg::DoModal() {
  OnInitDialog();
  return exec();
}

bool CBillMoBanDlg::OnInitDialog() {
  model_ = std::make_unique<BillTemplateListModel>(m_nTableID, theApp.HostID);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  model_->OnInitDialog();
  QGuiApplication::restoreOverrideCursor();
  m_nTemplateID = m_nAccumulateCol = 0;
  Sync();
  // A null event only places the grid; no Qt resize event exists at this point to pass on.
  resizeEvent(nullptr);
  return true;
}

void CBillMoBanDlg::Push() {
  // The text is taken only when model and widget both have the editor open, so old text can't
  // overwrite a stored cell.
  if (model_ && model_->editorOpen && editor_->IsOpen())
    model_->editorText = editor_->Current().text.toStdString();
}

void CBillMoBanDlg::Sync() {
  if (!model_) return;
  // SetRows and SetCurrent below can emit currentCellChanged, which would call SetCell and so Sync
  // again.
  syncing_ = true;
  const BillTemplateListModel& m = *model_;
  m_Grid->SetRows(m.Rows());
  for (int r = 0; r < m.Rows(); ++r) {
    for (int c = 0; c < 4; ++c) m_Grid->SetTextMatrix(r, c, QString::fromStdString(m.Cell(r, c)));
    m_Grid->SetRowHeight(r, kRowHeight);
  }
  if (m.m_nCurRow >= 1 && m.m_nCurCol >= 1)
    m_Grid->SetCurrent(m.m_nCurRow, m.m_nCurCol);
  else
    m_Grid->setCurrentCell(-1, -1);
  editor_->Show(m.Editor());
  // The outputs follow the model on each Sync, so they are current by the time the dialog closes.
  m_nTemplateID = m.m_nTemplateID;
  m_nAccumulateCol = m.m_nAccumulateCol;
  syncing_ = false;
}

void CBillMoBanDlg::SetCell(int row, int col) {
  if (!model_) return;
  Push();
  // The typed text must be accepted before the cell moves. If it is refused, the model keeps its
  // cell and Sync takes the grid's current cell back to it.
  if (model_->OnEditorKillFocus()) model_->SetCell(row, col);
  Sync();
}

void CBillMoBanDlg::OnGridRowColChange() {
  if (!model_ || syncing_) return;
  Push();
  model_->PlaceEditor();
  Sync();
}

bool CBillMoBanDlg::OnEditorKillFocus() {
  // Without a model there is nothing to store and nothing to refuse.
  if (!model_) return true;
  Push();
  const bool taken = model_->OnEditorKillFocus();
  Sync();
  return taken;
}

void CBillMoBanDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Enter with the grid's keyboard moves on from its cell; the open cell keeps its own keys.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter is used up here; passed to QDialog it could press a default button.
    OnOK();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CBillMoBanDlg::OnKeyDown(int key) {
  // A refused commit stops the key, so the operator stays in the cell with the text to correct.
  if (!model_ || !editor_->Commit()) return;
  Push();
  model_->OnKeyDown(GridKeyOf(key));
  Sync();
}

void CBillMoBanDlg::OnOK() {
  OnKeyDown(Qt::Key_Return);
}

void CBillMoBanDlg::OnDelete() {
  if (!model_ || !editor_->Commit()) return;
  Push();
  model_->OnDelete();
  Sync();
}

void CBillMoBanDlg::OnConfirm() {
  if (!model_ || !editor_->Commit()) return;
  Push();
  const bool chosen = model_->OnConfirm();
  Sync();
  // Accepted only after Sync has copied the chosen id and column out; when nothing was chosen the
  // list stays open.
  if (chosen) accept();
}

void CBillMoBanDlg::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  // The buttons end at y = 34 and the grid starts at 40 with 5 pixels left at the sides and
  // bottom: a 452 by 320 dialog gives it 442 by 275.
  m_Grid->setGeometry(5, 40, width() - 10, height() - 45);
}

}  // namespace koval::client
