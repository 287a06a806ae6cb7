// The preview window's state, layout and painting.
#include "print/CPrintWnd.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/ui/MessageHook.h"
#include "print/PrinterStation.h"
#include "print/SetupFiles.h"
#include "print/SetupLimits.h"

namespace koval::pressroom {
namespace {

constexpr int kShadow = 4;

}  // namespace

CPrintWnd::CPrintWnd(PrintJob& job) : job_(job) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::ArrowCursor);
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Window, Qt::gray);
  viewport()->setPalette(palette);
}

CPrintWnd::~CPrintWnd() = default;

bool CPrintWnd::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setObjectName(QString::number(id));
  setGeometry(rect);
  m_bNeedInit = true;
  m_bWholePage = false;
  m_bCancel = false;
  m_nZoom = 100;
  m_nCurPage = 0;
  m_nFirstPage = 0;
  m_nLastPage = -1;
  m_nDragStartX = m_nDragStartY = -1;
  m_bMoved = false;
  if (m_pDraw) m_pDraw->m_nPages = m_pDraw->m_nRowPages = 0;
  initFailed_ = false;
  show();
  return true;
}

std::string CPrintWnd::TitleText() const {
  if (m_pDraw && m_pDraw->m_page.customTitleOn) return m_pDraw->m_page.CustomTitle();
  return job_.Title;
}

void CPrintWnd::Tell(const std::string& text, ui::MessageIcon icon) const {
  ui::ShowMessage(TitleText() + "打印", text, icon);
}

void CPrintWnd::Measure() {
  m_measures.screenDpiX = viewport()->logicalDpiX();
  m_measures.screenDpiY = viewport()->logicalDpiY();
  // The drawer's logical unit is a screen pixel at 100 %: its sizes in points follow from it.
  if (m_pDraw) m_pDraw->m_nUnitsPerInch = m_measures.screenDpiY;
  if (!m_printer) return;
  const QRect printable = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
  m_measures.printerWidth = printable.width();
  m_measures.printerHeight = printable.height();
  m_measures.printerDpiX = m_printer->resolution();
  m_measures.printerDpiY = m_printer->resolution();
}

int CPrintWnd::PaperWidthHundredths() const {
  if (!m_printer) return 0;
  return static_cast<int>(m_printer->pageLayout().fullRect(QPageLayout::Millimeter).width() * 100 +
                          0.5);
}

int CPrintWnd::PaperHeightHundredths() const {
  if (!m_printer) return 0;
  return static_cast<int>(m_printer->pageLayout().fullRect(QPageLayout::Millimeter).height() * 100 +
                          0.5);
}

void CPrintWnd::UpdateLayout() {
  if (!m_pDraw) return;
  if (m_printer) PrinterStation::ApplyPaper(m_devMode, *m_printer);
  Measure();
  // A zoom of 0 or less (a damaged setup file) is shown at 100 %.
  m_nZoom = m_pDraw->m_page.zoomPercent > 0 ? m_pDraw->m_page.zoomPercent : 100;
  if (!PlacePage()) return;
  // The pages as this paper and zoom take them: columns that do not fit go onto further sheets.
  m_pDraw->TakePaper(m_rcPage);
  // Where the bands above and below the table leave a form no row on this paper, nothing of the
  // bill would print: the zoom steps down to the largest that holds one, and the setup keeps it.
  // A drawer whose form holds no row at any zoom keeps the zoom asked.
  const int wanted = m_nZoom;
  while (!m_pDraw->HoldsARow() && m_nZoom > SetupLimits::kZoom.lowest) {
    m_nZoom = std::max(SetupLimits::kZoom.lowest, (m_nZoom - 1) / 10 * 10);
    m_pDraw->m_page.zoomPercent = m_nZoom;
    if (!PlacePage()) return;
    m_pDraw->TakePaper(m_rcPage);
  }
  if (!m_pDraw->HoldsARow() && m_nZoom != wanted) {
    m_nZoom = m_pDraw->m_page.zoomPercent = wanted;
    if (!PlacePage()) return;
    m_pDraw->TakePaper(m_rcPage);
  }
  if (m_nZoom != wanted) emit ZoomLimited(wanted, m_nZoom);
  const int width = m_rcPage.Width();
  horizontalScrollBar()->setSingleStep(std::max(1, width / 20));
  verticalScrollBar()->setSingleStep(std::max(1, (width + 19) / 20));
  horizontalScrollBar()->setPageStep(std::max(1, width / 2));
  verticalScrollBar()->setPageStep(std::max(1, width / 2));
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  viewport()->update();
  emit LaidOut();
}

