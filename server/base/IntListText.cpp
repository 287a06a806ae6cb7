/*
 * Turns comma-separated text into 32-bit integers, one ParseItem call for each piece, and gives up
 * the whole list at the first bad piece.
 */
#include "server/base/IntListText.h"

#include <charconv>
#include <string>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"

namespace koval::server {
namespace {

int32_t ParseItem(std::string_view item, std::string_view whole) {
  item = text::Trim(item);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  if (item.empty() || ec != std::errc() || end != item.data() + item.size())
    throw db::Error("整数列表格式不正确: \"" + std::string(whole) + "\"");
  return value;
}

}  // namespace

std::vector<int32_t> ParseIntListText(std::string_view text) {
  std::vector<int32_t> values;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // At the last item comma is npos, so the count is huge and substr stops at the end of the
    // text. A final comma leaves an empty item, which ParseItem refuses.
    values.push_back(ParseItem(text.substr(start, comma - start), text));
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

std::vector<int32_t> ParseClosedIntList(std::string_view text) {
  if (!text.empty()) text.remove_suffix(1);
  return ParseIntListText(text);
}

}  // namespace koval::server
