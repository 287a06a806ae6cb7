#pragma once
// The printers of this workstation, as the print window sees them: the system's printers and the
// PDF printer "Koval PDF", which is the default where no system printer is configured. The PDF
// printer writes each document to a new file under the install folder's Pelmarix/PrintFiles
// (the user's documents folder without an install folder); KOVAL_PDF_PRINTER, when it names a
// file, makes it write every document to that file instead, and when set empty removes it. A
// printer is described by its settings block (DevModeRecord: name, paper, orientation), from
// which the printer itself is made.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/DevModeRecord.h"

class QPrinter;

namespace koval::pressroom {

class PrinterStation {
 public:
  static constexpr std::string_view kPdfPrinterName = "Koval PDF";
  static constexpr const char* kPdfPrinterVariable = "KOVAL_PDF_PRINTER";

  // Every installed printer's name.
  static std::vector<std::string> InstalledPrinters();
  // The default printer's name; empty when there is none.
  static std::string DefaultPrinterName();
  // The default printer's settings; nullopt when there is no default printer.
  static std::optional<DevModeRecord> DefaultPrinterSettings();
  // The printer the settings name, set up with their paper and orientation; null when no
  // installed printer has that name.
  static std::unique_ptr<QPrinter> MakePrinter(const DevModeRecord& settings);
  // The settings of a printer as it stands (after the page-setup dialog changed it).
  static DevModeRecord SettingsOf(const QPrinter& printer);
  // The paper and orientation of the settings on a printer already made; its device stays.
  static void ApplyPaper(const DevModeRecord& settings, QPrinter& printer);
  // Before a document is started: the PDF printer writing a file of its own per document gets
  // a new file named after the title; answers that file, or empty when the document goes to a
  // printer or to the file KOVAL_PDF_PRINTER names.
  static std::string PrepareDocument(QPrinter& printer, const std::string& title);

 private:
  enum class PdfPrinter { None, FixedFile, FilePerDocument };
  static PdfPrinter PdfPrinterKind();
  static std::string PdfFolder();
};

}  // namespace koval::pressroom
