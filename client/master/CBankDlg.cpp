#include "client/master/CBankDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "client/master/CellCheck.h"
#include "client/master/GridCells.h"
#include "client/master/MasterCommandIds.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "platform/ui/qt/FlexGrid.h"
#include "server/base/IAlterData.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;

// Most of this window's creation failures read without the mark.
const CreationFailure kCreateFailed = CreationFailure::Text("创建中间层组件失败");

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void RemoveFirst(std::vector<int32_t>& list, int32_t value) {
  if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

}  // namespace

CBankDlg::CBankDlg(QWidget* parent)
    : CModuleWindow(parent),
      m_grid(new CTamselGrid(this)),
      m_edit(new CMyedit(this)),
      m_frame(new QGroupBox(this)) {
  SetDialogBackground(*this, kWindowBack);
  m_frame->lower();
  m_edit->hide();
  m_edit->setMaxLength(200);
  m_edit->installEventFilter(this);
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  ConnectSignals();
}

void CBankDlg::ConnectSignals() {
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(); });
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnCellChanged(); });
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { OnGridScroll(); });
}

void CBankDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment == Moment::EveryTime) m_nTableID = record.TableId;
  if (moment == Moment::AfterCreation) InitialiseOnce();
}

void CBankDlg::FirstShown() {
  InitialiseOnce();
}

void CBankDlg::Reused() {
  m_arrNewRowIds.clear();
  m_arrOwnRowIds.clear();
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

void CBankDlg::OnInitDialog() {
  BuildGridHead();
  {
    WaitCursor wait;
    FillRows();
  }
  auto titles = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!titles) return;
  m_nRightModify = FineRight(*titles, m_nTableID, "修改");
  m_nRightPrint = FineRight(*titles, m_nTableID, "打印");
  m_nRightExport = FineRight(*titles, m_nTableID, "导出");
  m_nRightAdd = FineRight(*titles, m_nTableID, "新增");
}

void CBankDlg::ReloadForTable() {
  BuildGridHead();
  FillRows();
}

void CBankDlg::BuildGridHead() {
  QSignalBlocker quiet(m_grid);
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable", kCreateFailed);
  if (!show) return;
  m_arrColFieldId.clear();
  m_arrColType.clear();
  m_arrColWidth.clear();
  m_arrColAlign.clear();
  m_arrColCaption.clear();
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(show->GridHead(m_nTableID, 1));
  show = {};
  const FieldList fields = head ? FieldList::FromGridHead(*head) : FieldList{};
  for (const FieldDef& field : fields.fields) {
    m_arrColFieldId.push_back(field.id);
    m_arrColType.push_back(field.typeCode);
    m_arrColWidth.push_back(field.width);
    m_arrColAlign.push_back(field.align);
    m_arrColCaption.push_back(field.caption);
  }
  if (!fields.fields.empty()) m_strTitle = fields.title;
  m_nCols = fields.declaredCount;
  ShapeFieldGrid(*m_grid, fields);
  update();
}

void CBankDlg::FillRows() {
  QSignalBlocker quiet(m_grid);
  m_edit->hide();
  CutRows(*m_grid, 1);
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable", kCreateFailed);
  if (!show) return;
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(show->FillGrid(m_nTableID, 1, 1));
  show = {};
  if (!rows) return;
  m_grid->SetRedraw(false);
  for (int r = 0; r < rows->Rows(); ++r) {
    const int n = m_grid->Rows();
    std::string item = " \t" + std::to_string(n);
    for (int c = 1; c < rows->Columns(); ++c) item += "\t" + rows->CellString(r, c);
    m_grid->AddItem(QString::fromStdString(item), n);
    m_grid->SetRowData(n, text::LeadingInt(rows->Cell(r, 0)));
  }
  SetRowHeights(*m_grid, kRowTwips);
  m_grid->SetRedraw(true);
  quiet.unblock();
  m_nRow = 0;
  if (m_grid->Rows() > 1) MoveTo(1, 1);
}

int32_t CBankDlg::RowId(int row) const {
  return static_cast<int32_t>(m_grid->RowData(row));
}

bool CBankDlg::MayModifyRow(int row) const {
  return HoldsRight(m_nRightModify) || Contains(m_arrOwnRowIds, RowId(row));
}

void CBankDlg::MoveTo(int row, int col) {
  {
    // One way in for every move the window makes: the handler runs once, after the move.
    QSignalBlocker quiet(m_grid);
    m_grid->SetCurrent(row, col);
  }
  OnCellChanged();
}

void CBankDlg::OnRefresh() {
  WaitCursor wait;
  FillRows();
}

void CBankDlg::OnCellChanged() {
  // An edit still open belongs to the cell that was current until now.
  OnEditKillFocus();
  m_nRow = m_grid->Row();
  m_nCol = m_grid->Col();
  m_nRows = m_grid->Rows();
  MarkCurrentRow(*m_grid, m_nRow);
  BeginEdit();
}

