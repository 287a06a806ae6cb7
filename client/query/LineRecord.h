#pragma once
// The record a bill query keeps a line in: per cell a token, either a text of the cell's own (its
// length, then its bytes) or the number of a text its column kept before; then the line's values.
// Lengths, numbers and values take as few bytes as they need (seven bits a byte, the high bit
// saying another follows).
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::client::query::record {

inline void AppendNumber(std::string& out, uint32_t number) {
  while (number >= 0x80) {
    out += static_cast<char>((number & 0x7f) | 0x80);
    number >>= 7;
  }
  out += static_cast<char>(number);
}

// The number at the front of `in`, taken off it; 0 for a record cut short.
inline uint32_t ReadNumber(std::string_view& in) {
  uint32_t number = 0;
  for (int shift = 0; !in.empty() && shift < 35; shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    number |= static_cast<uint32_t>(byte & 0x7f) << shift;
    if (byte < 0x80) break;
  }
  return number;
}

inline void AppendText(std::string& out, std::string_view text) {
  AppendNumber(out, static_cast<uint32_t>(text.size()) << 1);
  out += text;
}

inline void AppendKept(std::string& out, uint32_t number) {
  AppendNumber(out, number << 1 | 1);
}

struct Cell {
  bool kept = false;  // the column's kept text `number`, else `text`
  uint32_t number = 0;
  std::string_view text;
};

inline Cell ReadCell(std::string_view& in) {
  const uint32_t token = ReadNumber(in);
  if (token & 1) return {.kept = true, .number = token >> 1};
  const std::string_view text = in.substr(0, token >> 1);
  in.remove_prefix(text.size());
  return {.text = text};
}

// Values of either sign: the sign in the lowest bit, so that small ones of both take a byte.
inline void AppendValue(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  AppendNumber(out, (bits << 1) ^ (value < 0 ? 0xffffffffu : 0u));
}

inline int32_t ReadValue(std::string_view& in) {
  const uint32_t bits = ReadNumber(in);
  return static_cast<int32_t>((bits >> 1) ^ (0u - (bits & 1)));
}

}  // namespace koval::client::query::record
