// The print dialog: its controls, its start and the two ways a job runs.
#include "print/CPrint3Dlg.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "client/widgets/ServerAsk.h"
#include "platform/ui/MessageHook.h"
#include "print/CBeginPrint.h"
#include "print/CColorStatic.h"
#include "print/CIsPrinting.h"
#include "print/CPage4.h"
#include "print/CPrintWnd.h"
#include "print/CPropertyPage1.h"
#include "print/CPropertyPage3.h"
#include "print/CPropertyPage4.h"
#include "print/DialogLook.h"
#include "print/PrintDialogModel.h"
#include "print/StatusTextEvent.h"
#include "print/TipMarkup.h"
#include "print/WindowMessages.h"
#include "server/bills/IBillTable.h"

namespace koval::pressroom {
namespace {

const char* const kButtonCaptions[PrintDialogModel::kButtonCount] = {
    "表页设置(&S)", "表单设置(&W)", "设置存取(&L)", "开始打印(&P)",
    "预览全页(&F)", "预览上页(&-)", "预览下页(&+)", "退出打印(&X)"};

}  // namespace

CPrint3Dlg::CPrint3Dlg(PrintJob& job)
    : m_draw1(job),
      m_draw2(job),
      m_draw31(job),
      m_draw4(job),
      m_draw5(job),
      m_draw6(job),
      m_page1(std::make_unique<CPropertyPage1>(job)),
      m_page4(std::make_unique<CPropertyPage4>()),
      m_page3(std::make_unique<CPropertyPage3>(job)),
      m_pagePositions(std::make_unique<CPage4>(job)),
      job_(job) {
  setWindowTitle(QStringLiteral("打印"));
  // Minimising, maximising and restoring are not offered.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  SetPressroomLook(*this);
  resize(760, 560);
  BuildControls();
  ConnectControls();
}

CPrint3Dlg::~CPrint3Dlg() = default;

void CPrint3Dlg::BuildControls() {
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  controls_[kButtonFrame] = frame;
  for (int k = 0; k < PrintDialogModel::kButtonCount; ++k) {
    const ButtonTip& tip = PrintDialogModel::kButtonTips[k];
    auto* button = new QPushButton(QString::fromUtf8(kButtonCaptions[k]), this);
    button->setAutoDefault(false);
    SetButtonTip(button, QString::fromUtf8(tip.title), QString::fromUtf8(tip.description));
    controls_[tip.id] = button;
  }
  zoom_ = new QComboBox(this);
  // Heard by what it sets: Qt names a box by its value.
  zoom_->setAccessibleName(QStringLiteral("缩放比例"));
  for (const std::string& entry : PrintDialogModel::ZoomEntries())
    zoom_->addItem(QString::fromStdString(entry));
  zoom_->setCurrentIndex(-1);
  controls_[kZoom] = zoom_;
  status_ = new CColorStatic(this);
  status_->setText(QStringLiteral("提示:"));
  controls_[kStatusLine] = status_;
  LayOutButtonBar();
}

void CPrint3Dlg::ConnectControls() {
  const std::pair<int, void (CPrint3Dlg::*)()> commands[] = {
      {kPageSetup, &CPrint3Dlg::OnPageSetup},     {kStyleSheet, &CPrint3Dlg::OnStyleSheet},
      {kSetupAccess, &CPrint3Dlg::OnSetupAccess}, {kStartPrint, &CPrint3Dlg::OnStartPrint},
      {kWholePage, &CPrint3Dlg::OnWholePage},     {kPreviousPage, &CPrint3Dlg::OnPreviousPage},
      {kNextPage, &CPrint3Dlg::OnNextPage},       {kLeave, &CPrint3Dlg::OnLeave},
  };
  for (const auto& [id, handler] : commands)
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, handler);
  connect(zoom_, &QComboBox::activated, this, &CPrint3Dlg::OnZoom);
  for (const auto& [id, control] : controls_) control->installEventFilter(this);
}

