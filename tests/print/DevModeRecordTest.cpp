/*
 * Holds the record to two promises: named fields live at fixed places in its 148 bytes while the
 * rest survives, and paper settings pass between it and a QPrinter. One test writes fields over
 * random bytes and looks at raw offsets. The other takes a record from one printer and applies it,
 * by way of its bytes, to another.
 */
#include "print/DevModeRecord.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <random>

#include "print/RecordBytes.h"

namespace koval::pressroom {
namespace {

TEST(DevModeRecord, KeepsAll148BytesAndNamesItsFields) {
  std::mt19937 random(7);
  // Eight bytes longer than the record, so the comparison below also shows the surplus being cut
  // off.
  std::string bytes(DevModeRecord::kSize + 8, '\0');
  // Random filler from a fixed seed repeats on each run and lets a write outside a field show.
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  DevModeRecord record = DevModeRecord::FromBytes(bytes);
  EXPECT_EQ(record.Bytes(), bytes.substr(0, 148));

  record.SetDeviceName("财务室打印机");
  record.SetOrientation(DevModeRecord::kLandscape);
  record.SetPaperSize(9);
  record.SetPaperLength(2970);
  record.SetPaperWidth(2100);
  record.SetCopies(2);
  const std::string& written = record.Bytes();
  // Six characters take two GBK bytes each, 12 in all; the zero after them ends the name ahead of
  // the old filler.
  EXPECT_EQ(written.substr(0, 13),
            std::string("\xB2\xC6\xCE\xF1\xCA\xD2\xB4\xF2\xD3\xA1\xBB\xFA\0", 13));
  EXPECT_EQ(GetInt16(written, 44), 2);
  EXPECT_EQ(GetInt16(written, 46), 9);
  EXPECT_EQ(GetInt16(written, 48), 2970);
  EXPECT_EQ(GetInt16(written, 50), 2100);
  EXPECT_EQ(GetInt16(written, 54), 2);
  EXPECT_EQ(record.DeviceName(), "财务室打印机");
  // Everything the setters do not touch stays as it was found.
  EXPECT_EQ(written.substr(32, 12), bytes.substr(32, 12));
  EXPECT_EQ(written.substr(52, 2), bytes.substr(52, 2));
  EXPECT_EQ(written.substr(56), bytes.substr(56, 148 - 56));
}

TEST(DevModeRecord, PaperAndOrientationToAndFromAPrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  const DevModeRecord record = DevModeRecord::FromPrinter(printer);
  EXPECT_EQ(record.PaperSize(), 9);
  EXPECT_EQ(record.Orientation(), DevModeRecord::kLandscape);
  // Tenths of a millimetre of the upright sheet: landscape does not swap width and length.
  EXPECT_EQ(record.PaperWidth(), 2100);
  EXPECT_EQ(record.PaperLength(), 2970);

  QPrinter other(QPrinter::HighResolution);
  other.setOutputFormat(QPrinter::PdfFormat);
  other.setPageSize(QPageSize(QPageSize::Letter));
  DevModeRecord::FromBytes(record.Bytes()).ApplyTo(other);
  EXPECT_EQ(other.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(other.pageLayout().orientation(), QPageLayout::Landscape);

  // With kUserPaper the two lengths decide the sheet, so 2410 becomes 241.0 mm.
  DevModeRecord custom = record;
  custom.SetPaperSize(DevModeRecord::kUserPaper);
  custom.SetPaperWidth(2410);
  custom.SetPaperLength(1400);
  custom.SetOrientation(DevModeRecord::kPortrait);
  custom.ApplyTo(other);
  const QSizeF size = other.pageLayout().pageSize().size(QPageSize::Millimeter);
  EXPECT_NEAR(size.width(), 241.0, 0.5);
  EXPECT_NEAR(size.height(), 140.0, 0.5);
}

}  // namespace
}  // namespace koval::pressroom
