#pragma once
// GBK is the code page of every file and fixed byte record the system exchanges;
// everything inside the programs is UTF-8. Conversion happens only at those boundaries.
#include <string>
#include <string_view>

namespace koval::text {

// Characters GBK cannot hold become '?', so a record field never fails to fill.
std::string Utf8ToGbk(std::string_view utf8);
// Bytes that are no GBK sequence become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// The longest prefix of a GBK text that fits in maxBytes without splitting a double-byte character.
std::string_view GbkTruncate(std::string_view gbk, size_t maxBytes);

}  // namespace koval::text
