// The bill window's widgets: its controls, their signals, its keys and mouse, and the
// handlers, each handing the operator's input to the model and showing what the model did.
#include "client/bill/CBillDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

#include "client/bill/BillLayout.h"
#include "client/bill/FinanceOpeners.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CMyStatic.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/EditorFocus.h"
#include "client/widgets/WindowEnd.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);
constexpr const char* kStatusHint = "祝您使用愉快";

BillKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Up:
      return BillKey::Up;
    case Qt::Key_Down:
      return BillKey::Down;
    case Qt::Key_Left:
      return BillKey::Left;
    case Qt::Key_Right:
      return BillKey::Right;
    case Qt::Key_Home:
      return BillKey::Home;
    case Qt::Key_End:
      return BillKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return BillKey::Enter;
    default:
      return BillKey::Other;
  }
}

// Keys and input-method text that go on into the text of a combo whose list is open; the list
// keeps its moving, choosing and closing keys.
bool TypedIntoText(const QEvent& event) {
  if (event.type() == QEvent::InputMethod) return true;
  if (event.type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F4:
      return false;
    default:
      return true;
  }
}

}  // namespace

CBillDlg::CBillDlg(QWidget* parent) : CModuleWindow(parent), m_model(m_session) {
  m_fontHead = QFont("宋体");
  m_fontHead.setPixelSize(12);
  m_fontHead.setWeight(QFont::Normal);
  CreateControls();
  ConnectSignals();
  SetHooks();
}

CBillDlg::~CBillDlg() {
  // While the window goes, its controls still report focus changes: nothing of it runs then.
  DisconnectControls(*this);
}

void CBillDlg::CreateControls() {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kBackground);
  setPalette(colours);
  setAutoFillBackground(true);
  setMouseTracking(true);

  m_frameGrid = new QGroupBox(this);
  m_frameHead = new QGroupBox(this);
  m_frameSearch = new QGroupBox(this);
  m_Grid = new CTamselGrid(this);
  m_picture1119 = new QLabel(this);

  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  m_labelDate = label("日    期:");
  m_labelNumber = label("单    号:");
  m_labelAuditor = label("审 核 人:");
  m_labelRecorder = label("录 入 人:");
  m_labelSearch = label("指 定 张：");
  m_labelCount = label("模板数量：");
  m_datePicker = new CFlatDatetime1(this);
  m_datePicker->setDisplayFormat("yyyy-MM-dd");
  m_editNumber = new CFlatEdit(this);
  m_editRecorder = new CFlatEdit(this);
  m_editAuditor = new CFlatEdit(this);
  for (CFlatEdit* shown : {m_editNumber, m_editRecorder, m_editAuditor}) shown->setEnabled(false);
  m_editSearch = new CFlatEdit(this);
  m_editTemplateCount = new CFlatEdit(this);
  m_btnSearch = new QPushButton(QString::fromUtf8("搜索"), this);
  m_btnSaveTemplate = new QPushButton(QString::fromUtf8("保存模板"), this);
  SetClientToolTip(m_btnSearch, "搜索", "搜索指定的一张单据");
  SetClientToolTip(m_btnSaveTemplate, "保存模板", "保存一个特定的模板");

  // The template's hidden command buttons: the frame's commands reach their handlers.
  auto hidden = [this](const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->hide();
    return button;
  };
  m_btnSave = hidden("存盘(&S)");
  m_btnPrint = hidden("打印(&P)");
  m_btnPreview = hidden("预览(&R)");
  m_btnFirst = hidden("第一张");
  m_btnPrevious = hidden("前一张");
  m_btnNext = hidden("后一张");
  m_btnLast = hidden("最后一张");
  m_btnTurnVoucher = hidden("转凭证(&V)");
  m_btnUndoVoucher = hidden("反结转(&Q)");
  // A hand-off whose finance window no library provides cannot be started.
  m_btnTurnVoucher->setEnabled(static_cast<bool>(RegisteredFinanceOpeners().turnVoucher));

  m_cellEdit = new CMyedit(this);
  m_cellEdit->setMaxLength(200);
  m_cellEdit->hide();
  m_cellCombo = new CMycombobox(this);
  m_cellCombo->setEditable(true);
  m_cellCombo->setInsertPolicy(QComboBox::NoInsert);
  m_cellCombo->hide();
  // A picture on 20 pixels, its name in the tip: the caption would not fit.
  m_btnProducts =
      new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
  m_btnProducts->setToolTip(QString::fromUtf8("产品"));
  // A click on it leaves the cell's combo open: the first picked product goes into it.
  m_btnProducts->setFocusPolicy(Qt::NoFocus);
  m_btnProducts->hide();

  auto stamp = [this](const char* text) {
    auto* picture = new QLabel(QString::fromUtf8(text), this);
    picture->setStyleSheet("color: red; font-weight: bold; border: 2px solid red;");
    picture->hide();
    return picture;
  };
  m_stampAudited = stamp("已审核");
  m_stampStopped = stamp("已停用");
  m_stampCarried = stamp("已结转");
  m_stampAllocated = stamp("已分配");
  auto status = [this] {
    auto* line = new CMyStatic(this);
    line->hide();
    return line;
  };
  m_staticSource = status();
  m_staticStatus = status();
  m_staticPrinted = status();
  m_staticVoucher = status();

  for (HeadSlot& slot : m_slots) {
    slot.label = new QLabel(this);
    slot.label->hide();
  }
  for (QWidget* watched :
       {static_cast<QWidget*>(m_cellEdit), static_cast<QWidget*>(m_cellCombo),
        static_cast<QWidget*>(m_editTemplateCount), static_cast<QWidget*>(m_staticSource),
        static_cast<QWidget*>(m_staticVoucher), static_cast<QWidget*>(m_cellCombo->view())})
    watched->installEventFilter(this);
}

