// Bill templates: saving the rows on screen as a template, choosing one and filling the body
// with its rows, and scaling the accumulate column by a count. The count always multiplies the
// quantities as they stood before the first count, so leaving the count box twice changes
// nothing the second time.
#include <cstdio>

#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/shell/MyClass.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/ISaveBillMoBan.h"

namespace koval::client {

// A bill with a source order may take a template only while EditState is 1, because ApplyTemplate
// drops the link to that source along with the rows.
void BillWindowModel::OnSelectTemplate() {
  if (m_nDDBillID != 0 && m_session.EditState() != 1) {
    Prompt("此单据已经引入过其他单据,不能引入模板!", ui::MessageIcon::Warning);
    return;
  }
  if (m_controls.number.empty()) {
    Prompt("请新建单据! ", ui::MessageIcon::Warning);
    return;
  }
  if (m_controls.recorder != UserName()) {
    Prompt("录入人与当前用户不相同!不能修改! ", ui::MessageIcon::Warning);
    return;
  }
  int32_t templateId = 0, accumulateCol = 0;
  // The choice arrives in locals, so a cancelled chooser leaves the template and accumulate column
  // in force as they were.
  if (!hooks.chooseTemplate || !hooks.chooseTemplate(m_nTableID, templateId, accumulateCol)) return;
  m_nTemplateID = templateId;
  m_nAccumulateCol = accumulateCol;
  m_controls.templateCountEnabled = true;
  // OnSaveTemplate sets the flag to 1 before it comes here: the rows on screen are then the
  // template itself and must not be replaced.
  if (m_bTemplateSaved != 1) ApplyTemplate();
  m_session.WriteOperationLog("执行增加" + m_strBillName + "模板操作");
}

// Cuts the bill loose from its sources before the template is read, so the new rows cannot be
// saved against orders they were not taken from. When the read fails, the body stays at its
// heading rows with the links already cleared.
void BillWindowModel::ApplyTemplate() {
  m_nDDBillID = m_nDDTag = 0;
  m_bMoreBill = m_bRowsMoreBill = 0;
  m_strDDMoreBill.clear();
  m_szDDDate.clear();
  m_record.DDDate.clear();
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  m_bAudited = m_bConfirmed = 0;
  m_nVoucherID = 0;
  m_bImported = 0;
  m_bTemplateSaved = 0;
  ForgetTemplateBase();
  m_rowDiscounts.clear();
  HideCellEditors();
  m_sheet.SetRows(FirstDataRow());
  // The body has just shrunk to its heading rows, so a current row further down would point past
  // the end of the sheet.
  m_gridRow = std::min(m_gridRow, m_sheet.Rows() - 1);

  auto templates = m_server.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  auto answer =
      m_server.Ask(templates, [&](ISaveBillMoBan& t) { return t.MoBanData(m_nTemplateID); });
  templates = {};
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r) {
    for (std::vector<std::string>& cells : ReadTemplateGridText(grid->Cell(r, 5)))
      m_sheet.AppendRow(std::move(cells));
    ClearBillData();
    m_lookupIds.ReadTemplateIdText(grid->Cell(r, 4));
  }
  if (m_sheet.Rows() > 1) SetGridCell(0, 0);
}

