#include "client/admin/CSetEmployeeDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QScrollBar>

#include "client/admin/AdminGrid.h"
#include "client/admin/GridKeyMoves.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"

namespace koval::client {
namespace {

using ui::FlexGrid;
using ui::MessageIcon;

constexpr int kNameColumn = 2;
constexpr int kRemarkColumn = 3;
constexpr int kTextLimit = 200;

QString Number(std::string_view cell) {
  return QString::number(text::LeadingInt(cell));
}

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

void CSetEmployeeDlg::AddGridRow(const QString& rowText, int32_t id) {
  Grid->AddItem(rowText, Grid->Rows());
  Grid->SetRowData(Grid->Rows() - 1, id);
  Grid->SetRowHeight(Grid->Rows() - 1, Twips(300));
}

void CSetEmployeeDlg::FillGrid() {
  Editor->hide();
  Grid->SetRows(1);
  auto employee = CreateServerObject<ISetEmployee>("Staffrights.SetEmployee");
  if (!employee) return;
  if (auto operators = PackedGrid::FromVariant(employee->Employee(theApp.HostID)))
    for (int r = 0; r < operators->Rows(); ++r)
      AddGridRow(QStringLiteral(" \t%1\t%2\t%3")
                     .arg(Number(operators->Cell(r, 1)),
                          QString::fromStdString(operators->CellString(r, 2)),
                          QString::fromStdString(operators->CellString(r, 3))),
                 text::LeadingInt(operators->Cell(r, 0)));
  SetRowHeights(*Grid);
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
}

void CSetEmployeeDlg::OnRefresh() {
  FillGrid();
}

void CSetEmployeeDlg::OnAdd() {
  auto employee = CreateServerObject<ISetEmployee>("Staffrights.SetEmployee");
  if (!employee) return;
  auto added = PackedGrid::FromVariant(employee->NewEmployee(theApp.HostID));
  if (!added || added->Rows() < 1) return;
  AddGridRow(QStringLiteral("\t%1\t%2\t%3")
                 .arg(Number(added->Cell(0, 1)), QString::fromStdString(added->CellString(0, 2)),
                      QString::fromStdString(added->CellString(0, 3))),
             text::LeadingInt(added->Cell(0, 0)));
  Grid->SetCurrent(Grid->Rows() - 1, kNameColumn);
  theApp.WriteOperationLog("执行增加操作员操作", 1);
}

void CSetEmployeeDlg::OnDelete() {
  const int dataRows = Grid->Rows() - 1;
  if (dataRows < 1 || CurRow < 1) return;
  if (Prompt("您真的要删除这个操作员吗?如果删除的话可能会造成已经\n"
             "录完的单据查询不到该操作员的相关信息，强烈建议您确认后再删除!",
             MessageIcon::Question, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return;
  auto employee = CreateServerObject<ISetEmployee>("Staffrights.SetEmployee");
  if (!employee) return;
  employee->Delete(theApp.HostID, static_cast<int32_t>(Grid->RowData(CurRow)));
  const int next = RowAfterRemoval(CurRow, dataRows);
  const int col = CurCol;
  Editor->hide();
  RemoveGridRow(*Grid, CurRow);
  Grid->SetCurrent(next, col);
  OnCellChange();
  theApp.WriteOperationLog("执行删除操作员操作", 1);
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
  if (CurCol != kNameColumn && CurCol != kRemarkColumn) return;
  const QRect cell = Grid->CellRect(CurRow, CurCol);
  Editor->setGeometry(QRect(Grid->mapTo(this, cell.topLeft()), cell.size()));
  Editor->setMaxLength(kTextLimit);
  Editor->setText(Grid->TextMatrix(CurRow, CurCol));
  Editor->show();
  Editor->raise();
  Editor->setFocus();
  Editor->selectAll();
}

bool CSetEmployeeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Editor && event->type() == QEvent::FocusOut && Editor->isVisible())
    OnKillFocusEditor();
  return QDialog::eventFilter(watched, event);
}

void CSetEmployeeDlg::OnKillFocusEditor() {
  if (!SaveEdit()) Grid->setFocus();
  Editor->hide();
}

int CSetEmployeeDlg::SaveEdit() {
  if (CurRow < 1 || CurCol < 1 || Grid->Rows() < 2 || CurRow >= Grid->Rows()) return 0;
  if (CurCol != kNameColumn && CurCol != kRemarkColumn) return 0;
  const QString text =
      QString::fromStdString(std::string(text::Trim(Editor->text().toStdString())));
  if (text == Grid->TextMatrix(CurRow, CurCol)) return 0;
  if (CurCol == kNameColumn) {
    for (int row = 1; row < Grid->Rows(); ++row)
      if (Grid->TextMatrix(row, kNameColumn) == text) {
        Prompt("已有此名称,请重新输入!", MessageIcon::Warning);
        Grid->SetCurrent(CurRow, 1);
        return 0;
      }
  }
  auto employee = CreateServerObject<ISetEmployee>("Staffrights.SetEmployee");
  if (!employee) return 0;
  employee->AlterEmployee(theApp.HostID, static_cast<int32_t>(Grid->RowData(CurRow)), CurCol,
                          text.toStdString());
  Grid->SetTextMatrix(CurRow, CurCol, text);
  return 1;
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
      OnAdd();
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
