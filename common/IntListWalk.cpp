/*
 * Splits marked lists by cutting the text at each mark in turn, then reads the pieces as integers
 * where asked.
 */
#include "common/IntListWalk.h"

#include "platform/text/Trim.h"

namespace koval {

// The entries are views into the caller's text, which must outlive them.
std::vector<std::string_view> WalkEntries(std::string_view text, char mark) {
  std::vector<std::string_view> entries;
  for (size_t end = text.find(mark); end != std::string_view::npos; end = text.find(mark)) {
    entries.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return entries;
}

std::vector<int32_t> WalkIntList(std::string_view text, char mark) {
  std::vector<int32_t> values;
  for (std::string_view entry : WalkEntries(text, mark)) values.push_back(text::LeadingInt(entry));
  return values;
}

}  // namespace koval
