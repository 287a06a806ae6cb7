#include "client/bill/CBillMoBanDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>

#include "client/shell/CMyedit.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "platform/ui/qt/FlexGrid.h"
#include "server/base/ISaveBillMoBan.h"

namespace koval::client {
namespace {

constexpr int kRowHeight = 20;

}  // namespace

CBillMoBanDlg::CBillMoBanDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("模板"));
  resize(452, 320);
  SetDialogBackground(*this, QColor(240, 236, 240));
  m_Grid = new ui::FlexGrid(this);
  m_editor = new CMyedit(this);
  m_editor->setMaxLength(200);
  m_editor->hide();
  m_editor->installEventFilter(this);
  m_btnDelete = new CXPButton(QString::fromUtf8("删除(&D)"), this);
  m_btnConfirm = new CXPButton(QString::fromUtf8("确定(&O)"), this);
  m_btnExit = new CXPButton(QString::fromUtf8("退出(&C)"), this);
  SetClientToolTip(m_btnDelete, "删除", "删除一个模板");
  SetClientToolTip(m_btnConfirm, "确定", "确定");
  SetClientToolTip(m_btnExit, "退出", "退出");
  int x = 5;
  for (CXPButton* button : {m_btnDelete, m_btnConfirm, m_btnExit}) {
    button->setGeometry(x, 8, 80, 26);
    button->setAutoDefault(false);
    x += 90;
  }

  connect(m_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (settingCell_ || row < 0 || col < 0) return;
    m_nCurRow = row + 1;
    m_nCurCol = col + 1;
    OnGridRowColChange();
  });
  connect(m_Grid, &QTableWidget::cellClicked, this, [this] { OnGridRowColChange(); });
  connect(m_Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_btnConfirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { OnCancel(); });
}

int CBillMoBanDlg::DoModal() {
  OnInitDialog();
  return exec();
}

bool CBillMoBanDlg::OnInitDialog() {
  m_nTemplateID = m_nAccumulateCol = 0;
  m_Grid->SetFixedRows(1);
  m_Grid->SetFixedCols(1);
  m_Grid->SetCols(4);
  m_Grid->SetRows(1);
  const char* heads[] = {"", "序号", "模板名称", "累加列"};
  const int widths[] = {20, 40, 100, 100};
  const ui::FlexGrid::Align aligns[] = {ui::FlexGrid::Align::Left, ui::FlexGrid::Align::Center,
                                        ui::FlexGrid::Align::Left, ui::FlexGrid::Align::Left};
  for (int c = 0; c < 4; ++c) {
    m_Grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
    m_Grid->SetColWidth(c, widths[c]);
    m_Grid->SetColAlignment(c, aligns[c]);
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  LoadTemplates();
  QGuiApplication::restoreOverrideCursor();
  resizeEvent(nullptr);
  return true;
}

bool CBillMoBanDlg::HasTemplates() const {
  return m_Grid->Rows() > 1;
}

void CBillMoBanDlg::LoadTemplates() {
  m_Grid->SetRows(1);
  auto templates = CreateServerObject<ISaveBillMoBan>("billcore.SaveBillMoBan");
  if (!templates) return;
  auto answer = PackedGrid::FromVariant(templates->Bill(m_nTableID));
  templates = {};
  for (int r = 0; answer && r < answer->Rows(); ++r) {
    const int position = m_Grid->Rows();
    m_Grid->AddItem(QString(" \t%1\t%2\t%3")
                        .arg(position)
                        .arg(QString::fromStdString(answer->CellString(r, 2)))
                        .arg(QString::fromStdString(answer->CellString(r, 3))));
    m_Grid->SetRowData(position, text::LeadingInt(answer->Cell(r, 0)));
  }
  for (int r = 0; r < m_Grid->Rows(); ++r) m_Grid->SetRowHeight(r, kRowHeight);
  if (HasTemplates()) SetCell(1, 1);
}

void CBillMoBanDlg::SetCell(int row, int col) {
  m_nCurRow = std::clamp(row, 0, std::max(0, m_Grid->Rows() - 1));
  m_nCurCol = std::clamp(col, 0, 3);
  settingCell_ = true;
  if (m_nCurRow >= 1 && m_nCurCol >= 1)
    m_Grid->SetCurrent(m_nCurRow, m_nCurCol);
  else
    m_Grid->setCurrentCell(-1, -1);
  settingCell_ = false;
  OnGridRowColChange();
}

void CBillMoBanDlg::OnGridRowColChange() {
  m_nRows = m_Grid->Rows();
  m_nCols = m_Grid->Cols();
  for (int r = 0; r < m_Grid->Rows(); ++r) m_Grid->SetTextMatrix(r, 0, " ");
  if (m_nCurRow != 0) m_Grid->SetTextMatrix(m_nCurRow, 0, QString::fromUtf8("★"));
  PlaceEditor();
}

void CBillMoBanDlg::OnGridScroll() {
  editorOpen_ = false;
  m_editor->hide();
}

int CBillMoBanDlg::PlaceEditor() {
  if (m_nCurRow == 0) return 0;
  if (m_nCurCol == 2 || m_nCurCol == 3) {
    QRect rect = m_Grid->CellRect(m_nCurRow, m_nCurCol);
    rect.moveTopLeft(m_Grid->mapTo(this, rect.topLeft()));
    m_editor->setGeometry(rect);
    m_editor->setText(m_Grid->TextMatrix(m_nCurRow, m_nCurCol));
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus();
    editorOpen_ = true;
  }
  return 1;
}

int CBillMoBanDlg::CommitCell() {
  if (m_nCurRow == 0 || m_nCurCol == 0 || !HasTemplates()) return 0;
  const QString text =
      QString::fromStdString(std::string(text::Trim(m_editor->text().toStdString())));
  if (text == m_Grid->TextMatrix(m_nCurRow, m_nCurCol)) return 1;
  if (m_nCurCol != 2 && m_nCurCol != 3) return 1;
  if (m_nCurCol == 2) {
    for (int r = 1; r < m_Grid->Rows(); ++r) {
      if (r == m_nCurRow || m_Grid->TextMatrix(r, 2) != text) continue;
      Prompt("已有此名称,请重新输入!", ui::MessageIcon::Warning);
      SetCell(m_nCurRow, 1);
      return 0;
    }
  }
  auto templates = CreateServerObject<ISaveBillMoBan>("billcore.SaveBillMoBan");
  if (!templates) return 0;
  templates->AlterBill(theApp.HostID, static_cast<int32_t>(m_Grid->RowData(m_nCurRow)), m_nCurCol,
                       text.toStdString());
  m_Grid->SetTextMatrix(m_nCurRow, m_nCurCol, text);
  return 1;
}

void CBillMoBanDlg::OnEditorKillFocus() {
  editorOpen_ = false;
  if (!CommitCell()) m_Grid->setFocus();
  m_editor->hide();
}

bool CBillMoBanDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_editor && event->type() == QEvent::FocusOut && editorOpen_) OnEditorKillFocus();
  return QDialog::eventFilter(watched, event);
}

void CBillMoBanDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (!event->spontaneous()) {
    OnKeyDown(key);
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    OnOK();
  } else {
    QDialog::keyPressEvent(event);
    return;
  }
  event->accept();
}

void CBillMoBanDlg::OnKeyDown(int key) {
  m_Grid->setFocus();
  if (editorOpen_) OnEditorKillFocus();
  const int r = m_nCurRow, c = m_nCurCol, R = m_Grid->Rows(), C = m_Grid->Cols();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
      if (c < C - 1)
        SetCell(r, c + 1);
      else if (r < R - 1)
        SetCell(r + 1, 1);
      else if (key == Qt::Key_Right)
        PlaceEditor();
      break;
    case Qt::Key_End:
      SetCell(r, C - 1);
      break;
    case Qt::Key_Home:
      SetCell(r, 1);
      break;
    case Qt::Key_Left:
      if (c != 1)
        SetCell(r, c - 1);
      else if (r != 1)
        SetCell(r - 1, C - 1);
      else
        PlaceEditor();
      break;
    case Qt::Key_Up:
      if (r != 1)
        SetCell(r - 1, c);
      else
        PlaceEditor();
      break;
    case Qt::Key_Down:
      if (r < R - 1)
        SetCell(r + 1, c);
      else
        PlaceEditor();
      break;
    default:
      break;
  }
}

void CBillMoBanDlg::OnOK() {
  OnKeyDown(Qt::Key_Return);
}

void CBillMoBanDlg::OnDelete() {
  if (!HasTemplates() || m_nCurRow < 1) return;
  if (Prompt("您真的要删除此模板吗?", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return;
  auto templates = CreateServerObject<ISaveBillMoBan>("billcore.SaveBillMoBan",
                                                      CreationFailure::Text("创建中间层组件失败"));
  if (!templates) return;
  templates->Delete(theApp.HostID, static_cast<int32_t>(m_Grid->RowData(m_nCurRow)));
  templates = {};
  const int row = m_nCurRow, col = m_nCurCol;
  editorOpen_ = false;
  m_editor->hide();
  if (m_Grid->Rows() == 2) {
    m_Grid->SetRows(1);
    SetCell(0, col);
    return;
  }
  m_Grid->RemoveItem(row);
  SetCell(std::min(row, m_Grid->Rows() - 1), col);
}

void CBillMoBanDlg::OnConfirm() {
  if (!HasTemplates() || m_nCurRow < 1) return;
  if (editorOpen_) OnEditorKillFocus();
  m_nTemplateID = static_cast<int32_t>(m_Grid->RowData(m_nCurRow));
  m_nAccumulateCol = text::LeadingInt(m_Grid->TextMatrix(m_nCurRow, 3).toStdString());
  if (m_nTemplateID <= 0) return;
  if (m_nAccumulateCol > 0)
    accept();
  else
    Prompt("模板的累加列不能为零,请修改!", ui::MessageIcon::Warning);
}

void CBillMoBanDlg::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  m_Grid->setGeometry(5, 40, width() - 10, height() - 45);
}

}  // namespace koval::client
