/*
 * Fetches a table's documents as a packed grid, keeps them as rows and maps a chosen row index to
 * that document's integer.
 */
#include "addins/gridbook/SearchModel.h"

#include "addins/gridbook/CellReportModel.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/ICustomizeBill.h"

namespace koval::gridbook {

void SearchModel::Load(int32_t tableId) {
  // Cleared first, so a failed load leaves no rows of an earlier table.
  rows_.clear();
  auto service = CustomizedBills();
  if (!service) return;
  const auto answer = service([&](ICustomizeBill& s) { return s.AllBill(tableId); });
  // A failed call and an answer that cannot be read as a grid end in the same message.
  const std::optional<PackedGrid> grid =
      answer ? PackedGrid::FromVariant(*answer) : std::optional<PackedGrid>();
  if (!grid) {
    client::Prompt("读取单据失败!", ui::MessageIcon::Error);
    return;
  }
  for (int row = 0; row < grid->Rows(); ++row)
    rows_.push_back({grid->CellString(row, 0), grid->CellString(row, 1), grid->CellString(row, 2),
                     text::LeadingInt(grid->Cell(row, 0))});
}

std::optional<int32_t> SearchModel::Choose(int row) const {
  if (rows_.empty()) return std::nullopt;
  // With three rows, 0 to 2 pass, while -1 and 3 bring the prompt.
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    client::Prompt("请选择一个条目!", ui::MessageIcon::Warning);
    return std::nullopt;
  }
  return rows_[static_cast<size_t>(row)].value;
}

}  // namespace koval::gridbook
