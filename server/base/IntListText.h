#pragma once
// Lists of integers sent as text ("4,11", "5,7,"), read in the two ways the methods read them;
// one family, so that every method reads its list by its own rule:
//
// - In a statement's IN list ("... where l_id in (%s)"): the list is parsed as integers and bound
//   as an array, never pasted; anything the statement would have refused (an empty item, a text,
//   a list left empty) refuses the call as a database error. Lists that were sent with a closing
//   comma lose their last character first, whatever it is, as they always did.
// - Walked ("each entry runs up to the next ','"): every entry closed by the mark counts, read as
//   the C library's atoi reads it (an empty or wordy entry is 0); text after the last mark is no
//   entry. A walked list is never refused.
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/IntListWalk.h"

namespace koval::server {

// The text as an IN list: integers separated by commas, blanks allowed around each. Throws
// db::Error for an empty text, an empty item or anything that is not a 32-bit integer.
std::vector<int32_t> ParseIntListText(std::string_view text);

// The text less its last character (the closing comma its senders add) as an IN list.
std::vector<int32_t> ParseClosedIntList(std::string_view text);

// The walked form: entries closed by a mark, read as atoi reads them.
using koval::WalkEntries;
using koval::WalkIntList;

}  // namespace koval::server
