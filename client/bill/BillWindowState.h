#pragma once
// The state the bill window shows (the bill type, the bill's flags, head slots, stamps and fixed
// controls, the body and the work on it) and the dialogs it asks through hooks.
#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillFormulas.h"
#include "client/bill/BillHeadField.h"
#include "client/bill/BillSheet.h"
#include "client/bill/BillSheetTexts.h"
#include "client/bill/LookupIdCache.h"
#include "client/bill/SourcePick.h"
#include "client/shell/ItemPicker.h"
#include "client/widgets/CellEditor.h"
#include "client/widgets/GridKeys.h"
#include "common/BillSaveRecord.h"

namespace koval::client {

// A head slot's control as the window shows it; made once, at the window's first layout.
struct HeadSlotState {
  bool made = false;
  bool isEdit = false;        // 编辑框; otherwise 组合框
  bool lookupButton = false;  // the '..' of an edit with a source table
  bool enabled = false;
  bool lookupEnabled = false;
  bool labelShown = false;
  std::string label;  // the definition's name + ":"
  std::string text;   // what the edit or the combo shows
  std::vector<ChoiceItem> items;
  int selected = -1;

  // Selects the item standing for the id (none when it is gone); true when one was found.
  bool SelectId(int32_t id);
  bool SelectText(const std::string& text);
};

// What the head shows and stands at: each slot's control, and the id and the text each field was
// last resolved to (the ids reach past the eight slots when a type defines more fields).
struct BillHeadValues {
  std::vector<HeadSlotState> controls = std::vector<HeadSlotState>(kHeadSlots);
  std::vector<int32_t> ids = std::vector<int32_t>(kHeadSlots, 0);
  std::vector<std::string> texts = std::vector<std::string>(kHeadSlots);
};

// The head as every part reads and changes it: the type's head fields, what their controls show
// and stand at, and whether they may be typed into. BillHead reads the fields and resolves what
// the operator types; the other parts read and set the values here.
struct BillHeadState : BillHeadValues {
  std::vector<BillHeadField> fields;
  // Whether the head may be typed into (the bill is new or being modified).
  bool editable = false;
  // How many fields the second head row shows; none leaves it hidden.
  int secondRowFields = 0;

  // A field shown with the text and id a stored bill or a source gives it.
  void Show(int k, const std::string& text, int32_t id);
  // Every field emptied, as for a new bill.
  void Clear();
  // Every field's id forgotten, its text kept.
  void ForgetIds();
  // The made controls of enabled fields opened or locked for typing ('..' stays clickable).
  void SetEditable(bool on);
  // What the head holds now, to be put back after a fill that must not change it.
  const BillHeadValues& Values() const { return *this; }
  void Restore(BillHeadValues values) { static_cast<BillHeadValues&>(*this) = std::move(values); }
};

// Stamps and status lines of the bill on screen.
struct BillMarks {
  bool audited = false;    // 已审核
  bool stopped = false;    // 已停用
  bool carried = false;    // 已结转
  bool allocated = false;  // 已分配
  std::string source;      // the source note; empty: hidden
  std::string status;
  std::string printed;  // "此单据已打印"
  std::string voucher;  // "已转入财务凭证"
};

// The window's fixed controls besides the head slots and the grid.
struct BillControls {
  std::string number;         // 单号 (1092)
  std::string recorder;       // 录入人 (1012)
  std::string auditor;        // 审核人 (1032)
  std::string search;         // 指定张 (19020)
  std::string templateCount;  // 模板数量 (19021)
  bool templateCountEnabled = false;
  bool dateEnabled = false;
  bool firstEnabled = true, previousEnabled = true, nextEnabled = true, lastEnabled = true;
};

// What the bill type is: the main view's module record and the type's name.
struct BillType {
  int32_t tableId = 0;
  std::string doublePrint, doublePrintData;
  int32_t showBom = 0;
  std::string name;

  // The contract or order table of the bill set's fixed chains whose rows this bill type takes
  // over (a purchase arrival takes contracts, a sales issue orders); 0 for any other bill type.
  int32_t FixedChainOrderTable() const;
};

// The source links of the bill on screen: the bills it was taken from, as the save sends them.
struct BillSourceLinks {
  // The source bill, the first of them when there are several (m_nDDBillID).
  int32_t bill = 0;
  // Several source bills, each followed by a comma (m_strDDMoreBill), and whether the bill was
  // taken from several (m_bMoreBill).
  std::string bills;
  int several = 0;
  // Taken by the lines of its sources, each row naming its own (m_bRowsMoreBill).
  int byLines = 0;
  // The date the sources give the bill (m_szDDDate).
  std::string date;
  // What the bill had of them as it was loaded or last saved (m_strDDMoreBillLoaded,
  // m_bMoreBillLoaded, m_bRowsMoreBillLoaded).
  std::string savedBills;
  int savedSeveral = 0, savedByLines = 0;
  // The contract the body was filled from (m_strContractNo).
  std::string contract;

