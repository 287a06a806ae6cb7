#pragma once
// The printers of this workstation, as the print window sees them: the system's printers and,
// when KOVAL_PDF_PRINTER names a file, a stand-in printer "Koval PDF" that writes every document
// to that file (a workstation without a printer, and the tests, print through it). A printer is
// described by its settings block (DevModeRecord: name, paper, orientation), from which the
// printer itself is made.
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

 private:
  static std::string PdfOutputFile();
};

}  // namespace koval::pressroom
