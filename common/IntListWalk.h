#pragma once
// Lists walked entry by entry ("each entry runs up to the next ','"), as the senders of row links,
// order lists and row lists of values write them: every entry closed by the mark counts, text
// after the last mark is no entry, and a walked list is never refused. Shared by the client and
// the servers; the servers reach it through server/base/IntListText.h with the IN-list readers.
#include <cstdint>
#include <string_view>
#include <vector>

namespace koval {

// The entries closed by `mark`, as they stand. Rows of values ("12,3,;7,0.5,;") are walked with
// ';' first, then each row with ','.
std::vector<std::string_view> WalkEntries(std::string_view text, char mark = ',');

// The entries closed by `mark`, each read as atoi reads it (an empty or wordy entry is 0).
std::vector<int32_t> WalkIntList(std::string_view text, char mark = ',');

}  // namespace koval
