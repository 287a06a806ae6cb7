// The preview window's printer: finding it, its settings file, loading the page setup it prints
// with, and the print run.
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/ui/MessageHook.h"
#include "print/CPrintWnd.h"
#include "print/PrinterStation.h"
#include "print/SetupFiles.h"

namespace koval::pressroom {
namespace {

constexpr const char* kNoDevMode = "GetDevMode failed.";
constexpr const char* kNoPrinter = "您的计算机并没有安装打印机,请先安装打印机!";
constexpr const char* kPrintFailed = "打印失败,请检查打印机!";
// The name a workstation without a default printer gives.
constexpr const char* kNoDefaultPrinter = "defaulte";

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

  // A preview starts from the first setup; leaving it saving goes into the setup it shows.
  const bool first = job_.Preview != 0 || job_.ActivePageSetup == 1;
  if (!LoadStoredSetup(first)) {
    Measure();
    m_nZoom = 100;
    m_rcPage = {0, 0, m_measures.PageWidth(), m_measures.PageHeight()};
    m_pDraw->m_rcPage = m_rcPage;
    m_pDraw->LoadSettings(0, "");
  }
  job_.ActivePageSetup = first ? 1 : 2;
  m_pDraw->PrepareJob();
  m_bNeedInit = false;
  initFailed_ = false;
  UpdateLayout();
  return true;
}

bool CPrintWnd::LoadStoredSetup(bool first) {
  m_pDraw->m_strSettingsPath = m_strSettingsPath;
  switch (m_pDraw->LoadStoredSetup(first ? 1 : 2)) {
    case CDraw::StoredSetup::Whole:
      return true;
    case CDraw::StoredSetup::WithoutCompanion:
      m_pDraw->m_noteOffsets = NoteOffsetRecord{};
      return true;
    default:
      return false;
  }
}

void CPrintWnd::LoadPrinterSettings(int mode) {
  const std::string path = PrinterSettingsPath(m_strSettingsPath);
  RecordFile file;
  if (mode == 2) file = ReadRecordFile(path, DevModeRecord::kSize);
  std::optional<DevModeRecord> stored;
  if (file.state == RecordFileState::Read) stored = DevModeRecord::FromBytes(file.bytes);
  // A damaged file is named once; a print run that reloads it refuses it quietly.
  if ((file.state == RecordFileState::Malformed || (stored && !stored->HasUsablePaper())) &&
      refusedFiles_.FirstTime(path))
    Tell("打印机设置文件已损坏,不能使用:\n" + path);
  if (!stored || !stored->HasUsablePaper()) {
    m_devMode = m_savedDevMode;
    return;
  }
  m_devMode = *stored;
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

bool CPrintWnd::PrintPages(const std::function<void()>& ended) {
  if (m_bNeedInit && !Initialize()) return false;
  return PrintRange(ended);
}

bool CPrintWnd::PrintRange(const std::function<void()>& ended) {
  if (!m_printer || !m_pDraw) return false;
  // What shows while the pages print goes before the operator reads how the run went.
  auto end = [&ended] {
    if (ended) ended();
  };
  PrinterStation::ApplyPaper(m_devMode, *m_printer);
  Measure();
  // The page is printed where the paper's printable area starts; the preview's place on the
  // screen has nothing to do with the paper.
  const Rect page{0, 0, m_measures.PageWidth() * 100 / m_nZoom,
                  m_measures.PageHeight() * 100 / m_nZoom};
  m_rcDrawn = page;
  m_bCancel = false;
  m_printer->setDocName(QString::fromStdString("[" + TitleText() + "] -- 打印"));
  const std::string pdfFile = PrinterStation::PrepareDocument(*m_printer, TitleText());
  QPainter painter;
  if (!painter.begin(m_printer.get())) {
    end();
    Tell(kPrintFailed);
    return false;
  }
  DeviceContext dc(painter);
  const Mapping mapping = PreviewGeometry::PrinterMapping(m_measures, m_nZoom);
  bool firstSheet = true;
  for (int copy = 1; copy <= m_nCopies; ++copy) {
    for (int pageIndex = m_nFirstPage; pageIndex <= m_nLastPage; ++pageIndex) {
      if (!firstSheet && !m_printer->newPage()) {
        painter.end();
        end();
        Tell(kPrintFailed);
        return false;
      }
      firstSheet = false;
      PaintLog* log = nullptr;
      if (printedPages_) log = &printedPages_->emplace_back();
      dc.SetRecorder(log);
      dc.SetMapping(mapping.windowX, mapping.windowY, mapping.viewportX, mapping.viewportY);
      m_pDraw->SelectPage(pageIndex);
      m_pDraw->DrawPage(dc, pageIndex, page.left, page.top, page.right, page.bottom, false);
      // The printing dialog's cancel button is heard between pages; a cancelled document is
      // thrown away whole.
      QCoreApplication::processEvents();
      if (m_bCancel) {
        m_printer->abort();
        painter.end();
        if (!pdfFile.empty()) std::remove(pdfFile.c_str());
        end();
        return false;
      }
    }
  }
  const bool written = painter.end();
  end();
  if (!written) {
    Tell(kPrintFailed);
    return false;
  }
  if (!pdfFile.empty()) Tell("已打印到文件:\n" + pdfFile, ui::MessageIcon::Information);
  return true;
}

}  // namespace koval::pressroom