// Every connection of the window, in one place.
void CBillDlg::ConnectSignals() {
  connect(m_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (m_syncing || row < 0 || col < 0) return;
    const int gridRow = row + m_Grid->FixedRows();
    const int gridCol = col + (m_Grid->FixedCols() > 0 ? 1 : 0);
    // A click on the grid takes the focus from the open cell editor, which commits first.
    Run([&] {
      m_model.CommitOpenEditor();
      m_model.SetGridCell(gridRow, gridCol);
    });
  });
  connect(m_Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { OnGridScroll(); });
  connect(m_Grid, &QTableWidget::cellDoubleClicked, this, [this] { OnGridDblClick(); });
  // A click on the current cell whose editor has closed (its value committed, a save refused)
  // opens it again, as a click on another cell opens that one's.
  connect(m_Grid, &QTableWidget::cellClicked, this, [this] {
    if (!m_syncing && m_model.CellEntry().editor.kind == CellEditor::Kind::None)
      OnGridRowColChange();
  });
  // Only what the operator types searches; choosing an item of the list does not.
  connect(m_cellCombo->lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (!m_syncing && m_cellCombo->isVisible()) OnCellComboEditChange();
  });
  connect(m_btnSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
  connect(m_btnSaveTemplate, &QPushButton::clicked, this, [this] { OnSaveTemplate(); });
  connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(0); });
  connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnPreview(); });
  connect(m_btnFirst, &QPushButton::clicked, this, [this] { OnFirst(); });
  connect(m_btnPrevious, &QPushButton::clicked, this, [this] { OnPrevious(); });
  connect(m_btnNext, &QPushButton::clicked, this, [this] { OnNext(); });
  connect(m_btnLast, &QPushButton::clicked, this, [this] { OnLast(); });
  connect(m_btnTurnVoucher, &QPushButton::clicked, this, [this] { OnTurnVoucher(); });
  connect(m_btnUndoVoucher, &QPushButton::clicked, this, [this] { OnUndoVoucher(); });
  connect(m_btnProducts, &QPushButton::clicked, this, [this] { OnProducts(); });
}

