// The row tools that change many rows at once: unify price, unify unit and pasting rows copied
// from a bill query.
#include <algorithm>

#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// The fixed columns of the row tools.
constexpr int kPriceCol = 10;
constexpr int kUnitCol = 8, kUnitColOfTable24 = 9;
constexpr int kItemSlot = 1, kUnitSlot = 6;
constexpr int32_t kPasteTable = 32;

}  // namespace

void BillWindowModel::OnUnifyPrice() {
  const int row = GridRow();
  if (DataRowCount() == 0 || row < FirstDataRow() || row > Sheet().Rows() - 2) return;
  if (!ColumnOf(kPriceCol)) return;
  const std::string price(text::Trim(Cell(row, kPriceCol)));
  if (price.empty()) return;
  if (!text::ReadAmount(price)) {
    Refuse("数据格式错误!");
    return;
  }
  const std::vector<int32_t>& items = bill.lookupIds.List(kItemSlot);
  auto itemOf = [&](int r) {
    return r >= 1 && r <= static_cast<int>(items.size()) ? items[r - 1] : 0;
  };
  const int32_t item = itemOf(row);
  for (int r = FirstDataRow(); r <= Sheet().Rows() - 2; ++r) {
    if (r == row || itemOf(r) != item) continue;
    SetCell(r, kPriceCol, price);
    if (IsFormulaSource(kPriceCol)) EvaluateRowFormulas(r, kPriceCol);
    m_rules.MarkChanged();
  }
  RefreshTotalsAndAmounts();
}

void BillWindowModel::OnUnifyUnit() {
  const int row = GridRow();
  if (DataRowCount() == 0 || row < FirstDataRow() || row > Sheet().Rows() - 2) return;
  const int unitCol = bill.type.tableId == 24 ? kUnitColOfTable24 : kUnitCol;
  if (!ColumnOf(unitCol)) return;
  const std::string unit(text::Trim(Cell(row, unitCol)));
  if (unit.empty()) return;
  std::vector<int32_t>& units = bill.lookupIds.List(kUnitSlot);
  const int32_t id = row <= static_cast<int>(units.size()) ? units[row - 1] : 0;
  units.assign(std::max(0, Sheet().Rows() - 2), id);
  for (int r = FirstDataRow(); r <= Sheet().Rows() - 2; ++r) SetCell(r, unitCol, unit);
  m_rules.MarkChanged();
}

void BillWindowModel::OnPasteData() {
  const std::string copied = m_session.CopiedRows();
  if (copied.empty() || bill.type.tableId != kPasteTable) return;
  if (m_session.EditState() != 1) {
    Refuse("请新建单据!");
    return;
  }
  bill.CloseEditor();
  Sheet().SetRows(FirstDataRow());
  bill.lookupIds.Clear();
  std::string_view rest = copied;
  size_t end;
  while ((end = rest.find(';')) != std::string_view::npos) {
    std::vector<std::string> cells;
    std::string_view row = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    size_t tab;
    while ((tab = row.find('\t')) != std::string_view::npos) {
      cells.emplace_back(row.substr(0, tab));
      row.remove_prefix(tab + 1);
    }
    cells.emplace_back(row);
    Sheet().AppendRow(std::move(cells));
  }
  // Every pasted row stays a row of the bill: the totals get a row of their own.
  Sheet().AppendRow({});
  bill.SetTotalCaption(Sheet().Rows() - 1);
  RefreshTotalsAndAmounts();
  const int targets[] = {1, 2, 3, 4, 5, 7};
  const std::vector<std::string> lists = m_session.CopiedRowIds();
  for (size_t i = 0; i < lists.size() && i < std::size(targets); ++i) {
    std::string_view ids = lists[i];
    while ((end = ids.find(';')) != std::string_view::npos) {
      bill.lookupIds.List(targets[i]).push_back(text::LeadingInt(ids.substr(0, end)));
      if (targets[i] == 7) bill.lookupIds.List(6).push_back(0);
      ids.remove_prefix(end + 1);
    }
  }
  SetGridCell(GridRow(), 0);
}

}  // namespace koval::client
