#pragma once
// The lines one posting adds to a record of the finance program (a voucher, a cashier record),
// known by their line numbers: the poster is told them, and when what was to follow the posting
// cannot be done it takes back those lines alone, whatever others added to the record meanwhile.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/db/Connection.h"

namespace koval::financedb {

// A record table and its line table.
struct LineBook {
  std::string_view records;     // the record table
  std::string_view recordKey;   // its key, which the lines name
  std::string_view lines;       // the line table, numbered by l_line within a record
  std::string_view lineRecord;  // the line table's column naming the record
  std::string_view notThere;    // said when a line to take back is not in the record
};

// What a posting that tells its lines answers: the record, then the lines' numbers.
Variant PostingAnswer(int32_t record, const std::vector<int32_t>& lines);

// Takes the lines out of the record, and the record too when no line is left, in the caller's
// transaction; throws db::Error, taking nothing, when a listed line is not in the record.
void TakeBackLines(db::Connection& db, const LineBook& book, int32_t record,
                   const std::vector<int32_t>& lines);

}  // namespace koval::financedb