// Leaving a cell editor for another control commits it; the template count multiplies when it is
// left.
bool CBillDlg::eventFilter(QObject* watched, QEvent* event) {
  // A click on the source note opens the card of the source bill.
  if (watched == m_staticSource && event->type() == QEvent::MouseButtonRelease) {
    OnShowSourceBill();
    return true;
  }
  // A click on "已转入财务凭证" shows the voucher in the finance program.
  if (watched == m_staticVoucher && event->type() == QEvent::MouseButtonRelease) {
    OnOpenVoucher();
    return true;
  }
  // The list dropped down for a typed code takes the keyboard: the typing goes on in the combo's
  // text, and the list keeps the keys that choose in it.
  if (watched == m_cellCombo->view() && TypedIntoText(*event)) {
    QCoreApplication::sendEvent(m_cellCombo->lineEdit(), event);
    return true;
  }
  if (event->type() == QEvent::FocusOut && !m_syncing) {
    const auto& focus = static_cast<const QFocusEvent&>(*event);
    if (watched == m_cellEdit && m_cellEdit->isVisible() && LeftEditor(*m_cellEdit, focus))
      OnCellEditKillFocus();
    if (watched == m_cellCombo && m_cellCombo->isVisible() && LeftEditor(*m_cellCombo, focus))
      OnCellComboKillFocus();
    if (watched == m_editTemplateCount) OnTemplateCount();
  }
  return CModuleWindow::eventFilter(watched, event);
}

// --- Handlers ---

bool CBillDlg::OnInitDialog() {
  return Run([&] { return m_model.OnInitDialog(); });
}

void CBillDlg::OnOK() {
  const bool search = m_editSearch->hasFocus();
  Run([&] { m_model.OnOK(search); });
}

void CBillDlg::OnHeadLookup(int slot) {
  Run([&] { m_model.OnHeadLookup(slot); });
}
void CBillDlg::OnHeadComboKillFocus(int slot) {
  Run([&] { m_model.OnHeadComboKillFocus(slot); });
}
void CBillDlg::OnHeadEditKillFocus(int slot) {
  Run([&] { m_model.OnHeadEditKillFocus(slot); });
}
void CBillDlg::OnGridRowColChange() {
  Run([&] { m_model.OnGridRowColChange(); });
}
void CBillDlg::OnGridScroll() {
  if (m_syncing) return;
  Run([&] { m_model.OnGridScroll(); });
}
void CBillDlg::OnCellEditKillFocus() {
  Run([&] { m_model.OnCellEditKillFocus(); });
}
void CBillDlg::OnCellComboKillFocus() {
  Run([&] { m_model.OnCellComboKillFocus(); });
}
void CBillDlg::OnCellComboEditChange() {
  Run([&] { m_model.OnCellComboEditChange(); });
}
void CBillDlg::OnKeyDown(int key) {
  Run([&] { m_model.OnKeyDown(KeyOf(key)); });
}
bool CBillDlg::OnSave() {
  return Run([&] { return m_model.OnSave(); });
}
void CBillDlg::OnNew() {
  Run([&] { m_model.OnNew(); });
}
void CBillDlg::OnFirst() {
  Run([&] { m_model.OnFirst(); });
}
void CBillDlg::OnPrevious() {
  Run([&] { m_model.OnPrevious(); });
}
void CBillDlg::OnNext() {
  Run([&] { m_model.OnNext(); });
}
void CBillDlg::OnLast() {
  Run([&] { m_model.OnLast(); });
}
void CBillDlg::OnSearch() {
  Run([&] { m_model.OnSearch(); });
}
void CBillDlg::OnAdd() {
  Run([&] { m_model.OnAdd(); });
}
void CBillDlg::OnInsertRow() {
  Run([&] { m_model.OnInsertRow(); });
}
void CBillDlg::OnDelete() {
  Run([&] { m_model.OnDelete(); });
}
void CBillDlg::OnImportOrder() {
  Run([&] { m_model.OnImportOrder(); });
}
void CBillDlg::OnStopOrder() {
  Run([&] { m_model.OnStopOrder(); });
}
void CBillDlg::OnDeleteBill() {
  Run([&] { m_model.OnDeleteBill(); });
}
void CBillDlg::OnScaleImport() {
  Run([&] { m_model.OnScaleImport(); });
}
void CBillDlg::OnImportStocktaking() {
  Run([&] { m_model.OnImportStocktaking(); });
}
void CBillDlg::OnImportDelivery() {
  Run([&] { m_model.OnImportDelivery(); });
}
void CBillDlg::OnShowSourceBill() {
  Run([&] { m_model.OnShowSourceBill(); });
}
// Disabled while no finance window is provided: reached anyway, they do nothing.
void CBillDlg::OnTurnVoucher() {
  if (m_model.hooks.turnVoucher) Run([&] { m_model.OnTurnVoucher(); });
}
void CBillDlg::OnTurnCashier() {
  if (m_model.hooks.turnCashier) Run([&] { m_model.OnTurnCashier(); });
}
void CBillDlg::OnUndoVoucher() {
  Run([&] { m_model.OnUndoVoucher(); });
}
void CBillDlg::OnOpenVoucher() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Run([&] { m_model.OnOpenVoucher(); });
  QApplication::restoreOverrideCursor();
}
void CBillDlg::OnImportSourceBills() {
  Run([&] { m_model.OnImportSourceBills(); });
}
void CBillDlg::OnConfirm() {
  Run([&] { m_model.OnConfirm(); });
}
void CBillDlg::OnAudit() {
  Run([&] { m_model.OnAudit(); });
}
void CBillDlg::OnBatchAudit() {
  Run([&] { m_model.OnBatchAudit(); });
}
void CBillDlg::OnPrint(int preview) {
  Run([&] { m_model.OnPrint(preview); });
}
void CBillDlg::OnPreview() {
  Run([&] { m_model.OnPreview(); });
}
void CBillDlg::OnSelectTemplate() {
  Run([&] { m_model.OnSelectTemplate(); });
}
void CBillDlg::OnSaveTemplate() {
  Run([&] { m_model.OnSaveTemplate(); });
}
void CBillDlg::OnTemplateCount() {
  if (m_syncing) return;
  Run([&] { m_model.OnTemplateCount(); });
}
void CBillDlg::OnExport() {
  Run([&] { m_model.OnExport(); });
}
void CBillDlg::OnRefreshCombos() {
  Run([&] { m_model.OnRefreshCombos(); });
}
void CBillDlg::OnProducts() {
  Run([&] { m_model.OnProducts(); });
}
void CBillDlg::OnDiscount(int mode) {
  Run([&] { m_model.OnDiscount(mode); });
}
void CBillDlg::OnUnifyPrice() {
  Run([&] { m_model.OnUnifyPrice(); });
}
void CBillDlg::OnUnifyUnit() {
  Run([&] { m_model.OnUnifyUnit(); });
}
void CBillDlg::OnPasteData() {
  Run([&] { m_model.OnPasteData(); });
}

