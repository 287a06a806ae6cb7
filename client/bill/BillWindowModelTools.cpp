// The row tools that change many rows at once: unify price, unify unit and pasting rows copied
// from a bill query.
#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

constexpr int32_t kPasteTable = 32;

}  // namespace

// The price is the column of the price role, the row's item the id of its product column.
void BillWindowModel::OnUnifyPrice() {
  const int priceCol = ColumnWithRole(bill.Columns(), fieldrole::kPrice);
  if (priceCol == 0) {
    Refuse("此单据没有单价列!");
    return;
  }
  const int row = GridRow();
  if (DataRowCount() == 0 || row < FirstDataRow() || row > Sheet().Rows() - 2) return;
  const std::string price(text::Trim(Cell(row, priceCol)));
  if (price.empty()) return;
  if (!text::ReadAmount(price)) {
    Refuse("数据格式错误!");
    return;
  }
  const int productCol = bill.ColumnFor(fieldrole::kProduct);
  const int32_t item = bill.lookupIds.IdAt(productCol, row);
  for (int r = FirstDataRow(); r <= Sheet().Rows() - 2; ++r) {
    if (r == row || bill.lookupIds.IdAt(productCol, r) != item) continue;
    SetCell(r, priceCol, price);
    if (IsFormulaSource(priceCol)) EvaluateRowFormulas(r, priceCol);
    m_rules.MarkChanged();
  }
  RefreshTotalsAndAmounts();
}

// The unit is the column that looks the units up: its text and its id go to every row.
void BillWindowModel::OnUnifyUnit() {
  const int unitCol = UnitColumn(bill.Columns());
  if (unitCol == 0) {
    Refuse("此单据没有单位列!");
    return;
  }
  const int row = GridRow();
  const int lastRow = Sheet().Rows() - 2;
  if (DataRowCount() == 0 || row < FirstDataRow() || row > lastRow) return;
  const std::string unit(text::Trim(Cell(row, unitCol)));
  if (unit.empty()) return;
  const int32_t id = bill.lookupIds.IdAt(unitCol, row);
  for (int r = FirstDataRow(); r <= lastRow; ++r) {
    SetCell(r, unitCol, unit);
    bill.SetLookupId(r, unitCol, id, 1);
  }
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
