// The bill query window's head conditions and its commands on what it shows: print, preview,
// export, column widths, the copy for a bill's paste, the column filter, frozen columns and the
// extra amount filter.
#include <QDate>

#include "client/query/CFuJiaFilterDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CSearchFilterDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/GridDisplay.h"
#include "client/query/HeadFilter.h"
#include "client/query/LayoutFiles.h"
#include "client/query/OtherWindows.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

std::string DateOf(const QDate& date) {
  return query::DateText(date.year(), date.month(), date.day());
}

// The delivered sales and sales-return queries, whose amount is the discounted one.
constexpr int32_t kSalesQuery = 88;
constexpr int32_t kSalesReturnQuery = 89;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

std::string CQueryBillDlg::BuildHeadFilter() const {
  query::ConditionTexts texts;
  for (size_t k = 0; k < texts.size(); ++k)
    if (m_rows[k].edit) texts[k] = m_rows[k].edit->text().toStdString();
  return query::BuildHeadFilter(m_heads, texts, query::FilterFlavour::BillQuery);
}

void CQueryBillDlg::FillHeadCombo(int k) {
  if (!m_rows[k].combo) return;
  query::FillConditionCombo(*m_rows[k].combo, m_heads.sourceTables[k], m_heads.sourceFields[k],
                            k < 4 ? "创建中间层组件失败!" : "创建中间层组件失败");
}

void CQueryBillDlg::OnHeadLookup(int k) {
  query::PickCondition(this, m_rows[k].edit, m_heads, k, m_nQueryTableID);
}

void CQueryBillDlg::OnHeadComboKillFocus(int k) {
  if (m_rows[k].combo) query::ResolveConditionCombo(*m_rows[k].combo, m_heads, k);
}

void CQueryBillDlg::OnHeadEditKillFocus(int k) {
  if (m_rows[k].edit) query::ResolveConditionEdit(*m_rows[k].edit, m_heads, k);
}

void CQueryBillDlg::OnProductLookup() {
  auto picked = query::PickItem(this, m_nProductTableID, m_nQueryTableID);
  if (!picked) return;
  m_edtProduct->setText(Q(picked->name));
  m_nProductID = picked->id;
  m_strProductName = picked->name;
  m_bProductDetail = picked->detail;
}

void CQueryBillDlg::OnProductEditKillFocus() {
  const std::string typed = m_edtProduct->text().toStdString();
  if (typed.empty()) {
    m_nProductID = 0;
    return;
  }
  auto tree =
      CreateServerObject<ITree>("Billcore.Tree", CreationFailure::Text("创建中间层组件失败"));
  if (!tree) return;
  // The first grid-head column's source, as the window has always looked products up.
  const query::ColumnEntry first =
      m_columns.columns.empty() ? query::ColumnEntry() : m_columns.columns.front();
  auto item = query::ReadHelpCode(tree->HelpCodeNew(first.sourceTable, typed, first.sourceField));
  if (!item) {
    if (m_nProductID != 0)
      m_edtProduct->setText(Q(m_strProductName));
    else
      m_edtProduct->clear();
    return;
  }
  m_bProductDetail = item->detail;
  m_edtProduct->setText(Q(item->name));
  m_nProductID = item->id;
  m_strProductName = item->name;
}

query::PrintRequest CQueryBillDlg::MakePrintRequest(int preview) const {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  const query::QueryGrid& grid = ShownGrid();
  query::PrintRequest request;
  request.settings = files.PrintSettings(m_nQueryTableID) + " -2" + " -1";
  request.title = m_strTitle;
  request.TakeGrid(grid, 0, 0);
  std::string aligns = "4,4,";
  for (int c = 2; c < m_list.Cols(); ++c) {
    const query::ColumnEntry* column = m_columns.OfGridColumn(c);
    if (!column) continue;
    if (summaryShown_ && (c > m_list.Cols() - 2 || column->total != 1)) continue;
    aligns += std::to_string(column->align) + ",";
  }
  aligns.pop_back();
  request.aligns = aligns;
  const std::string start = DateOf(m_dtStart->date()), end = DateOf(m_dtEnd->date());
  request.topNote = "日期:" + start + "至:" + end;
  request.labels = "日期:\t;";
  request.values = start + "至:" + end + "\t;";
  std::string secondNote;
  for (int k = 0; k < 8; ++k) {
    const query::ConditionRow& row = m_rows[k];
    const bool late = k >= 4;
    if (late && m_nLateConditions == 0) break;
    const std::string label = m_heads.Shown(k) ? m_heads.names[k] + ":" : std::string();
    for (QWidget* control : {static_cast<QWidget*>(row.edit), static_cast<QWidget*>(row.combo)}) {
      if (!control) continue;
      const std::string typed = control == row.edit ? row.edit->text().toStdString()
                                                    : row.combo->currentText().toStdString();
      const std::string value = !late && typed.empty() ? std::string(query::kAll) : typed;
      if (late)
        secondNote += " " + label + typed;
      else
        request.topNote += "  " + label + value;
      request.labels += label + "\t;";
      request.values += value + "\t;";
    }
  }
  request.extern_ = query::SessionExtern();
  request.preview = preview;
  request.ztId = files.ztId();
  if (m_nLateConditions != 0) {
    request.doubleHeadNames = m_strDoublePrint;
    request.doubleHeadColumns = m_strDoublePrintData;
    request.secondNote = secondNote;
  }
  return request;
}