void CBankDlg::BeginEdit() {
  if (m_nRow < 1 || m_nRow >= m_grid->Rows()) return;
  if (!MayModifyRow(m_nRow)) return;
  if (m_nCol < 2) return;
  m_edit->setGeometry(EditorRect(*m_grid, m_nRow, m_nCol, *this));
  m_edit->setText(m_grid->TextMatrix(m_nRow, m_nCol));
  m_edit->setMaxLength(200);
  m_edit->show();
  m_edit->raise();
  m_edit->setFocus();
  m_edit->selectAll();
}

void CBankDlg::OnGridScroll() {
  OnEditKillFocus();
}

void CBankDlg::OnEditKillFocus() {
  if (m_edit->isHidden() || inKillFocus_) return;
  inKillFocus_ = true;
  if (CommitCell() == 0) m_grid->setFocus();
  m_edit->hide();
  inKillFocus_ = false;
}

int CBankDlg::CommitCell() {
  if (m_nRow <= 0 || m_nCol <= 0 || m_grid->Rows() < 2 || m_nRow >= m_grid->Rows()) return 0;
  if (m_nCol == 1) return 1;
  const std::string typed = Trimmed(m_edit->text().toStdString());
  const std::string old = m_grid->TextMatrix(m_nRow, m_nCol).toStdString();
  if (typed == old) return 0;
  const size_t k = static_cast<size_t>(m_nCol - 2);
  if (k >= m_arrColFieldId.size()) return 0;
  const int32_t rowId = RowId(m_nRow);
  if (!Contains(m_arrNewRowIds, rowId)) {
    const std::string question = "[第" + std::to_string(m_nRow) + "行]的[" + m_arrColCaption[k] +
                                 "]列已经由[" + old + "]改为[" + typed + "] 您真的确认修改吗?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return 0;
  }
  if (m_nCol == 2) {
    for (int r = 1; r < m_grid->Rows(); ++r)
      if (m_grid->TextMatrix(r, 2).toStdString() == typed) {
        Prompt("重复,请重新输入!", ui::MessageIcon::Warning);
        return 0;
      }
  }
  if (!CheckCellType(m_arrColType[k], typed)) return 0;
  auto alter = CreateServerObject<IAlterData>("Billcore.AlterData", kCreateFailed);
  if (!alter) return 0;
  const bool helpCode = m_arrColCaption[k] == "助记符" || m_arrColCaption[k] == "条形码";
  const Variant saved = alter->Alter(m_nTableID, helpCode ? "helpcode" : "aa", m_arrColFieldId[k],
                                     rowId, typed, m_arrColType[k]);
  if (saved.asInt() == 0) {
    if (helpCode)
      Prompt("助记符或条形码不能相同,请从新输入!", ui::MessageIcon::Error);
    return 0;
  }
  m_grid->SetTextMatrix(m_nRow, m_nCol, QString::fromStdString(typed));
  return 1;
}

void CBankDlg::OnAdd() {
  if (!RequireRight(m_nRightAdd)) return;
  OnEditKillFocus();
  auto alter = CreateServerObject<IAlterData>("Billcore.AlterData", kCreateFailed);
  if (!alter) return;
  const Variant added = alter->NewRow(m_nTableID, theApp.CurrentModuleKind);
  alter = {};
  // The server has told why no row was added; no row appears for it.
  if (!added.isInt()) return;
  const int32_t id = added.asInt();
  QSignalBlocker quiet(m_grid);
  m_grid->SetRedraw(false);
  const int row = m_grid->Rows();
  m_grid->AddItem(QString(), row);
  m_grid->SetRowData(row, id);
  m_arrNewRowIds.push_back(id);
  if (!HoldsRight(m_nRightModify)) m_arrOwnRowIds.push_back(id);
  SetRowHeight(*m_grid, row, kRowTwips);
  m_grid->SetTextMatrix(row, 1, QString::number(row));
  m_grid->SetRedraw(true);
  quiet.unblock();
  MoveTo(row, 2);
  theApp.WriteOperationLog(Fill("执行增加%s操作", m_strTitle), 1);
}

