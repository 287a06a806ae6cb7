// The stocktaking terminal's counts appended to the body of the bill on screen.
#include <filesystem>

#include "client/bill/BillWindowModel.h"
#include "client/shell/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/period/IOperatPanDianJi.h"

namespace koval::client {
namespace {

constexpr std::string_view kPanDianJi = "billcore.OperatPanDianJi";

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

}  // namespace koval::client
