#pragma once
// The per-column lists the query windows keep from a definition's grid head
// (IShowTable::GridHead): one entry per data column, in definition order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

namespace koval::client::query {

struct ColumnEntry {
  int32_t fieldId = 0;       // cell 0, l_id
  std::string caption;       // cell 5, L_FliedName
  int type = 1;              // cell 6, L_FliedDataType as a type code
  int32_t width = 0;         // cell 8, l_Width (grid units of 15 twips)
  int32_t align = 1;         // cell 9, l_Align
  int32_t sourceTable = 0;   // cell 11, l_tableSouceID
  int32_t sourceField = 0;   // cell 12, l_FliedID
  int32_t total = 0;         // cell 13, l_istotal
  int32_t separator = 0;     // cell 14, l_isbit
  std::string formula;       // cell 15, l_Formula
  int32_t tree = 0;          // cell 17, L_Tree
  std::string upperCaption;  // cell 24, DoubleGridHeadeName
  int32_t decimals = 2;      // cell 26, l_Bit
  int32_t treeId = 0;        // cell 28, the definition's l_TreeID
  int32_t chartType = 0;     // cell 29, l_TBtype
};

// The rows of a GridHead answer; a non-grid answer gives none.
std::vector<ColumnEntry> ReadGridHead(const Variant& answer);

}  // namespace koval::client::query
