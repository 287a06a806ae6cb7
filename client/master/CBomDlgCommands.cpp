// The bill-of-materials editor's commands: adding rows, numbering, picking products into the
// composition, saving, deleting, copying and pasting a composition, print, preview and export.
#include <QTreeWidget>

#include "client/master/CBomDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/master/GridCells.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;

// Handed to CreateServerObject as the failure to report; the commands below test the returned
// object and leave when there is none.
const CreationFailure kCreateFailed = CreationFailure::Text("创建中间层组件失败");

void Told(const std::string& text) {
  ui::ShowMessage("提示!", text, ui::MessageIcon::Warning);
}

}  // namespace

// OnCopy passes this gate too, although it changes nothing: copying needs the modify right just as
// pasting does.
bool CBomDlg::RightsGate() {
  return RequireRight(m_nRightModify);
}

// Returns the index of the new, empty data row. The grid grows at the bottom and the totals are
// shifted into the added row, so the index the totals had becomes the data row. With totals in row
// 5, they end up in row 6 and 5 is returned.
int CBomDlg::AppendDataRow() {
  // The totals move down one row; the row they leave is the new data row.
  const int row = TotalsRow();
  AppendRow();
  for (int c = 2; c < m_grid->Cols(); ++c) {
    m_grid->SetTextMatrix(row + 1, c, m_grid->TextMatrix(row, c));
    m_grid->SetTextMatrix(row, c, QString());
  }
  // Column 1 is outside the loop above, so the totals label is written afresh when column 2 holds
  // a sum.
  const FieldDef* first = m_fields.ForColumn(2);
  if (first && first->total == 1) m_grid->SetTextMatrix(row + 1, 1, QStringLiteral("合 计"));
  SetRowHeight(*m_grid, row + 1, kRowTwips);
  // The number follows from the position, not from the serial above: row 5 gets 5 under one head
  // row and 4 under two.
  m_grid->SetTextMatrix(row, 1, QString::number(row - (m_nHeadRows - 1)));
  return row;
}

void CBomDlg::OnAddRow() {
  if (!RightsGate()) return;
  // Commits the open edit while m_nRow and m_nCol still name its cell; the row is appended after
  // that.
  OnEditKillFocus();
  m_edit->clear();
  int row = 0;
  {
    QSignalBlocker quiet(m_grid);
    m_grid->SetRedraw(false);
    row = AppendDataRow();
    m_grid->SetRedraw(true);
  }
  // Must follow the blocked section: MoveTo calls OnCellChanged itself, which opens the editor in
  // column 2 of the new row.
  MoveTo(row, 2);
  // 2 is set after a change to the grid; saving, deleting the composition and pasting set it back
  // to 0.
  theApp.EditState = 2;
}

// Adds 1 to the serial of the current row and of the data rows below it, which opens a gap: with
// 1, 2, 3, 4 and the third row current, the result is 1, 2, 4, 5.
void CBomDlg::OnNumberUp() {
  if (!RightsGate()) return;
  OnEditKillFocus();
  OnComboKillFocus();
  if (m_nRow < FirstDataRow() || m_nRow >= TotalsRow() || m_grid->Rows() < 2) return;
  for (int r = m_nRow; r < TotalsRow(); ++r)
    m_grid->SetTextMatrix(
        r, 1, QString::number(LeadingNumber(m_grid->TextMatrix(r, 1).toStdString()) + 1));
  theApp.EditState = 2;
  theApp.WriteOperationLog(Fill("执行%s编号递增操作", m_strTitle), 1);
}

void CBomDlg::OnNumberDown() {
  if (!RightsGate()) return;
  OnEditKillFocus();
  OnComboKillFocus();
  // A head row current (as after loading a composition) has no row to number.
  if (m_grid->Rows() < 2 || m_nRow < FirstDataRow()) return;
  const int32_t number = LeadingNumber(m_grid->TextMatrix(m_nRow, 1).toStdString());
  if (m_nRow == 1 && number == 1) return;
  const int32_t above = LeadingNumber(m_grid->TextMatrix(m_nRow - 1, 1).toStdString());
  // Closes a gap but makes no duplicate: with 1, 2, 4, 5 and the third row current, 4 - 1 differs
  // from 2, so the rows become 1, 2, 3, 4. With 1, 2, 3 nothing moves. Row 1 has only the head
  // above it, so it skips the comparison; the test before has already stopped it at number 1.
  if (m_nRow == 1 || number - 1 != above)
    for (int r = TotalsRow() - 1; r >= m_nRow; --r)
      m_grid->SetTextMatrix(
          r, 1, QString::number(LeadingNumber(m_grid->TextMatrix(r, 1).toStdString()) - 1));
  theApp.EditState = 2;
  theApp.WriteOperationLog(Fill("执行%s编号递减操作", m_strTitle), 1);
}

