/*
 * Doubles, raw bytes and arrays become PostgreSQL's text input forms here, so that a Param holds
 * just text and a null flag.
 */
#include "platform/db/Param.h"

#include <cstdio>

namespace koval::db {

Param::Param(double value) : null_(false) {
  char buffer[64];
  // Seventeen significant digits are enough for any finite double to read back unchanged.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  text_ = buffer;
}

Param Param::Bytes(std::string_view raw) {
  static const char* hex = "0123456789abcdef";
  // An empty view, unlike nullptr, clears null_, so empty input binds as a zero-length bytea, not
  // NULL.
  Param p(std::string_view{});
  p.text_.reserve(2 + raw.size() * 2);
  p.text_ = "\\x";
  for (unsigned char c : raw) {
    p.text_ += hex[c >> 4];
    p.text_ += hex[c & 15];
  }
  return p;
}

Param Param::IntArray(const std::vector<int32_t>& values) {
  std::string text = "{";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(values[i]);
  }
  text += '}';
  return Param(text);
}

Param Param::RealArray(const std::vector<double>& values) {
  std::string text = "{";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ',';
    text += Param(values[i]).text();
  }
  text += '}';
  return Param(text);
}

}  // namespace koval::db