  // The body replaced by one not taken from sources: the sources are dropped; what the bill was
  // loaded or saved with and the contract stay.
  void ForgetBody();
};

// The template chosen for the bill on screen and the count in force on its accumulate column.
struct BillTemplateChoice {
  int32_t templateId = 0, accumulateCol = 0;
  // The rows on screen were saved as a new template: choosing it does not fill the body again.
  int32_t saved = 0;
  // The quantities of the accumulate column before any count, by data row, so a count is applied
  // to them and not to the result of an earlier count; nothing for a row whose quantity was
  // typed since (it is taken back through the count in force).
  std::vector<std::optional<double>> base;
  int baseCol = 0;
  double factor = 1;

  // No count in force.
  void ForgetBase();
  // The grid built anew: no template chosen, no count in force.
  void ForgetChoice();
  // A bill loaded: no template saved from it, no count in force.
  void BillLoaded();
  // Data row `index` had a quantity typed into grid column `col`.
  void QuantityTyped(int index, int col);
};

// The body as the grid was built from the type's definition: its columns, their formulas, whether
// a column takes a discount, and the current cell. BuildBody makes it (that needs the server);
// the parts read and work on it through the state.
struct BillBody {
  std::vector<BillColumn> columns;
  BillFormulas formulas;
  bool hasDiscountColumn = false;
  int row = 0, col = 0;
};

// The bill on screen: what every part of the window reads and changes of it, in one value the
// window owns and gives its parts, with the body's own work (BillStateBody.cpp), which any part
// given the state does without another part.
struct BillState {
  BillType type;
  QDate date;
  int isNew = 0;
  // The change version of the stored bill on screen as it was read (-1: none was, as for a new
  // bill): a save of a bill another workstation stored since is refused by the storage service.
  int32_t changeStamp = -1;
  BillMarks marks;
  BillControls controls;

  // The body: the grid's texts, its columns and current cell, and the ids behind its looked-up
  // cells.
  BillSheet sheet;
  BillBody body;
  LookupIdCache lookupIds;
  // Per data row the source bill it was taken from and its line there ("0" for a row entered by
  // hand), as the save sends them and a load reads them back.
  std::vector<std::string> rowBills, rowNumbers;
  BillSourceLinks links;
  // Set by the transfer commands once they took something in, cleared by loading (m_bImported).
  int imported = 0;

  // The stamps of the stored bill, as it was loaded or as this window changed them: audited
  // (m_bAudited), confirmed (已分配, m_bConfirmed), the order state (m_nDDTag: 0 untouched, 1
  // partly carried over, 2 carried over, 3 stopped; the save sends it back) and the voucher it
  // was turned into (m_nVoucherID: 0 for none; carried over whenever it is not 0).
  int audited = 0;
  int confirmed = 0;
  int32_t orderState = 0;
  int32_t voucher = 0;

  // Per data row the price it had before its discounts, to take them back exactly; and the rate
  // the discount dialog offers next, in percent.
  std::vector<std::optional<std::string>> undiscounted;
  double discountRate = 100.0;
  BillTemplateChoice templateChoice;
  // The record of the last save.
  BillSaveRecord record;

  BillHeadState head;

  // The cell editor open over the body, as the view shows it and the operator fills it. Cell
  // entry opens and commits it; any part may close it, dropping what it holds.
  CellEditor editor;
  void CloseEditor() { editor = CellEditor{}; }

  // The body's plain readings and writings.
  std::string Cell(int row, int col) const { return sheet.Text(row, col); }
  void SetCell(int row, int col, const std::string& text) { sheet.SetText(row, col, text); }
  const std::vector<BillColumn>& Columns() const { return body.columns; }
  const BillColumn* ColumnOf(int gridCol) const { return ColumnAt(body.columns, gridCol); }
  // The column of a role (ColumnForRole).
  int ColumnFor(int32_t role, int unroled = 0) const {
    return ColumnForRole(body.columns, role, unroled);
  }
  // The first row after the header rows the grid was built with.
  int FirstDataRow() const { return sheet.fixedRows; }
  // The rows after the header rows the grid was built with, but the total row.
  int DataRowCount() const;

