/*
 * Writes and reads integers and GBK texts at fixed offsets in a byte record. Each access checks
 * its field against the record's size and throws out_of_range when it does not fit, while a buffer
 * that is too short is turned away earlier, by RecordReader::Of returning nullopt. Texts are
 * converted between UTF-8 and GBK here, so widths count GBK bytes.
 */
#include "common/BinaryRecord.h"

#include <cstring>
#include <stdexcept>

#include "platform/text/Gbk.h"

namespace koval {

void RecordWriter::PutInt32(size_t offset, int32_t value) {
  if (offset + 4 > bytes_.size()) throw std::out_of_range("record field outside the record");
  uint32_t v = static_cast<uint32_t>(value);
  // Shifting makes the byte order independent of the machine: 258 is stored as 02 01 00 00.
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void RecordWriter::PutText(size_t offset, size_t width, std::string_view utf8) {
  // Width 0 is refused because width - 1 below would wrap round to a huge size.
  if (width == 0 || offset + width > bytes_.size())
    throw std::out_of_range("record field outside the record");
  std::string gbk = text::Utf8ToGbk(utf8);
  std::string_view fitted = text::GbkTruncate(gbk, width - 1);
  std::memcpy(bytes_.data() + offset, fitted.data(), fitted.size());
  // Zeroes the whole rest of the field, so a shorter text written over an existing record leaves
  // no bytes of the old one.
  std::memset(bytes_.data() + offset + fitted.size(), 0, width - fitted.size());
}

std::optional<RecordReader> RecordReader::Of(std::string_view bytes, size_t neededSize) {
  if (bytes.size() < neededSize) return std::nullopt;
  // The reader only views the buffer, which must outlive it. Later range checks count against
  // neededSize, not the full buffer.
  return RecordReader(bytes.substr(0, neededSize));
}

int32_t RecordReader::Int32(size_t offset) const {
  if (offset + 4 > bytes_.size()) throw std::out_of_range("record field outside the record");
  uint32_t v = 0;
  // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set the
  // higher bits as well.
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[offset + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string RecordReader::Text(size_t offset, size_t width) const {
  if (offset + width > bytes_.size()) throw std::out_of_range("record field outside the record");
  std::string_view field = bytes_.substr(offset, width);
  if (size_t zero = field.find('\0'); zero != std::string_view::npos) field = field.substr(0, zero);
  return text::GbkToUtf8(field);
}

}  // namespace koval
