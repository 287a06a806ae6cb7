/*
 * Takes rows, quantities and head fields of source bills into the bill on screen and records where
 * they came from. An import command first checks rights and state, then lets the operator pick
 * through a window hook, and hands the pick to a fill that reads the server and rewrites the body.
 * Link fields, the edit state and the log entry follow only when the fill succeeded. The fills
 * share the bill state, the list of open quantities and the deliveryBill flag, which switches one
 * fill to the source's own quantities.
 */
#include "client/bill/BillTransfers.h"

#include <algorithm>
#include <cmath>

#include "client/bill/OrderQuantities.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "common/BillSaveRecord.h"
#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

// Each number is followed by a comma, the last one too: 12 and 15 give "12,15,". An empty vector
// gives an empty text.
std::string ListText(const std::vector<int32_t>& bills) {
  std::string list;
  for (int32_t bill : bills) list += std::to_string(bill) + ",";
  return list;
}

// Only the log text loses the comma; the list kept in the bill's links retains it.
std::string WithoutLastComma(std::string list) {
  if (!list.empty() && list.back() == ',') list.pop_back();
  return list;
}

}  // namespace

BillTransfers::BillTransfers(BillState& bill, BillServer& server, BillSession& session,
                             BillRules& rules, const BillWindowHooks& hooks)
    : bill_(bill), server_(server), session_(session), rules_(rules), hooks_(hooks) {}

// --- The import commands ---

std::optional<int32_t> BillTransfers::OrderTable() {
  // Keeps two outcomes apart: nothing when the service could not be asked, 0 when it answered that
  // there is no table. A negative answer is turned into 0 as well.
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return std::nullopt;
  auto table = server_.AskInt(orders, [&](ICreateDD& o) { return o.CheckDD(bill_.type.tableId); });
  if (!table) return std::nullopt;
  return std::max(*table, 0);
}

// Callers get a positive table or nothing, and need no message of their own.
std::optional<int32_t> BillTransfers::OrderTableToImport() {
  auto table = OrderTable();
  if (table && *table == 0) {
    Refuse("此类单据没有可引入的订单,不能引入!");
    return std::nullopt;
  }
  return table;
}

// True means refused, so callers return on it. The reload comes before the message so that its
// wording follows the current audit state; the refusal stands whatever the reload finds.
bool BillTransfers::RefusedUnlessEditable() {
  if (bill_.head.editable) return false;
  rules_.ReloadIfAuditedMeanwhile();
  Refuse(bill_.audited ? "此单据已经审核,不能引入!" : "此单据不能修改,不能引入!");
  return true;
}

SourcePickRequest BillTransfers::SourceRequest(int32_t sourceTable) const {
  // The partner the head names, when it has a field for one and it is chosen.
  int32_t partner = 0;
  // The first partner field with a positive id wins. A field with 0 or a negative id counts as not
  // chosen and the search goes on; both lists bound the loop because their lengths may differ.
  const auto& fields = bill_.head.fields;
  for (size_t k = 0; k < fields.size() && k < bill_.head.ids.size() && partner == 0; ++k)
    if (fields[k].sourceTable == billset::orderchains::kPartnerTable)
      partner = std::max(bill_.head.ids[k], 0);
  return {.currentBill = bill_.NumberShown(),
          .savedSourceList = bill_.links.savedBills,
          .sourceTable = sourceTable,
          .tableId = bill_.type.tableId,
          .sourceBill = bill_.links.bill,
          .partner = partner};
}

