// The bill window: its controls, opening, rights, layout and painting, and the head fields.
#include "client/bill/CBillDlg.h"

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
#include <QToolButton>

#include "client/bill/BillLayout.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CMyStatic.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/ItemPicker.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "platform/ui/qt/FlexGrid.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);
constexpr const char* kStatusHint = "祝您使用愉快";

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The id before the first TAB of a HelpCodeNew answer and the name between the first and the
// second TAB; id 0 for an answer without a TAB.
struct HelpCodeHit {
  int32_t id = 0;
  std::string name;
};
HelpCodeHit ReadHelpCode(const std::string& answer) {
  HelpCodeHit hit;
  const size_t tab = answer.find('\t');
  if (tab == std::string::npos) return hit;
  hit.id = text::LeadingInt(answer.substr(0, tab));
  const size_t next = answer.find('\t', tab + 1);
  hit.name = answer.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
  return hit;
}

}  // namespace

// The window's grid as the engines see it.
class CBillDlg::FlexGridTexts : public GridTexts {
 public:
  explicit FlexGridTexts(ui::FlexGrid& grid) : grid_(grid) {}
  int Rows() const override { return grid_.Rows(); }
  int Cols() const override { return grid_.Cols(); }
  std::string Text(int row, int col) const override {
    return grid_.TextMatrix(row, col).toStdString();
  }
  void SetText(int row, int col, const std::string& text) override {
    grid_.SetTextMatrix(row, col, Q(text));
  }

 private:
  ui::FlexGrid& grid_;
};

CBillDlg::CBillDlg(QWidget* parent) : CModuleWindow(parent) {
  m_dtBillDate = QDate::currentDate();
  m_fontHead = QFont("宋体");
  m_fontHead.setPixelSize(12);
  m_fontHead.setWeight(QFont::Normal);
  CreateControls();
  m_texts = std::make_unique<FlexGridTexts>(*m_Grid);
  ConnectSignals();
}

CBillDlg::~CBillDlg() = default;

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
  m_picture1059 = new QLabel(this);
  m_picture1059->setFixedHeight(45);
  m_picture1059->hide();

  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  m_labelDate = label("日    期:");
  m_labelNumber = label("单    号:");
  m_labelAuditor = label("审 核 人:");
  m_labelRecorder = label("录 入 人:");
  m_labelSearch = label("指 定 张：");
  m_labelCount = label("模板数量：");
  m_datePicker = new CFlatDatetime1(this);
  m_datePicker->setDisplayFormat("yyyy-MM-dd");
  m_datePicker->setEnabled(false);
  m_editNumber = new CFlatEdit(this);
  m_editNumber->setEnabled(false);
  m_editRecorder = new CFlatEdit(this);
  m_editRecorder->setEnabled(false);
  m_editAuditor = new CFlatEdit(this);
  m_editAuditor->setEnabled(false);
  m_editSearch = new CFlatEdit(this);
  m_editTemplateCount = new CFlatEdit(this);
  m_editTemplateCount->setEnabled(false);
  m_btnSearch = new QPushButton(QString::fromUtf8("搜索"), this);
  m_btnSaveTemplate = new QPushButton(QString::fromUtf8("保存模板"), this);
  SetClientToolTip(m_btnSearch, "搜索", "搜索指定的一张单据");
  SetClientToolTip(m_btnSaveTemplate, "保存模板", "保存一个特定的模板");

  // The template's hidden command buttons: the frame's commands reach their handlers; the
  // buttons take the focus where a handler moves it there.
  auto hidden = [this](const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->hide();
    return button;
  };
  m_btnSave = hidden("存盘(&S)");
  m_btnPrint = hidden("打印(&P)");
  m_btnFirst = hidden("第一张");
  m_btnPrevious = hidden("前一张");
  m_btnNext = hidden("后一张");
  m_btnLast = hidden("最后一张");

  m_cellEdit = new CMyedit(this);
  m_cellEdit->setMaxLength(200);
  m_cellEdit->hide();
  m_cellCombo = new CMycombobox(this);
  m_cellCombo->setEditable(true);
  m_cellCombo->setInsertPolicy(QComboBox::NoInsert);
  m_cellCombo->hide();
  m_btnProducts = new QPushButton(QString::fromUtf8("产品"), this);
  m_btnProducts->hide();
  m_btnFileLocation = new QPushButton(QString::fromUtf8("文件位置"), this);
  m_btnFileLocation->hide();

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
  for (QWidget* editor : {static_cast<QWidget*>(m_cellEdit), static_cast<QWidget*>(m_cellCombo)})
    editor->installEventFilter(this);
  m_cellCombo->lineEdit()->installEventFilter(this);
  m_editTemplateCount->installEventFilter(this);
}

