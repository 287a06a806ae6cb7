// Rows built from items: the columns an item derives asked of the tree service, and the figures
// a scale or the receipt terminal gives written to their columns' decimals.
#include "client/bill/BillItemRows.h"

#include "client/bill/BillColumn.h"
#include "client/bill/BillFormulas.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace scalecolumns;

// The decimals of a column, 2 when it is not a body field.
int DecimalsOf(const BillColumn* column) {
  return column ? column->decimals : 2;
}

// A figure written into a row's column (none when 0), to the column's decimals unless given.
void SetFigure(BillState& bill, int row, int col, double figure, int decimals = -1) {
  // Column 0 stands for "no such column" here, so a bill type without that column gets no figure.
  // AppendItemRowWithValue uses -1 for the same purpose.
  if (col == 0) return;
  bill.SetCell(
      row, col,
      MyClass().FormatFigure(figure, decimals < 0 ? DecimalsOf(bill.ColumnOf(col)) : decimals));
}

}  // namespace

// Splits at the first TAB: "7.5\t42" gives "7.5" and 42. A malformed answer gives an empty string
// and id 0, so callers handle it like an item that derives nothing.
std::pair<std::string, int32_t> ReadDerived(const Variant& answer) {
  if (!answer.isString()) return {};
  const std::string& text = answer.str();
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return {};
  return {text.substr(0, tab), text::LeadingInt(text.substr(tab + 1))};
}

// The row goes in first, then its number, discount defaults and the item's id, and after those the
// derived cells. All paths return the row, so the scale and receipt functions below can write
// their figures into it even when the tree service did not answer.
int AppendItemRow(BillState& bill, BillServer& server, int32_t id, const std::string& name) {
  const int row = bill.AppendRowAboveTotal();
  bill.SetCell(row, 1, bill.DataRowNumber());
  bill.SetDiscountDefaults(row);
  bill.SetLookupId(row, bill.Col(), id, 1);

  auto tree = server.Open<ITree>(kTree);
  if (!tree) return row;
  const BillColumn* current = bill.ColumnOf(bill.Col());
  // Derived cells are filled only when the item was chosen in a column with derive 2; the loop
  // then fills the columns with derive 1. Columns 0 and 1 are left out, as column 1 holds the row
  // number.
  if (current && current->derive == 2) {
    for (int c = 2; c < bill.sheet.Cols(); ++c) {
      const BillColumn* derived = bill.ColumnOf(c);
      if (!derived || derived->derive != 1) continue;
      // One service call per derived column, keyed by that column's source table and field and by
      // the item's id, so the cost grows with the number of such columns.
      auto answer = server.Ask(
          tree, [&](ITree& t) { return t.DeriveData(derived->sourceTable, derived->fieldId, id); });
      if (!answer) return row;
      const auto [value, valueId] = ReadDerived(*answer);
      // Numeric values lose their commas before they are formatted as amounts. An empty value
      // skips the formatting and stays an empty cell.
      bill.SetCell(row, c,
                   derived->isBit && !value.empty()
                       ? BillFormulas::AmountText(*derived, MyClass().RemoveCommas(value))
                       : value);
      // An empty value takes id 0 whatever the answer carried, so a blank cell does not point at
      // an item.
      bill.SetLookupId(row, c, value.empty() ? 0 : valueId, 1);
    }
  }
  bill.SetCell(row, bill.Col(), name);
  return row;
}

void AppendItemRowWithValue(BillState& bill, BillServer& server, int32_t id,
                            const std::string& name, const std::string& value, int targetCol,
                            int decimals) {
  const int row = AppendItemRow(bill, server, id, name);
  // The value is rounded to the decimals passed in, not to those of the target column.
  if (targetCol != -1) bill.SetCell(row, targetCol, MyClass().FormatDecimal(value, decimals));
}

// Columns are looked up by field role, with a kUnroled constant handed over as well. No decimals
// are passed to SetFigure, so the figures follow each column's own setting.
int AppendScaleRow(BillState& bill, BillServer& server, int32_t id, const std::string& name,
                   double quantity, double price, double amount) {
  const int row = AppendItemRow(bill, server, id, name);
  SetFigure(bill, row, bill.ColumnFor(fieldrole::kQuantity, kUnroledQuantity), quantity);
  SetFigure(bill, row, bill.ColumnFor(fieldrole::kPrice, kUnroledPrice), price);
  SetFigure(bill, row, bill.ColumnFor(fieldrole::kAmount, kUnroledAmount), amount);
  return row;
}

void AppendScaleRowWithWeight(BillState& bill, BillServer& server, int32_t id,
                              const std::string& name, double quantity, double price, double amount,
                              double weight) {
  const int row = AppendScaleRow(bill, server, id, name, quantity, price, amount);
  // A weight of nothing has no text: "(重量)" stands only after a number.
  const int quantityCol = bill.ColumnFor(fieldrole::kQuantity, kUnroledQuantity);
  // Only these two bill types write the weight into kWeightColumn; for others the call ends as a
  // plain scale row. The weight borrows the decimals of the quantity column.
  if (bill.type.tableId == 131 || bill.type.tableId == 148)
    bill.SetCell(
        row, kWeightColumn,
        weight == 0
            ? ""
            : MyClass().FormatFigure(weight, DecimalsOf(bill.ColumnOf(quantityCol))) + "(重量)");
}

// Decimals are fixed here, 3 for the quantity and 2 for the rest, whatever the columns are set to.
void AppendScaleDataRow(BillState& bill, BillServer& server, int32_t id, const std::string& name,
                        double quantity, double price, double received, double amount,
                        double difference) {
  const int row = AppendItemRow(bill, server, id, name);
  SetFigure(bill, row, bill.ColumnFor(fieldrole::kQuantity, kUnroledQuantity), quantity, 3);
  SetFigure(bill, row, bill.ColumnFor(fieldrole::kPrice, kUnroledPrice), price, 2);
  SetFigure(bill, row, kReceivedColumn, received, 2);
  std::string rest = MyClass().FormatFigure(difference, 2);
  // The rounded text is compared rather than the number, so a difference of 0.004 or -0.004, which
  // rounds to nothing, also leaves the cell blank.
  if (rest == "0.00" || rest == "-0.00") rest.clear();
  bill.SetCell(row, kDifferenceColumn, rest);
  SetFigure(bill, row, bill.ColumnFor(fieldrole::kAmount, kUnroledReceiptAmount), amount, 2);
}

}  // namespace koval::client
