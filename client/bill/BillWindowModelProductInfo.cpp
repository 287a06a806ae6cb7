// Three figures of an item's record written into the current body row, for the bill types that
// carry them in grid columns 7 to 9.
#include "client/bill/BillWindowModel.h"
#include "common/PackedGrid.h"
#include "server/base/MyClass.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

void BillWindowModel::FillProductInfo(int32_t item) {
  auto bills = m_server.Open<IBillTable>(kBillTable, "创建中间层组件失败");
  if (!bills) return;
  auto answer = m_server.Ask(bills, [&](IBillTable& b) { return b.G_CPINFor(item); });
  if (!answer) return;
  // Anything but a grid of figures ends the operation.
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  bills = {};

  int written = 0;
  switch (bill.type.tableId) {
    case 12:
    case 14:
    case 16:
    case 57:
      written = 3;
      break;
    case 22:
    case 24:
    case 38:
      written = 1;
      break;
    default:
      break;
  }
  const int row = GridRow();
  if (grid->Rows() > 0 && row >= FirstDataRow() && row < Sheet().Rows()) {
    const int last = grid->Rows() - 1;
    for (int k = 0; k < written && 7 + k < Sheet().Cols(); ++k) {
      const BillColumn* column = ColumnOf(7 + k);
      const std::string plain = MyClass().RemoveCommas(grid->CellString(last, k));
      SetCell(row, 7 + k,
              column && column->typeCode == 2
                  ? MyClass(MyClass::ZeroWhole::Blank).FormatInteger(plain)
                  : MyClass().FormatDecimal(plain, column ? column->decimals : 2));
    }
  }
  RefreshTotalsAndAmounts();
}

}  // namespace koval::client
