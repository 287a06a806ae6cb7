#pragma once
// What the bill window does, without widgets: one model per bill type (module kinds 4 and 11),
// built from the type's definitions when it opens, taking typed cells and chosen items as an
// operator enters them. The bill on screen is one value the window owns (BillState: its type,
// date, stamps and controls, the head's fields and values, the grid's texts and lookup ids, the
// body as the grid was built (columns, formulas, discount flag, current cell), the open cell
// editor, the row links, the source links, the prices before a discount and the template count);
// the window also owns the rights (BillRights) and the checks every part shares (BillRules). The
// body's own work (the current cell, rows appended and removed, formulas, totals) is the state's;
// the body is built from the type's definition by BuildBody (BillBodyBuild.h), and rows built from
// items, chosen or read from a scale, are shared functions on the state (BillItemRows). The parts
// each do one kind of work on that value and are tested on their own. They stand in a line, each
// given the state and the services it calls (the server, the session, the shared checks, the
// dialogs' hooks), never the window nor another part:
//   BillHead (head fields) → BillCellEntry (the cell editor, typed cells, picked items) →
//   BillLoading (a stored bill loaded, a new bill) → BillAudit → BillNavigation (paging) →
//   BillFinanceHandOff (cashier, voucher) → BillDiscounts → BillRows (rows added, inserted,
//   deleted; the bill deleted) → BillOrderLinks (order state, confirmation, the whole bill
//   deleted) → BillTransfers (from source bills) → BillSaving → BillTemplates → BillScaleImport
//   (scale and terminal files) → BillPrinting.
// The head is read and set through the state, so BillHead (its definitions read, what is typed or
// picked into it resolved) is the window's alone. What a part's work hands on to another part it
// returns and the window does: the open editor is committed before a command that keeps what was
// typed; a row added, a row deleted or a template applied answers the cell the window makes
// current; Enter past the last cell adds a row; the whole bill's deletion answers its question and
// BillRows removes it; 新建 and 打印 save first when the operator asks. Reading the stored bill
// again (a bill audited or changed elsewhere meanwhile, paging, the hand-offs) is the window's
// loading, which the shared checks run (BillRules::Reload). The window's own members are the
// commands the view routes to it and a few readings of the body. Every server answer is read with
// its call status: a failed call says so and leaves the bill as it is. CBillDlg shows the model
// and routes its controls and the main view's commands to it.
#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/bill/BillAudit.h"
#include "client/bill/BillCellEntry.h"
#include "client/bill/BillColumn.h"
#include "client/bill/BillDiscounts.h"
#include "client/bill/BillFinanceHandOff.h"
#include "client/bill/BillFormulas.h"
#include "client/bill/BillBodyBuild.h"
#include "client/bill/BillHead.h"
#include "client/bill/BillHeadField.h"
#include "client/bill/BillItemRows.h"
#include "client/bill/BillLoading.h"
#include "client/bill/BillNavigation.h"
#include "client/bill/BillOrderLinks.h"
#include "client/bill/BillPrinting.h"
#include "client/bill/BillRights.h"
#include "client/bill/BillRows.h"
#include "client/bill/BillRules.h"
#include "client/bill/BillSaving.h"
#include "client/bill/BillScaleImport.h"
#include "client/bill/BillServer.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillSheet.h"
#include "client/bill/BillSheetTexts.h"
#include "client/bill/BillTemplates.h"
#include "client/bill/BillTransfers.h"
#include "client/bill/BillWindowState.h"
#include "client/bill/CellInput.h"
#include "client/bill/LookupIdCache.h"
#include "client/bill/OrderQuantities.h"
#include "client/bill/SourcePick.h"
#include "client/shell/ItemPicker.h"
#include "common/BillSaveRecord.h"

namespace koval {
class ICreateDD;
class PackedGrid;
}  // namespace koval

namespace koval::client {

class BillWindowModel {
 public:
  explicit BillWindowModel(BillSession& session);

