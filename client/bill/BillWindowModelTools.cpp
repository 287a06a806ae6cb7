// Discounts of the unit prices (whole bill, one row, taking them back) and the row tools that
// change many rows at once: unify price, unify unit and pasting rows copied from a bill query.
#include <cmath>
#include <cstdio>

#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/shell/MyClass.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Printf.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

constexpr double kSmallestRateStep = 0.0001;
// The fixed columns of the row tools.
constexpr int kPriceCol = 10;
constexpr int kUnitCol = 8, kUnitColOfTable24 = 9;
constexpr int kItemSlot = 1, kUnitSlot = 6;
constexpr int32_t kPasteTable = 32;

double NumberOf(const std::string& text) {
  return std::strtod(MyClass().RemoveCommas(std::string(text::Trim(text))).c_str(), nullptr);
}

// A price as its column shows it: integers whole, everything else with the column's decimals.
std::string PriceText(const BillColumn& column, double value) {
  const MyClass helper;
  if (column.typeCode == 2) return helper.FormatInteger(text::Printf("%.0f", value));
  return helper.FormatDecimal(text::Printf("%.8f", value), column.decimals);
}

// The note of a discounted row: what stood before its discount, then "打8.5折".
std::string NoteBefore(const std::string& note) {
  const std::string trimmed(text::Trim(note));
  const size_t mark = trimmed.find("打");
  return mark == std::string::npos ? trimmed : trimmed.substr(0, mark);
}

// The rate a note names (8.5 for 打8.5折), in tenths; nothing for a note without one.
std::optional<double> NotedRate(const std::string& note) {
  const size_t mark = note.find("打");
  if (mark == std::string::npos) return std::nullopt;
  const std::string rest = note.substr(mark + std::string("打").size());
  return std::strtod(rest.substr(0, rest.find("折")).c_str(), nullptr);
}

}  // namespace

// The last column holds the discount note when it is a text column; a bill type whose last
// column is a number keeps no note.
int BillWindowModel::NoteColumn() const {
  const int last = m_sheet.Cols() - 1;
  const BillColumn* column = ColumnOf(last);
  return column && column->typeCode == 1 ? last : 0;
}

int BillWindowModel::DiscountColumn() const {
  for (int c = 2; c < m_sheet.Cols(); ++c)
    if (const BillColumn* column = ColumnOf(c); column && column->property == costingrole::kPrice)
      return c;
  return 0;
}

// The row's price times the rate, the rate noted; the price the row had before its first
// discount is kept to take the discount back exactly.
bool BillWindowModel::DiscountRow(int row, double rate) {
  const int d = DiscountColumn();
  const int note = NoteColumn();
  const BillColumn* column = ColumnOf(d);
  if (!column || 100 - rate <= kSmallestRateStep) return false;
  const int index = row - FirstDataRow();
  if (index < 0) return false;
  if (static_cast<int>(m_rowDiscounts.size()) <= index) m_rowDiscounts.resize(index + 1);
  std::optional<std::string>& undiscounted = m_rowDiscounts[index];
  if (!undiscounted) undiscounted = std::string(text::Trim(Cell(row, d)));
  const double price = NumberOf(Cell(row, d));
  SetCell(row, d,
          MyClass().FormatDecimal(text::Printf("%.8f", price * rate / 100), column->decimals));
  // The note keeps whatever text it held before.
  if (note != 0)
    SetCell(row, note, NoteBefore(Cell(row, note)) + text::Printf("打%.01f折", rate / 10));
  return true;
}

void BillWindowModel::OnDiscount(int mode) {
  IsAudited();
  if (m_bAudited) {
    Refuse("此单据已经审核,不能改变折扣率!");
    return;
  }
  if (m_session.CurrentModuleKind() == 11 && m_nDDTag == 3) {
    Refuse("此单据已经停用,不能改变折扣率!");
    return;
  }
  if (m_controls.number.empty() || m_controls.number == "0000") {
    Refuse("请新建单据!");
    return;
  }
  if (mode == 0) {
    m_dDiscountRate = 0;
    ApplyDiscountToBill();
    return;
  }
  double rate = m_dDiscountRate;
  int scope = 1;
  if (!hooks.askDiscount || !hooks.askDiscount(rate, scope)) return;
  m_dDiscountRate = rate;
  if (scope == 1)
    ApplyDiscountToBill();
  else if (scope == 2)
    CancelDiscount();
  else
    ApplyDiscountToRow();
}

void BillWindowModel::ApplyDiscountToBill() {
  const int d = DiscountColumn();
  if (d == 0) return;
  bool changed = false;
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r)
    changed |= DiscountRow(r, m_dDiscountRate);
  // The computed columns follow the new prices; totals follow the computed columns.
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r) EvaluateRowFormulas(r, d);
  if (changed) MarkChanged();
}

