// The bill window's widgets: its controls, their signals, its keys and mouse, and the
// handlers, each handing the operator's input to the model and showing what the model did.
#include "client/bill/CBillDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <utility>

#include "client/bill/BillLayout.h"
#include "client/bill/FinanceOpeners.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/InPlaceEditor.h"
#include "client/widgets/PinnedTotals.h"
#include "client/widgets/RefusedTyping.h"
#include "client/widgets/WindowEnd.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);
constexpr const char* kStatusHint = "祝您使用愉快";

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
  new PinnedTotals(*m_Grid);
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
  // A date moved by hand changes the bill as a typed cell does: the exits ask about it.
  connect(m_datePicker, &QDateEdit::dateChanged, this, [this] {
    if (!m_syncing) Run([&] { m_model.OnDateChanged(); });
  });
  m_editNumber = new CFlatEdit(this);
  m_editRecorder = new CFlatEdit(this);
  m_editAuditor = new CFlatEdit(this);
  for (CFlatEdit* shown : {m_editNumber, m_editRecorder, m_editAuditor}) shown->setEnabled(false);
  m_editSearch = new CFlatEdit(this);
  m_editTemplateCount = new CFlatEdit(this);
  const std::pair<QWidget*, QLabel*> captioned[] = {
      {m_datePicker, m_labelDate},     {m_editNumber, m_labelNumber},
      {m_editAuditor, m_labelAuditor}, {m_editRecorder, m_labelRecorder},
      {m_editSearch, m_labelSearch},   {m_editTemplateCount, m_labelCount}};
  for (const auto& [field, caption] : captioned) NameByCaption(*field, *caption);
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

  // A picture on 20 pixels, its name in the tip: the caption would not fit.
  m_btnProducts =
      new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
  m_btnProducts->setToolTip(QString::fromUtf8("产品"));
  m_editor = std::make_unique<InPlaceEditor>(
      *m_Grid,
      InPlaceEditor::Owner{
          .commit =
              [this](const InPlaceEditor::Typed&) {
                return Run([&] { return m_model.CommitOpenEditor(); });
              },
          .go = [this](EditorEvent event) { Run([&] { m_model.OnKeyDown(GridKeyOf(event)); }); },
          .editable = [this](int row, int col) { return m_model.CellEntry().Editable(row, col); },
          .moveTo = [this](int row, int col) { Run([&] { m_model.SetGridCell(row, col); }); },
          .closed = [this] { Run([&] { m_model.bill.CloseEditor(); }); },
          .refusesTyping = TypingRefusedWith(
              [this](int row, int col) { return m_model.CellEntry().TypingRefusal(row, col); })},
      m_btnProducts);
  m_cellEdit = m_editor->Edit();
  m_cellCombo = m_editor->List();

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
       {static_cast<QWidget*>(m_editTemplateCount), static_cast<QWidget*>(m_staticSource),
        static_cast<QWidget*>(m_staticVoucher)})
    watched->installEventFilter(this);
}