  // --- The body's work: the current cell, rows, formulas and totals ---
  int Row() const { return body.row; }
  int Col() const { return body.col; }
  // Makes a cell current (kept inside the grid); true when it changed, the grid's RowColChange.
  bool MoveTo(int row, int col);
  // The current cell moved without RowColChange.
  void SetPosition(int row, int col) {
    body.row = row;
    body.col = col;
  }
  // The current row kept inside the grid after rows went.
  void KeepRowInside();
  // The ★ on the current row only.
  void MarkCurrentRow();
  // The row number the row being added shows.
  std::string DataRowNumber() const;
  void SetTotalCaption(int totalRow);
  // The header rows and one total row after them.
  void ResetToTotalRow();
  // An empty row appended before the total row (the total row's texts move down); its grid row.
  int AppendRowAboveTotal();
  // A new row's discount rates from the row before ("1" for the first row).
  void SetDiscountDefaults(int row);
  // The per-row lists closed at grid row `row` (the ids behind its cells, its source, discount
  // and count), the source list as it was.
  void RemoveRowLists(int row);
  // Whether every data row is one nobody filled (a bill without rows too), and those rows taken
  // out before a save: an untouched row is no row of the bill.
  bool AllRowsUntouched();
  void DropUntouchedRows();
  bool HasDiscountColumn() const { return body.hasDiscountColumn; }
  // The id kept for a cell (modes as LookupIdCache::SetLookupId), and a cell's value as saved.
  void SetLookupId(int row, int key, int32_t id, int mode);
  std::string GetLookupId(int column, int row);
  const BillFormulas& Formulas() const { return body.formulas; }
  bool IsFormulaSource(int column) const { return body.formulas.IsFormulaSource(column); }
  bool IsConstantRate(int column) const { return body.formulas.IsConstantRate(column); }
  bool CurrentColumnHasFormula() const;
  void TakeRate(int column, std::string_view typed) { body.formulas.TakeRate(column, typed); }
  void EvaluateRowFormulas(int row, int edited);
  void EvaluateImportedRowFormulas(int row);
  void SumColumn(int column);
  // What a value typed into a row changes, kept to be put back when the value is not taken: the
  // row's texts, the totals and the formulas (a typed rate goes into them).
  struct Kept {
    int row = 0;
    std::vector<std::string> rowTexts;
    std::vector<std::string> totals;
    BillFormulas formulas;
  };
  Kept Keep(int row) const;
  void PutBack(const Kept& kept);
  // The first figure column of the kept row whose figure has gone past the figures' bound since
  // it was kept (a computed amount of a typed quantity); 0 when none has.
  int ColumnPastBound(const Kept& kept) const;
  // Rows changed by one command, each kept before its change: when a figure of any has gone past
  // the bound, every row is put back as it was and the first such column answered; else 0.
  int TakeBackPastBound(const std::vector<Kept>& kept);
  // Totals of the totalled columns, and the amount columns written as amounts.
  void RefreshTotalsAndAmounts();
  // Rows appended from a source's cells (from grid column 2 on, the lookup ids after them), then
  // the total row.
  void AppendSourceRow(const std::vector<std::string>& cells, const std::vector<int32_t>& ids);
  void FinishBody();
  // Blanks on odd rows.
  void StripeRow(int row);
  void StripeRows();

  // The head opened for typing; locked, with the date.
  void EnableHeadEditing() { head.SetEditable(true); }
  void DisableHeadEditing();
  // What the head shows with the bill's date, number and names, for printing and export.
  BillHeadTexts HeadTexts() const;
  // The bill number shown, as a number.
  int32_t NumberShown() const;
  // Another bill on screen, or none: no stamp is known of it.
  void ForgetStamps();
  // A data row inserted before, or removed at, `index`: the prices before a discount and the
  // quantities before a count follow (the row links are the rows' own to pad).
  void RowInserted(int index);
  void RowRemoved(int index);

 private:
  FormulaGrid Formula();
  // No item, no id behind a cell, no source, and no text but the discounts a new row is given.
  bool Untouched(int row);
};

// What the window asks of dialogs it does not own; each answers false for a cancelled dialog.
struct BillWindowHooks {
  std::function<bool(const ItemPickRequest&, ItemPickResult&)> pickItems;
  // The template list: the chosen template and its accumulate column when closed with 确定.
  std::function<bool(int32_t tableId, int32_t& templateId, int32_t& accumulateCol)> chooseTemplate;
  // The export file's path; nothing when the file dialog is cancelled.
  std::function<std::optional<std::string>()> exportPath;
  std::function<void(int32_t tableId)> batchAudit;
  // The discount dialog: the rate in and out, and its mode (1 whole bill, 0 the current row, 2
  // take the discount back).
  std::function<bool(double& rate, int& mode)> askDiscount;
  // The source pickers: whole bills, and whole bills or their lines.
  std::function<bool(const SourcePickRequest&, SourcePickResult&)> pickSources;
  std::function<bool(const SourcePickRequest&, SourcePickResult&)> pickSourceLines;
  // The bill card on a source bill: table, caption, the bills to page through and the one shown.
  std::function<void(int32_t table, const std::string& caption, const std::vector<int32_t>& bills,
                     int32_t shown)>
      showBillCard;
  // The delivery-bill question: the number of an audited sales delivery bill.
  std::function<bool(int32_t& deliveryBill)> askDeliveryBill;
  // The turn-to-cashier window, preset with the bill and one CashierRowLine per body row.
  std::function<void(int32_t tableId, int32_t billId, const std::string& billName,
                     const std::vector<std::string>& lines)>
      turnCashier;
  // The turn-to-voucher window, preset to the bill and its bill type.
  std::function<void(int32_t tableId, int32_t billId)> turnVoucher;
};

// An item of a source order and what is still open of it.
struct RemainingRecord {
  int32_t item = 0;
  double remaining = 0;
};

}  // namespace koval::client