void BillWindowModel::ApplyDiscountToRow() {
  const int d = DiscountColumn();
  const int row = m_gridRow;
  if (d == 0 || row < FirstDataRow() || row > m_sheet.Rows() - 2) return;
  if (DiscountRow(row, m_dDiscountRate)) MarkChanged();
  EvaluateRowFormulas(row, d);
}

void BillWindowModel::CancelDiscount() {
  const int d = DiscountColumn();
  const BillColumn* column = ColumnOf(d);
  if (!column) return;
  const int note = NoteColumn();
  // Every row is checked first: a rate that cannot be taken back stops the command before any
  // row has changed.
  std::vector<std::optional<std::string>> prices;
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r) {
    const int index = r - FirstDataRow();
    const std::string noteText = note != 0 ? std::string(text::Trim(Cell(r, note))) : "";
    const std::optional<double> noted = NotedRate(noteText);
    if (index < static_cast<int>(m_rowDiscounts.size()) && m_rowDiscounts[index]) {
      prices.push_back(*m_rowDiscounts[index]);
    } else if (!noted) {
      prices.push_back(std::nullopt);
    } else if (std::fabs(*noted) < 0.00001) {
      return;
    } else {
      prices.push_back(PriceText(*column, NumberOf(Cell(r, d)) * 10 / *noted));
    }
  }
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r) {
    const int index = r - FirstDataRow();
    if (!prices[index]) continue;
    SetCell(r, d, *prices[index]);
    if (note != 0) SetCell(r, note, NoteBefore(Cell(r, note)));
    if (index < static_cast<int>(m_rowDiscounts.size())) m_rowDiscounts[index].reset();
    MarkChanged();
  }
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r) EvaluateRowFormulas(r, d);
}

// --- Row tools ---

void BillWindowModel::OnUnifyPrice() {
  const int row = m_gridRow;
  if (DataRowCount() == 0 || row < FirstDataRow() || row > m_sheet.Rows() - 2) return;
  if (!ColumnOf(kPriceCol)) return;
  const std::string price(text::Trim(Cell(row, kPriceCol)));
  if (price.empty()) return;
  if (!ParseAmount(price)) {
    Refuse("数据格式错误!");
    return;
  }
  const std::vector<int32_t>& items = m_lookupIds.List(kItemSlot);
  auto itemOf = [&](int r) {
    return r >= 1 && r <= static_cast<int>(items.size()) ? items[r - 1] : 0;
  };
  const int32_t item = itemOf(row);
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r) {
    if (r == row || itemOf(r) != item) continue;
    SetCell(r, kPriceCol, price);
    if (IsFormulaSource(kPriceCol)) EvaluateRowFormulas(r, kPriceCol);
    MarkChanged();
  }
  RefreshTotalsAndAmounts();
}

void BillWindowModel::OnUnifyUnit() {
  const int row = m_gridRow;
  if (DataRowCount() == 0 || row < FirstDataRow() || row > m_sheet.Rows() - 2) return;
  const int unitCol = m_nTableID == 24 ? kUnitColOfTable24 : kUnitCol;
  if (!ColumnOf(unitCol)) return;
  const std::string unit(text::Trim(Cell(row, unitCol)));
  if (unit.empty()) return;
  std::vector<int32_t>& units = m_lookupIds.List(kUnitSlot);
  const int32_t id = row <= static_cast<int>(units.size()) ? units[row - 1] : 0;
  units.assign(std::max(0, m_sheet.Rows() - 2), id);
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r) SetCell(r, unitCol, unit);
  MarkChanged();
}

void BillWindowModel::OnPasteData() {
  const std::string copied = m_session.CopiedRows();
  if (copied.empty() || m_nTableID != kPasteTable) return;
  if (m_session.EditState() != 1) {
    Refuse("请新建单据!");
    return;
  }
  HideCellEditors();
  m_sheet.SetRows(FirstDataRow());
  m_lookupIds.Clear();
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
    m_sheet.AppendRow(std::move(cells));
  }
  // Every pasted row stays a row of the bill: the totals get a row of their own.
  m_sheet.AppendRow({});
  SetTotalCaption(m_sheet.Rows() - 1);
  RefreshTotalsAndAmounts();
  const int targets[] = {1, 2, 3, 4, 5, 7};
  const std::vector<std::string> lists = m_session.CopiedRowIds();
  for (size_t i = 0; i < lists.size() && i < std::size(targets); ++i) {
    std::string_view ids = lists[i];
    while ((end = ids.find(';')) != std::string_view::npos) {
      m_lookupIds.List(targets[i]).push_back(text::LeadingInt(ids.substr(0, end)));
      if (targets[i] == 7) m_lookupIds.List(6).push_back(0);
      ids.remove_prefix(end + 1);
    }
  }
  SetGridCell(m_gridRow, 0);
}

}  // namespace koval::client
