#include "print/PrinterStation.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>

namespace koval::pressroom {

std::string PrinterStation::PdfOutputFile() {
  const char* file = std::getenv(kPdfPrinterVariable);
  return file ? file : "";
}

std::vector<std::string> PrinterStation::InstalledPrinters() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    names.push_back(name.toStdString());
  if (!PdfOutputFile().empty()) names.emplace_back(kPdfPrinterName);
  return names;
}

std::string PrinterStation::DefaultPrinterName() {
  std::string name = QPrinterInfo::defaultPrinterName().toStdString();
  if (name.empty() && !PdfOutputFile().empty()) name = kPdfPrinterName;
  return name;
}

std::optional<DevModeRecord> PrinterStation::DefaultPrinterSettings() {
  const std::string name = DefaultPrinterName();
  if (name.empty()) return std::nullopt;
  DevModeRecord settings;
  settings.SetDeviceName(name);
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
  if (name.empty() || std::find(installed.begin(), installed.end(), name) == installed.end())
    return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (name == kPdfPrinterName) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(PdfOutputFile()));
  } else {
    printer->setPrinterName(QString::fromStdString(name));
  }
  ApplyPaper(settings, *printer);
  return printer;
}

void PrinterStation::ApplyPaper(const DevModeRecord& settings, QPrinter& printer) {
  DevModeRecord paper = settings;
  paper.SetDeviceName("");
  paper.ApplyTo(printer);
}

DevModeRecord PrinterStation::SettingsOf(const QPrinter& printer) {
  DevModeRecord settings = DevModeRecord::FromPrinter(printer);
  if (printer.outputFormat() == QPrinter::PdfFormat) settings.SetDeviceName(kPdfPrinterName);
  return settings;
}

}  // namespace koval::pressroom
