// The template list's widgets, bound to its model.
#include "client/bill/CBillMoBanDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>

#include "client/shell/CMyedit.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientToolTip.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "platform/ui/qt/FlexGrid.h"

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

  connect(m_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (syncing_ || row < 0 || col < 0) return;
    SetCell(row + 1, col + 1);
  });
  connect(m_Grid, &QTableWidget::cellClicked, this, [this] { OnGridRowColChange(); });
  connect(m_Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_btnConfirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CBillMoBanDlg::~CBillMoBanDlg() = default;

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
  resizeEvent(nullptr);
  return true;
}

void CBillMoBanDlg::Push() {
  if (model_ && model_->editorOpen && m_editor->isVisible())
    model_->editorText = m_editor->text().toStdString();
}

void CBillMoBanDlg::Sync() {
  if (!model_) return;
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
  if (m.editorOpen) {
    QRect rect = m_Grid->CellRect(m.m_nCurRow, m.m_nCurCol);
    rect.moveTopLeft(m_Grid->mapTo(this, rect.topLeft()));
    m_editor->setGeometry(rect);
    m_editor->setText(QString::fromStdString(m.editorText));
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus();
  } else {
    m_editor->hide();
  }
  m_nTemplateID = m.m_nTemplateID;
  m_nAccumulateCol = m.m_nAccumulateCol;
  syncing_ = false;
}

void CBillMoBanDlg::SetCell(int row, int col) {
  if (!model_) return;
  Push();
  model_->OnEditorKillFocus();
  model_->SetCell(row, col);
  Sync();
}

void CBillMoBanDlg::OnGridRowColChange() {
  if (!model_ || syncing_) return;
  Push();
  model_->PlaceEditor();
  Sync();
}

void CBillMoBanDlg::OnGridScroll() {
  if (!model_ || syncing_) return;
  model_->editorOpen = false;
  m_editor->hide();
}

void CBillMoBanDlg::OnEditorKillFocus() {
  if (!model_) return;
  Push();
  model_->OnEditorKillFocus();
  Sync();
}

bool CBillMoBanDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_editor && event->type() == QEvent::FocusOut && !syncing_ && model_ &&
      model_->editorOpen)
    OnEditorKillFocus();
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
  if (!model_) return;
  static const std::pair<int, BillKey> kKeys[] = {
      {Qt::Key_Return, BillKey::Enter}, {Qt::Key_Enter, BillKey::Enter},
      {Qt::Key_Right, BillKey::Right},  {Qt::Key_Left, BillKey::Left},
      {Qt::Key_Up, BillKey::Up},        {Qt::Key_Down, BillKey::Down},
      {Qt::Key_Home, BillKey::Home},    {Qt::Key_End, BillKey::End}};
  BillKey billKey = BillKey::Other;
  for (const auto& [qtKey, mapped] : kKeys)
    if (qtKey == key) billKey = mapped;
  Push();
  model_->OnKeyDown(billKey);
  Sync();
}

void CBillMoBanDlg::OnOK() {
  OnKeyDown(Qt::Key_Return);
}

void CBillMoBanDlg::OnDelete() {
  if (!model_) return;
  Push();
  model_->OnDelete();
  Sync();
}

void CBillMoBanDlg::OnConfirm() {
  if (!model_) return;
  Push();
  const bool chosen = model_->OnConfirm();
  Sync();
  if (chosen) accept();
}

void CBillMoBanDlg::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  m_Grid->setGeometry(5, 40, width() - 10, height() - 45);
}

}  // namespace koval::client
