/*
 * Shows the operators in a grid and edits them in place, while the model holds the rows and
 * decides what is stored. Grid row 0 is the header, so grid row r stands for model row r - 1. The
 * grid's signals lead to OnCellChange, which records the current cell and opens the editor there.
 * Adding, deleting, refreshing and the exit button first commit the open editor and stop when its
 * text is refused. A commit comes back through the editor's callback into SaveEdit, which copies
 * the stored row into the grid.
 */
#include "client/admin/CSetEmployeeDlg.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "client/admin/AdminGrid.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/GridKeys.h"
#include "client/widgets/InPlaceEditor.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {

using ui::FlexGrid;

CSetEmployeeDlg::CSetEmployeeDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("操作员设置"), parent),
      Grid(new CTamselGrid(this)),
      AddButton(new CXPButton(QStringLiteral("增加(&A)"), this)),
      DeleteButton(new CXPButton(QStringLiteral("删除(&D)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&R)"), this)),
      Frame(new QGroupBox(this)) {
  resize(520, 380);
  Frame->lower();
  // The editor reaches the dialog only through these callbacks. SaveEdit's 1 covers a stored and
  // an unchanged text alike, so both count as a successful commit.
  editor_ = std::make_unique<InPlaceEditor>(
      *Grid, InPlaceEditor::Owner{
                 .commit = [this](const InPlaceEditor::Typed&) { return SaveEdit() == 1; },
                 .go = [this](EditorEvent event) { Step(GridKeyOf(event)); },
                 .editable = [this](int row, int col) { return model_.EditorAt(row, col).Open(); },
                 .moveTo = [this](int row, int col) { Grid->SetCurrent(row, col); },
                 // The number is the system's.
                 .refusesTyping = TypingRefusedBySound([this](int row, int col) {
                   // The row test leaves the header out, since it has no editor to refuse typing
                   // for.
                   return row >= 1 && !model_.EditorAt(row, col).Open();
                 })});
  Editor = editor_->Edit();
  connect(AddButton, &QPushButton::clicked, this, &CSetEmployeeDlg::OnAdd);
  connect(DeleteButton, &QPushButton::clicked, this, &CSetEmployeeDlg::OnDelete);
  connect(ExitButton, &QPushButton::clicked, this, [this] {
    // A refused text keeps the dialog open, so it can still be corrected.
    if (OnKillFocusEditor()) accept();
  });
  connect(RefreshButton, &QPushButton::clicked, this, &CSetEmployeeDlg::OnRefresh);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChange(); });
  // A click on the cell that is already current raises no currentCellChanged, so this signal is
  // what reopens an editor closed by a save.
  connect(Grid, &QTableWidget::cellClicked, this, [this] { OnCellChange(); });
}

CSetEmployeeDlg::~CSetEmployeeDlg() = default;

void CSetEmployeeDlg::OnInitDialog() {
  SetClientToolTip(AddButton, QStringLiteral("增加"), QStringLiteral("增加一个新的操作员"));
  SetClientToolTip(DeleteButton, QStringLiteral("删除"), QStringLiteral("删除一个已有的操作员"));
  SetClientToolTip(ExitButton, QStringLiteral("退出"), QStringLiteral("退出操作员设置"));
  SetClientToolTip(RefreshButton, QStringLiteral("刷新"), QStringLiteral("刷新表格"));
  SetUpGrid(*Grid, {{"", 300, FlexGrid::Align::Left},
                    {"编号", 600, FlexGrid::Align::Center},
                    {"名称", 1500, FlexGrid::Align::Left},
                    {"备注", 1500, FlexGrid::Align::Left}});
  Grid->SetMergeCol(0, true);
  NameList(*Grid, windowTitle(), QStringLiteral("列表"));
  FillGrid();
  // Places the grid once without a real event; resizeEvent skips the base class for null.
  resizeEvent(nullptr);
}

void CSetEmployeeDlg::AddGridRow(const OperatorRow& op) {
  const int row = Grid->Rows();
  // The leading blank fills column 0, the marker's. Name and remark go in with one two-argument
  // arg call, so a "%3" typed in a name is not taken for a placeholder.
  Grid->AddItem(QStringLiteral(" \t%1\t%2\t%3")
                    .arg(op.number)
                    .arg(QString::fromStdString(op.name), QString::fromStdString(op.brief)),
                row);
  Grid->SetRowData(row, op.id);
  Grid->SetRowHeight(row, Twips(300));
}

void CSetEmployeeDlg::FillGrid() {
  // Closed before the rows are replaced, or it would stand over a cell that is gone. Nothing is
  // stored here: OnRefresh commits beforehand.
  editor_->Show({});
  model_.FillGrid();
  Grid->SetRows(1);
  for (const OperatorRow& op : model_.Rows()) AddGridRow(op);
  ShowFilledRows(*Grid);
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
}

void CSetEmployeeDlg::OnRefresh() {
  if (OnKillFocusEditor()) FillGrid();
}

