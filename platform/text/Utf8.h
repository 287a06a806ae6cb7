#pragma once
// Whether bytes are text: UTF-8 as the programs and the database keep every text (no overlong
// forms, no surrogates, nothing past U+10FFFF).
#include <cstddef>
#include <string_view>

namespace koval::text {

// How many bytes from the front of `bytes` are whole UTF-8 characters: all of them when the
// bytes are text.
size_t Utf8Prefix(std::string_view bytes);

inline bool IsUtf8(std::string_view bytes) {
  return Utf8Prefix(bytes) == bytes.size();
}

}  // namespace koval::text