void CBillDlg::closeEvent(QCloseEvent* event) {
  SaveColumnWidths();
  // The window's cancel does nothing: it stays.
  event->ignore();
}

void CBillDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The cell editors hand their moving keys on to the window (as keys of their own making, or
  // unhandled): those move between cells, any other (a Shift on its way up from an editor) leaves
  // the edit alone. Enter typed anywhere else in the window is the dialog's OK; Esc never closes
  // it.
  const QWidget* focus = QApplication::focusWidget();
  const bool fromEditor = focus && (focus == m_cellEdit || focus == m_cellCombo);
  if (fromEditor && KeyOf(key) != BillKey::Other) {
    OnKeyDown(key);
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    OnOK();
  } else if (key != Qt::Key_Escape) {
    CModuleWindow::keyPressEvent(event);
    return;
  }
  event->accept();
}

void CBillDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  QString hint = QString::fromUtf8(kStatusHint);
  for (const HeadSlot& slot : m_slots) {
    QWidget* control = slot.edit ? static_cast<QWidget*>(slot.edit) : slot.combo;
    if (!control || !control->geometry().adjusted(0, 0, 1, 1).contains(point)) continue;
    if (!control->isEnabled()) hint = slot.edit ? slot.edit->text() : slot.combo->currentText();
    break;
  }
  if (theApp.m_pMainWnd) theApp.m_pMainWnd->statusBar()->showMessage(hint);
  CModuleWindow::mouseMoveEvent(event);
}

}  // namespace koval::client