QWidget* CPrint3Dlg::Control(int id) const {
  if (id == CPrintWnd::kControlId) return m_pPrintWnd;
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QString CPrint3Dlg::StatusText() const {
  return status_->text();
}

std::string CPrint3Dlg::Caption() const {
  return (m_pPrintWnd ? m_pPrintWnd->TitleText() : job_.Title) + "打印";
}

int CPrint3Dlg::DoModal() {
  if (!OnInitDialog()) return QDialog::Rejected;
  return exec();
}

void CPrint3Dlg::ChooseDrawer() {
  switch (PrintDialogModel::ChooseDrawer(job_)) {
    case DrawerKind::AccountBook31:
      m_pDraw = &m_draw31;
      break;
    case DrawerKind::AccountBook5:
      m_pDraw = &m_draw5;
      break;
    case DrawerKind::AccountBook6:
      m_pDraw = &m_draw6;
      break;
    case DrawerKind::AccountBook4:
      m_pDraw = &m_draw4;
      break;
    case DrawerKind::AccountBook1:
      m_pDraw = &m_draw1;
      break;
  }
}

bool CPrint3Dlg::OnInitDialog() {
  // Without a layout mode no page drawer is chosen, and every step after the choice needs one.
  if (job_.Mode == 0) {
    ui::ShowMessage(job_.Title + "打印", "打印参数错误,没有指定打印格式!",
                    ui::MessageIcon::Warning);
    return false;
  }
  if (job_.Preview) {
    // As large as a maximised window also where no window manager maximises it.
    setGeometry(screen()->availableGeometry());
    setWindowState(Qt::WindowMaximized);
  }
  ChooseDrawer();
  m_pDraw->m_strSettingsPath = m_strSettingsPath;
  m_pPrintWnd = new CPrintWnd(job_);
  m_pPrintWnd->setAccessibleName(QStringLiteral("打印预览"));
  m_pPrintWnd->m_pDraw = m_pDraw;
  m_pPrintWnd->m_strSettingsPath = m_strSettingsPath;
  m_pPrintWnd->Create(rect().adjusted(3, 50, -3, -20), this, CPrintWnd::kControlId);
  m_pPrintWnd->installEventFilter(this);
  m_pPrintWnd->viewport()->installEventFilter(this);
  // The hint on show tells the pages and the paper as they are now, also when the pointer stood
  // on the page before the pages were laid out.
  connect(m_pPrintWnd, &CPrintWnd::LaidOut, this, [this] { OnStatusText(statusControl_); });
  // Told after the layout, not within it: the pages are laid out again while a box is up.
  connect(
      m_pPrintWnd, &CPrintWnd::ZoomLimited, this,
      [this](int wanted, int zoom) {
        ui::ShowMessage(Caption(),
                        "缩放比例" + std::to_string(wanted) + "%时此纸张放不下一行数据,已改为" +
                            std::to_string(zoom) + "%。",
                        ui::MessageIcon::Information, ui::MessageButtons::Ok);
      },
      Qt::QueuedConnection);
  connect(m_pPrintWnd, &CPrintWnd::WholePageToggled, this, [this](bool wholePage) {
    static_cast<QPushButton*>(Control(kWholePage))
        ->setText(wholePage ? QStringLiteral("原样显示(&F)") : QStringLiteral("预览整页(&F)"));
  });
  if (job_.Preview) {
    const QRect client = rect();
    status_->setGeometry(client.left() + 15, client.bottom() - 15, client.width() - 15, 15);
    return true;
  }
  PrintDirectly();
  return false;
}

void CPrint3Dlg::PrintDirectly() {
  // No printer: the operator has been told, and there is nothing to print on.
  if (!m_pPrintWnd->Initialize()) return;
  RunPrint(true);
}

bool CPrint3Dlg::RunPrint(bool askSetup) {
  CBeginPrint range(job_, this);
  range.m_nPageCount = m_pDraw->m_nPages;
  range.m_pNotifyWnd = this;
  range.m_strTitle = m_pPrintWnd->TitleText();
  if (range.exec() != QDialog::Accepted) return false;
  if (askSetup) {
    job_.ActivePageSetup = range.m_nPageSetup == 0 ? 1 : 2;
    // The chosen setup is loaded before the pages are counted out.
    m_pPrintWnd->m_bNeedInit = true;
    if (!m_pPrintWnd->Initialize()) return true;
  }
  const PageRange pages =
      PrintDialogModel::RangeOf(range.m_nRange, range.m_nFromPage, range.m_nToPage,
                                m_pPrintWnd->m_nCurPage, m_pDraw->m_nPages);
  m_pPrintWnd->m_nFirstPage = std::max(0, pages.first);
  m_pPrintWnd->m_nLastPage = std::min(pages.last, m_pDraw->m_nPages - 1);
  m_pPrintWnd->m_nCopies = range.m_nCopies;

  CIsPrinting printing;
  printing.m_pOwner = this;
  printing.show();
  printing.repaint();
  // Only a run that printed every page marks the bill: a failed or cancelled one printed none.
  if (m_pPrintWnd->PrintPages([&printing] { printing.hide(); }) && job_.BillMode == 1)
    MarkBillPrinted();
  printing.hide();
  return true;
}

bool CPrint3Dlg::MarkBillPrinted() {
  const std::optional<Variant> answer = client::AskServer<IBillTable>(
      "Billcore.BillTable",
      [&](IBillTable& bills) { return bills.SetCheckUNAID(job_.TableID, job_.BillID, 0); },
      client::CreationFailure::Text("创建中间层失败!"));
  // Billcore answers 0 once the mark is stored; anything else leaves the bill unmarked.
  if (answer != Variant::Int(0)) return false;
  job_.IsDaYin = 1;
  return true;
}

void CPrint3Dlg::LayOutButtonBar() {
  const int right = m_pPrintWnd ? m_pPrintWnd->geometry().right() : width() - 3;
  // From x 2 to the right edge of the page view: its raised border shows on both sides.
  Control(kButtonFrame)->setGeometry(2, 0, right - 2, 40);
  const auto places = PrintDialogModel::ButtonBar(right);
  for (int k = 0; k < PrintDialogModel::kButtonCount; ++k) {
    const Rect& r = places[k];
    Control(PrintDialogModel::kButtonTips[k].id)->setGeometry(r.left, r.top, r.Width(), r.Height());
  }
  // The zoom box takes the place left of the first button.
  const Rect& first = places[0];
  const int gap = first.left - PrintDialogModel::kButtonWidth;
  zoom_->setGeometry(gap / 2, first.top, PrintDialogModel::kButtonWidth, first.Height());
}

void CPrint3Dlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!m_pPrintWnd) return;
  const QRect client = rect();
  m_pPrintWnd->setGeometry(client.adjusted(15, 55, 0, -20));
  status_->setGeometry(client.left() + 15, client.bottom() - 15, client.width() - 15, 15);
  LayOutButtonBar();
  m_pPrintWnd->UpdateLayout();
}