  // --- Opening, rights and head fields ---
  // What the main view copies from the module record before the window opens.
  void SetModule(int32_t tableId, const std::string& doublePrint,
                 const std::string& doublePrintData, int32_t showBom);
  // The window's start: grid, head definitions, rights, head controls. False when the rights
  // could not be read (every right then stays refused).
  bool OnInitDialog();
  void OnHeadLookup(int slot) { m_head.Lookup(slot); }
  void OnHeadComboKillFocus(int slot) { m_head.ComboLeft(slot); }
  void OnHeadEditKillFocus(int slot) { m_head.EditLeft(slot); }
  void OnDateChanged() { m_rules.MarkChanged(); }
  BillHead& Head() { return m_head; }
  // The bill type's fine rights, read by OnInitDialog.
  const BillRights& Rights() const { return m_rights; }
  BillRules& Rules() { return m_rules; }
  // Enter: searches when the search box has the focus, else moves to the next cell.
  void OnOK(bool searchFocused);

  // --- The body and cell entry (BillCellEntry) ---
  // Makes a cell current; a change raises RowColChange as the grid does.
  void SetGridCell(int row, int col) { m_cellEntry.MoveTo(row, col); }
  void OnGridRowColChange() { m_cellEntry.CurrentCellChanged(); }
  void OnCellEditKillFocus() { m_cellEntry.EditLeft(); }
  void OnCellComboKillFocus() { m_cellEntry.ComboLeft(); }
  void OnCellComboEditChange() { m_cellEntry.ComboTextChanged(); }
  int CheckCellInput(int typeCode, const std::string& text) const {
    return CellInputAccepted(typeCode, text) ? 1 : 0;
  }
  // A key on the grid; Enter past the last cell of the last row adds a row.
  void OnKeyDown(GridKey key);
  void SetLookupId(int row, int key, int32_t id, int mode) { bill.SetLookupId(row, key, id, mode); }
  // The open cell editor commits once, as when it loses the focus.
  // False when the open editor's text was refused: the command that asked stops.
  bool CommitOpenEditor() { return m_cellEntry.CommitOpenEditor(); }
  BillCellEntry& CellEntry() { return m_cellEntry; }

  // --- Formulas and totals (the state's) ---
  bool IsFormulaSource(int column) const { return bill.IsFormulaSource(column); }
  void EvaluateRowFormulas(int row, int edited) { bill.EvaluateRowFormulas(row, edited); }
  void EvaluateImportedRowFormulas(int row) { bill.EvaluateImportedRowFormulas(row); }
  void SumColumn(int column) { bill.SumColumn(column); }
  // The grid made again from the body definition (BuildBody), and its formulas read again.
  void BuildGrid() { BuildBody(bill, m_server, m_session); }
  void LoadFormulas() { LoadBodyFormulas(bill, m_server); }

  // --- Saving (BillSaving) ---
  // True when the bill was stored; false when refused, cancelled or failed.
  bool OnSave() { return m_cellEntry.CommitOpenEditor() && m_saving.Save(); }
  bool SaveBill() { return m_saving.Store(); }
  BillSaving& Saving() { return m_saving; }

  // --- New bill, loading and navigation ---
  // Loading and a new bill (BillLoading).
  void OnNew();
  bool LoadBill(int32_t billid) { return m_loading.Load(billid); }
  BillLoading& Loading() { return m_loading; }
  // Paging (BillNavigation).
  void OnFirst() { m_navigation.First(); }
  void OnPrevious() { m_navigation.Previous(); }
  void OnNext() { m_navigation.Next(); }
  void OnLast() { m_navigation.Last(); }
  int HasMoreAfterNext() { return m_navigation.HasMoreAfterNext(); }
  void OnSearch() { m_navigation.Search(); }
  BillNavigation& Navigation() { return m_navigation; }

  // --- Rows and bill deletion ---
  // (BillRows)
  // What was typed into the open cell is kept first, as when the cell is left; refused, it stays
  // there and no row is added or inserted.
  void OnAdd();
  void OnInsertRow() {
    if (m_cellEntry.CommitOpenEditor()) m_rows.Insert();
  }
  void OnDelete();
  BillRows& BodyRows() { return m_rows; }
  // The audit (BillAudit).
  void OnAudit() { m_audit.Audit(); }
  int SetAudited() { return m_audit.SetAudited(); }
  void IsAudited() { m_rules.ReloadIfAuditedMeanwhile(); }
  void OnBatchAudit() { m_audit.BatchAudit(); }
  BillAudit& Audit() { return m_audit; }

