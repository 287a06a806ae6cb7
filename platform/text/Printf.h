#pragma once
// One number through a printf format (one conversion), as the original's string formatting wrote
// it; the text is as long as the number needs, so "%.8f" of a huge value is never cut short.
#include <cstdio>
#include <string>

namespace koval::text {

inline std::string Printf(const char* format, double value) {
  char small[64];
  const int length = std::snprintf(small, sizeof small, format, value);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return small;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace koval::text
