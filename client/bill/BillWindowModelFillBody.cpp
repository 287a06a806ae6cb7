// The body of a fill from source bills or a device: emptied, filled row by row from a source's
// cells and lookup ids, and closed with its total row.
#include "client/bill/BillWindowModel.h"

namespace koval::client {

void BillWindowModel::ResetBodyForFill() {
  m_transfers.links.contract.clear();
  m_rows.rowBills.clear();
  m_rows.rowNumbers.clear();
  m_orderLinks.orderState = 0;
  HideCellEditors();
  Sheet().SetRows(FirstDataRow());
  m_discounts.Forget();
  ClearBillData();
}

void BillWindowModel::AppendSourceRow(const std::vector<std::string>& cells,
                                      const std::vector<int32_t>& ids) {
  const int serial = Sheet().Rows() - (m_session.TwoHeaderRows() ? 1 : 0);
  std::vector<std::string> row{" ", std::to_string(serial)};
  for (int c = 2; c < Sheet().Cols(); ++c)
    row.push_back(c - 2 < static_cast<int>(cells.size()) ? cells[c - 2] : std::string());
  Sheet().AppendRow(std::move(row));
  for (size_t k = 0; k < ids.size(); ++k) SetLookupId(0, static_cast<int>(k) + 2, ids[k], 2);
}

void BillWindowModel::FinishBody() {
  Sheet().AppendRow({});
  SetTotalCaption(Sheet().Rows() - 1);
  RefreshTotalsAndAmounts();
}

}  // namespace koval::client
