#pragma once
// The delimited texts of a print job: heads closed by TAB, rows closed by "\t;", cells closed by
// TAB, double-head groups closed by ";", double-head columns closed by ",". A piece without its
// closing delimiter is not part of the list.
#include <string>
#include <string_view>
#include <vector>

namespace koval::pressroom {

std::vector<std::string> ClosedPieces(std::string_view text, std::string_view closer);
int CountOf(std::string_view text, std::string_view piece);

// The number at the front of a text as the C library reads it (blanks skipped, an optional sign,
// digits up to the first other character; none give 0).
long LeadingNumber(std::string_view text);

// The body rows of a job, each split into its cells.
std::vector<std::vector<std::string>> SplitRows(std::string_view rows);

}  // namespace koval::pressroom
