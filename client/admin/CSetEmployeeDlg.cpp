#include "client/admin/CSetEmployeeDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QScrollBar>

#include "client/admin/AdminGrid.h"
#include "client/admin/GridKeyMoves.h"
#include "client/shell/CMyedit.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/EditorFocus.h"
#include "client/widgets/CXPButton.h"

namespace koval::client {
namespace {

using ui::FlexGrid;

constexpr int kTextLimit = 200;

}  // namespace

CSetEmployeeDlg::CSetEmployeeDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("操作员设置"), parent),
      Grid(new CTamselGrid(this)),
      Editor(new CMyedit(this)),
      AddButton(new CXPButton(QStringLiteral("增加(&A)"), this)),
      DeleteButton(new CXPButton(QStringLiteral("删除(&D)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(R)"), this)),
      Frame(new QGroupBox(this)) {
  resize(520, 380);
  Frame->lower();
  Editor->hide();
  Editor->setMaxLength(kTextLimit);
  Editor->installEventFilter(this);
  connect(AddButton, &QPushButton::clicked, this, &CSetEmployeeDlg::OnAdd);
  connect(DeleteButton, &QPushButton::clicked, this, &CSetEmployeeDlg::OnDelete);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(RefreshButton, &QPushButton::clicked, this, &CSetEmployeeDlg::OnRefresh);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChange(); });
  connect(Grid, &QTableWidget::cellClicked, this, [this] { OnCellChange(); });
  connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, Editor, &QWidget::hide);
  connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, Editor, &QWidget::hide);
}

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
  FillGrid();
  resizeEvent(nullptr);
}

void CSetEmployeeDlg::AddGridRow(const OperatorRow& op) {
  const int row = Grid->Rows();
  Grid->AddItem(QStringLiteral(" \t%1\t%2\t%3")
                    .arg(op.number)
                    .arg(QString::fromStdString(op.name), QString::fromStdString(op.brief)),
                row);
  Grid->SetRowData(row, op.id);
  Grid->SetRowHeight(row, Twips(300));
}

void CSetEmployeeDlg::FillGrid() {
  Editor->hide();
  model_.FillGrid();
  Grid->SetRows(1);
  for (const OperatorRow& op : model_.Rows()) AddGridRow(op);
  ShowFilledRows(*Grid);
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
}

void CSetEmployeeDlg::OnRefresh() {
  FillGrid();
}

void CSetEmployeeDlg::OnAdd() {
  const std::optional<int> added = model_.Add();
  if (!added) return;
  AddGridRow(model_.Rows()[*added]);
  Grid->SetCurrent(Grid->Rows() - 1, SetEmployeeModel::kNameColumn);
}

void CSetEmployeeDlg::OnOffer() {
  const int row = model_.Offer();
  if (row + 1 >= Grid->Rows()) AddGridRow(model_.Rows()[row]);
  Grid->SetCurrent(row + 1, SetEmployeeModel::kNameColumn);
}

void CSetEmployeeDlg::OnDelete() {
  const int dataRows = Grid->Rows() - 1;
  if (dataRows < 1 || CurRow < 1) return;
  const int col = CurCol;
  Editor->hide();
  if (!model_.Delete(CurRow - 1)) return;
  const int next = RowAfterRemoval(CurRow, dataRows);
  RemoveGridRow(*Grid, CurRow);
  Grid->SetCurrent(next, col);
  OnCellChange();
}

void CSetEmployeeDlg::OnCellChange() {
  CurRow = std::max(0, Grid->Row());
  CurCol = std::max(0, Grid->Col());
  RowCount = Grid->Rows();
  MoveMarker(*Grid, CurRow);
  ShowEditor();
}

void CSetEmployeeDlg::ShowEditor() {
  if (CurRow < 1 || CurRow >= Grid->Rows()) return;
  if (CurCol != SetEmployeeModel::kNameColumn && CurCol != SetEmployeeModel::kRemarkColumn) return;
  const QRect cell = Grid->CellRect(CurRow, CurCol);
  Editor->setGeometry(QRect(Grid->mapTo(this, cell.topLeft()), cell.size()));
  Editor->setText(Grid->TextMatrix(CurRow, CurCol));
  Editor->show();
  Editor->raise();
  Editor->setFocus();
  Editor->selectAll();
}

bool CSetEmployeeDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only leaving for another control stores: a message box over the dialog does not.
  if (watched == Editor && event->type() == QEvent::FocusOut && Editor->isVisible() &&
      LeftEditor(*Editor, static_cast<const QFocusEvent&>(*event)))
    OnKillFocusEditor();
  return QDialog::eventFilter(watched, event);
}

void CSetEmployeeDlg::OnKillFocusEditor() {
  if (!SaveEdit()) Grid->setFocus();
  Editor->hide();
}

int CSetEmployeeDlg::SaveEdit() {
  if (CurRow < 1 || CurRow >= Grid->Rows()) return 0;
  switch (model_.SaveEdit(CurRow - 1, CurCol, Editor->text().toStdString())) {
    case SetEmployeeModel::Edit::Stored: {
      // An offered row named here has become an operator: its number and id are the stored ones.
      const OperatorRow& op = model_.Rows()[CurRow - 1];
      Grid->SetTextMatrix(CurRow, 1, QString::number(op.number));
      Grid->SetTextMatrix(CurRow, SetEmployeeModel::kNameColumn, QString::fromStdString(op.name));
      Grid->SetTextMatrix(CurRow, SetEmployeeModel::kRemarkColumn,
                          QString::fromStdString(op.brief));
      Grid->SetRowData(CurRow, op.id);
      return 1;
    }
    case SetEmployeeModel::Edit::Refused:
      Grid->SetCurrent(CurRow, 1);
      return 0;
    case SetEmployeeModel::Edit::Unchanged:
      return 0;
  }
  return 0;
}

void CSetEmployeeDlg::OnKeyDown(int key) {
  // An open editor saves before the cell moves.
  Grid->setFocus();
  if (Editor->isVisible()) OnKillFocusEditor();
  ColCount = Grid->Cols();
  RowCount = Grid->Rows();
  const CellStep step = OperatorGridStep(NavKeyOf(key), CurRow, CurCol, RowCount, ColCount);
  if (step.moves) Grid->SetCurrent(step.row, step.col);
  switch (step.then) {
    case CellStep::Then::ShowEditor:
      ShowEditor();
      break;
    case CellStep::Then::AddRow:
      OnOffer();
      break;
    case CellStep::Then::Nothing:
      break;
  }
}

void CSetEmployeeDlg::keyPressEvent(QKeyEvent* event) {
  if (NavKeyOf(event->key()) == NavKey::Other) {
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
