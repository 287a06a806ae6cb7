#pragma once
// What the stock-detail dialog "明细" shows, without widgets: the documents that moved one
// product in one warehouse in a period (IQueryBill::DWKC_ShowDanJu), each with its main and
// auxiliary quantity in the decimals of the stock column's pair, and a "合 计" row that sums them.
// CKcMingXiDlg shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "client/query/QueryGrid.h"
#include "platform/com/Variant.h"

namespace koval::client::query {

struct StockDetailInputs {
  std::string caption, start, end;
  int32_t tag = 0, productId = 0, storeId = 0, mainDecimals = 2, auxDecimals = 2;
  // The product of the figure's row, as the row names it.
  std::string product;
};

// The grid: heading "单号", "主数量", "辅数量", a row per document, the totals row (only when
// there are documents). A call that does not complete gives the heading alone.
QueryGrid StockDetailGrid(const StockDetailInputs& inputs);
// The same grid from the service's answer (nothing: the call failed). Each quantity is read by
// the rule of sent numbers and shown rounded once from its figure; a quantity that is none is
// told and leaves the heading alone.
QueryGrid StockDetailGrid(const std::optional<Variant>& answer, const StockDetailInputs& inputs);

}  // namespace koval::client::query
