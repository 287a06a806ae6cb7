/*
 * Reads the grid head's rows by fixed cell position into column entries, one per row in the order
 * sent.
 */
#include "client/query/ColumnList.h"

#include "client/query/QueryGrid.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"

namespace koval::client::query {

std::vector<ColumnEntry> ReadGridHead(const Variant& answer) {
  std::vector<ColumnEntry> columns;
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return columns;
  for (int r = 0; r < grid->Rows(); ++r) {
    // A cell beyond the grid's columns reads as empty text. Every field is assigned below, so the
    // defaults in ColumnEntry do not survive a missing cell.
    auto cell = [&](int c) { return c < grid->Columns() ? grid->CellString(r, c) : std::string(); };
    auto number = [&](int c) { return text::LeadingInt(cell(c)); };
    ColumnEntry column;
    column.fieldId = number(0);
    column.caption = cell(5);
    column.type = TypeCodeOf(cell(6));
    column.width = number(8);
    column.align = number(9);
    column.sourceTable = number(11);
    column.sourceField = number(12);
    column.total = number(13);
    column.separator = number(14);
    column.formula = cell(15);
    column.tree = number(17);
    column.upperCaption = cell(24);
    column.decimals = number(26);
    column.treeId = number(28);
    column.chartType = number(29);
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace koval::client::query