// Every connection of the window, in one place.
void CBillDlg::ConnectSignals() {
  connect(m_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (m_settingCell || row < 0 || col < 0) return;
    m_gridRow = row + m_Grid->FixedRows();
    m_gridCol = col + (m_Grid->FixedCols() > 0 ? 1 : 0);
    OnGridRowColChange();
  });
  connect(m_Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { OnGridScroll(); });
  connect(m_cellCombo, &QComboBox::editTextChanged, this, [this] {
    if (m_cellCombo->isVisible() && m_cellCombo->hasFocus()) OnCellComboEditChange();
  });
  connect(m_btnSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
  connect(m_btnSaveTemplate, &QPushButton::clicked, this, [this] { OnSaveTemplate(); });
  connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(0); });
  connect(m_btnFirst, &QPushButton::clicked, this, [this] { OnFirst(); });
  connect(m_btnPrevious, &QPushButton::clicked, this, [this] { OnPrevious(); });
  connect(m_btnNext, &QPushButton::clicked, this, [this] { OnNext(); });
  connect(m_btnLast, &QPushButton::clicked, this, [this] { OnLast(); });
  connect(m_btnProducts, &QPushButton::clicked, this, [this] { OnProducts(); });
  connect(m_btnFileLocation, &QPushButton::clicked, this, [this] { OnFileLocation(); });
}

// Focus leaving a cell editor commits it; the template count multiplies when it is left.
bool CBillDlg::eventFilter(QObject* watched, QEvent* event) {
  const bool edit = watched == m_cellEdit;
  const bool combo = watched == m_cellCombo || watched == m_cellCombo->lineEdit();
  if (event->type() == QEvent::FocusIn && (edit || combo))
    m_openEditor = edit ? OpenEditor::Edit : OpenEditor::Combo;
  if (event->type() == QEvent::FocusOut) {
    if ((edit && m_openEditor == OpenEditor::Edit) ||
        (combo && m_openEditor == OpenEditor::Combo && !m_cellCombo->hasFocus()))
      CommitOpenEditor();
    if (watched == m_editTemplateCount) OnTemplateCount();
  }
  return CModuleWindow::eventFilter(watched, event);
}

void CBillDlg::CommitOpenEditor() {
  const OpenEditor open = m_openEditor;
  m_openEditor = OpenEditor::None;
  if (open == OpenEditor::Edit) OnCellEditKillFocus();
  if (open == OpenEditor::Combo) OnCellComboKillFocus();
}

// --- The main view's side ---

void CBillDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  m_strDoublePrint = record.DoublePrint;
  m_strDoublePrintData = record.DoublePrintData;
  m_nTableID = record.TableId;
  m_bShowBom = record.ShowBom;
  // The window is made from its template once, after the view set its values.
  if (moment == Moment::BeforeCreation && !m_initialised) {
    m_initialised = true;
    OnInitDialog();
  }
}

const ui::FlexGrid* CBillDlg::MainGrid() const {
  return m_Grid;
}

bool CBillDlg::SaveForQuestion() {
  return OnSave();
}

void CBillDlg::Reused() {
  if (!m_bNewBill && !NumberText().empty()) LoadBill(text::LeadingInt(NumberText()));
}

void CBillDlg::FirstShown() {
  OnSize();
  DisableEditing();
}

int CBillDlg::ContextPopup() const {
  if (theApp.CurrentModuleKind == 11) return 4;
  if (m_bHasDiscountColumn) return 7;
  return m_strBillName.find("暂估") != std::string::npos ? 8 : 7;
}

// --- Opening ---

bool CBillDlg::OnInitDialog() {
  m_bAudited = m_bConfirmed = m_bNewBill = 0;
  m_nTemplateID = m_nAccumulateCol = m_bTemplateSaved = 0;
  const QDate login = QDate::fromString(Q(theApp.LoginDate), "yyyy-MM-dd");
  if (login.isValid()) m_dtBillDate = login;
  BuildGrid();
  LoadHeadFields();
  UpdateData(false);
  m_arrHeadText.assign(kHeadSlots, std::string());
  m_arrHeadID.assign(kHeadSlots, 0);

  auto title = CreateServerObject<IShowTitle>("billcore.ShowTitle");
  if (!title) return false;
  int32_t* rights[] = {&m_nRightNew,   &m_nRightModify,  &m_nRightPrint,     &m_nRightExport,
                       &m_nRightAudit, &m_nRightUnaudit, &m_nRightToVoucher, &m_nRightUndoCarry};
  const char* names[] = {"新建", "修改", "打印", "导出", "审核", "反审核", "转凭证", "反结转"};
  for (size_t i = 0; i < std::size(names); ++i)
    *rights[i] = title->SingleSmallPurview(m_nTableID, names[i]).asInt();
  return true;
}