void CQueryBillDlg::OnPreview(int) {
  if (const std::string refusal = query::EditStateRefusal(theApp.EditState, "预览");
      !refusal.empty()) {
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  m_bPreview = 1;
  if (!query::CheckRight(m_nPrintRightID)) return;
  OnPrint(1);
}

void CQueryBillDlg::OnPrint(int preview) {
  if (const std::string refusal = query::EditStateRefusal(theApp.EditState, "打印");
      !refusal.empty()) {
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  if (m_bPreview != 1) preview = 0;
  if (!query::CheckRight(m_nPrintRightID) || m_list.Rows() == 0) {
    if (m_list.Rows() == 0) Prompt("没有打印数据!", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  WaitingProgram waiting("装载数据");
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::EnsureFolder(files.Folder());
  const std::string settings = files.PrintSettings(m_nQueryTableID);
  if (!query::WriteFile(settings, "")) {
    waiting.End();
    Prompt(settings + "\nopen file failed.", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  const query::PrintRequest request = MakePrintRequest(preview);
  waiting.End();
  if (query::SendPrintRequest(request, std::string(kCreateServerFailed)))
    theApp.WriteOperationLog((preview ? "执行预览" : "执行打印") + m_strTitle + "操作", 1);
  m_bPreview = 0;
}

void CQueryBillDlg::OnExport() {
  if (!query::CheckRight(m_nExportRightID)) return;
  const std::string path = query::AskExportPath(this);
  if (path.empty()) return;
  query::WriteExport(path,
                     query::ExportText(m_strTitle, DateOf(m_dtStart->date()),
                                       DateOf(m_dtEnd->date()), ShownGrid().Lines()),
                     m_strTitle, false);
}

void CQueryBillDlg::SaveColumnWidths() {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() <= 0) return;
  query::EnsureFolder(files.Folder());
  if (!query::WriteFile(files.WidthFile(files.Name(m_nQueryTableID, "_Query")),
                        query::WriteItems(query::ViewWidths(*m_grid)))) {
    Prompt("创建文件失败!!", ui::MessageIcon::Error);
    return;
  }
  SaveDetailColumnWidths();
}

void CQueryBillDlg::SaveDetailColumnWidths() {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() <= 0) return;
  query::EnsureFolder(files.Folder());
  if (!query::WriteFile(files.WidthFile(files.Name(m_nQueryTableID, "_Query-detail")),
                        query::WriteItems(query::ViewWidths(*m_gridDetail))))
    Prompt("创建文件失败!!", ui::MessageIcon::Error);
}

void CQueryBillDlg::OnCopyData() {
  theApp.CopiedRows = query::CopiedRowsText(m_list);
  theApp.CopiedRowIds = query::CopiedRowValuesText(m_run);
}

void CQueryBillDlg::OnColumnFilter() {
  if (!query::CheckRight(m_nQueryRightID)) return;
  CSearchFilterDlg filter;
  for (size_t i = 1; i < m_columns.columns.size(); ++i) {
    filter.m_arrColNames.push_back(m_columns.columns[i].caption);
    filter.m_arrColIds.push_back(m_columns.columns[i].fieldId);
  }
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::EnsureFolder(files.FilterFolder());
  filter.m_strFile = files.SetColFile(m_nQueryTableID);
  filter.m_nTableID = m_nQueryTableID;
  if (filter.exec() != QDialog::Accepted) return;
  BuildGrid();
  RunQuery();
}

void CQueryBillDlg::OnSetFixCol() {
  CSetFixColDlg fixed;
  fixed.m_nTableID = m_nQueryTableID;
  fixed.m_nFixCols = m_nFixedCols;
  fixed.m_nCols = m_list.Cols();
  if (fixed.exec() != QDialog::Accepted) return;
  m_nFixedCols = fixed.m_nFixCols;
  m_list.SetFixedCols(m_nFixedCols);
  query::TakeWidths(m_list, *m_grid);
  query::ShowGrid(m_list, *m_grid);
}

void CQueryBillDlg::OnExtraFilter() {
  CFuJiaFilterDlg amounts;
  amounts.m_nAmountKind =
      m_nQueryTableID == kSalesQuery || m_nQueryTableID == kSalesReturnQuery ? 0 : 1;
  if (amounts.exec() != QDialog::Accepted) return;
  m_strAmountFrom = amounts.m_strFrom;
  m_strAmountTo = amounts.m_strTo;
  OnQuery();
  m_strAmountFrom.clear();
  m_strAmountTo.clear();
}

}  // namespace koval::client
