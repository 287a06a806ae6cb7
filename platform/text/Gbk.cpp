/*
 * Converts between UTF-8 and GBK through iconv and cuts GBK text to a byte limit. Pure ASCII is
 * copied unchanged, since its bytes are the same in both encodings. Other text goes through a
 * converter that replaces what it cannot convert and carries on.
 */
#include "platform/text/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace koval::text {
namespace {

// One converter per thread and direction: iconv_open is too slow to pay for every field.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert GBK");
  }
  ~Converter() { iconv_close(cd_); }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view in, std::string_view replacement, size_t badUnit) {
    // The converter outlives each call, so state left by the previous text is reset first.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 3 / 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst - buffer);
      if (rc != static_cast<size_t>(-1)) continue;
      // The buffer is merely full; src has already advanced, and the next round continues from
      // there.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (truncated sequence at the end): replace one unit and go on.
      out.append(replacement);
      // At least one byte is skipped each time, so the loop ends.
      size_t skip = std::min(srcLeft, SkipLength(src, srcLeft, badUnit));
      src += skip;
      srcLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  // For UTF-8 input skip a whole sequence; for GBK input one byte.
  static size_t SkipLength(const char* s, size_t left, size_t badUnit) {
    if (badUnit == 1) return 1;
    unsigned char c = static_cast<unsigned char>(s[0]);
    // The lead byte gives the expected length, but the skip stops at the first byte that is no
    // continuation: E4 B8 41 skips two bytes and keeps the "A".
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t i = 1;
    while (i < n && i < left && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
  }

  iconv_t cd_;
};

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Converter converter("GBK", "UTF-8");
  return converter.Convert(utf8, "?", 0);
}

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  thread_local Converter converter("UTF-8", "GBK");
  return converter.Convert(gbk, "\xEF\xBF\xBD", 1);
}

std::string_view GbkTruncate(std::string_view gbk, size_t maxBytes) {
  size_t i = 0;
  while (i < gbk.size()) {
    // Widths are only known by walking from the front, because a second byte can look like a first
    // one. With a limit of 2, "A" plus a double-byte character gives just "A".
    size_t width = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
    if (i + width > maxBytes || i + width > gbk.size()) break;
    i += width;
  }
  return gbk.substr(0, i);
}

}  // namespace koval::text
