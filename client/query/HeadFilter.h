#pragma once
// The condition texts a bill query sends as HeadFilter (QueryHeadFilter): clauses that each
// begin with "and", joined without separators, which the bill-list service reads clause by
// clause and runs with its values bound. Every value goes in as a number or as a quoted text
// with its quotes doubled, so what the operator types is only ever a value.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/query/QueryCommon.h"

namespace koval::client::query {

// A text as a quoted SQL literal: a quote inside is doubled.
std::string QuotedText(std::string_view text);

// "and ll_<field> like '%<text>%'": the head value contains the typed text.
std::string ContainsClause(int32_t fieldId, std::string_view typed);

// The eight condition rows of a window: what each row's edit shows (combo rows need none).
using ConditionTexts = std::array<std::string, 8>;

// Which window builds the text: the bill query window turns a chosen tree node of an edit row
// into "its code or below"; the locate-conditions dialog compares the id only.
enum class FilterFlavour { BillQuery, Locate };

// The clauses of the head-field rows, rows 5 to 8 only for more than four head fields.
std::string BuildHeadFilter(const HeadFieldList& heads, const ConditionTexts& editTexts,
                            FilterFlavour flavour);

// The category condition of the bill query window: the product column's field l_<field> is the
// picked detail item, or (a tree node) any detail row of table `detailTable` under the node's
// code.
std::string TreeNodeFilter(int32_t fieldId, int32_t pickedId, bool detail, int32_t detailTable);

}  // namespace koval::client::query
