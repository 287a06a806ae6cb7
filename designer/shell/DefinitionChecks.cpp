/*
 * Tests whether cells and names can be sent in a definition, and words the refusals.
 */
#include "designer/shell/DefinitionChecks.h"

namespace koval::designer {

bool CarriedInDefinitionText(std::string_view cell) {
  return cell.find('\t') == std::string_view::npos && !cell.starts_with(';');
}

std::string NotCarriedText(std::string_view what) {
  return std::string(what) + "不能含有制表符,也不能以\";\"开头!";
}

bool FitsViewName(std::string_view name, std::string_view suffix) {
  // Counted in bytes: "ta_" and 10 digits leave 50 for name and suffix, of which 明细 takes 6 in
  // UTF-8.
  return std::string_view("ta_").size() + kLongestIdDigits + name.size() + suffix.size() <=
         kIdentifierBytes;
}

bool FitsViewColumn(std::string_view prefix, std::string_view name) {
  return prefix.size() + kLongestIdDigits + 1 + name.size() <= kIdentifierBytes;
}

std::string TooLongText(std::string_view what) {
  return std::string(what) + "太长,请缩短!";
}

}  // namespace koval::designer