bool CBillDlg::FineRightCheck(int32_t rightId) const {
  if (rightId == 0) return true;
  for (int32_t id : theApp.RightIdList)
    if (id == rightId) return true;
  return false;
}

bool CBillDlg::Modifiable() const {
  return theApp.EditState == 1 || FineRightCheck(m_nRightModify);
}

void CBillDlg::MarkChanged() {
  if (theApp.EditState != 1) theApp.EditState = 3;
}

const std::string& CBillDlg::UserName() const {
  static const std::string none;
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->userName : none;
}

int32_t CBillDlg::ZtId() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
}

void CBillDlg::UpdateData(bool save) {
  if (save)
    m_dtBillDate = m_datePicker->date();
  else
    m_datePicker->setDate(m_dtBillDate);
}

std::string CBillDlg::NumberText() const {
  return m_editNumber->text().toStdString();
}

std::string CBillDlg::BillNumberText(int32_t number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, number <= 9999 ? "%04d" : "%d", number);
  return buffer;
}

// --- Layout and painting ---

void CBillDlg::resizeEvent(QResizeEvent* event) {
  CModuleWindow::resizeEvent(event);
  OnSize();
}

void CBillDlg::OnSize() {
  m_nSecondRowFields = SecondRowFields(m_headFields);
  const bool second = m_nSecondRowFields != 0;
  const BillLayout l = BillLayout::Compute(width(), height(), second);
  m_picture1119->setGeometry(l.picture1119);
  for (QLabel* stamp : {m_stampAudited, m_stampStopped, m_stampCarried, m_stampAllocated}) {
    stamp->adjustSize();
    stamp->move(l.statePictures);
  }
  m_Grid->setGeometry(l.grid);
  m_frameGrid->setGeometry(l.gridFrame);
  m_frameHead->setGeometry(l.headFrame);
  m_frameSearch->setGeometry(l.searchFrame);
  m_labelSearch->setGeometry(l.searchLabel);
  m_editSearch->setGeometry(l.searchEdit);
  m_btnSearch->setGeometry(l.searchButton);
  m_labelCount->setGeometry(l.countLabel);
  m_editTemplateCount->setGeometry(l.countEdit);
  m_btnSaveTemplate->setGeometry(l.countButton);
  m_labelDate->setGeometry(l.dateLabel);
  m_datePicker->setGeometry(l.datePicker);
  m_labelNumber->setGeometry(l.numberLabel);
  m_editNumber->setGeometry(l.numberEdit);
  m_labelAuditor->setGeometry(l.auditorLabel);
  m_editAuditor->setGeometry(l.auditorEdit);
  m_labelRecorder->setGeometry(l.recorderLabel);
  m_editRecorder->setGeometry(l.recorderEdit);
  for (QWidget* status : {m_staticSource, m_staticStatus, m_staticPrinted, m_staticVoucher})
    status->setGeometry(l.gridFrame.left() + 10, l.gridFrame.bottom() + 8, 400, 18);

  for (HeadSlot& slot : m_slots) slot.label->hide();
  for (int k = 0; k < kHeadSlots; ++k) {
    if (k >= 4 && !second) continue;
    if (k >= static_cast<int>(m_headFields.size()) || !m_headFields[k].enabled) continue;
    HeadSlot& slot = m_slots[k];
    slot.label->setGeometry(l.slotLabel[k]);
    slot.label->setText(Q(m_headFields[k].name + ":"));
    slot.label->show();
    CreateHeadControl(k, l.slotControl[k]);
  }
  m_headControlsMade = true;
}