  // --- Printing and export (BillPrinting) ---
  static bool PrintAvailable() { return BillPrinting::Available(); }
  // A print or preview the operator answered by saving first saves, and prints nothing.
  void OnPrint(int preview = 0) {
    if (m_cellEntry.CommitOpenEditor() && m_printing.Print(preview)) OnSave();
  }
  void OnPreview() {
    if (m_cellEntry.CommitOpenEditor() && m_printing.Preview()) OnSave();
  }
  void OnExport() { m_printing.Export(); }
  bool ExportTo(const std::string& path) { return m_printing.ExportTo(path); }
  BillPrinting& Printing() { return m_printing; }

  // --- Templates (BillTemplates) ---
  void OnSelectTemplate() {
    if (m_templates.Select()) m_cellEntry.MoveTo(0, 0);
  }
  void OnSaveTemplate() {
    if (m_cellEntry.CommitOpenEditor()) m_templates.Save();
  }
  bool OnTemplateCount() { return m_templates.Count(); }
  BillTemplates& Templates() { return m_templates; }

  // --- Column widths, combo refresh, head editing ---
  // The widths the grid shows now (twips); without them, the widths it was built with.
  void SaveColumnWidths(const std::vector<int>& twips) {
    SaveBodyColumnWidths(bill, m_session, twips);
  }
  void SaveColumnWidths() { SaveColumnWidths(bill.sheet.widths); }
  void OnRefreshCombos() { m_head.RefreshCombos(); }
  void EnableEditing() { m_head.EnableEditing(); }
  void DisableEditing() { m_head.DisableEditing(); }
  void EnableEditingByTable() { m_head.EnableEditingByTable(); }

  // --- Picking items, building rows from items (BillCellEntry) ---
  void OnProducts() { m_cellEntry.PickProducts(); }
  void StripeRows() { bill.StripeRows(); }
  void DeriveScaleRowWithWeight(int32_t id, const std::string& name, double quantity, double price,
                                double amount, double weight) {
    AppendScaleRowWithWeight(bill, m_server, id, name, quantity, price, amount, weight);
  }
  void DeriveScaleRow(int32_t id, const std::string& name, double quantity, double price,
                      double amount) {
    AppendScaleRow(bill, m_server, id, name, quantity, price, amount);
  }
  void DeriveScaleDataRow(int32_t id, const std::string& name, double quantity, double price,
                          double received, double amount, double difference) {
    AppendScaleDataRow(bill, m_server, id, name, quantity, price, received, amount, difference);
  }

  // --- Discounts and row tools ---
  // Discounts (BillDiscounts).
  // A bill audited meanwhile is read again first, and then refuses the discount.
  void OnDiscount(int mode) {
    m_rules.ReloadIfAuditedMeanwhile();
    m_discounts.Discount(mode);
  }
  BillDiscounts& Discounts() { return m_discounts; }
  void OnUnifyPrice();
  void OnUnifyUnit();
  void OnPasteData();

  // --- Transfers from source bills (BillTransfers) ---
  void OnImportOrder() { m_transfers.ImportOrder(); }
  void OnImportDelivery() { m_transfers.ImportDelivery(); }
  void OnImportSourceBills() { m_transfers.ImportSourceBills(); }
  bool FillFromSources(int32_t sourceTable, int32_t sourceBill) {
    return m_transfers.FillFromSources(sourceTable, sourceBill);
  }
  bool FillFromSeveralSources(int32_t sourceTable, const std::string& list) {
    return m_transfers.FillFromSeveralSources(sourceTable, list);
  }
  int CheckOrderRemaining(int32_t sourceTable, int32_t sourceBill) {
    return m_transfers.CheckOrderRemaining(sourceTable, sourceBill);
  }
  int ImportContract(const std::string& contract) { return m_transfers.ImportContract(contract); }
  void OnShowSourceBill() { m_transfers.ShowSourceBill(); }
  BillTransfers& Transfers() { return m_transfers; }
  // A source key changed from oldKey to newKey: 1 when the body may go on (emptied once the
  // operator agreed), 0 when the operator declined.
  int ConfirmSourceChange(int32_t newKey, int32_t oldKey);

