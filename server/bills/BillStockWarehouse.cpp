#include "server/bills/BillStockWarehouse.h"

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"

namespace koval::billtable {
namespace {

namespace storage = billset::billstorage;

// A lookup value names a warehouse by its id; an empty one, or 0, names none.
bool NamesNone(const BillDataValue& value) {
  return text::LeadingInt(value.text) <= 0;
}

// The place of a column among the columns of the values; columns.size() when it has none (a
// field a designer took away is not asked for).
size_t PlaceOf(const std::vector<std::string>& columns, const std::string& column) {
  size_t i = 0;
  while (i < columns.size() && columns[i] != column) ++i;
  return i;
}

std::string Refusal(const std::string& field) {
  return field + "不允许为空,不能保存!";
}

}  // namespace

void RequireStockWarehouse(int32_t tableID, const std::vector<std::string>& headColumns,
                           const std::vector<std::string>& headNames, const BillDataRow& head,
                           const std::vector<std::string>& bodyColumns,
                           const std::vector<std::string>& bodyNames,
                           const std::vector<BillDataRow>& rows) {
  const storage::StockBill* stock = storage::StockBillOf(tableID);
  if (!stock || rows.empty()) return;
  for (int32_t field : storage::HeadWarehouses(*stock)) {
    const size_t i = PlaceOf(headColumns, server::HeadColumnName(field));
    if (i < headColumns.size() && i < head.size() && NamesNone(head[i]))
      throw db::Error(Refusal(std::string(text::TrimRight(headNames[i]))));
  }
  if (!stock->warehouseInRow) return;
  const size_t i = PlaceOf(bodyColumns, server::FieldColumnName(stock->warehouse));
  if (i == bodyColumns.size()) return;
  for (size_t r = 0; r < rows.size(); ++r)
    if (i < rows[r].size() && NamesNone(rows[r][i]))
      throw db::Error(Refusal(server::RowField(r + 1, std::string(text::TrimRight(bodyNames[i])))));
}

}  // namespace koval::billtable