void CBankDlg::OnDelete() {
  if (!HoldsRight(m_nRightModify) && !Contains(m_arrOwnRowIds, RowId(m_nRow))) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  OnEditKillFocus();
  if (m_grid->Rows() < 2 || m_nRow < 1 || m_nRow >= m_grid->Rows()) return;
  const int32_t rowId = RowId(m_nRow);
  {
    auto tree = CreateServerObject<ITree>("Billcore.Tree");
    if (!tree) return;
    if (tree->CheckDelData(m_nTableID, 1, rowId).asInt() != 0) {
      Prompt("已经使用不能删除!", ui::MessageIcon::Warning);
      return;
    }
  }
  if (Prompt("您真的要删除该项吗?", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return;
  const int deleted = m_nRow;
  const int col = m_nCol;
  {
    auto alter = CreateServerObject<IAlterData>("Billcore.AlterData", kCreateFailed);
    if (!alter) return;
    RemoveFirst(m_arrOwnRowIds, rowId);
    alter->DeleteRow(m_nTableID, rowId);
  }
  QSignalBlocker quiet(m_grid);
  m_grid->SetRedraw(false);
  const int lastRow = m_grid->Rows() - 1;
  const int next = deleted == lastRow ? deleted - 1 : deleted;
  if (m_grid->Rows() == 2)
    CutRows(*m_grid, 1);
  else
    m_grid->RemoveItem(deleted);
  if (m_grid->Rows() > 1) {
    for (int r = deleted; r < m_grid->Rows(); ++r)
      m_grid->SetTextMatrix(r, 1, QString::number(LeadingNumber(
                                      m_grid->TextMatrix(r, 1).toStdString()) - 1));
    quiet.unblock();
    MoveTo(next, std::max(col, 1));
  } else {
    m_nRow = 0;
  }
  m_grid->SetRedraw(true);
  theApp.WriteOperationLog(Fill("执行删除%s操作", m_strTitle), 1);
}

std::vector<int32_t> CBankDlg::FieldAligns() const {
  return m_arrColAlign;
}

void CBankDlg::OnPrint(int preview) {
  if (!PrintAllowedNow(false)) return;
  const bool asPreview = m_bPreview == 1 && preview != 0;
  m_bPreview = 0;
  if (!RequireRight(m_nRightPrint)) return;
  const int32_t zt = theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
  PrintGrid(FlexGridCells(*m_grid), {.layoutPath = LayoutPath(theApp.SoftPath, zt, m_nTableID),
                                     .title = m_strTitle,
                                     .fieldAligns = FieldAligns(),
                                     .mode = 1,
                                     .preview = asPreview});
}

void CBankDlg::OnPreview(int) {
  if (!PrintAllowedNow(true)) return;
  m_bPreview = 1;
  if (!RequireRight(m_nRightPrint)) {
    m_bPreview = 0;
    return;
  }
  OnPrint(1);
}

void CBankDlg::OnExport() {
  if (!RequireRight(m_nRightExport)) return;
  ExportGrid(this, FlexGridCells(*m_grid), m_strTitle, ExportOrder::LogThenTell);
}

void CBankDlg::OnOK() {
  m_nRow = m_grid->Row();
  m_nCol = m_grid->Col();
  m_nRows = m_grid->Rows();
  m_nCols = m_grid->Cols();
  OnKeyDown(Qt::Key_Return);
}

void CBankDlg::OnKeyDown(int key) {
  OnEditKillFocus();
  m_grid->setFocus();
  const int rows = m_grid->Rows();
  const int cols = m_grid->Cols();
  const int r = m_nRow;
  const int c = m_nCol;
  const bool lastCol = c >= cols - 1;
  const bool lastRow = r >= rows - 1;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!lastCol)
        MoveTo(r, c + 1);
      else if (!lastRow)
        MoveTo(r + 1, 1);
      else if (HoldsRight(m_nRightAdd))
        OnAdd();
      return;
    case Qt::Key_Right:
      if (!lastCol)
        MoveTo(r, c + 1);
      else if (!lastRow)
        MoveTo(r + 1, 1);
      else
        BeginEdit();
      return;
    case Qt::Key_Left:
      if (c != 1)
        MoveTo(r, c - 1);
      else if (r != 1)
        MoveTo(r - 1, cols - 1);
      else
        BeginEdit();
      return;
    case Qt::Key_Up:
      if (r != 1)
        MoveTo(r - 1, c);
      else
        BeginEdit();
      return;
    case Qt::Key_Down:
      if (!lastRow)
        MoveTo(r + 1, c);
      else
        BeginEdit();
      return;
    case Qt::Key_Home:
      MoveTo(r, 1);
      BeginEdit();
      return;
    case Qt::Key_End:
      MoveTo(r, cols - 1);
      BeginEdit();
      return;
    default:
      return;
  }
}

void CBankDlg::keyPressEvent(QKeyEvent* event) {
  OnKeyDown(event->key());
  event->accept();
}

bool CBankDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit && event->type() == QEvent::FocusOut) OnEditKillFocus();
  return CModuleWindow::eventFilter(watched, event);
}

void CBankDlg::resizeEvent(QResizeEvent* event) {
  CModuleWindow::resizeEvent(event);
  const int w = width();
  const int h = height();
  m_grid->setGeometry(QRect(QPoint(20, 70), QPoint(w - 20 - 1, h - 20 - 1)));
  m_frame->setGeometry(QRect(QPoint(10, 55), QPoint(w - 10 - 1, h - 10 - 1)));
}

void CBankDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitle(painter, width(), QString::fromStdString(m_strTitle));
}

}  // namespace koval::client
