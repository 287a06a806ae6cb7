#pragma once
// What a designer checks of the texts it is about to send, before anything is stored: the
// definition texts (TabRowText rows) carry no TAB inside a cell and no cell that begins with ";"
// (the reader would end the row there), and a name the server turns into an identifier (the view
// "ta_<id><name>", the view column "l_<field id>_<name>") must fit PostgreSQL's 63 bytes whatever
// id the server gives, for a name is refused rather than cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace koval::designer {

// PostgreSQL keeps the first 63 bytes of an identifier.
inline constexpr size_t kIdentifierBytes = 63;
// The longest id a definition or field can get: a 32-bit number.
inline constexpr size_t kLongestIdDigits = 10;

// Whether a cell can travel in a definition text.
bool CarriedInDefinitionText(std::string_view cell);
// "<what>不能含有制表符,也不能以";"开头!"
std::string NotCarriedText(std::string_view what);

// Whether the view "ta_<id><name><suffix>" of a definition fits (suffix "明细" for a detail table).
bool FitsViewName(std::string_view name, std::string_view suffix = {});
// Whether the view column "<prefix><id>_<name>" of a field fits ("l_" for fields, "ll_" for the
// head controls of a bill).
bool FitsViewColumn(std::string_view prefix, std::string_view name);
// "<what>太长,请缩短!"
std::string TooLongText(std::string_view what);

}  // namespace koval::designer