void BillWindowModel::OnSaveTemplate() {
  if (!Modifiable()) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  if (m_sheet.Rows() <= 2) {
    Prompt("当前没有单据,不能保存模板!", ui::MessageIcon::Warning);
    return;
  }
  // A value still being typed has to reach the sheet before the two texts are built from it.
  CommitOpenEditor();
  const std::string gridText = MakeTemplateGridText(m_sheet, m_session.TwoHeaderRows());
  const std::string idText = m_lookupIds.TemplateIdText();
  if (m_nTemplateID > 0) {
    const ui::MessageResult answer =
        Prompt("您想要更改模板还是新增模板，更改请按\"是\"，新增请按\"否\"!",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    // Yes overwrites the chosen template in two calls, rows first and ids second, and success is
    // reported only after both were answered. No falls through to the insert below, as does a bill
    // without a template.
    if (answer == ui::MessageResult::Yes) {
      auto templates = m_server.Open<ISaveBillMoBan>(kSaveBillMoBan);
      if (!templates) return;
      if (!m_server.Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(m_nTableID, m_nTemplateID, 4, gridText);
          }))
        return;
      if (!m_server.Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(m_nTableID, m_nTemplateID, 5, idText);
          }))
        return;
      Prompt("修改模板成功!", ui::MessageIcon::Warning);
      return;
    }
  }
  auto templates = m_server.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  if (!m_server.Ask(templates, [&](ISaveBillMoBan& t) {
        return t.NewBill(m_nTableID, m_nAccumulateCol, gridText, idText);
      }))
    return;
  templates = {};
  Prompt("新增模板成功!请添加模板名称和累加列!", ui::MessageIcon::Warning);
  // Must be set before OnSelectTemplate, which would otherwise refill the body from the chosen
  // template.
  m_bTemplateSaved = 1;
  OnSelectTemplate();
}

// A factor of 1 says that the quantities on screen are themselves the base.
void BillWindowModel::ForgetTemplateBase() {
  m_templateBase.clear();
  m_templateBaseCol = 0;
  m_templateFactor = 1;
}

// The quantities of the accumulate column before any count, per data row; a row without one
// takes its present quantity through the count in force.
void BillWindowModel::KeepTemplateBase() {
  // Bases kept for another column say nothing about this one. Resetting the factor as well makes
  // the new column's present quantities its base.
  if (m_templateBaseCol != m_nAccumulateCol) {
    ForgetTemplateBase();
    m_templateBaseCol = m_nAccumulateCol;
  }
  const MyClass helper;
  // Rows added since the last count get an empty entry and are worked out below, while entries
  // already known stay untouched.
  m_templateBase.resize(DataRowCount());
  for (size_t i = 0; i < m_templateBase.size(); ++i) {
    if (m_templateBase[i]) continue;
    const std::string present = helper.RemoveCommas(
        std::string(text::Trim(Cell(FirstDataRow() + static_cast<int>(i), m_nAccumulateCol))));
    // With a count of 3 in force, a row showing 12 gets the base 4, so a later count of 5 gives
    // 20. The division is sound because OnTemplateCount turns a count of 0 into 1.
    m_templateBase[i] = std::strtod(present.c_str(), nullptr) / m_templateFactor;
  }
}

void BillWindowModel::OnTemplateCount() {
  const std::string text = m_controls.templateCount;
  if (text.empty()) return;
  const std::optional<double> count = ParseAmount(text);
  if (!count) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return;
  }
  const double factor = *count == 0 ? 1.0 : *count;
  // The first quantity column from the left takes precedence over the accumulate column chosen
  // with the template, which serves only when the bill has none.
  for (int c = 2; c < m_sheet.Cols(); ++c)
    if (const BillColumn* column = ColumnOf(c);
        column && column->property == costingrole::kQuantity) {
      m_nAccumulateCol = c;
      break;
    }
  // Only a body field can be multiplied: columns 0 and 1 hold the marker and the row number.
  const BillColumn* column = ColumnOf(m_nAccumulateCol);
  if (!column) return;
  // Has to run while m_templateFactor still holds the previous count, since missing bases are
  // found by dividing by it.
  KeepTemplateBase();
  for (int i = 0; i < DataRowCount(); ++i) {
    const int r = FirstDataRow() + i;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8f", m_templateBase[i].value_or(0) * factor);
    SetCell(r, m_nAccumulateCol, BillFormulas::AmountText(*column, buffer));
    EvaluateRowFormulas(r, m_nAccumulateCol);
  }
  // Stored after the rows are rewritten, so the next KeepTemplateBase divides by the count the
  // sheet really shows.
  m_templateFactor = factor;
  // The total follows the rows rather than being multiplied itself.
  if (column->total) SumColumn(m_nAccumulateCol);
  MarkChanged();
}

}  // namespace koval::client