void CPrint3Dlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(Qt::black);
  const QRect outline = rect().adjusted(2, 49, -3, -20);
  painter.drawRect(outline.adjusted(0, 0, -1, -1));
}

void CPrint3Dlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape end the dialog at once, without the leaving question; Enter in the zoom box
  // takes the zoom shown there, and the preview stays.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (zoom_->hasFocus()) {
        OnZoom(zoom_->currentIndex());
        return;
      }
      accept();
      return;
    case Qt::Key_Escape:
      reject();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void CPrint3Dlg::closeEvent(QCloseEvent* event) {
  if (ui::ShowMessage(Caption(), "您真的要退出打印吗?", ui::MessageIcon::Question,
                      ui::MessageButtons::YesNo) != ui::MessageResult::Yes) {
    event->ignore();
    return;
  }
  event->accept();
  done(QDialog::Rejected);
}

bool CPrint3Dlg::event(QEvent* event) {
  if (event->type() == StatusTextEvent::kType) {
    OnStatusText(static_cast<StatusTextEvent*>(event)->controlId());
    return true;
  }
  if (event->type() == SetupAccessEvent::kType) {
    auto* request = static_cast<SetupAccessEvent*>(event);
    OnSetupAccessButton(request->buttonId());
    if (request->sender()) request->sender()->reject();
    return true;
  }
  if (event->type() == DisableNavEvent::kType) {
    const int id = static_cast<DisableNavEvent*>(event)->buttonId();
    if (id == kPreviousPage || id == kNextPage) Control(id)->setEnabled(false);
    return true;
  }
  if (event->type() == CancelPrintEvent::kType) {
    if (m_pPrintWnd) m_pPrintWnd->m_bCancel = true;
    return true;
  }
  return QDialog::event(event);
}

bool CPrint3Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    int id = 0;
    if (event->type() == QEvent::Enter) {
      for (const auto& [controlId, control] : controls_)
        if (control == watched) id = controlId;
      if (m_pPrintWnd && (watched == m_pPrintWnd || watched == m_pPrintWnd->viewport()))
        id = CPrintWnd::kControlId;
    }
    OnStatusText(id);
  }
  return QDialog::eventFilter(watched, event);
}

void CPrint3Dlg::OnStatusText(int controlId) {
  statusControl_ = controlId;
  if (m_pPrintWnd)
    zoom_->setCurrentIndex(zoom_->findText(QString::number(m_pPrintWnd->m_nZoom) + "%"));
  std::string pageLine;
  if (m_pPrintWnd && m_pDraw)
    pageLine = PreviewGeometry::PageLine(m_pPrintWnd->m_nCurPage, m_pDraw->m_nPages,
                                         m_pPrintWnd->PaperWidthHundredths(),
                                         m_pPrintWnd->PaperHeightHundredths());
  const QString text = QString::fromStdString(PrintDialogModel::StatusText(controlId, pageLine));
  if (status_->text() != text) status_->setText(text);
}

}  // namespace koval::pressroom