// Every connection of the window, in one place.
void CBillDlg::ConnectSignals() {
  connect(m_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (m_syncing || row < 0 || col < 0) return;
    const int gridRow = row + m_Grid->FixedRows();
    const int gridCol = col + (m_Grid->FixedCols() > 0 ? 1 : 0);
    // The open cell was committed as the editor lost the keyboard (a refused commit drops the
    // click), so the move only moves.
    Run([&] { m_model.SetGridCell(gridRow, gridCol); });
  });
  connect(m_Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int pixels) { OnColumnDragged(section, pixels); });
  connect(m_Grid, &QTableWidget::cellDoubleClicked, this, [this] { OnGridDblClick(); });
  // A click on the current cell whose editor has closed (its value committed, a save refused)
  // opens it again, as a click on another cell opens that one's.
  connect(m_Grid, &QTableWidget::cellClicked, this, [this] {
    if (!m_syncing && m_model.CellEntry().editor.kind == CellEditor::Kind::None)
      OnGridRowColChange();
  });
  // Only what the operator types searches; choosing an item of the list does not.
  connect(m_editor.get(), &InPlaceEditor::TextEdited, this, [this] {
    if (!m_syncing) OnCellComboEditChange();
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

// The source note and the voucher mark are links; the template count multiplies when it is left.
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
  // A menu opening over the window (the menu bar's, a context menu) does not leave the count.
  if (event->type() == QEvent::FocusOut && !m_syncing && watched == m_editTemplateCount &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    OnTemplateCount();
  return CModuleWindow::eventFilter(watched, event);
}

bool CBillDlg::CommitOpenCell() {
  return m_editor->Commit();
}

bool CBillDlg::SettleFocusedField() {
  // The grid's cells are the open editor's matter; any other control of the window (a head
  // field, the date, the count) takes its typing as the focus leaves it, as Tab would.
  const QPointer<QWidget> field = QApplication::focusWidget();
  if (!field || !isAncestorOf(field) || field == m_Grid || m_Grid->isAncestorOf(field)) return true;
  m_leftRefused = false;
  setFocus(Qt::OtherFocusReason);
  if (!m_leftRefused) return true;
  if (field) field->setFocus(Qt::OtherFocusReason);
  return false;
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
void CBillDlg::OnCellComboEditChange() {
  Run([&] { m_model.OnCellComboEditChange(); });
}
void CBillDlg::OnKeyDown(int key) {
  Run([&] { m_model.OnKeyDown(GridKeyOf(key)); });
}
bool CBillDlg::OnSave() {
  return Command([&] { return m_model.OnSave(); });
}
void CBillDlg::OnNew() {
  Command([&] { m_model.OnNew(); });
}
void CBillDlg::OnFirst() {
  Command([&] { m_model.OnFirst(); });
}
void CBillDlg::OnPrevious() {
  Command([&] { m_model.OnPrevious(); });
}
void CBillDlg::OnNext() {
  Command([&] { m_model.OnNext(); });
}
void CBillDlg::OnLast() {
  Command([&] { m_model.OnLast(); });
}
void CBillDlg::OnSearch() {
  Command([&] { m_model.OnSearch(); });
}
void CBillDlg::OnAdd() {
  Command([&] { m_model.OnAdd(); });
}
void CBillDlg::OnInsertRow() {
  Command([&] { m_model.OnInsertRow(); });
}
void CBillDlg::OnDelete() {
  Command([&] { m_model.OnDelete(); });
}
void CBillDlg::OnImportOrder() {
  Command([&] { m_model.OnImportOrder(); });
}
void CBillDlg::OnStopOrder() {
  Command([&] { m_model.OnStopOrder(); });
}
void CBillDlg::OnDeleteBill() {
  Command([&] { m_model.OnDeleteBill(); });
}
void CBillDlg::OnScaleImport() {
  Command([&] { m_model.OnScaleImport(); });
}
void CBillDlg::OnImportStocktaking() {
  Command([&] { m_model.OnImportStocktaking(); });
}
void CBillDlg::OnImportDelivery() {
  Command([&] { m_model.OnImportDelivery(); });
}
void CBillDlg::OnShowSourceBill() {
  Command([&] { m_model.OnShowSourceBill(); });
}
// Disabled while no finance window is provided: reached anyway, they do nothing.
void CBillDlg::OnTurnVoucher() {
  if (m_model.hooks.turnVoucher) Command([&] { m_model.OnTurnVoucher(); });
}
void CBillDlg::OnTurnCashier() {
  if (m_model.hooks.turnCashier) Command([&] { m_model.OnTurnCashier(); });
}
void CBillDlg::OnUndoVoucher() {
  Command([&] { m_model.OnUndoVoucher(); });
}
void CBillDlg::OnOpenVoucher() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Command([&] { m_model.OnOpenVoucher(); });
  QApplication::restoreOverrideCursor();
}
void CBillDlg::OnImportSourceBills() {
  Command([&] { m_model.OnImportSourceBills(); });
}
void CBillDlg::OnConfirm() {
  Command([&] { m_model.OnConfirm(); });
}
void CBillDlg::OnAudit() {
  Command([&] { m_model.OnAudit(); });
}
void CBillDlg::OnBatchAudit() {
  Command([&] { m_model.OnBatchAudit(); });
}
void CBillDlg::OnPrint(int preview) {
  Command([&] { m_model.OnPrint(preview); });
}
void CBillDlg::OnPreview() {
  Command([&] { m_model.OnPreview(); });
}
void CBillDlg::OnSelectTemplate() {
  Command([&] { m_model.OnSelectTemplate(); });
}
void CBillDlg::OnSaveTemplate() {
  Command([&] { m_model.OnSaveTemplate(); });
}
void CBillDlg::OnTemplateCount() {
  if (m_syncing) return;
  if (!Run([&] { return m_model.OnTemplateCount(); })) m_leftRefused = true;
}
void CBillDlg::OnExport() {
  Command([&] { m_model.OnExport(); });
}
void CBillDlg::OnRefreshCombos() {
  Command([&] { m_model.OnRefreshCombos(); });
}
void CBillDlg::OnProducts() {
  Run([&] { m_model.OnProducts(); });
}
void CBillDlg::OnDiscount(int mode) {
  Command([&] { m_model.OnDiscount(mode); });
}
void CBillDlg::OnUnifyPrice() {
  Command([&] { m_model.OnUnifyPrice(); });
}
void CBillDlg::OnUnifyUnit() {
  Command([&] { m_model.OnUnifyUnit(); });
}
void CBillDlg::OnPasteData() {
  Command([&] { m_model.OnPasteData(); });
}

void CBillDlg::closeEvent(QCloseEvent* event) {
  SaveColumnWidths();
  // The window's cancel does nothing: it stays.
  event->ignore();
}

void CBillDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The open cell's editor keeps its own keys. Enter typed anywhere else in the window is the
  // dialog's OK; Esc never closes it.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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
