/*
 * Moves little-endian integers and GBK text between byte buffers and program values, byte by byte,
 * so neither the host's byte order nor the buffer's alignment matters. Offsets and widths are not
 * checked here.
 */
#include "print/RecordBytes.h"

#include <cstring>

#include "platform/text/Gbk.h"

namespace koval::pressroom {

int32_t GetInt32(std::string_view bytes, size_t offset) {
  uint32_t v = 0;
  // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign over the
  // higher bytes. FF FF FF FF is gathered as 0xFFFFFFFF and returned as -1.
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

void PutInt32(std::string& bytes, size_t offset, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

int16_t GetInt16(std::string_view bytes, size_t offset) {
  uint16_t v = static_cast<unsigned char>(bytes[offset]) |
               static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset + 1]) << 8);
  return static_cast<int16_t>(v);
}

void PutInt16(std::string& bytes, size_t offset, int16_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  bytes[offset] = static_cast<char>(v & 0xFF);
  bytes[offset + 1] = static_cast<char>(v >> 8);
}

std::string GetGbkText(std::string_view field) {
  if (size_t zero = field.find('\0'); zero != std::string_view::npos) field = field.substr(0, zero);
  return text::GbkToUtf8(field);
}

void PutGbkText(char* field, size_t width, std::string_view utf8) {
  std::string gbk = text::Utf8ToGbk(utf8);
  // One byte is held back for the closing NUL, so width must be at least 1: a field of 32 takes at
  // most 31 bytes of text.
  std::string_view fitted = text::GbkTruncate(gbk, width - 1);
  std::memcpy(field, fitted.data(), fitted.size());
  std::memset(field + fitted.size(), 0, width - fitted.size());
}

}  // namespace koval::pressroom
