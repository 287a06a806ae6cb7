// Bill templates: saving the rows on screen as a template, choosing one and filling the body
// with its rows, and scaling the accumulate column by a count.
#include <QApplication>
#include <QGuiApplication>

#include "client/bill/CBillDlg.h"
#include "client/bill/CBillMoBanDlg.h"
#include "client/bill/CellInput.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/MyClass.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/ISaveBillMoBan.h"

namespace koval::client {
namespace {

// Stores the bill's rows as a template and fills a bill from one. OnSelectTemplate checks that the
// bill may be changed, takes a choice from the list dialog and hands it to ApplyTemplate, which
// empties the body and builds it again from the server's answer. OnSaveTemplate alters the chosen
// template or adds a new one, then opens the same list with m_bTemplateSaved at 1 so that the rows
// stay. m_nTemplateID and m_nAccumulateCol carry the choice between them, and OnTemplateCount
// multiplies the column the latter names.
constexpr int kRowHeight = 20;

// The wait cursor, on every way out.
class WaitCursor {
 public:
  // Override cursors stack in Qt, so each one set needs exactly one restore; the destructor gives
  // it on early returns too.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void CBillDlg::OnSelectTemplate() {
  // A bill already filled from another bill takes no template unless EditState is 1.
  if (m_nDDBillID != 0 && theApp.EditState != 1) {
    Prompt("此单据已经引入过其他单据,不能引入模板!", ui::MessageIcon::Warning);
    return;
  }
  if (NumberText().empty()) {
    Prompt("请新建单据! ", ui::MessageIcon::Warning);
    return;
  }
  UpdateData(false);
  if (m_editRecorder->text().toStdString() != UserName()) {
    Prompt("录入人与当前用户不相同!不能修改! ", ui::MessageIcon::Warning);
    return;
  }
  CBillMoBanDlg list(this);
  list.m_nTableID = m_nTableID;
  // Cancelling leaves the template and accumulate column chosen earlier in force.
  if (list.DoModal() != QDialog::Accepted) return;
  m_nTemplateID = list.m_nTemplateID;
  m_nAccumulateCol = list.m_nAccumulateCol;
  m_editTemplateCount->setEnabled(true);
  // At 1, which OnSaveTemplate sets before it calls here, the rows on screen are the ones just
  // saved and are not replaced.
  if (m_bTemplateSaved != 1) ApplyTemplate();
  theApp.WriteOperationLog("执行增加" + m_strBillName + "模板操作", 1);
}

// The links to source bills, the audit marks and the voucher id are reset first, because the new
// rows no longer come from those bills. The old rows go before the server is asked, so a failed
// call leaves the body empty. Each way out turns the grid's redraw on again.
void CBillDlg::ApplyTemplate() {
  m_nDDBillID = m_nDDTag = 0;
  m_bMoreBill = m_bRowsMoreBill = 0;
  m_strDDMoreBill.clear();
  m_szDDDate.clear();
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  m_bAudited = m_bConfirmed = 0;
  m_nVoucherID = 0;
  m_bImported = 0;
  m_bTemplateSaved = 0;
  // Open editors are closed before the rows beneath them are removed.
  HideCellEditors();
  m_Grid->SetRedraw(false);
  while (m_Grid->Rows() > FirstDataRow()) RemoveGridRow(m_Grid->Rows() - 1);

  auto templates = CreateServerObject<ISaveBillMoBan>("billcore.SaveBillMoBan",
                                                      CreationFailure::Text("创建中间层组件失败"));
  if (!templates) {
    m_Grid->SetRedraw(true);
    return;
  }
  auto answer = PackedGrid::FromVariant(templates->MoBanData(m_nTemplateID));
  templates = {};
  if (!answer) {
    m_Grid->SetRedraw(true);
    return;
  }
  for (int r = 0; r < answer->Rows(); ++r) {
    // Cell 5 of an answer row is unpacked as grid text, which may give several bill rows; cell 4
    // is read below as their ids.
    for (const std::vector<std::string>& cells : ReadTemplateGridText(answer->Cell(r, 5)))
      AppendGridRow(cells);
    ClearBillData();
    m_lookupIds.ReadTemplateIdText(answer->Cell(r, 4));
  }
  for (int r = 0; r < m_Grid->Rows(); ++r) m_Grid->SetRowHeight(r, kRowHeight);
  m_Grid->SetRedraw(true);
  if (m_Grid->Rows() > 1) SetGridCell(0, 0);
}

void CBillDlg::OnSaveTemplate() {
  // The modify right is asked for only when EditState is not 1.
  if (theApp.EditState != 1 && !FineRightCheck(m_nRightModify)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  if (m_Grid->Rows() <= 2) {
    Prompt("当前没有单据,不能保存模板!", ui::MessageIcon::Warning);
    return;
  }
  WaitCursor wait;
  const std::string gridText = MakeTemplateGridText(*m_texts, theApp.TwoHeaderRows != 0);
  const std::string idText = m_lookupIds.TemplateIdText();
  // The question comes up only when a template is already chosen. Yes alters that template and
  // ends here, Cancel saves nothing, and No goes on to add a new one, as happens without a
  // question when the id is 0.
  if (m_nTemplateID > 0) {
    const ui::MessageResult answer =
        Prompt("您想要更改模板还是新增模板，更改请按\"是\"，新增请按\"否\"!",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes) {
      auto templates = CreateServerObject<ISaveBillMoBan>(
          "billcore.SaveBillMoBan", CreationFailure::Text("创建中间层组件失败"));
      if (!templates) return;
      templates->AlterBill(m_nTableID, m_nTemplateID, 4, gridText);
      templates->AlterBill(m_nTableID, m_nTemplateID, 5, idText);
      templates = {};
      Prompt("修改模板成功!", ui::MessageIcon::Warning);
      return;
    }
  }
  auto templates = CreateServerObject<ISaveBillMoBan>("billcore.SaveBillMoBan",
                                                      CreationFailure::Text("创建中间层组件失败"));
  if (!templates) return;
  templates->NewBill(m_nTableID, m_nAccumulateCol, gridText, idText);
  templates = {};
  Prompt("新增模板成功!请添加模板名称和累加列!", ui::MessageIcon::Warning);
  // Must be set before OnSelectTemplate, which would otherwise replace the rows with those of the
  // template picked.
  m_bTemplateSaved = 1;
  OnSelectTemplate();
}

void CBillDlg::OnTemplateCount() {
  const std::string text = m_editTemplateCount->text().toStdString();
  if (text.empty()) return;
  const std::optional<double> count = ParseAmount(text);
  if (!count) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return;
  }
  // A count of 0 counts as 1, so it can't wipe the column's amounts.
  const double factor = *count == 0 ? 1.0 : *count;
  // The first column from 2 on with property 2 takes the place of the template's own accumulate
  // column; when there is none, the template's choice stands.
  for (int c = 2; c < m_Grid->Cols(); ++c)
    if (const BillColumn* column = ColumnOf(c); column && column->property == 2) {
      m_nAccumulateCol = c;
      break;
    }
  // Only a body field can be multiplied: columns 0 and 1 hold the marker and the row number.
  const BillColumn* column = ColumnOf(m_nAccumulateCol);
  if (!column) return;
  m_Grid->SetRedraw(false);
  const MyClass helper;
  // The factor works on the amount now in the cell, so a count of 2 entered twice gives four times
  // the first amount. With a count of 3, "1,200.5" loses its comma, becomes 3601.50000000 and is
  // then put into the column's own format by AmountText. An empty cell counts as 0.
  for (int r = FirstDataRow(); r < m_Grid->Rows(); ++r) {
    const std::string plain =
        helper.RemoveCommas(std::string(text::Trim(Cell(r, m_nAccumulateCol))));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8f", std::strtod(plain.c_str(), nullptr) * factor);
    SetCell(r, m_nAccumulateCol, BillFormulas::AmountText(*column, buffer));
    // Runs after SetCell, so the row's formulas work from the new amount.
    EvaluateRowFormulas(r, m_nAccumulateCol);
  }
  m_Grid->SetRedraw(true);
}

}  // namespace koval::client
