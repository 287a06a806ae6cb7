/*
 * Lists the workstation's printers, picks the default and converts between a settings block and a
 * live QPrinter. The PDF printer is not known to the system; it exists as a reserved name added to
 * the list, and the environment variable, read afresh on each call, decides whether it is offered
 * and where it writes. A printer is made from its settings first, and PrepareDocument then gives
 * it an output file before each document starts.
 */
#include "print/PrinterStation.h"

#include <QDateTime>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/registry/Registry.h"
#include "print/SetupFiles.h"

namespace koval::pressroom {

PrinterStation::PdfPrinter PrinterStation::PdfPrinterKind() {
  const char* file = std::getenv(kPdfPrinterVariable);
  if (!file) return PdfPrinter::FilePerDocument;
  return *file ? PdfPrinter::FixedFile : PdfPrinter::None;
}

std::string PrinterStation::PdfFolder() {
  std::optional<std::string> install = registry::GetValue(registry::kProductKey, "FilePath");
  std::error_code ec;
  // The error_code form makes a failed lookup count as "no such folder" instead of throwing. The
  // folder returned need not exist yet; PrepareDocument creates it.
  if (install && std::filesystem::is_directory(*install, ec))
    return (std::filesystem::path(*install) / "Pelmarix" / "PrintFiles").string();
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

std::vector<std::string> PrinterStation::InstalledPrinters() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    names.push_back(name.toStdString());
  if (PdfPrinterKind() != PdfPrinter::None) names.emplace_back(kPdfPrinterName);
  return names;
}

// Falls back in steps: the system's default, then the first system printer, then the PDF printer.
// The PDF printer is therefore chosen only where the system names no printer at all.
std::string PrinterStation::DefaultPrinterName() {
  std::string name = QPrinterInfo::defaultPrinterName().toStdString();
  const QStringList system = QPrinterInfo::availablePrinterNames();
  if (name.empty() && !system.isEmpty()) name = system.front().toStdString();
  if (name.empty() && PdfPrinterKind() != PdfPrinter::None) name = kPdfPrinterName;
  return name;
}

std::string PrinterStation::PrepareDocument(QPrinter& printer, const std::string& title) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return "";
  if (PdfPrinterKind() != PdfPrinter::FilePerDocument) return "";
  const std::filesystem::path folder = PdfFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string stem = SafeFileName(title) + "_" +
                           QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss").toStdString();
  std::filesystem::path file = folder / (stem + ".pdf");
  // The time stamp has whole seconds, so two documents of one title can collide; the second then
  // becomes "..._2.pdf" and the earlier file is kept.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = folder / (stem + "_" + std::to_string(n) + ".pdf");
  printer.setOutputFileName(QString::fromStdString(file.string()));
  return file.string();
}

std::optional<DevModeRecord> PrinterStation::DefaultPrinterSettings() {
  const std::string name = DefaultPrinterName();
  if (name.empty()) return std::nullopt;
  DevModeRecord settings;
  settings.SetDeviceName(name);
  // Handled apart from MakePrinter, which would apply the paper of a settings block that holds
  // nothing but a name so far.
  if (name == kPdfPrinterName) {
    // The stand-in's own defaults: A4, upright.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    return SettingsOf(printer);
  }
  std::unique_ptr<QPrinter> printer = MakePrinter(settings);
  if (!printer) return std::nullopt;
  return SettingsOf(*printer);
}

std::unique_ptr<QPrinter> PrinterStation::MakePrinter(const DevModeRecord& settings) {
  const std::string name = settings.DeviceName();
  const std::vector<std::string> installed = InstalledPrinters();
  // MakePrinter serves only names that InstalledPrinters lists now, so settings kept for a printer
  // since removed give null, and callers must test for it.
  if (name.empty() || std::find(installed.begin(), installed.end(), name) == installed.end())
    return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (name == kPdfPrinterName) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The PDF printer is listed only when the variable is unset or not empty, so a value found
    // here names a file. When unset, the file name is left to PrepareDocument.
    if (const char* file = std::getenv(kPdfPrinterVariable))
      printer->setOutputFileName(QString::fromUtf8(file));
  } else {
    printer->setPrinterName(QString::fromStdString(name));
  }
  ApplyPaper(settings, *printer);
  return printer;
}

void PrinterStation::ApplyPaper(const DevModeRecord& settings, QPrinter& printer) {
  DevModeRecord paper = settings;
  // The name is blanked on a copy, so only the paper and orientation are applied and the caller's
  // settings keep their device.
  paper.SetDeviceName("");
  paper.ApplyTo(printer);
}

DevModeRecord PrinterStation::SettingsOf(const QPrinter& printer) {
  DevModeRecord settings = DevModeRecord::FromPrinter(printer);
  // Any PDF output is given the reserved name, which lets MakePrinter find the same printer again
  // from these settings.
  if (printer.outputFormat() == QPrinter::PdfFormat) settings.SetDeviceName(kPdfPrinterName);
  return settings;
}

}  // namespace koval::pressroom