  // --- The bill as a whole: delete, order stop, confirmation (BillOrderLinks) ---
  void OnDeleteBill() {
    if (const char* question = m_orderLinks.DeleteBill()) m_rows.RemoveStoredBillAsked(question);
  }
  void OnStopOrder() { m_orderLinks.StopOrder(); }
  void OnConfirm() { m_orderLinks.Confirm(); }
  bool RefreshOrderState() { return m_rules.RefreshOrderState(); }
  bool RefusedForOrderState(const std::string& action) const {
    return m_rules.RefusedForOrderState(action);
  }
  BillOrderLinks& OrderLinks() { return m_orderLinks; }

  // --- Scale day files and the stocktaking terminal (BillScaleImport) ---
  void OnScaleImport() { m_scaleImport.ImportScales(); }
  void OnImportStocktaking() { m_scaleImport.ImportStocktaking(); }
  bool WriteScalePriceFile() { return m_scaleImport.WritePriceFile(); }
  std::string ScaleFolder(const std::string& kind) const { return m_scaleImport.Folder(kind); }
  BillScaleImport& ScaleImport() { return m_scaleImport; }
  // The finance hand-offs (BillFinanceHandOff).
  void OnTurnCashier() { m_financeHandOff.TurnCashier(); }
  void OnTurnVoucher() { m_financeHandOff.TurnVoucher(); }
  void OnUndoVoucher() { m_financeHandOff.UndoVoucher(); }
  void OnOpenVoucher() { m_financeHandOff.OpenVoucher(); }
  BillFinanceHandOff& FinanceHandOff() { return m_financeHandOff; }

  // --- The grid as the engines and the view see it ---
  BillSheet& Sheet() { return bill.sheet; }
  const BillSheet& Sheet() const { return bill.sheet; }
  int GridRow() const { return bill.Row(); }
  int GridCol() const { return bill.Col(); }
  int FirstDataRow() const { return bill.FirstDataRow(); }
  int DataRowCount() const { return bill.DataRowCount(); }
  std::string Cell(int row, int col) const { return bill.Cell(row, col); }
  void SetCell(int row, int col, const std::string& text) { bill.SetCell(row, col, text); }
  const BillColumn* ColumnOf(int gridCol) const { return bill.ColumnOf(gridCol); }
  // Middle-tier calls made so far.
  int64_t ServerCalls() const { return m_server.Calls(); }
  BillSession& Session() { return m_session; }
  const BillSession& Session() const { return m_session; }

  // --- What the collaborators share of the window ---
  BillServer& Server() { return m_server; }
  void RefreshTotalsAndAmounts() { bill.RefreshTotalsAndAmounts(); }
  // The row number the row being added shows; a new row's discount rates from the row before.
  std::string DataRowNumber() const { return bill.DataRowNumber(); }
  void SetDiscountDefaults(int row) { bill.SetDiscountDefaults(row); }

  BillWindowHooks hooks;

  // The bill on screen: its head, its grid, its stamps and its links.
  BillState bill;

 private:
  BillSession& m_session;
  BillServer m_server;
  BillRights m_rights;
  BillRules m_rules{m_session, m_server, m_rights, bill};
  // The parts in their line (see the top).
  BillHead m_head{bill, m_server, m_rules, hooks};
  BillCellEntry m_cellEntry{bill, m_server, m_session, m_rules, hooks};
  BillLoading m_loading{bill, m_server, m_session, m_rules};
  BillAudit m_audit{bill, m_server, m_session, m_rules, hooks};
  BillNavigation m_navigation{bill, m_server, m_session, m_rules};
  BillFinanceHandOff m_financeHandOff{bill, m_server, m_session, m_rules, hooks};
  BillDiscounts m_discounts{bill, m_session, m_rules, hooks};
  BillRows m_rows{bill, m_server, m_session, m_rules};
  BillOrderLinks m_orderLinks{bill, m_server, m_session, m_rules};
  BillTransfers m_transfers{bill, m_server, m_session, m_rules, hooks};
  BillSaving m_saving{bill, m_server, m_session, m_rules};
  BillTemplates m_templates{bill, m_server, m_session, m_rules, hooks};
  BillScaleImport m_scaleImport{bill, m_server, m_session, m_rules};
  BillPrinting m_printing{bill, m_server, m_session, m_rules, hooks};
  bool m_initialised = false;
};

}  // namespace koval::client
