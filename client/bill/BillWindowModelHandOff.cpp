// What the bill window takes from and hands to the programs beside it: the stocktaking
// terminal's counts appended to the body, and the lines of an audited bill handed to the
// turn-to-cashier window of the finance side.
#include <filesystem>

#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/period/IOperatPanDianJi.h"

namespace koval::client {
namespace {

constexpr std::string_view kPanDianJi = "billcore.OperatPanDianJi";

// The body column whose amount a cashier line carries: the bill type's amount column, or where
// no column has that role, the column each bill type kept it in.
int CashierAmountColumn(int32_t table, const std::vector<BillColumn>& columns) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].property == costingrole::kAmount) return static_cast<int>(i) + 2;
  switch (table) {
    case 30:
      return 3;
    case 22:
      return 14;
    case 26:
      return 8;
    case 62:
      return 12;
    case 64:
      return 10;
    default:
      return 7;
  }
}

}  // namespace

void BillWindowModel::OnImportStocktaking() {
  // A saved bill changes only as any change of it would.
  if (m_session.EditState() != 1) {
    if (!FineRightCheck(m_nRightModify)) {
      Refuse("您没有操作此功能的权限!");
      return;
    }
    IsAudited();
    if (m_bAudited) {
      Refuse("此单据已经审核,不能引入!");
      return;
    }
    if (m_controls.recorder != UserName()) {
      Refuse("录入人与当前用户不相同!不能修改! ");
      return;
    }
  }
  auto terminal = m_server.Open<IOperatPanDianJi>(kPanDianJi, "创建中间层组件失败!");
  if (!terminal) return;
  auto answer = m_server.Ask(terminal, [&](IOperatPanDianJi& t) { return t.ReadData(m_nTableID); });
  if (!answer) return;
  // The service has said why it has no counts; the body stays as it was.
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;

  HideCellEditors();
  if (m_session.EditState() == 1) {
    m_sheet.SetRows(FirstDataRow());
    m_lookupIds.Clear();
    m_rowDiscounts.clear();
  } else {
    m_sheet.SetRows(m_sheet.Rows() - 1);
    MarkChanged();
  }
  const int cols = m_sheet.Cols();
  for (int r = 0; r < grid->Rows(); ++r) {
    std::vector<std::string> cells;
    for (int c = 2; c < cols; ++c) cells.push_back(grid->CellString(r, c));
    std::vector<int32_t> ids;
    for (int c = cols; c < grid->Columns(); ++c) ids.push_back(text::LeadingInt(grid->Cell(r, c)));
    AppendSourceRow(cells, ids);
  }
  FinishBody();
  if (m_session.TwoHeaderRows()) StripeRows();
  m_gridCol = 0;
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(m_session.SoftPath()) / "Pelmarix" / "data1.dbf",
                          ignored);
}

bool BillWindowModel::ReadyForHandOff(const std::string& noNumber, const std::string& unsaved) {
  if (m_session.EditState() != 1 && !FineRightCheck(m_nRightToVoucher)) {
    Refuse("您没有操作此功能的权限!");
    return false;
  }
  if (m_controls.number.empty()) {
    if (!noNumber.empty()) Refuse(noNumber);
    return false;
  }
  if (m_session.EditState() == 1) {
    Refuse(unsaved);
    return false;
  }
  if (!LoadBill(NumberShown())) return false;
  if (m_bAudited != 1) {
    Refuse("此单据未审核,不能结转!");
    return false;
  }
  // An unsettled month is a condition: a month whose state is not known stops the hand-off.
  const std::optional<bool> settled = MonthSettled(m_dtBillDate);
  if (!settled) return false;
  if (*settled) {
    Refuse("本月已经结账,不能结转!");
    return false;
  }
  if (m_nVoucherID != 0) {
    Refuse("此单据已经结转!");
    return false;
  }
  return true;
}

void BillWindowModel::OnTurnCashier() {
  if (!ReadyForHandOff("", "请保存之后进行结转!")) return;
  const int amount = CashierAmountColumn(m_nTableID, m_columns);
  std::vector<std::string> lines;
  for (int r = FirstDataRow(); r < m_sheet.Rows() - 1; ++r) {
    lines.push_back(std::to_string(r - FirstDataRow() + 1) + "\t\t" + m_controls.number + "\t" +
                    std::string(text::Trim(Cell(r, 2))) + "\t\t\t\t" +
                    std::string(text::Trim(Cell(r, amount))));
  }
  if (hooks.turnCashier) hooks.turnCashier(m_nTableID, NumberShown(), m_strBillName, lines);
}

}  // namespace koval::client
