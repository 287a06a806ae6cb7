#pragma once
// The printer block of a layout (its ".PRT" file): the first 148 bytes of the platform's printer
// settings record, device name first. Kept byte for byte; the fields the print window uses are
// named, and the record converts to and from a QPrinter's printer, paper and orientation.
#include <cstdint>
#include <string>
#include <string_view>

class QPrinter;

namespace koval::pressroom {

class DevModeRecord {
 public:
  static constexpr size_t kSize = 148;
  static constexpr size_t kDeviceNameSize = 32;
  static constexpr size_t kFormNameSize = 32;

  // Bits of Fields() that say which settings the record carries.
  static constexpr uint32_t kOrientationField = 0x1;
  static constexpr uint32_t kPaperSizeField = 0x2;
  static constexpr uint32_t kPaperLengthField = 0x4;
  static constexpr uint32_t kPaperWidthField = 0x8;
  static constexpr uint32_t kCopiesField = 0x100;
  static constexpr int16_t kPortrait = 1;
  static constexpr int16_t kLandscape = 2;
  static constexpr int16_t kUserPaper = 256;  // size given by length and width

  DevModeRecord();
  // bytes must hold kSize bytes; more are ignored.
  static DevModeRecord FromBytes(std::string_view bytes);
  const std::string& Bytes() const { return bytes_; }

  std::string DeviceName() const;
  void SetDeviceName(std::string_view utf8);
  uint32_t Fields() const;
  void SetFields(uint32_t fields);
  int16_t Orientation() const;
  void SetOrientation(int16_t orientation);
  int16_t PaperSize() const;
  void SetPaperSize(int16_t paperSize);
  // Tenths of a millimetre.
  int16_t PaperLength() const;
  void SetPaperLength(int16_t length);
  int16_t PaperWidth() const;
  void SetPaperWidth(int16_t width);
  int16_t Copies() const;
  void SetCopies(int16_t copies);

  // Whether the paper the record asks for can carry a page: a named size, the printer's own, or
  // a length and width of at least kSmallestPaper each.
  static constexpr int16_t kSmallestPaper = 500;
  bool HasUsablePaper() const;

  // The printer's name, paper and orientation as a record, and back.
  static DevModeRecord FromPrinter(const QPrinter& printer);
  void ApplyTo(QPrinter& printer) const;

  bool operator==(const DevModeRecord&) const = default;

 private:
  std::string bytes_;
};

}  // namespace koval::pressroom
