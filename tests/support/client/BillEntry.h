#pragma once
// A bill window of Tradedesk read and filled as an operator does: a body column found by its
// heading, a cell read as shown, and the rows of a new bill typed in.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <vector>

#include "client/bill/CBillDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CTamselGrid.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

// The column headed `heading`, -1 when there is none.
inline int BillColumn(client::CBillDlg& bill, const QString& heading) {
  for (int c = 0; c < bill.m_Grid->Cols(); ++c)
    if (bill.m_Grid->TextMatrix(0, c).trimmed() == heading) return c;
  return -1;
}

// A body cell of a bill as shown, in the column headed `heading`.
inline QString BillCell(client::CBillDlg& bill, int row, const QString& heading) {
  const int col = BillColumn(bill, heading);
  EXPECT_GE(col, 0) << heading.toStdString();
  return col < 0 ? QString() : bill.m_Grid->TextMatrix(row, col).trimmed();
}

// The rows of a new bill whose first product cell is open: the first product chosen in the
// cell's list, each later one picked with the 产品 button, then its quantity and price typed
// and, where the rows name their warehouse, `warehouse` chosen in its cell. Enter on the row's
// last cell opens the next row's product cell (not after the last row, which would leave an
// empty row the save refuses).
inline void EnterBillRows(client::CBillDlg& bill, const std::vector<std::array<QString, 3>>& rows,
                          const QString& warehouse = "一号仓") {
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& [product, quantity, price] = rows[i];
    const int row = static_cast<int>(i) + 1;
    if (i == 0) {
      ChooseInCombo(*bill.m_cellCombo, product);
      Press(Qt::Key_Return);
    } else {
      WhenModal<client::CPmcTreeDlg>([product = product](client::CPmcTreeDlg& picker) {
        AwaitActive(picker);
        Click(FieldBeside(picker, "品名："));
        Type(product);
        ASSERT_GT(picker.m_list->topLevelItemCount(), 0) << product.toStdString();
        ClickItem(*picker.m_list, picker.m_list->model()->index(0, 0));
        Click(Button(picker, "选择列表"));
      });
      Click(bill.m_btnProducts);
    }
    ClickCell(*bill.m_Grid, row, BillColumn(bill, "数量"));
    Type(quantity);
    ClickCell(*bill.m_Grid, row, BillColumn(bill, "单价"));
    Type(price);
    if (const int column = BillColumn(bill, "仓库"); column >= 0) {
      ClickCell(*bill.m_Grid, row, column);
      ChooseInCombo(*bill.m_cellCombo, warehouse);
    } else {
      // On to the computed amount, the row's last cell.
      Press(Qt::Key_Return);
    }
    if (i + 1 < rows.size()) Press(Qt::Key_Return);
  }
}

}  // namespace koval::test
