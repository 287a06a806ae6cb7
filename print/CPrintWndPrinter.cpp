// The preview window's printer: finding it, its settings file, loading the page setup it prints
// with, and the print run.
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <fstream>

#include "platform/ui/MessageHook.h"
#include "print/CPrintWnd.h"
#include "print/PrinterStation.h"
#include "print/SetupFiles.h"

namespace koval::pressroom {
namespace {

constexpr const char* kNoDevMode = "GetDevMode failed.";
constexpr const char* kNoPrinter = "您的计算机并没有安装打印机,请先安装打印机!";
// The name a workstation without a default printer gives.
constexpr const char* kNoDefaultPrinter = "defaulte";

bool Opens(const std::string& path) {
  return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

}  // namespace

bool CPrintWnd::Initialize() {
  if (!m_pDraw) return false;
  std::optional<DevModeRecord> settings = PrinterStation::DefaultPrinterSettings();
  if (!settings) {
    Tell(kNoDevMode);
    return false;
  }
  m_devMode = *settings;
  m_savedDevMode = m_devMode;
  LoadPrinterSettings(2);
  if (!PrinterStation::MakePrinter(m_devMode)) {
    settings = PrinterStation::DefaultPrinterSettings();
    if (!settings) {
      Tell(kNoDevMode);
      return false;
    }
    m_devMode = *settings;
  }
  std::unique_ptr<QPrinter> printer = PrinterStation::MakePrinter(m_devMode);
  m_savedDevMode = m_devMode;
  if (!printer) {
    Tell(kNoPrinter);
    return false;
  }
  m_printer = std::move(printer);

  const bool first = job_.Preview != 0 || job_.ActivePageSetup == 1;
  if (!LoadStoredSetup(first)) {
    Measure();
    m_nZoom = 100;
    m_rcPage = {0, 0, m_measures.PageWidth(), m_measures.PageHeight()};
    m_pDraw->m_rcPage = m_rcPage;
    m_pDraw->LoadSettings(0, "");
  }
  m_pDraw->PrepareJob();
  m_bNeedInit = false;
  initFailed_ = false;
  UpdateLayout();
  return true;
}

bool CPrintWnd::LoadStoredSetup(bool first) {
  if (!Opens(WithExtension(m_strSettingsPath, first ? "sty" : "ssy"))) return false;
  // Loading for the preview does not change which setup the job saves into.
  const int active = job_.ActivePageSetup;
  m_pDraw->m_strSettingsPath = m_strSettingsPath;
  m_pDraw->LoadSettings(first ? 1 : 4, "");
  if (!Opens(WithExtension(m_strSettingsPath, first ? "mov" : "mmv")))
    m_pDraw->m_noteOffsets = NoteOffsetRecord{};
  job_.ActivePageSetup = active;
  return true;
}

void CPrintWnd::LoadPrinterSettings(int mode) {
  std::string bytes = m_devMode.Bytes();
  if (mode != 2 || !ReadFileFront(PrinterSettingsPath(m_strSettingsPath), bytes)) {
    m_devMode = m_savedDevMode;
    return;
  }
  m_devMode = DevModeRecord::FromBytes(bytes);
  const std::vector<std::string> printers = PrinterStation::InstalledPrinters();
  if (printers.empty()) {
    ui::ShowMessage("打印", kNoPrinter, ui::MessageIcon::Warning);
    return;
  }
  if (std::find(printers.begin(), printers.end(), m_devMode.DeviceName()) != printers.end()) return;
  // The printer of the file is gone: the default printer with the file's paper.
  const std::string fallback = PrinterStation::DefaultPrinterName();
  m_devMode.SetDeviceName(fallback.empty() ? kNoDefaultPrinter : fallback);
}

bool CPrintWnd::SavePrinterSettings() {
  if (WriteFileBytes(PrinterSettingsPath(m_strSettingsPath), m_devMode.Bytes())) return true;
  Tell("保存设置失败!");
  return false;
}

void CPrintWnd::PrintPages() {
  if (m_bNeedInit && !Initialize()) return;
  RenderPages(false);
}

void CPrintWnd::PrintRange() {
  if (!m_printer) return;
  PrinterStation::ApplyPaper(m_devMode, *m_printer);
  Measure();
  // The page is printed where the paper's printable area starts; the preview's place on the
  // screen has nothing to do with the paper.
  const Rect page{0, 0, m_measures.PageWidth() * 100 / m_nZoom,
                  m_measures.PageHeight() * 100 / m_nZoom};
  m_rcDrawn = page;
  m_bCancel = false;
  m_printer->setDocName(QString::fromStdString("[" + TitleText() + "] -- 打印"));
  QPainter painter;
  if (!painter.begin(m_printer.get())) return;
  DeviceContext dc(painter);
  const Mapping mapping = PreviewGeometry::PrinterMapping(m_measures, m_nZoom);
  bool firstSheet = true;
  for (int copy = 1; copy <= m_nCopies; ++copy) {
    for (int pageIndex = m_nFirstPage; pageIndex <= m_nLastPage; ++pageIndex) {
      if (!firstSheet) m_printer->newPage();
      firstSheet = false;
      PaintLog* log = nullptr;
      if (printedPages_) log = &printedPages_->emplace_back();
      dc.SetRecorder(log);
      dc.SetMapping(mapping.windowX, mapping.windowY, mapping.viewportX, mapping.viewportY);
      m_pDraw->SelectPage(pageIndex);
      m_pDraw->DrawPage(dc, pageIndex, page.left, page.top, page.right, page.bottom, false);
      // The printing dialog's cancel button is heard between pages.
      QCoreApplication::processEvents();
      if (m_bCancel) {
        m_printer->abort();
        return;
      }
    }
  }
  painter.end();
}

}  // namespace koval::pressroom
