#include "client/bill/BillDiscounts.h"

#include <cmath>
#include <cstdio>

#include "client/widgets/DiscountRate.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"
#include "platform/text/Printf.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client {
namespace {

constexpr double kSmallestRateStep = 0.0001;

double NumberOf(const std::string& text) {
  return text::ShownFigure(text);
}

// A price as its column shows it: integers whole, everything else with the column's decimals.
std::string PriceText(const BillColumn& column, double value) {
  const MyClass helper(MyClass::ZeroWhole::Blank);
  if (column.typeCode == 2) return helper.FormatInteger(text::Printf("%.0f", value));
  return helper.FormatFigure(value, column.decimals);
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
  return text::ShownFigure(rest.substr(0, rest.find("折")));
}

}  // namespace

BillDiscounts::BillDiscounts(BillState& bill, BillSession& session, BillRules& rules,
                             const BillWindowHooks& hooks)
    : bill_(bill), session_(session), rules_(rules), hooks_(hooks) {}

// The last column holds the discount note when it is a text column; a bill type whose last
// column is a number keeps no note.
int BillDiscounts::NoteColumn() const {
  const int last = bill_.sheet.Cols() - 1;
  const BillColumn* column = bill_.ColumnOf(last);
  return column && column->typeCode == 1 ? last : 0;
}

int BillDiscounts::DiscountColumn() const {
  return ColumnWithRole(bill_.Columns(), fieldrole::kPrice);
}

// The row's price times the rate, the rate noted; the price the row had before its first
// discount is kept to take the discount back exactly.
bool BillDiscounts::DiscountRow(int row, double rowRate) {
  const int d = DiscountColumn();
  const int note = NoteColumn();
  const BillColumn* column = bill_.ColumnOf(d);
  if (!column || 100 - rowRate <= kSmallestRateStep) return false;
  const int index = row - bill_.FirstDataRow();
  if (index < 0) return false;
  if (static_cast<int>(bill_.undiscounted.size()) <= index) bill_.undiscounted.resize(index + 1);
  std::optional<std::string>& undiscounted = bill_.undiscounted[index];
  if (!undiscounted) undiscounted = std::string(text::Trim(bill_.Cell(row, d)));
  const double price = NumberOf(bill_.Cell(row, d));
  bill_.SetCell(row, d, MyClass().FormatFigure(price * rowRate / 100, column->decimals));
  // The note keeps whatever text it held before.
  if (note != 0)
    bill_.SetCell(row, note,
                  NoteBefore(bill_.Cell(row, note)) + text::Printf("打%.01f折", rowRate / 10));
  return true;
}

void BillDiscounts::Discount(int mode) {
  if (bill_.audited) {
    Refuse("此单据已经审核,不能改变折扣率!");
    return;
  }
  if (session_.CurrentModuleKind() == 11 && bill_.orderState == 3) {
    Refuse("此单据已经停用,不能改变折扣率!");
    return;
  }
  if (bill_.controls.number.empty() || bill_.controls.number == "0000") {
    Refuse("请新建单据!");
    return;
  }
  if (mode == 0) {
    bill_.discountRate = 0;
    ApplyToBill();
    return;
  }
  double asked = bill_.discountRate;
  int scope = 1;
  if (!hooks_.askDiscount || !hooks_.askDiscount(asked, scope)) return;
  // A rate taken from elsewhere than the dialog meets the dialog's check.
  if (scope != 2 && !DiscountRateAllowed(asked)) {
    Refuse(kDiscountRateRange);
    return;
  }
  bill_.discountRate = asked;
  if (scope == 1)
    ApplyToBill();
  else if (scope == 2)
    Cancel();
  else
    ApplyToRow();
}

void BillDiscounts::ApplyToBill() {
  const int d = DiscountColumn();
  if (d == 0) return;
  bool changed = false;
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
    changed |= DiscountRow(r, bill_.discountRate);
  // The computed columns follow the new prices; totals follow the computed columns.
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
    bill_.EvaluateRowFormulas(r, d);
  if (changed) rules_.MarkChanged();
}

void BillDiscounts::ApplyToRow() {
  const int d = DiscountColumn();
  const int row = bill_.Row();
  if (d == 0 || row < bill_.FirstDataRow() || row > bill_.sheet.Rows() - 2) return;
  if (DiscountRow(row, bill_.discountRate)) rules_.MarkChanged();
  bill_.EvaluateRowFormulas(row, d);
}

void BillDiscounts::Cancel() {
  const int d = DiscountColumn();
  const BillColumn* column = bill_.ColumnOf(d);
  if (!column) return;
  const int note = NoteColumn();
  // Every row is checked first: a rate that cannot be taken back stops the command before any
  // row has changed.
  std::vector<std::optional<std::string>> prices;
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r) {
    const int index = r - bill_.FirstDataRow();
    const std::string noteText = note != 0 ? std::string(text::Trim(bill_.Cell(r, note))) : "";
    const std::optional<double> noted = NotedRate(noteText);
    if (index < static_cast<int>(bill_.undiscounted.size()) && bill_.undiscounted[index]) {
      prices.push_back(*bill_.undiscounted[index]);
    } else if (!noted) {
      prices.push_back(std::nullopt);
    } else if (std::fabs(*noted) < 0.00001) {
      return;
    } else {
      prices.push_back(PriceText(*column, NumberOf(bill_.Cell(r, d)) * 10 / *noted));
    }
  }
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r) {
    const int index = r - bill_.FirstDataRow();
    if (!prices[index]) continue;
    bill_.SetCell(r, d, *prices[index]);
    if (note != 0) bill_.SetCell(r, note, NoteBefore(bill_.Cell(r, note)));
    if (index < static_cast<int>(bill_.undiscounted.size())) bill_.undiscounted[index].reset();
    rules_.MarkChanged();
  }
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
    bill_.EvaluateRowFormulas(r, d);
}

}  // namespace koval::client
