#pragma once
// Fixed byte records that cross the automation boundary in a string Variant (HostInfoRecord,
// GlobalInfoBlock, BillSaveRecord): int32 little-endian integers and zero-terminated GBK texts in
// fields of fixed width. Programs see the texts as UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace koval {

class RecordWriter {
 public:
  explicit RecordWriter(size_t size) : bytes_(size, '\0') {}
  // Writes over a record already made (a variant of a record that changes a few fields).
  explicit RecordWriter(std::string bytes) : bytes_(std::move(bytes)) {}

  void PutInt32(size_t offset, int32_t value);
  // At most width - 1 bytes of GBK, cut before a character that would not fit, then a zero.
  void PutText(size_t offset, size_t width, std::string_view utf8);

  const std::string& bytes() const { return bytes_; }
  Variant ToVariant() const { return Variant::Bytes(bytes_); }

 private:
  std::string bytes_;
};

class RecordReader {
 public:
  // nullopt when the buffer is shorter than the part of the record the reader needs.
  static std::optional<RecordReader> Of(std::string_view bytes, size_t neededSize);

  int32_t Int32(size_t offset) const;
  // The text up to its zero; a field without one is read to its width.
  std::string Text(size_t offset, size_t width) const;

 private:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
  std::string_view bytes_;
};

}  // namespace koval
