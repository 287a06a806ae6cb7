/*
 * Turns a Variant into printable text, choosing the layout by its type. Bytes that unpack as a
 * tight PackedGrid go through GridText; other bytes, and byte arrays, go through Hex.
 */
#include "tools/mtcall/AnswerPrinter.h"

#include <cstdio>

#include "common/PackedGrid.h"

namespace koval::mtcall {
namespace {

// Each byte becomes two digits, high half first, so 167 gives "a7". The data must be unsigned,
// since a negative value would index outside the digits.
std::string Hex(const unsigned char* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
    // Breaks the line after 32 bytes and after the last one. Exactly 32 bytes still give a single
    // line break, and no bytes give an empty string.
    out += (i % 32 == 31 || i + 1 == size) ? '\n' : ' ';
  }
  return out;
}

std::string GridText(const PackedGrid& grid) {
  std::string out =
      "grid " + std::to_string(grid.Rows()) + " x " + std::to_string(grid.Columns()) + "\n";
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Columns(); ++c) {
      if (c) out += '\t';
      out += grid.Cell(r, c);
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string FormatAnswer(const Variant& answer) {
  switch (answer.type()) {
    case Variant::Type::Empty:
      return "empty\n";
    case Variant::Type::Int:
      return "int\n" + std::to_string(answer.asInt()) + "\n";
    case Variant::Type::Double: {
      char buffer[64];
      // Fifteen significant digits print 0.1 as "0.1" instead of showing its binary rounding; the
      // longest such number fits the buffer easily.
      std::snprintf(buffer, sizeof buffer, "double\n%.15g\n", answer.asDouble());
      return buffer;
    }
    case Variant::Type::Text:
      return "text\n" + answer.str() + "\n";
    case Variant::Type::Bytes: {
      // Tried before the hex dump because a grid arrives as plain bytes; one that unpacks but is
      // not tight is still dumped as hex.
      if (auto grid = PackedGrid::FromVariant(answer); grid && grid->IsTight())
        return GridText(*grid);
      const std::string& bytes = answer.str();
      return "bytes " + std::to_string(bytes.size()) + "\n" +
             Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    case Variant::Type::IntList: {
      std::string out = "intlist\n";
      for (size_t i = 0; i < answer.intList().size(); ++i)
        out += (i ? "," : "") + std::to_string(answer.intList()[i]);
      return out + "\n";
    }
    case Variant::Type::ByteArray: {
      const auto& bytes = answer.byteArray();
      return "bytearray " + std::to_string(bytes.size()) + "\n" + Hex(bytes.data(), bytes.size());
    }
  }
  return "unknown\n";
}

}  // namespace koval::mtcall