// Returns the source numbers as the log shows them, or nothing when the import was refused or
// failed. The list and the several flag are set only after the fill, so a failure does not change
// them.
std::optional<std::string> BillTransfers::ImportWholeBills(const SourcePickResult& picked,
                                                           int32_t sourceTable) {
  if (!picked.several) {
    if (!FillFromSources(sourceTable, picked.bill)) return std::nullopt;
    // One source: a list left from an earlier several-source import must not be saved with it.
    bill_.links.bills.clear();
    bill_.links.several = 0;
    return std::to_string(picked.bill);
  }
  const std::string list = ListText(picked.bills);
  // The limit is in bytes of the save record's field, hence the GBK length; "12,15," takes 6. It
  // is checked before the fill, so a refusal leaves the body untouched.
  if (text::Utf8ToGbk(list).size() > BillSaveRecord::kDDMoreBillBytes) {
    Refuse("引入的单据太多,不能引入!");
    return std::nullopt;
  }
  if (!FillFromSeveralSources(sourceTable, list)) return std::nullopt;
  bill_.links.bills = list;
  bill_.links.several = 1;
  return WithoutLastComma(list);
}

void BillTransfers::ImportOrder() {
  const int32_t state = session_.EditState();
  // Edit state 1 skips both the modify right and the check for an earlier import; the checks below
  // hold in either state.
  if (state != 1 && !rules_.FineRightCheck(rules_.Rights().modify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (bill_.links.bill != 0 && state != 1) {
    Refuse("此单据已经引入过其他单据,不能再次引入!");
    return;
  }
  if (bill_.controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (bill_.controls.recorder != session_.UserName()) {
    Refuse("录入人与当前用户不相同!不能修改! ");
    return;
  }
  if (rules_.RefusedForOrderState("引入")) return;
  if (RefusedUnlessEditable()) return;
  // The fixed chains are asked first, so on such a bill the module's order flag has no say.
  // Otherwise flag 1 leads to orders, any other value to provisional receipts.
  if (bill_.type.FixedChainOrderTable() != 0)
    ImportChainSource(true);
  else if (session_.ModuleOrderFlag() == 1)
    ImportOrders();
  else
    ImportProvisionalReceipts();
}

// After a completed import of orders: the bill is changed and the import is logged.
void BillTransfers::MarkOrdersImported(const std::string& number, const std::string& orders) {
  session_.SetEditState(1);
  bill_.imported = 1;
  session_.WriteOperationLog("执行 " + number + " 号" + bill_.type.name + "引入 " + orders +
                             " 号订单操作");
}

void BillTransfers::ImportOrders() {
  const std::string number = bill_.controls.number;
  auto table = OrderTableToImport();
  if (!table || !hooks_.pickSourceLines) return;
  const SourcePickRequest request = SourceRequest(*table);
  SourcePickResult picked;
  // Nothing on the bill has changed up to here, so closing the picker leaves it as it was.
  if (!hooks_.pickSourceLines(request, picked)) return;

  WaitingProgram waiting(session_.SoftPath(), "引入订单");
  std::string logged;
  // Taking lines sets the bill's links itself, which is why the log text can be read from them;
  // for whole bills the text comes back from the import.
  if (picked.byLines) {
    if (!ImportLines(picked, *table)) return;
    logged = picked.several ? WithoutLastComma(bill_.links.bills) : std::to_string(picked.bill);
  } else if (auto sources = ImportWholeBills(picked, *table)) {
    logged = *sources;
  } else {
    return;
  }
  // Reached only after a successful fill, so a failed one leaves the earlier values of these two
  // links.
  bill_.links.byLines = picked.byLines ? 1 : 0;
  bill_.links.date = picked.latestDate;
  MarkOrdersImported(number, logged);
}

void BillTransfers::ImportProvisionalReceipts() {
  // The bill type's name decides whether the picker is asked for provisional bills.
  PickWholeBills(bill_.type.name.find("暂估") != std::string::npos, true);
}

// Shared by the receipt import and the source bill import. Without takeLatestDate the date already
// in the links stays.
void BillTransfers::PickWholeBills(bool provisional, bool takeLatestDate) {
  const std::string number = bill_.controls.number;
  auto table = OrderTableToImport();
  if (!table || !hooks_.pickSources) return;
  SourcePickRequest request = SourceRequest(*table);
  request.provisional = provisional;
  SourcePickResult picked;
  if (!hooks_.pickSources(request, picked)) return;

  WaitingProgram waiting(session_.SoftPath(), "引入订单");
  // A fill that could not read its sources has told the operator; nothing is logged as done.
  auto logged = ImportWholeBills(picked, *table);
  if (!logged) return;
  bill_.links.byLines = 0;
  if (takeLatestDate) bill_.links.date = picked.latestDate;
  MarkOrdersImported(number, *logged);
}

void BillTransfers::ImportDelivery() {
  constexpr int32_t kDeliveryBills = 54;
  // A bill of the fixed chains names its contract or order by number alone: a delivery's number
  // there would count against the contract or order of that number.
  if (bill_.type.FixedChainOrderTable() != 0) {
    Refuse("此单据不能引入发货单!");
    return;
  }
  // Reloaded first, so the audit check below sees an audit made since the bill was loaded.
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited) {
    Refuse("此单据已经审核,不能引入!");
    return;
  }
  if (session_.CurrentModuleKind() == 11 && bill_.orderState == 3) {
    Refuse("此单据已经停用,不能引入!");
    return;
  }
  if (bill_.controls.number.empty() || bill_.controls.number == "0000") {
    Refuse("请新建单据!");
    return;
  }
  // The body of a saved bill is replaced: the checks of any change of it hold.
  if (session_.EditState() != 1) {
    if (!rules_.FineRightCheck(rules_.Rights().modify)) {
      Refuse("您没有操作此功能的权限!");
      return;
    }
    if (bill_.controls.recorder != session_.UserName()) {
      Refuse("录入人与当前用户不相同!不能修改! ");
      return;
    }
  }
  int32_t delivery = 0;
  if (!hooks_.askDeliveryBill || !hooks_.askDeliveryBill(delivery)) return;
  WaitingProgram waiting(session_.SoftPath(), "引入订单");
  // Raised just before the fill, which lowers it once the source rows were read and then skips the
  // open quantities. Lowering it again afterwards covers a failed read, so the next ordinary
  // import does not inherit it.
  deliveryBill = delivery;
  const bool filled = FillFromSources(kDeliveryBills, delivery);
  // The skip is for this fill only, whatever became of it.
  deliveryBill = 0;
  if (!filled) return;
  session_.SetEditState(1);
  bill_.imported = 1;
  session_.WriteOperationLog("执行引入" + std::to_string(delivery) + " 号销售发货单操作");
}

// Takes picked lines instead of whole bills. The length check and the read of a single source's
// head can both fail, so they come before the body is emptied; several sources have no head read
// and the head stays cleared.
bool BillTransfers::ImportLines(const SourcePickResult& picked, int32_t sourceTable) {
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
    head = AskBillGrid([&](IBillTable& b) { return b.FillBill(sourceTable, picked.bill); });
    if (!head) return false;
  }
  EmptyBodyForFill();
  bill_.EnableHeadEditing();
  for (const SourceLine& line : picked.lines) {
    // Appended without ids, since the picker's lists replace the lookup lists as a whole below.
    // The two link vectors get one entry per row and must stay in step with the rows.
    bill_.AppendSourceRow(line.cells, {});
    bill_.rowBills.push_back(std::to_string(line.sourceBill));
    bill_.rowNumbers.push_back(std::to_string(line.sourceRow));
  }
  // The picker's lists are laid out as this grid's rows (entry r - 1 for row r, the second
  // heading row's entry included under two heading rows): they become the window's lists.
  bill_.lookupIds.Clear();
  // The picker's lists count from 0, the lookup slots from 1: list 0 becomes slot 1.
  for (size_t k = 0; k < picked.lookupIds.size(); ++k)
    bill_.lookupIds.List(static_cast<int>(k) + 1) = picked.lookupIds[k];
  bill_.FinishBody();
  if (picked.several) {
    bill_.links.bills = list;
    bill_.links.several = 1;
    // The first picked bill stands for the group; with none the link is 0 and no source note is
    // set.
    bill_.links.bill = picked.lineBills.empty() ? 0 : picked.lineBills.front();
    if (bill_.links.bill > 0)
      bill_.marks.source = SourceNote(bill_.type.name, true, bill_.links.bill);
  } else {
    bill_.links.bills.clear();
    bill_.links.several = 0;
    for (int r = 0; r < head->Rows(); ++r)
      for (int k = 0; k < kHeadSlots; ++k)
        bill_.head.Show(k, head->CellString(r, 10 + k), text::LeadingInt(head->Cell(r, 18 + k)));
    bill_.links.bill = picked.bill;
    bill_.marks.source = SourceNote(bill_.type.name, false, bill_.links.bill);
  }
  if (session_.TwoHeaderRows()) bill_.StripeRows();
  bill_.SetPosition(0, bill_.Col());
  return true;
}

// --- The fills ---

std::optional<PackedGrid> BillTransfers::AskBillGrid(
    const std::function<Variant(IBillTable&)>& call) {
  // A service that did not open, a failed call and an answer that is no grid look the same to the
  // caller.
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return std::nullopt;
  auto answer = server_.Ask(bills, call);
  if (!answer) return std::nullopt;
  return PackedGrid::FromVariant(*answer);
}

bool BillTransfers::FillHeadFromSource(int32_t sourceTable, int32_t sourceBill) {
  auto head = AskBillGrid([&](IBillTable& b) { return b.FillBill(sourceTable, sourceBill); });
  if (!head) return false;
  // The old ids go first, so none survives from an earlier source. An answer without rows still
  // returns true, but leaves the source link and note unset.
  bill_.head.ForgetIds();
  for (int r = 0; r < head->Rows(); ++r) {
    // Slot k reads its text from column 10 + k and its id from column 18 + k: slot 2 uses columns
    // 12 and 20.
    for (int k = 0; k < kHeadSlots; ++k)
      bill_.head.Show(k, head->CellString(r, 10 + k), text::LeadingInt(head->Cell(r, 18 + k)));
    bill_.links.bill = sourceBill;
    bill_.marks.source = SourceNote(bill_.type.name, false, bill_.links.bill);
  }
  return true;
}

std::vector<BillTransfers::SourceRow> BillTransfers::SourceRows(const PackedGrid& grid) const {
  const int cols = bill_.sheet.Cols();
  std::vector<SourceRow> rows;
  // An answer narrower than the sheet cannot fill a row and gives no rows.
  if (grid.Columns() < cols) return rows;
  for (int r = 0; r < grid.Rows(); ++r) {
    std::vector<std::string> cells;
    // With a sheet of 8 columns and an answer of 11, columns 2 to 7 become six cells and columns 8
    // to 10 three ids.
    for (int c = 2; c < cols; ++c) cells.push_back(grid.CellString(r, c));
    std::vector<int32_t> ids;
    for (int c = cols; c < grid.Columns(); ++c) ids.push_back(text::LeadingInt(grid.Cell(r, c)));
    rows.emplace_back(std::move(cells), std::move(ids));
  }
  return rows;
}

// The rows and open quantities are asked before the body is emptied, so a failed read or a used-up
// source leaves the bill as it was.
bool BillTransfers::FillFromSources(int32_t sourceTable, int32_t sourceBill) {
  auto grid = AskBillGrid([&](IBillTable& b) { return b.FillBillGrid(sourceTable, sourceBill); });
  if (!grid) return false;
  std::vector<SourceRow> rows = SourceRows(*grid);
  // Noted before the rows are moved away: it tells a source with nothing left open, which is
  // refused, from one that has no rows at all, which fills an empty body.
  const bool sourceHasRows = !rows.empty();
  std::vector<std::pair<SourceRow, int>> taken;
  std::optional<OpenQuantities> open;
  // The delivery import takes the delivered quantities as they stand, once. Otherwise a row
  // takes what is open of its item; when that could not be asked, the source's own quantities.
  if (deliveryBill != 0) {
    deliveryBill = 0;
  } else {
    open = AskOpenQuantities(
        [&](ICreateDD& o) { return o.DDCount(sourceTable, sourceBill, bill_.NumberShown(), 0); });
  }
  if (open) {
    taken = RowsTakingSomething(std::move(rows), *open);
    if (taken.empty() && sourceHasRows) {
      Refuse("所选单据已经没有可引入的数量!");
      return false;
    }
  } else {
    for (size_t r = 0; r < rows.size(); ++r)
      taken.emplace_back(std::move(rows[r]), static_cast<int>(r) + 1);
  }

  EmptyBodyForFill();
  if (grid->Rows() > 0) bill_.EnableHeadEditing();
  for (auto& [row, number] : taken) {
    bill_.AppendSourceRow(row.first, row.second);
    bill_.rowBills.push_back(std::to_string(sourceBill));
    // The number is the row's place in the source, not on screen: when the second of three rows is
    // left out, 1 and 3 are stored.
    bill_.rowNumbers.push_back(std::to_string(number));
  }
  // Needs the appended rows and their ids, since quantities are matched to rows by item id.
  if (open) ApplyOpenQuantities(*open);
  bill_.FinishBody();
  // If this read fails the rows stay on screen, but the source link is not set and the false
  // result keeps callers from logging an import.
  const bool headRead = FillHeadFromSource(sourceTable, sourceBill);
  if (session_.TwoHeaderRows()) bill_.StripeRows();
  bill_.SetPosition(0, bill_.Col());
  return headRead;
}

// One call answers the rows of the listed bills together. No open quantities are asked, and the
// head and the per-row links stay cleared.
bool BillTransfers::FillFromSeveralSources(int32_t sourceTable, const std::string& list) {
  auto grid = AskBillGrid([&](IBillTable& b) { return b.FillBillDDMore(sourceTable, list); });
  if (!grid) return false;

  EmptyBodyForFill();
  if (grid->Rows() > 0) bill_.EnableHeadEditing();
  for (auto& [cells, ids] : SourceRows(*grid)) bill_.AppendSourceRow(cells, ids);
  bill_.FinishBody();
  if (session_.TwoHeaderRows()) bill_.StripeRows();
  bill_.SetPosition(0, bill_.Col());
  // The leading number of the list becomes the main source: "12,15," gives 12.
  bill_.links.bill = text::LeadingInt(list);
  if (bill_.links.bill > 0)
    bill_.marks.source = SourceNote(bill_.type.name, true, bill_.links.bill);
  return true;
}

int BillTransfers::CheckOrderRemaining(int32_t sourceTable, int32_t sourceBill) {
  auto open = AskOpenQuantities(
      [&](ICreateDD& o) { return o.DDCount(sourceTable, sourceBill, bill_.NumberShown(), 0); });
  // A failed call and an answer without items both give 0.
  if (!open) return 0;
  return ApplyOpenQuantities(*open) ? 1 : 0;
}

std::optional<OpenQuantities> BillTransfers::AskOpenQuantities(
    const std::function<Variant(ICreateDD&)>& count) {
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return std::nullopt;
  auto answer = server_.Ask(orders, count);
  if (!answer) return std::nullopt;
  return ReadOpenQuantities(*answer, bill_.Columns());
}

std::vector<std::pair<BillTransfers::SourceRow, int>> BillTransfers::RowsTakingSomething(
    std::vector<SourceRow> rows, const OpenQuantities& open) const {
  // The item of a row is the id of its item column's lookup slot.
  const int slot = bill_.lookupIds.SlotOf(open.itemCol ? open.itemCol : 2);
  std::vector<int32_t> items;
  for (const SourceRow& row : rows)
    items.push_back(slot >= 1 && slot <= static_cast<int>(row.second.size()) ? row.second[slot - 1]
                                                                             : 0);
  // The client:: prefix is needed: inside the class the plain name would find this method and hide
  // the free function.
  const std::vector<bool> taking = client::RowsTakingSomething(items, open);
  std::vector<std::pair<SourceRow, int>> taken;
  for (size_t r = 0; r < rows.size(); ++r)
    if (taking[r]) taken.emplace_back(std::move(rows[r]), static_cast<int>(r) + 1);
  return taken;
}

// Taken by value because the missing columns are filled in below. Without entries it returns
// before touching the cells or the list of remaining quantities.
bool BillTransfers::ApplyOpenQuantities(OpenQuantities open) {
  if (open.entries.empty()) return false;
  // A fresh list per source: no entry of another order can reach these rows.
  remaining.clear();
  for (const auto& [item, left] : open.entries) remaining.push_back({item, left});
  if (open.itemCol == 0) open.itemCol = 2;
  if (open.quantityCol == 0) open.quantityCol = 2;
  for (int r = bill_.FirstDataRow(); r < bill_.sheet.Rows(); ++r) {
    const int32_t item = bill_.lookupIds.IdAt(open.itemCol, r);
    // Blanked first, so a row whose item is not in the list ends up without a quantity.
    bill_.SetCell(r, open.quantityCol, "");
    for (RemainingRecord& record : remaining) {
      if (record.item != item) continue;
      bill_.SetCell(r, open.quantityCol, text::RoundMoneyText(record.remaining, 8));
      // The first row of an item takes the whole open quantity. With 10 open and two rows of that
      // item, the first gets 10 and the second gets 0, so the sum does not exceed what is open.
      record.remaining = 0;
    }
    // Runs after the quantity is written, because the row's formulas may read it.
    if (bill_.IsFormulaSource(open.quantityCol)) bill_.EvaluateImportedRowFormulas(r);
  }
  return true;
}

void BillTransfers::ShowSourceBill() {
  // A bill of the fixed chains shows the contract or order it was taken from.
  std::optional<int32_t> table = bill_.type.FixedChainOrderTable();
  // 0 means the bill is on no fixed chain, and only then is the server asked for the table.
  if (*table == 0) table = OrderTable();
  if (!table) return;
  auto bills = server_.Open<IBillTable>(kBillTable, "创建中间层失败!");
  if (!bills) return;
  auto name = server_.Ask(bills, [&](IBillTable& b) { return b.BillName(*table); });
  // The card needs a readable name, a positive table and a set hook; otherwise nothing opens.
  if (!name || !name->isString() || *table <= 0 || !hooks_.showBillCard) return;
  // The list is passed only for a bill with several sources; for one source it is empty and the
  // single link tells which bill to show.
  hooks_.showBillCard(
      *table, name->str(),
      bill_.links.several == 1 ? ListedBills(bill_.links.bills) : std::vector<int32_t>{},
      bill_.links.bill);
}

void BillTransfers::ImportSourceBills() {
  // Must come before the audit check, which reads the state it refreshes.
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited) return Refuse("此单据已经审核,不能引入!");
  if (session_.CurrentModuleKind() == 11 && bill_.orderState == 3)
    return Refuse("此单据已经停用,不能引入!");
  if (bill_.controls.number.empty() || bill_.controls.number == "0000")
    return Refuse("请新建单据!");
  if (session_.EditState() != 1 && !rules_.FineRightCheck(rules_.Rights().modify))
    return Refuse("您没有操作此功能的权限!");
  if (bill_.controls.recorder != session_.UserName())
    return Refuse("录入人与当前用户不相同!不能修改! ");
  if (RefusedUnlessEditable()) return;
  // Whole bills only; the picker's latest date is not taken over.
  if (bill_.type.FixedChainOrderTable() != 0)
    ImportChainSource(false);
  else
    PickWholeBills(false, false);
}

// Clears what belongs to the old body, including the contract link. The source bill, its list and
// the date are left alone: the importing code sets those once its source is taken.
void BillTransfers::EmptyBodyForFill() {
  bill_.links.contract.clear();
  bill_.rowBills.clear();
  bill_.rowNumbers.clear();
  bill_.orderState = 0;
  bill_.CloseEditor();
  // The index of the first data row equals the number of heading rows, so only the headings
  // remain.
  bill_.sheet.SetRows(bill_.FirstDataRow());
  bill_.undiscounted.clear();
  bill_.lookupIds.Clear();
  bill_.head.Clear();
}

}  // namespace koval::client
