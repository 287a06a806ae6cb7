/*
 * Finds how many leading bytes of a view form whole, well-formed UTF-8 characters by decoding them
 * one at a time until one is refused.
 */
#include "platform/text/Utf8.h"

#include <cstdint>

namespace koval::text {
namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the character at the front of `rest`, 0 when it is none.
size_t CharacterLength(std::string_view rest) {
  // Plain char may be signed, and then bytes from 0x80 up would be negative and fail the range
  // tests below.
  const auto byte = [&rest](size_t i) { return static_cast<unsigned char>(rest[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t lowest = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, lowest = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, lowest = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, lowest = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // Tested before any continuation byte is read, so a character cut off at the end gives 0 instead
  // of a read past the view.
  if (rest.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // C0 80 decodes to 0, under its lowest 0x80, and is refused as overlong; ED A0 80 decodes to
  // 0xD800, a surrogate.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

size_t Utf8Prefix(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t length = CharacterLength(bytes.substr(at));
    if (length == 0) break;
    at += length;
  }
  return at;
}

}  // namespace koval::text