void CBomDlg::OnProducts() {
  const FieldDef* field = m_fields.ForColumn(m_nCol);
  if (!field) return;
  // The cell is remembered before the picker runs and put back afterwards, since focus changes
  // around the dialog can alter m_nRow and m_nCol, which CommitCell and AddProductRow work from.
  const int row = m_nRow;
  const int column = m_nCol;
  CPmcTreeDlg picker(this);
  picker.m_bMulti = 1;
  picker.m_nTableID = field->sourceTable;
  picker.m_nShowTableID = m_nTableID;
  if (picker.exec() != QDialog::Accepted) return;
  WaitingProgram waiting("导入数据");
  m_grid->SetRedraw(false);
  m_nRow = row;
  m_nCol = column;
  for (size_t i = 0; i < picker.m_arrIDs.size(); ++i) {
    const int32_t id = picker.m_arrIDs[i];
    // The first product goes into the cell the picker was opened for, by way of the combo and
    // CommitCell. It has to be among the entries loaded for that column; if it isn't, the cell
    // stays as it was and the loop goes on with the next product.
    if (i == 0) {
      const int entry = m_combo->findData(id);
      if (entry < 0) continue;
      m_combo->setCurrentIndex(entry);
      m_combo->setFocus();
      CommitCell();
      continue;
    }
    m_combo->hide();
    m_btnProduct->hide();
    AddProductRow(id, i < picker.m_arrNames.size() ? picker.m_arrNames[i] : std::string());
  }
  // Hidden before MarkRow, whose HideEditors would otherwise commit the combo's text a second
  // time.
  m_combo->hide();
  MarkRow(TotalsRow() - 1);
  m_grid->SetRedraw(true);
}

// Relies on m_nCol being the product column, which OnProducts restores. The lookup id is set first
// and the name last, so the name appears once the derived columns have been filled.
void CBomDlg::AddProductRow(int32_t itemId, const std::string& name) {
  const int row = AppendDataRow();
  SetLookupId(row, m_nCol, itemId, 1);
  const FieldDef* field = m_fields.ForColumn(m_nCol);
  if (field && field->derive == 2) {
    if (!FillDerived(row, itemId)) return;
  } else if (!CreateServerObject<ITree>("Billcore.Tree", kCreateFailed)) {
    return;
  }
  m_grid->SetTextMatrix(row, m_nCol, QString::fromStdString(name));
}

int CBomDlg::OnSave() {
  if (!RightsGate()) return 0;
  // Commits the cell being edited, so that its text is in the grid before GridData packs the rows
  // with their lookup ids.
  HideEditors();
  if (m_nItemID <= 0) {
    Prompt("没有要保存的物料组成!", ui::MessageIcon::Warning);
    return 0;
  }
  auto bom = CreateServerObject<ICreateBOM>("Billcore.CreateBOM", kCreateFailed);
  if (!bom) return 0;
  FlexGridCells cells(*m_grid);
  const std::string data = BomGrid(cells, m_fields, m_nHeadRows).GridData(m_lookupIds);
  const Variant saved = bom->SaveData(m_nTableID, m_nTreeTableID, m_nItemID, data);
  // Releases the server object before the message box waits for the user.
  bom = {};
  // A result of 0 means failure. EditState is left alone then, so the composition still counts as
  // changed.
  if (saved.asInt() == 0) {
    Told("保存失败!");
    return 0;
  }
  Told("保存成功!");
  theApp.EditState = 0;
  theApp.WriteOperationLog(Fill("执行保存%s操作", m_strTitle), 1);
  return 1;
}

