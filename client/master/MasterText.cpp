/*
 * Formats numbers, fills one-slot messages and cuts texts at blanks, each function working from
 * its arguments alone.
 */
#include "client/master/MasterText.h"

#include <cstdio>

#include "platform/text/Trim.h"

namespace koval::client::master {

std::string Fill(std::string_view format, std::string_view text) {
  std::string filled(format);
  // Only the first "%s" is replaced; a format without one comes back unchanged.
  if (const size_t at = filled.find("%s"); at != std::string::npos) filled.replace(at, 2, text);
  return filled;
}

std::string NumberText(int32_t number) {
  char buffer[16];
  // 7 gives "007" and 1000 gives "1000".
  std::snprintf(buffer, sizeof buffer, number <= 999 ? "%03d" : "%d", number);
  return buffer;
}

std::string PaddedNumber(int32_t number, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%010d", number);
  const std::string digits = buffer;
  if (width <= 0) return {};
  if (static_cast<size_t>(width) >= digits.size()) return digits;
  // 42 at width 4 gives "0042"; 12345 at width 3 loses its front digits and gives "345".
  return digits.substr(digits.size() - static_cast<size_t>(width));
}

std::string Trimmed(std::string_view text) {
  return std::string(text::Trim(text));
}

int32_t LeadingNumber(std::string_view text) {
  return text::LeadingInt(text);
}

std::string BeforeFirstBlank(std::string_view text) {
  const size_t blank = text.find(' ');
  return std::string(blank == std::string_view::npos ? text : text.substr(0, blank));
}

std::string AfterFirstBlank(std::string_view text) {
  const size_t blank = text.find(' ');
  // For "A01 Bolt" this gives "Bolt", where BeforeFirstBlank gives "A01".
  return blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
}

}  // namespace koval::client::master