// A slot's control keeps the place of its creation.
void CBillDlg::CreateHeadControl(int k, const QRect& rect) {
  const BillHeadField& field = m_headFields[k];
  HeadSlot& slot = m_slots[k];
  if (field.IsEdit() && !slot.edit) {
    slot.edit = new CFlatEdit(this);
    slot.edit->setMaxLength(100);
    slot.edit->setFont(m_fontHead);
    QRect place = rect;
    if (field.sourceTable != 0) {
      place.setRight(place.right() - 20);
      slot.lookup = new QToolButton(this);
      slot.lookup->setText("..");
      slot.lookup->setGeometry(
          Ltrb(place.right() + 1, rect.top() - 1, place.right() + 19, rect.bottom() + 2));
      slot.lookup->show();
      connect(slot.lookup, &QToolButton::clicked, this, [this, k] { OnHeadLookup(k); });
    }
    slot.edit->setGeometry(place);
    slot.edit->installEventFilter(this);
    connect(slot.edit, &QLineEdit::editingFinished, this, [this, k] {
      if (!m_slots[k].edit->hasFocus()) OnHeadEditKillFocus(k);
    });
    slot.edit->show();
  } else if (field.IsCombo() && !slot.combo) {
    slot.combo = new QComboBox(this);
    slot.combo->setEditable(true);
    slot.combo->setInsertPolicy(QComboBox::NoInsert);
    slot.combo->setFont(m_fontHead);
    slot.combo->setGeometry(rect);
    slot.combo->show();
    connect(slot.combo->lineEdit(), &QLineEdit::editingFinished, this, [this, k] {
      if (!m_slots[k].combo->hasFocus()) OnHeadComboKillFocus(k);
    });
    FillHeadCombo(k);
  }
}

void CBillDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, width(), m_picture1059->height()), Qt::white);
  QFont title("楷体_GB2312");
  title.setPixelSize(30);
  title.setWeight(QFont::DemiBold);
  title.setItalic(true);
  painter.setFont(title);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter, Q(m_strBillName));
}

void CBillDlg::closeEvent(QCloseEvent* event) {
  SaveColumnWidths();
  // The window's cancel does nothing: it stays.
  event->ignore();
}

void CBillDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // A key the cell editors hand on arrives as a key press of their own making, not from the
  // platform: it moves between cells. Enter typed elsewhere in the window is the dialog's OK.
  if (!event->spontaneous()) {
    OnKeyDown(key);
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    OnOK();
  } else if (key == Qt::Key_Escape) {
    // Esc never closes the window.
  } else {
    CModuleWindow::keyPressEvent(event);
    return;
  }
  event->accept();
}

void CBillDlg::OnOK() {
  if (m_editSearch->hasFocus()) {
    OnSearch();
    return;
  }
  if (m_gridRow == m_Grid->Rows() - 1) return;
  m_nCurRow = m_gridRow;
  m_nCurCol = m_gridCol;
  m_nRows = m_Grid->Rows();
  m_nCols = m_Grid->Cols();
  OnKeyDown(Qt::Key_Return);
}

void CBillDlg::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(event->position().toPoint());
  CModuleWindow::mouseMoveEvent(event);
}

void CBillDlg::OnMouseMove(const QPoint& point) {
  QString hint = QString::fromUtf8(kStatusHint);
  const bool second = m_nSecondRowFields != 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    if ((k >= 4 && !second) || !m_headFields[k].enabled) continue;
    QWidget* control = m_headFields[k].IsEdit()    ? static_cast<QWidget*>(m_slots[k].edit)
                       : m_headFields[k].IsCombo() ? static_cast<QWidget*>(m_slots[k].combo)
                                                   : nullptr;
    if (!control || !control->geometry().adjusted(0, 0, 1, 1).contains(point)) continue;
    if (!control->isEnabled())
      hint = m_slots[k].edit ? m_slots[k].edit->text() : m_slots[k].combo->currentText();
    break;
  }
  if (theApp.m_pMainWnd) theApp.m_pMainWnd->statusBar()->showMessage(hint);
}

// --- Head fields ---

void CBillDlg::LoadHeadFields() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  auto grid = PackedGrid::FromVariant(bills->BillHead(m_nTableID));
  m_headFields = grid ? ReadBillHeadFields(*grid) : std::vector<BillHeadField>{};
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);
}

