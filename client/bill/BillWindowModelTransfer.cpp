// Bills made from source bills: the order import (whole bills or their lines), the fills that put
// a source's rows, open quantities and head fields into the bill on screen, the click on the
// source note, and the two commands on a saved bill as a whole (delete, and stop of an order).
// A fill that could not read its source says so and leaves the link state unset, so the next
// save never ties the bill to orders it did not take.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/bill/BillWindowModel.h"
#include "client/bill/OrderQuantities.h"
#include "client/shell/WaitingProgram.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

// Ends every number with a comma, so 12 and 7 become "12,7,". CheckSeveralOrdersRemaining takes a
// bill only when it finds a comma after it, so without the last comma the final source would go
// unchecked at save.
std::string ListText(const std::vector<int32_t>& bills) {
  std::string list;
  for (int32_t bill : bills) list += std::to_string(bill) + ",";
  return list;
}

// For log texts only; the list that is saved keeps its closing comma.
std::string WithoutLastComma(std::string list) {
  if (!list.empty() && list.back() == ',') list.pop_back();
  return list;
}

std::string Fixed8(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value);
  return text;
}

}  // namespace

// --- The import commands ---

bool BillWindowModel::RefusedForOrderState(const std::string& action) const {
  // Tags 1, 2 and 3 refuse, and any other value lets the action go on. The tag is read as the
  // window holds it, so a caller that needs the stored state runs RefreshOrderState first, as
  // OnDeleteBill does.
  const char* format = m_nDDTag == 1   ? "此单据已经进行了结转，不能"
                       : m_nDDTag == 2 ? "此单据已经结转完毕，不能"
                       : m_nDDTag == 3 ? "此单据已经停用，不能"
                                       : nullptr;
  if (!format) return false;
  Refuse(format + action + "!");
  return true;
}

// False means the state could not be read, and the caller must stop rather than decide on an old
// tag.
bool BillWindowModel::RefreshOrderState() {
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return false;
  auto state = m_server.AskInt(
      orders, [&](ICreateDD& o) { return o.CheckDDDelete(m_nTableID, NumberShown()); });
  if (!state) return false;
  // Only a positive answer replaces the tag; OnStopOrder, by contrast, takes over a 0 as well.
  if (*state > 0) m_nDDTag = *state;
  return true;
}

// Empty both when the service gave no answer and when this bill type has no order table, so
// callers simply leave in either case.
std::optional<int32_t> BillWindowModel::OrderTable() {
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return std::nullopt;
  auto table = m_server.AskInt(orders, [&](ICreateDD& o) { return o.CheckDD(m_nTableID); });
  if (!table || *table <= 0) return std::nullopt;
  return table;
}

SourcePickRequest BillWindowModel::SourceRequest(int32_t sourceTable) const {
  return {.currentBill = NumberShown(),
          .savedSourceList = m_strDDMoreBillLoaded,
          .sourceTable = sourceTable,
          .tableId = m_nTableID,
          .sourceBill = m_nDDBillID};
}

// Returns the source numbers as text for the log, or nothing when the import was refused or
// failed. The source list and its flag change only after the fill has succeeded.
std::optional<std::string> BillWindowModel::ImportWholeBills(const SourcePickResult& picked,
                                                             int32_t sourceTable) {
  if (!picked.several) {
    if (!FillFromSources(sourceTable, picked.bill)) return std::nullopt;
    // One source: a list left from an earlier several-source import must not be saved with it.
    m_strDDMoreBill.clear();
    m_bMoreBill = 0;
    return std::to_string(picked.bill);
  }
  const std::string list = ListText(picked.bills);
  // Measured in GBK bytes against the same record field SaveBill checks, but before the fill, so a
  // list that could not be saved does not replace the body first.
  if (text::Utf8ToGbk(list).size() > BillSaveRecord::kDDMoreBillBytes) {
    Refuse("引入的单据太多,不能引入!");
    return std::nullopt;
  }
  if (!FillFromSeveralSources(sourceTable, list)) return std::nullopt;
  m_strDDMoreBill = list;
  m_bMoreBill = 1;
  return WithoutLastComma(list);
}