bool CPrintWnd::PlacePage() {
  const QSize client = viewport()->size();
  std::optional<PreviewLayout> layout =
      m_bWholePage
          ? PreviewGeometry::WholePage(m_measures, m_nZoom, client.width(), client.height())
          : PreviewGeometry::Normal(m_measures, m_nZoom, client.width(), client.height());
  if (!layout) return false;
  m_rcPage = layout->page;
  horizontalScrollBar()->setRange(0, layout->horizontalRange);
  verticalScrollBar()->setRange(0, layout->verticalRange);
  return true;
}

bool CPrintWnd::viewportEvent(QEvent* event) {
  // The room changes when a scroll bar comes or goes after a layout, too: the page is placed
  // in the middle of the room it has now.
  if (event->type() == QEvent::Resize && !m_bNeedInit && m_pDraw) PlacePage();
  return QAbstractScrollArea::viewportEvent(event);
}

void CPrintWnd::ToggleWholePage() {
  m_bWholePage = !m_bWholePage;
  emit WholePageToggled(m_bWholePage);
  UpdateLayout();
}

void CPrintWnd::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  if (m_bNeedInit) ScheduleInitialize();
}

void CPrintWnd::ScheduleInitialize() {
  // A window that found no printer is not asked again at every paint: that would tell the
  // operator the same thing for ever. A print run tries again. While the start runs, a message it
  // shows lets the window paint again: that paint waits for the start under way instead of
  // starting another one (and its message) inside the first.
  if (initScheduled_ || initFailed_) return;
  initScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    if (m_bNeedInit && !Initialize()) initFailed_ = true;
    initScheduled_ = false;
    viewport()->update();
  });
}

void CPrintWnd::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // The paper lies on the grey desk of the preview, its shadow to the lower right.
  painter.fillRect(viewport()->rect(), viewport()->palette().color(QPalette::Window));
  if (m_bNeedInit) {
    ScheduleInitialize();
    return;
  }
  if (!m_pDraw) return;
  m_rcDrawn = PreviewGeometry::Scrolled(m_rcPage, horizontalScrollBar()->value(),
                                        verticalScrollBar()->value(), m_nZoom);
  RenderPages(true, &painter);
  painter.resetTransform();
  DrawTrackingLine(painter);
  SaveSnapshot();
  m_savedDevMode = m_devMode;
  if (QWidget* parent = parentWidget()) {
    const QString caption = QString::fromStdString("[" + TitleText() + "] -- 打印");
    if (parent->windowTitle() != caption) parent->setWindowTitle(caption);
  }
}

void CPrintWnd::SaveSnapshot() {
  // Only a changed setup is written again, and quietly: a paint must never ask anything.
  std::string image = m_pDraw->SetupFileImage();
  if (image == lastSnapshot_) return;
  if (WriteFileBytes(SnapshotPath(m_strSettingsPath), image)) lastSnapshot_ = std::move(image);
}

void CPrintWnd::ApplyMapping(DeviceContext& dc) const {
  const QSize client = viewport()->size();
  const Mapping m = m_bWholePage ? PreviewGeometry::WholePageMapping(
                                       m_measures, m_nZoom, client.width(), client.height())
                                 : PreviewGeometry::NormalMapping(m_measures, m_nZoom);
  dc.SetMapping(m.windowX, m.windowY, m.viewportX, m.viewportY);
}

void CPrintWnd::scrollContentsBy(int, int) {
  viewport()->update();
}

void CPrintWnd::RenderPages(bool preview, QPainter* painter) {
  if (!m_pDraw) return;
  if (!preview) {
    PrintRange();
    return;
  }
  DeviceContext dc(*painter);
  ApplyMapping(dc);
  const Rect& r = m_rcDrawn;
  painter->fillRect(QRect(r.right, r.top + kShadow, kShadow, r.Height()), Qt::black);
  painter->fillRect(QRect(r.left + kShadow, r.bottom, r.Width(), kShadow), Qt::black);
  painter->setPen(Qt::black);
  painter->setBrush(Qt::white);
  painter->drawRect(r.left, r.top, r.Width(), r.Height());
  m_pDraw->SelectPage(m_nCurPage);
  if (!m_pDraw->FitsPage(r)) return;
  if (!m_pDraw->DrawPage(dc, m_nCurPage, r.left, r.top, r.right, r.bottom, !m_bWholePage)) {
    m_nCurPage = 0;
    UpdateLayout();
  }
}

}  // namespace koval::pressroom