void CBillDlg::FillHeadCombo(int k) {
  QComboBox* combo = m_slots[k].combo;
  if (!combo || k >= static_cast<int>(m_headFields.size())) return;
  combo->clear();
  auto table = CreateServerObject<IShowTable>("billcore.ShowTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!table) return;
  auto items = PackedGrid::FromVariant(
      table->FillCombobox(m_headFields[k].sourceTable, m_headFields[k].sourceField));
  for (int r = 0; items && r < items->Rows(); ++r)
    combo->addItem(Q(items->CellString(r, 1)), text::LeadingInt(items->Cell(r, 0)));
  combo->setCurrentIndex(-1);
}

void CBillDlg::OnHeadLookup(int k) {
  if (!m_bHeadEditable || k >= static_cast<int>(m_headFields.size()) ||
      m_headFields[k].sourceTable == 0)
    return;
  ItemPickRequest request;
  request.m_nTableID = m_headFields[k].sourceTable;
  request.m_nShowTableID = m_nTableID;
  ItemPickResult result;
  if (!RunItemPicker(this, request, result)) return;
  if (m_slots[k].edit) m_slots[k].edit->setText(Q(result.m_strName));
  m_arrHeadID[k] = result.m_nID;
  m_arrHeadText[k] = result.m_strName;
  MarkChanged();
}

void CBillDlg::OnHeadComboKillFocus(int k) {
  QComboBox* combo = m_slots[k].combo;
  if (!combo || k >= static_cast<int>(m_headFields.size())) return;
  const BillHeadField& field = m_headFields[k];
  const QString typed = combo->currentText();
  if (typed.isEmpty()) {
    if (!m_arrHeadText[k].empty()) MarkChanged();
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    m_arrHeadID[k] = 0;
    return;
  }
  int selected = combo->findText(typed, Qt::MatchExactly);
  if (selected < 0) {
    auto tree =
        CreateServerObject<ITree>("billcore.Tree", CreationFailure::Text("创建中间层组件失败"));
    if (!tree) return;
    const HelpCodeHit hit = ReadHelpCode(
        tree->HelpCodeNew(field.sourceTable, typed.toStdString(), field.sourceField).str());
    if (hit.id > 0) selected = combo->findData(hit.id);
  }
  if (selected >= 0) {
    combo->setCurrentIndex(selected);
    if (m_arrHeadText[k] != typed.toStdString()) MarkChanged();
    m_arrHeadID[k] = combo->itemData(selected).toInt();
    m_arrHeadText[k] = combo->currentText().toStdString();
    return;
  }
  const int previous = m_arrHeadID[k] != 0 ? combo->findData(m_arrHeadID[k]) : -1;
  combo->setCurrentIndex(previous);
  if (previous < 0) combo->setEditText(QString());
}

void CBillDlg::OnHeadEditKillFocus(int k) {
  if (!m_bHeadEditable || k >= static_cast<int>(m_headFields.size())) return;
  const BillHeadField& field = m_headFields[k];
  CFlatEdit* edit = m_slots[k].edit;
  if (field.sourceTable == 0 || !edit) return;
  const std::string typed = edit->text().toStdString();
  if (typed.empty()) {
    if (!m_arrHeadText[k].empty()) MarkChanged();
    edit->clear();
    m_arrHeadID[k] = 0;
    return;
  }
  auto tree =
      CreateServerObject<ITree>("billcore.Tree", CreationFailure::Text("创建中间层组件失败"));
  if (!tree) return;
  const std::string answer = tree->HelpCodeNew(field.sourceTable, typed, field.sourceField).str();
  if (answer.empty()) {
    edit->setText(m_arrHeadID[k] != 0 ? Q(m_arrHeadText[k]) : QString());
    return;
  }
  const HelpCodeHit hit = ReadHelpCode(answer);
  if (m_arrHeadText[k] != hit.name) MarkChanged();
  edit->setText(Q(hit.name));
  m_arrHeadID[k] = hit.id;
  m_arrHeadText[k] = hit.name;
}

BillHeadTexts CBillDlg::HeadTexts() const {
  BillHeadTexts head;
  head.slotTexts.resize(kHeadSlots);
  for (int k = 0; k < kHeadSlots; ++k) {
    const HeadSlot& slot = m_slots[k];
    HeadSlotText& text = head.slotTexts[k];
    if (slot.edit) {
      text = {true, true, slot.label->text().toStdString(), slot.edit->text().toStdString()};
    } else if (slot.combo) {
      text = {true, false, slot.label->text().toStdString(),
              slot.combo->currentText().toStdString()};
    }
  }
  head.date = m_dtBillDate.toString("yyyy-MM-dd").toStdString();
  head.number = NumberText();
  head.auditor = m_editAuditor->text().toStdString();
  head.recorder = m_editRecorder->text().toStdString();
  head.secondRow = m_nSecondRowFields != 0;
  return head;
}

}  // namespace koval::client