void CBomDlg::OnDeleteBom() {
  if (!RightsGate()) return;
  HideEditors();
  if (Prompt("真的要删除此物料组成吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  auto bom = CreateServerObject<ICreateBOM>("Billcore.CreateBOM", kCreateFailed);
  if (!bom) return;
  bom->Del(m_nTableID, m_nItemID);
  bom = {};
  m_grid->SetRedraw(false);
  // Reads the composition back for the same item, so the grid shows what the server holds after
  // the deletion.
  FillComponentGrid(m_nItemID);
  m_grid->SetRedraw(true);
  theApp.EditState = 0;
  theApp.WriteOperationLog(Fill("执行删除%s操作", m_strTitle), 1);
}

// Keeps just the id of a leaf of the tree and reads no cells. OnPaste hands the server two ids, so
// text typed into the grid but not saved is not part of the copy.
void CBomDlg::OnCopy() {
  if (!RightsGate()) return;
  QTreeWidgetItem* item = m_tree->currentItem();
  const BomTreeRecord* record = RecordOf(item);
  if (!record || item->childCount() > 0) return;
  m_nCopyItemID = record->detailId;
  theApp.WriteOperationLog(Fill("执行复制%s操作", m_strTitle), 1);
}

void CBomDlg::OnPaste() {
  if (!RightsGate()) return;
  HideEditors();
  if (Prompt("该操作将清除以前的物料组成,您确认执行该操作吗?", ui::MessageIcon::Question,
             ui::MessageButtons::YesNoCancel) != ui::MessageResult::Yes)
    return;
  QTreeWidgetItem* item = m_tree->currentItem();
  const BomTreeRecord* record = RecordOf(item);
  // The record is tested before childCount(), so the item is not touched when no record was found.
  // A copy id of 0 means nothing has been copied yet.
  if (m_nCopyItemID == 0 || !record || item->childCount() > 0) return;
  auto bom = CreateServerObject<ICreateBOM>("Billcore.CreateBOM", kCreateFailed);
  if (!bom) return;
  bom->PasteDat(m_nTableID, m_nCopyItemID, record->detailId);
  bom = {};
  // The pasted item becomes the current one, so that a following OnSave writes to it.
  // m_nCopyItemID is kept, and the same composition can be pasted again elsewhere.
  m_nItemID = record->detailId;
  m_grid->SetRedraw(false);
  FillComponentGrid(m_nItemID);
  m_grid->SetRedraw(true);
  theApp.EditState = 0;
  theApp.WriteOperationLog(Fill("执行粘贴%s操作", m_strTitle), 1);
}

void CBomDlg::OnPrint(int preview) {
  if (!PrintAllowedNow(false)) return;
  // A preview needs both the argument and the flag that OnPreview sets. The flag is cleared before
  // the rights check, so it serves one call even when the right is refused.
  const bool asPreview = m_bPreview == 1 && preview != 0;
  m_bPreview = 0;
  if (!RequireRight(m_nRightPrint)) return;
  HideEditors();
  std::vector<int32_t> aligns;
  for (const FieldDef& field : m_fields.fields) aligns.push_back(field.align);
  // Without session information the layout path is built with 0.
  const int32_t zt = theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
  PrintGrid(FlexGridCells(*m_grid), {.layoutPath = LayoutPath(theApp.SoftPath, zt, m_nTableID),
                                     .title = m_strTitle,
                                     .fieldAligns = aligns,
                                     .mode = 2,
                                     .preview = asPreview,
                                     .pressroomFailure = "创建中间层组件失败!"});
}

void CBomDlg::OnPreview(int) {
  if (!PrintAllowedNow(true)) return;
  m_bPreview = 1;
  if (!RequireRight(m_nRightPrint)) {
    // Taken back on refusal, or the next OnPrint with a nonzero argument would come out as a
    // preview.
    m_bPreview = 0;
    return;
  }
  OnPrint(1);
}

void CBomDlg::OnExport() {
  if (!RequireRight(m_nRightExport)) return;
  // Commits the open cell first, so the exported grid contains it.
  HideEditors();
  ExportGrid(this, FlexGridCells(*m_grid), m_strTitle, ExportOrder::TellThenLog);
}

}  // namespace koval::client
