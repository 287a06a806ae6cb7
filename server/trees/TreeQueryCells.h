#pragma once
// How the tree-query answers write a value: by the column definitions of the query (the column
// kind, the thousands flag and the decimals of ta_tablestruct) and by one of two rule sets, the
// one that blanks every zero (the runs without a selection) and the one that keeps integer and
// plain zeros (the runs with a selection).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::treequery {

struct ColumnFormat {
  int kind = 1;  // 1 text, 2 integer, 3 real, 4 date
  bool thousands = false;
  int decimals = 0;
};

enum class ZeroRule { Blank, Keep };

// The definition's column rows in field order; result column c is written by row c - 3.
std::vector<ColumnFormat> ReadColumnFormats(db::Connection& db, int32_t id);

std::string TreeQueryCell(const db::Field& field, const ColumnFormat& format, ZeroRule rule);

// TreeQueryRows: the first `cells` fields of every record, each cell followed by a TAB, each row
// closed by TAB ";". The records' first three columns (id, detail mark, level) and any column
// without a definition row are written as text columns without separators.
std::string TreeQueryRowsText(db::Recordset& rs, int cells,
                              const std::vector<ColumnFormat>& formats, ZeroRule rule);

}  // namespace koval::treequery