void CSetEmployeeDlg::OnAdd() {
  if (!OnKillFocusEditor()) return;
  // Offer answers a model row. With three operators the grid has 4 rows; an offer of 3 gives 3 + 1
  // >= 4, so a grid row is added. If the same row is offered again, 4 >= 5 fails and the existing
  // row is used.
  const int row = model_.Offer();
  if (row + 1 >= Grid->Rows()) AddGridRow(model_.Rows()[row]);
  Grid->SetCurrent(row + 1, SetEmployeeModel::kNameColumn);
  // Needed when the name cell was already current: SetCurrent then raises no change and the editor
  // would stay closed.
  ShowEditor();
}

void CSetEmployeeDlg::OnDelete() {
  const int dataRows = Grid->Rows() - 1;
  // The commit stands last, so it runs only when there is a row to delete.
  if (dataRows < 1 || CurRow < 1 || !OnKillFocusEditor()) return;
  // Kept because removing the row can move the current cell, and OnCellChange then overwrites
  // CurCol.
  const int col = CurCol;
  // The model goes first: when it does not delete, the grid keeps its row and the two stay in
  // step.
  if (!model_.Delete(CurRow - 1)) return;
  editor_->Show({});
  const int next = RowAfterRemoval(CurRow, dataRows);
  RemoveGridRow(*Grid, CurRow);
  Grid->SetCurrent(next, col);
  // Called directly because the next row can have the same index as the removed one; row count,
  // marker and editor must follow the shorter grid either way.
  OnCellChange();
}

void CSetEmployeeDlg::OnCellChange() {
  // Without a current cell the index is negative; as 0 it means the header, which OnDelete leaves
  // alone.
  CurRow = std::max(0, Grid->Row());
  CurCol = std::max(0, Grid->Col());
  RowCount = Grid->Rows();
  MoveMarker(*Grid, CurRow);
  ShowEditor();
}

void CSetEmployeeDlg::ShowEditor() {
  // EditorAt takes grid rows, header included, whereas the model's Delete and SaveEdit count from
  // the first operator.
  editor_->Show(model_.EditorAt(CurRow, CurCol));
}

bool CSetEmployeeDlg::OnKillFocusEditor() {
  return editor_->Commit();
}

int CSetEmployeeDlg::SaveEdit() {
  // The cell comes from the editor, not from CurRow and CurCol, so the text lands where it was
  // typed even if the current cell has moved on.
  const client::CellEditor cell = editor_->Shown();
  if (cell.row < 1 || cell.row >= Grid->Rows()) return 0;
  const int row = cell.row;
  switch (model_.SaveEdit(row - 1, cell.col, editor_->Current().text.toStdString())) {
    case SetEmployeeModel::Edit::Stored: {
      // An offered row named here has become an operator: its number and id are the stored ones.
      const OperatorRow& op = model_.Rows()[row - 1];
      Grid->SetTextMatrix(row, 1, QString::number(op.number));
      Grid->SetTextMatrix(row, SetEmployeeModel::kNameColumn, QString::fromStdString(op.name));
      Grid->SetTextMatrix(row, SetEmployeeModel::kRemarkColumn, QString::fromStdString(op.brief));
      Grid->SetRowData(row, op.id);
      FitColumns(*Grid);
      editor_->Show({});
      return 1;
    }
    case SetEmployeeModel::Edit::Refused:
      return 0;
    case SetEmployeeModel::Edit::Unchanged:
      editor_->Show({});
      // Nothing to store is no refusal: the cell is left as it is.
      return 1;
  }
  // Any other result counts as a refusal.
  return 0;
}

void CSetEmployeeDlg::Step(GridKey key) {
  ColCount = Grid->Cols();
  RowCount = Grid->Rows();
  // The counts are read afresh just above, because the step at the last cell depends on them.
  const CellStep step = OperatorGridStep(key, CurRow, CurCol, RowCount, ColCount);
  // The move comes before the action, so ShowEditor opens on the new cell.
  if (step.moves) Grid->SetCurrent(step.row, step.col);
  switch (step.then) {
    case CellStep::Then::ShowEditor:
      ShowEditor();
      break;
    case CellStep::Then::AddRow:
      OnAdd();
      break;
    case CellStep::Then::Nothing:
      break;
  }
}

void CSetEmployeeDlg::OnKeyDown(int key) {
  // An open editor stores before the cell moves; a refused text stays where it is.
  if (!OnKillFocusEditor()) return;
  Grid->setFocus();
  Step(GridKeyOf(key));
}

void CSetEmployeeDlg::keyPressEvent(QKeyEvent* event) {
  // Keys that mean nothing to the grid keep the dialog's usual handling; the others are accepted
  // and go no further.
  if (GridKeyOf(event->key()) == GridKey::Other) {
    QDialog::keyPressEvent(event);
    return;
  }
  OnKeyDown(event->key());
  event->accept();
}

void CSetEmployeeDlg::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  PlaceGrid(*Grid, *Frame, {AddButton, DeleteButton, RefreshButton, ExitButton});
}

}  // namespace koval::client
