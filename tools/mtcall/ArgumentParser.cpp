/*
 * Converts one command-line word into a Variant, guided by the parameter's declared type.
 * ParseArgument tries the prefixes in turn and leaves the rest of the word to a helper; malformed
 * hex or list items and unreadable files end in a DispatchError.
 */
#include "tools/mtcall/ArgumentParser.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace koval::mtcall {
namespace {

// The whole word must be consumed: "12x" stops at the x and fails, and so does 2147483648, which
// overflows int32_t.
bool ReadsAsInt(const std::string& word, int32_t& value) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

std::string FromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) throw com::DispatchError("hex: needs an even number of digits");
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // The end check catches a pair such as "4g", where from_chars succeeds after the first digit
    // alone.
    if (ec != std::errc() || end != hex.data() + i + 2) throw com::DispatchError("bad hex digits");
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::vector<int32_t> IntList(const std::string& text) {
  std::vector<int32_t> values;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t comma = text.find(',', pos);
    std::string item = text.substr(pos, comma == std::string::npos ? comma : comma - pos);
    int32_t value = 0;
    if (!ReadsAsInt(item, value)) throw com::DispatchError("not an integer: " + item);
    values.push_back(value);
    // Moves past the comma, or to the end after the last item. "1,2" reads 1 at position 0 and 2
    // at position 2; an empty text never enters the loop and gives an empty list.
    pos = comma == std::string::npos ? text.size() : comma + 1;
  }
  return values;
}

bool TakePrefix(const std::string& word, const char* prefix, std::string& rest) {
  std::string p(prefix);
  // compare() clamps to the word's length, so a word shorter than the prefix simply does not
  // match.
  if (word.compare(0, p.size(), p) != 0) return false;
  rest = word.substr(p.size());
  return true;
}

}  // namespace

Variant ParseArgument(const std::string& word, com::ParamType type) {
  if (type != com::ParamType::Variant) return Variant::Text(word);
  std::string rest;
  if (word == "empty") return Variant();
  if (TakePrefix(word, "int:", rest)) return Variant::Int(com::ArgToInt(Variant::Text(rest)));
  if (TakePrefix(word, "double:", rest))
    return Variant::Double(com::ArgToDouble(Variant::Text(rest)));
  // Keeps digits as text: "text:12" stays a text, while a bare "12" becomes an integer below.
  if (TakePrefix(word, "text:", rest)) return Variant::Text(rest);
  if (TakePrefix(word, "hex:", rest)) return Variant::Bytes(FromHex(rest));
  if (TakePrefix(word, "ints:", rest)) return Variant::IntList(IntList(rest));
  if (TakePrefix(word, "file:", rest)) {
    std::ifstream file(rest, std::ios::binary);
    if (!file) throw com::DispatchError("cannot read " + rest);
    return Variant::Bytes(std::string(std::istreambuf_iterator<char>(file), {}));
  }
  int32_t value = 0;
  if (ReadsAsInt(word, value)) return Variant::Int(value);
  return Variant::Text(word);
}

}  // namespace koval::mtcall
