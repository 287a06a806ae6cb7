/*
 * Cuts the delimited texts of a job into pieces and reads the numbers in front of them. SplitRows
 * runs ClosedPieces twice, first for the rows and then for the cells of each row.
 */
#include "print/JobText.h"

#include <cctype>

namespace koval::pressroom {

std::vector<std::string> ClosedPieces(std::string_view text, std::string_view closer) {
  std::vector<std::string> pieces;
  // What follows the last closer is dropped: "a;b" closed by ";" gives only "a".
  for (size_t at = text.find(closer); at != std::string_view::npos; at = text.find(closer)) {
    pieces.emplace_back(text.substr(0, at));
    text.remove_prefix(at + closer.size());
  }
  return pieces;
}

int CountOf(std::string_view text, std::string_view piece) {
  int count = 0;
  // The search resumes behind each match, so matches never overlap: "aa" counts once in "aaa".
  for (size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size()))
    ++count;
  return count;
}

long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

std::vector<std::vector<std::string>> SplitRows(std::string_view rows) {
  std::vector<std::vector<std::string>> result;
  // The last cell needs its own TAB ahead of the row's closer: "a\tb\t\t;" gives the cells a and
  // b.
  for (const std::string& row : ClosedPieces(rows, "\t;"))
    result.push_back(ClosedPieces(row, "\t"));
  return result;
}

}  // namespace koval::pressroom