void BillWindowModel::OnImportOrder() {
  const int32_t state = m_session.EditState();
  if (state != 1 && !FineRightCheck(m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  // A saved bill takes its source once. While EditState is 1 the import may be repeated, and
  // MarkOrdersImported sets that state, so a wrong choice can be replaced until the bill is saved.
  if (m_nDDBillID != 0 && state != 1) {
    Refuse("此单据已经引入过其他单据,不能再次引入!");
    return;
  }
  if (!m_bHeadEditable) return;
  if (m_controls.recorder != UserName()) {
    Refuse("录入人与当前用户不相同!不能修改! ");
    return;
  }
  if (RefusedForOrderState("引入")) return;
  // Order modules may import single lines or whole bills; the other modules import whole bills
  // only.
  if (m_session.ModuleOrderFlag() == 1)
    ImportOrders();
  else
    ImportProvisionalReceipts();
}

// After a completed import of orders: the bill is changed and the import is logged.
void BillWindowModel::MarkOrdersImported(const std::string& number, const std::string& orders) {
  m_session.SetEditState(1);
  m_bImported = 1;
  m_session.WriteOperationLog("执行 " + number + " 号" + m_strBillName + "引入 " + orders +
                              " 号订单操作");
}

// Lets the operator pick lines or whole bills and fills the body accordingly. The line flag, the
// source date and the log entry follow only a completed fill, so a failed one does not pass for an
// import.
void BillWindowModel::ImportOrders() {
  const std::string number = m_controls.number;
  auto table = OrderTable();
  if (!table || !hooks.pickSourceLines) return;
  const SourcePickRequest request = SourceRequest(*table);
  SourcePickResult picked;
  if (!hooks.pickSourceLines(request, picked)) return;

  WaitingProgram waiting(m_session.SoftPath(), "引入订单");
  std::string logged;
  if (picked.byLines) {
    if (!ImportLines(picked, *table)) return;
    logged = picked.several ? WithoutLastComma(m_strDDMoreBill) : std::to_string(picked.bill);
  } else if (auto sources = ImportWholeBills(picked, *table)) {
    logged = *sources;
  } else {
    return;
  }
  // Together with m_bMoreBill this decides what a save sends. Several whole bills go without row
  // links and skip the window's check of open quantities, while several sources taken by lines
  // keep both.
  m_bRowsMoreBill = picked.byLines ? 1 : 0;
  // ValidateBeforeSave compares this date with the bill date and refuses a bill dated earlier than
  // its source.
  m_szDDDate = picked.latestDate;
  MarkOrdersImported(number, logged);
}

// The whole-bill counterpart of ImportOrders, with no choice of lines, so the line flag is always
// cleared after a successful fill.
void BillWindowModel::ImportProvisionalReceipts() {
  const std::string number = m_controls.number;
  auto table = OrderTable();
  if (!table || !hooks.pickSources) return;
  SourcePickRequest request = SourceRequest(*table);
  // The bill type is recognised by its name, the same test RefuseExcessRow uses to word its
  // message.
  request.provisional = m_strBillName.find("暂估") != std::string::npos;
  SourcePickResult picked;
  if (!hooks.pickSources(request, picked)) return;

  WaitingProgram waiting(m_session.SoftPath(), "引入订单");
  auto logged = ImportWholeBills(picked, *table);
  if (!logged) return;
  m_bRowsMoreBill = 0;
  m_szDDDate = picked.latestDate;
  MarkOrdersImported(number, *logged);
}

void BillWindowModel::OnImportDelivery() {
  constexpr int32_t kDeliveryBills = 54;
  // A bill of the fixed chains names its contract or order by number alone: a delivery's number
  // there would count against the contract or order of that number.
  if (FixedChainOrderTable() != 0) {
    Refuse("此单据不能引入发货单!");
    return;
  }
  IsAudited();
  if (m_bAudited) {
    Refuse("此单据已经审核,不能引入!");
    return;
  }
  if (m_session.CurrentModuleKind() == 11 && m_nDDTag == 3) {
    Refuse("此单据已经停用,不能引入!");
    return;
  }
  if (m_controls.number.empty() || m_controls.number == "0000") {
    Refuse("请新建单据!");
    return;
  }
  // The body of a saved bill is replaced: the checks of any change of it hold.
  if (m_session.EditState() != 1) {
    if (!FineRightCheck(m_nRightModify)) {
      Refuse("您没有操作此功能的权限!");
      return;
    }
    if (m_controls.recorder != UserName()) {
      Refuse("录入人与当前用户不相同!不能修改! ");
      return;
    }
  }
  int32_t delivery = 0;
  if (!hooks.askDeliveryBill || !hooks.askDeliveryBill(delivery)) return;
  WaitingProgram waiting(m_session.SoftPath(), "引入订单");
  // A number other than 0 here tells FillFromSources to skip CheckOrderRemaining, which would
  // replace the delivered quantities with open order quantities.
  m_nDeliveryBillID = delivery;
  const bool filled = FillFromSources(kDeliveryBills, delivery);
  // The skip is for this fill only, whatever became of it.
  m_nDeliveryBillID = 0;
  if (!filled) return;
  m_session.SetEditState(1);
  m_bImported = 1;
  m_session.WriteOperationLog("执行引入" + std::to_string(delivery) + " 号销售发货单操作");
}

// Fills the body with single source lines. Whatever can fail, the length of the list and the
// reading of the head, comes before ResetBodyForFill, so a false result leaves the bill as it was.
bool BillWindowModel::ImportLines(const SourcePickResult& picked, int32_t sourceTable) {
  std::string list;
  if (picked.several) {
    list = ListText(picked.lineBills);
    if (text::Utf8ToGbk(list).size() > BillSaveRecord::kDDMoreBillBytes) {
      Refuse("引入的单据太多,不能引入!");
      return false;
    }
  }
  // The head of one source is read before the body changes: a failed read leaves the bill as
  // it was.
  std::optional<PackedGrid> head;
  if (!picked.several) {
    auto bills = m_server.Open<IBillTable>(kBillTable);
    if (!bills) return false;
    auto answer =
        m_server.Ask(bills, [&](IBillTable& b) { return b.FillBill(sourceTable, picked.bill); });
    if (!answer) return false;
    head = PackedGrid::FromVariant(*answer);
    if (!head) return false;
  }
  ResetBodyForFill();
  EnableEditing();
  for (const SourceLine& line : picked.lines) {
    // No ids are passed with the row because the picker's id lists are taken over whole further
    // down.
    AppendSourceRow(line.cells, {});
    // Both lists run parallel to the data rows: entry k belongs to data row k counted from 0. The
    // check at save uses them to find which rows draw on which order, so one push per appended row
    // must be kept.
    m_arrRowBillID.push_back(std::to_string(line.sourceBill));
    m_arrRowNumberID.push_back(std::to_string(line.sourceRow));
  }
  // The picker's lists are laid out as this grid's rows (entry r - 1 for row r, the second
  // heading row's entry included under two heading rows): they become the window's lists.
  m_lookupIds.Clear();
  // The picker counts its lists from 0 and the window from 1, so lookupIds[0] becomes List(1).
  for (size_t k = 0; k < picked.lookupIds.size(); ++k)
    m_lookupIds.List(static_cast<int>(k) + 1) = picked.lookupIds[k];
  FinishBody();
  if (picked.several) {
    m_strDDMoreBill = list;
    m_bMoreBill = 1;
    // The first source stands for all of them. ValidateBeforeSave checks open quantities only when
    // this number is above 0, and then goes through the sources in m_strDDMoreBill.
    m_nDDBillID = picked.lineBills.empty() ? 0 : picked.lineBills.front();
    if (m_nDDBillID > 0) m_marks.source = SourceNote(m_strBillName, true, m_nDDBillID);
  } else {
    m_strDDMoreBill.clear();
    m_bMoreBill = 0;
    // A head row carries the slot texts from cell 10 and their ids from cell 18, so slot 2 is read
    // from cells 12 and 20. With several sources no head is read, and the head on screen stays.
    for (int r = 0; r < head->Rows(); ++r)
      for (int k = 0; k < kHeadSlots; ++k)
        ShowHeadField(k, head->CellString(r, 10 + k), text::LeadingInt(head->Cell(r, 18 + k)));
    m_nDDBillID = picked.bill;
    m_marks.source = SourceNote(m_strBillName, false, m_nDDBillID);
  }
  if (m_session.TwoHeaderRows()) StripeRows();
  m_gridRow = 0;
  return true;
}

// --- The fills ---

void BillWindowModel::ResetBodyForFill() {
  // Empties the body for a new fill but leaves m_nDDBillID and m_strDDMoreBill alone; the fills
  // and their callers set those once the source has been read.
  m_strContractNo.clear();
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  m_nDDTag = 0;
  HideCellEditors();
  // Keeps the heading rows only. The total row goes too, which is why a fill has to end with
  // FinishBody.
  m_sheet.SetRows(FirstDataRow());
  m_rowDiscounts.clear();
  ClearBillData();
}

void BillWindowModel::AppendSourceRow(const std::vector<std::string>& cells,
                                      const std::vector<int32_t>& ids) {
  // Counted before the row is appended. With one heading row the sheet has 1 row and the first
  // serial is 1; with two it has 2, and one is taken off to give 1 again.
  const int serial = m_sheet.Rows() - (m_session.TwoHeaderRows() ? 1 : 0);
  std::vector<std::string> row{" ", std::to_string(serial)};
  // Columns 0 and 1 hold the marker and the serial, so cells[0] belongs in column 2. A source row
  // that is too short is filled up with empty cells to the width of the sheet.
  for (int c = 2; c < m_sheet.Cols(); ++c)
    row.push_back(c - 2 < static_cast<int>(cells.size()) ? cells[c - 2] : std::string());
  m_sheet.AppendRow(std::move(row));
  // The ids are shifted like the cells: ids[k] goes with column k + 2.
  for (size_t k = 0; k < ids.size(); ++k) SetLookupId(0, static_cast<int>(k) + 2, ids[k], 2);
}

// The data loops of the window stop at Rows() - 2, so the last row must be the total row. With one
// heading row and three data rows the sheet has 4 rows, this makes it 5, and the loops cover rows
// 1 to 3. Without the extra row the last data row would be left out.
void BillWindowModel::FinishBody() {
  m_sheet.AppendRow({});
  SetTotalCaption(m_sheet.Rows() - 1);
  RefreshTotalsAndAmounts();
}

// Shows the source's head fields and ties the bill to that source. False means the head could not
// be read, and nothing has been changed then.
bool BillWindowModel::FillHeadFromSource(int32_t sourceTable, int32_t sourceBill) {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto answer =
      m_server.Ask(bills, [&](IBillTable& b) { return b.FillBill(sourceTable, sourceBill); });
  if (!answer) return false;
  auto head = PackedGrid::FromVariant(*answer);
  if (!head) return false;
  // Ids of the previous head must not survive under new texts. The list is at least kHeadSlots
  // long even when fewer fields are defined.
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);
  for (int r = 0; r < head->Rows(); ++r) {
    for (int k = 0; k < kHeadSlots; ++k)
      ShowHeadField(k, head->CellString(r, 10 + k), text::LeadingInt(head->Cell(r, 18 + k)));
    // The link is set only for a head row that was found; an answer without rows leaves the
    // earlier number standing and still counts as read.
    m_nDDBillID = sourceBill;
    m_marks.source = SourceNote(m_strBillName, false, m_nDDBillID);
  }
  return true;
}

// Splits each answer row into cell texts and lookup ids. For a sheet of 6 columns and an answer of
// 10, cells 2 to 5 are the texts and cells 6 to 9 the ids that AppendSourceRow assigns to columns
// 2 to 5.
std::vector<BillWindowModel::SourceRow> BillWindowModel::SourceRows(const PackedGrid& grid) const {
  const int cols = m_sheet.Cols();
  std::vector<SourceRow> rows;
  // An answer narrower than the sheet does not fit its columns and yields no rows at all.
  if (grid.Columns() < cols) return rows;
  for (int r = 0; r < grid.Rows(); ++r) {
    std::vector<std::string> cells;
    for (int c = 2; c < cols; ++c) cells.push_back(grid.CellString(r, c));
    std::vector<int32_t> ids;
    for (int c = cols; c < grid.Columns(); ++c) ids.push_back(text::LeadingInt(grid.Cell(r, c)));
    rows.emplace_back(std::move(cells), std::move(ids));
  }
  return rows;
}

// Replaces the body with the rows of one source bill, then its quantities with what is still open,
// then the head. A failed read of the rows leaves the body untouched, but false is also returned
// when only the head could not be read, and the rows have been replaced by then.
bool BillWindowModel::FillFromSources(int32_t sourceTable, int32_t sourceBill) {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto answer =
      m_server.Ask(bills, [&](IBillTable& b) { return b.FillBillGrid(sourceTable, sourceBill); });
  if (!answer) return false;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return false;
  bills = {};

  ResetBodyForFill();
  if (grid->Rows() > 0) EnableEditing();
  for (auto& [cells, ids] : SourceRows(*grid)) {
    AppendSourceRow(cells, ids);
    m_arrRowBillID.push_back(std::to_string(sourceBill));
    // Taken after the push above, so the source rows are numbered from 1.
    m_arrRowNumberID.push_back(std::to_string(m_arrRowBillID.size()));
  }
  // The delivery import takes the delivered quantities as they stand, once.
  if (m_nDeliveryBillID != 0)
    m_nDeliveryBillID = 0;
  else
    CheckOrderRemaining(sourceTable, sourceBill);
  // Must follow the open quantities: ApplyOpenQuantities runs to the last row of the sheet and
  // would treat a total row as data. The totals are also summed from the final quantities this
  // way.
  FinishBody();
  const bool headRead = FillHeadFromSource(sourceTable, sourceBill);
  if (m_session.TwoHeaderRows()) StripeRows();
  m_gridRow = 0;
  return headRead;
}

// The service merges the rows of all listed bills into one answer. No row links are recorded and
// no open quantities are applied here, which agrees with SaveBill sending empty links for several
// whole bills.
bool BillWindowModel::FillFromSeveralSources(int32_t sourceTable, const std::string& list) {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto answer =
      m_server.Ask(bills, [&](IBillTable& b) { return b.FillBillDDMore(sourceTable, list); });
  if (!answer) return false;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return false;
  bills = {};

  ResetBodyForFill();
  if (grid->Rows() > 0) EnableEditing();
  for (auto& [cells, ids] : SourceRows(*grid)) AppendSourceRow(cells, ids);
  FinishBody();
  if (m_session.TwoHeaderRows()) StripeRows();
  m_gridRow = 0;
  // The number at the head of the list, 12 for "12,7,", stands for all the sources.
  m_nDDBillID = text::LeadingInt(list);
  if (m_nDDBillID > 0) m_marks.source = SourceNote(m_strBillName, true, m_nDDBillID);
  return true;
}

// Rewrites the filled quantities to what the source still has open, whereas
// CheckOrderRemainingAtSave only compares and refuses. The result is 0 both when nothing is open
// and when no answer came, and the rows then keep their quantities.
int BillWindowModel::CheckOrderRemaining(int32_t sourceTable, int32_t sourceBill) {
  auto open = AskOpenQuantities(
      [&](ICreateDD& o) { return o.DDCount(sourceTable, sourceBill, NumberShown(), 0); });
  if (!open) return 0;
  return ApplyOpenQuantities(*open) ? 1 : 0;
}

// The caller supplies the DDCount call. An empty result covers a service that could not be opened,
// a failed call and an answer that could not be read.
std::optional<OpenQuantities> BillWindowModel::AskOpenQuantities(
    const std::function<Variant(ICreateDD&)>& count) {
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return std::nullopt;
  auto answer = m_server.Ask(orders, count);
  if (!answer) return std::nullopt;
  return ReadOpenQuantities(*answer, m_columns);
}

bool BillWindowModel::ApplyOpenQuantities(OpenQuantities open) {
  // With no entries the quantities stay as the source gave them; going on would blank the whole
  // column.
  if (open.entries.empty()) return false;
  // A fresh list per source: no entry of another order can reach these rows.
  m_arrRemaining.clear();
  for (const auto& [item, left] : open.entries) m_arrRemaining.push_back({item, left});
  // A column the answer did not name comes as 0 and falls back to 2, the first body column.
  if (open.itemCol == 0) open.itemCol = 2;
  if (open.quantityCol == 0) open.quantityCol = 2;
  for (int r = FirstDataRow(); r < m_sheet.Rows(); ++r) {
    const int32_t item = m_lookupIds.IdAt(open.itemCol, r);
    // Blanked first, so a row whose item has no open entry ends up without a quantity instead of
    // keeping the source's full one.
    SetCell(r, open.quantityCol, "");
    for (RemainingRecord& record : m_arrRemaining) {
      if (record.item != item) continue;
      SetCell(r, open.quantityCol, Fixed8(record.remaining));
      // The first row with an item takes all that is left. With 10 open for an item on two rows,
      // the first shows 10.00000000 and the second 0.00000000, so the order is not drawn on twice.
      record.remaining = 0;
    }
    // Runs for blanked rows too, so that amounts derived from the old quantity do not remain.
    if (IsFormulaSource(open.quantityCol)) EvaluateImportedRowFormulas(r);
  }
  return true;
}

void BillWindowModel::OnShowSourceBill() {
  auto table = OrderTable();
  if (!table) return;
  auto bills = m_server.Open<IBillTable>(kBillTable, "创建中间层失败!");
  if (!bills) return;
  auto name = m_server.Ask(bills, [&](IBillTable& b) { return b.BillName(*table); });
  if (!name || !name->isString() || *table <= 0 || !hooks.showBillCard) return;
  // The list goes along only for a bill with several sources; otherwise the card gets an empty
  // list and the single number.
  hooks.showBillCard(*table, name->str(),
                     m_bMoreBill == 1 ? ListedBills(m_strDDMoreBill) : std::vector<int32_t>{},
                     m_nDDBillID);
}

// --- The bill as a whole ---

void BillWindowModel::OnDeleteBill() {
  if (!Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (m_session.EditState() == 1) return;
  HideCellEditors();
  IsAudited();
  if (m_bAudited) {
    Refuse("此单据已经审核,不能删除!");
    return;
  }
  // The stored flag: another workstation may have confirmed the bill since it was loaded.
  if (!RefreshConfirmed()) return;
  if (m_bConfirmed) {
    Refuse("此单据已分配,不能删除!");
    return;
  }
  const std::string recorder = m_controls.recorder;
  // Reads the stored state before the refusal below, since another bill may have drawn on this
  // order after it was loaded. Without an answer the deletion stops.
  if (!RefreshOrderState()) return;
  if (RefusedForOrderState("删除")) return;
  if (m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (recorder != UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return;
  }
  if (m_sheet.Rows() <= 2) return;
  if (Prompt("您真的要删除此单据吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  RemoveStoredBill();
}

// DDStop called with 2 asks for the flag, while OnConfirm passes 1 or 0 to set or clear it. Here
// an answer of 1 means confirmed; after a change it means failure. When the call fails the flag
// stays as it was and the caller has to stop.
bool BillWindowModel::RefreshConfirmed() {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto stored =
      m_server.AskInt(bills, [&](IBillTable& b) { return b.DDStop(m_nTableID, NumberShown(), 2); });
  if (!stored) return false;
  m_bConfirmed = *stored == 1 ? 1 : 0;
  m_marks.allocated = m_bConfirmed == 1;
  return true;
}

// One command both confirms and withdraws: it reads the stored flag and asks the service for the
// opposite, so the outcome does not rest on what this window last showed.
void BillWindowModel::OnConfirm() {
  const int32_t state = m_session.EditState();
  if (state != 1 && !FineRightCheck(m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (state == 1) {
    Refuse("您正在增加单据,请保存后再进行确认!");
    return;
  }
  if (NumberShown() < 1) return;
  if (!RefreshConfirmed()) return;
  IsAudited();
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return;
  const int32_t next = m_bConfirmed ? 0 : 1;
  auto answer =
      m_server.Ask(bills, [&](IBillTable& b) { return b.DDStop(m_nTableID, NumberShown(), next); });
  if (!answer) return;
  // Only the integer 1 reports a failure. The flag and its mark change after this test, so they
  // keep the stored state when the service refuses.
  if (answer->isInt() && answer->asInt() == 1) {
    Refuse(next ? "确认失败!" : "撤销确认失败!");
    return;
  }
  m_bConfirmed = next;
  m_marks.allocated = next == 1;
  // A confirmed bill is locked at once, date included. Refuse serves here as a plain notice and
  // does not signal a refusal.
  if (next) {
    DisableDatePicker();
    DisableEditing();
    Refuse("确认成功!");
    WriteLog("确认", m_controls.number);
    return;
  }
  // An audited bill stays locked.
  if (!m_bAudited) {
    EnableDatePicker();
    EnableEditing();
  }
  Refuse("撤销确认成功!");
  WriteLog("撤销确认", m_controls.number);
}

// Switches an order between stopped and in use, starting from the state the service has stored. An
// unused order is to be deleted instead, and a completed one has nothing left to stop.
void BillWindowModel::OnStopOrder() {
  if (!Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (m_session.EditState() == 1) {
    Refuse("请保存之后进行停用!");
    return;
  }
  if (m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return;
  // The state as stored now: bills may have been made from the order since it was loaded.
  auto state = m_server.AskInt(
      orders, [&](ICreateDD& o) { return o.CheckDDDelete(m_nTableID, NumberShown()); });
  if (!state) return;
  // Taken over even when 0, because the test for an unused order depends on it.
  m_nDDTag = *state;
  if (m_nDDTag == 0) {
    Refuse("此张单据还没有使用,直接删除即可,不需要停用!");
    return;
  }
  if (m_nDDTag == 2) {
    Refuse("此张单据已经结转完毕,不需要停用!");
    return;
  }
  // Tag 1 becomes 3, which stops the order, and a stopped order goes from 3 back to 1, so the same
  // command lifts the stop.
  const int32_t next = m_nDDTag == 1 ? 3 : 1;
  auto answer = m_server.Ask(
      orders, [&](ICreateDD& o) { return o.AlterDD(m_nTableID, NumberShown(), next, ""); });
  if (!answer) return;
  if (answer->isInt() && answer->asInt() == 1) {
    Refuse("停用失败!");
    return;
  }
  // Set only after the service has accepted the change, so a failed stop leaves the tag just read
  // and editing as it was.
  m_nDDTag = next;
  m_marks.stopped = next == 3;
  if (next == 3) {
    DisableEditing();
    Refuse("停用成功!");
    m_session.WriteOperationLog("执行 " + m_controls.number + " 号" + m_strBillName + "停用操作");
  } else {
    EnableEditing();
  }
}

}  // namespace koval::client
