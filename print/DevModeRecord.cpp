/*
 * Reads and writes the settings of a printer block in place, in one 148-byte string at fixed
 * offsets, and carries them to and from a QPrinter. The string has that length from construction
 * on, and the offsets rely on it. FromPrinter sets the field bits for what it stores; ApplyTo and
 * HasUsablePaper test a bit before using its value, while the single setters leave the bits alone.
 */
#include "print/DevModeRecord.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

#include "print/RecordBytes.h"

namespace koval::pressroom {
namespace {

constexpr size_t kSpecVersionOffset = 32;
constexpr size_t kSizeOffset = 36;
constexpr size_t kFieldsOffset = 40;
constexpr size_t kOrientationOffset = 44;
constexpr size_t kPaperSizeOffset = 46;
constexpr size_t kPaperLengthOffset = 48;
constexpr size_t kPaperWidthOffset = 50;
constexpr size_t kCopiesOffset = 54;
constexpr int16_t kSpecVersion = 0x0401;
constexpr int16_t kFullRecordSize = 156;  // the platform's record; the file keeps its front

// Rounds instead of cutting, so 209.97 mm becomes 2100 and not 2099. The result has to fit 16
// bits, which allows up to 3276.7 mm.
int16_t TenthsOfMillimetre(qreal millimetres) {
  return static_cast<int16_t>(std::lround(millimetres * 10));
}

}  // namespace

DevModeRecord::DevModeRecord() : bytes_(kSize, '\0') {
  PutInt16(bytes_, kSpecVersionOffset, kSpecVersion);
  // The stored size is that of the full record, 156, and not the 148 bytes held here.
  PutInt16(bytes_, kSizeOffset, kFullRecordSize);
}

DevModeRecord DevModeRecord::FromBytes(std::string_view bytes) {
  if (bytes.size() < kSize) throw std::invalid_argument("a printer block needs 148 bytes");
  DevModeRecord record;
  record.bytes_.assign(bytes.substr(0, kSize));
  return record;
}

std::string DevModeRecord::DeviceName() const {
  return GetGbkText(std::string_view(bytes_).substr(0, kDeviceNameSize));
}
void DevModeRecord::SetDeviceName(std::string_view utf8) {
  PutGbkText(bytes_.data(), kDeviceNameSize, utf8);
}
uint32_t DevModeRecord::Fields() const {
  return static_cast<uint32_t>(GetInt32(bytes_, kFieldsOffset));
}
void DevModeRecord::SetFields(uint32_t fields) {
  PutInt32(bytes_, kFieldsOffset, static_cast<int32_t>(fields));
}
int16_t DevModeRecord::Orientation() const {
  return GetInt16(bytes_, kOrientationOffset);
}
void DevModeRecord::SetOrientation(int16_t v) {
  PutInt16(bytes_, kOrientationOffset, v);
}
int16_t DevModeRecord::PaperSize() const {
  return GetInt16(bytes_, kPaperSizeOffset);
}
void DevModeRecord::SetPaperSize(int16_t v) {
  PutInt16(bytes_, kPaperSizeOffset, v);
}
int16_t DevModeRecord::PaperLength() const {
  return GetInt16(bytes_, kPaperLengthOffset);
}
void DevModeRecord::SetPaperLength(int16_t v) {
  PutInt16(bytes_, kPaperLengthOffset, v);
}
int16_t DevModeRecord::PaperWidth() const {
  return GetInt16(bytes_, kPaperWidthOffset);
}
void DevModeRecord::SetPaperWidth(int16_t v) {
  PutInt16(bytes_, kPaperWidthOffset, v);
}
int16_t DevModeRecord::Copies() const {
  return GetInt16(bytes_, kCopiesOffset);
}
void DevModeRecord::SetCopies(int16_t v) {
  PutInt16(bytes_, kCopiesOffset, v);
}

DevModeRecord DevModeRecord::FromPrinter(const QPrinter& printer) {
  DevModeRecord record;
  record.SetDeviceName(printer.printerName().toStdString());
  QPageLayout layout = printer.pageLayout();
  record.SetOrientation(layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait);
  // Qt gives the page size in portrait whatever the orientation: A4 in landscape is stored as
  // paper 9, width 2100, length 2970 and orientation 2.
  QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
  int windowsId = layout.pageSize().windowsId();
  // A size without a Windows number is marked as user paper. Width and length are stored for
  // either kind, so ApplyTo can fall back on them.
  record.SetPaperSize(windowsId > 0 ? static_cast<int16_t>(windowsId) : kUserPaper);
  record.SetPaperWidth(TenthsOfMillimetre(size.width()));
  record.SetPaperLength(TenthsOfMillimetre(size.height()));
  record.SetCopies(static_cast<int16_t>(printer.copyCount()));
  record.SetFields(kOrientationField | kPaperSizeField | kPaperLengthField | kPaperWidthField |
                   kCopiesField);
  return record;
}

// Chooses as ApplyTo does: a paper number Qt knows wins, and without both the length and width
// bits the printer keeps its own paper. Otherwise each side needs 50 mm, so user paper 2100 wide
// and 300 long gives false. ApplyTo itself takes any positive size, so the limit holds only where
// a caller asks here.
bool DevModeRecord::HasUsablePaper() const {
  const uint32_t fields = Fields();
  if ((fields & kPaperSizeField) && PaperSize() != kUserPaper &&
      QPageSize::id(PaperSize()) != QPageSize::Custom)
    return true;
  if (!(fields & kPaperLengthField) || !(fields & kPaperWidthField)) return true;
  return PaperLength() >= kSmallestPaper && PaperWidth() >= kSmallestPaper;
}

void DevModeRecord::ApplyTo(QPrinter& printer) const {
  // The printer is chosen first, so that paper, orientation and copies go to that one; an empty
  // name keeps the current printer.
  if (std::string name = DeviceName(); !name.empty())
    printer.setPrinterName(QString::fromStdString(name));
  uint32_t fields = Fields();
  bool byLengthAndWidth = (fields & kPaperLengthField) && (fields & kPaperWidthField) &&
                          PaperLength() > 0 && PaperWidth() > 0;
  if ((fields & kPaperSizeField) && PaperSize() != kUserPaper &&
      QPageSize::id(PaperSize()) != QPageSize::Custom) {
    printer.setPageSize(QPageSize(QPageSize::id(PaperSize())));
  } else if (byLengthAndWidth) {
    printer.setPageSize(
        QPageSize(QSizeF(PaperWidth() / 10.0, PaperLength() / 10.0), QPageSize::Millimeter));
  }
  if (fields & kOrientationField)
    printer.setPageOrientation(Orientation() == kLandscape ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
  if ((fields & kCopiesField) && Copies() > 0) printer.setCopyCount(Copies());
}

}  // namespace koval::pressroom
