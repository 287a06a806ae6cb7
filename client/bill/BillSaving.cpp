/*
 * Takes the bill on screen through three stages: Save refuses what rights, state or empty rows
 * forbid, Validate checks required values and open order quantities and asks the operator, and
 * Store packs the record and texts and sends them. Each stage starts only when the one before has
 * let the bill pass. All of them work on the shared BillState, whose head ids BuildHeadData
 * refreshes from the combos. The open-quantity checks share one result: a grid row, 0 for no
 * excess, or -1 when the question failed. The storing call can still report an excess row after
 * those checks have passed.
 */
#include "client/bill/BillSaving.h"

#include <cmath>
#include <functional>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/CellInput.h"
#include "client/bill/OrderQuantities.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/MyClass.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

// Binary fractions leave tiny remainders: 0.3 - 0.1 - 0.2 gives about -2.8e-17, which must not
// count as taking too much.
constexpr double kNothing = 1e-9;

// The head slots the required checks look at: all eight when a fifth to eighth definition is in
// use, else the first four.
int CheckedHeadSlots(const std::vector<BillHeadField>& fields) {
  bool second = false;
  for (size_t k = 4; k < fields.size() && k < kHeadSlots; ++k) second |= fields[k].enabled != 0;
  // Six definitions with the fifth enabled give 6 slots, six with the last two disabled give 4,
  // and three give 3.
  return std::min<int>(fields.size() > 4 && second ? kHeadSlots : 4,
                       static_cast<int>(fields.size()));
}

}  // namespace

BillSaving::BillSaving(BillState& bill, BillServer& server, BillSession& session, BillRules& rules)
    : bill_(bill), server_(server), session_(session), rules_(rules) {}

std::string BillSaving::BuildHeadData() {
  std::vector<HeadControlState> controls(bill_.head.fields.size());
  // Definitions beyond the available controls keep a default state, so the result still has one
  // entry per definition.
  for (size_t k = 0; k < controls.size() && k < bill_.head.controls.size(); ++k) {
    const HeadSlotState& slot = bill_.head.controls[k];
    HeadControlState& state = controls[k];
    if (!slot.made) continue;
    if (slot.isEdit) {
      state.editExists = true;
      state.editText = slot.text;
    } else {
      state.comboExists = true;
      // A selection counts only while the shown text still equals the selected item's text.
      // Otherwise no selection is passed on and the id already in head.ids stays.
      if (slot.selected >= 0 && slot.selected < static_cast<int>(slot.items.size()) &&
          slot.items[slot.selected].text == slot.text)
        state.comboSelection = slot.items[slot.selected].id;
    }
  }
  // The qualifier is needed because this method hides the free function of the same name. head.ids
  // goes in by reference, so combo choices land in the bill even when the caller drops the text.
  return client::BuildHeadData(bill_.head.fields, controls, bill_.head.ids);
}

bool BillSaving::Save() {
  if (session_.EditState() != 1 && !rules_.FineRightCheck(rules_.Rights().modify)) {
    Refuse("您没有操作此功能的权限!");
    return false;
  }
  if (rules_.RefusedForMonth("该月已经结账,不能保存单据!")) return false;
  // This comes before audited is read, so the test below sees the flag as it stands after a
  // reload.
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited) {
    Refuse("此单据已经审核,不能再次保存!");
    return false;
  }
  if (rules_.RefusedForOrderState("再次保存")) return false;
  if (bill_.controls.number.empty()) {
    Refuse("请新建单据!");
    return false;
  }
  if (bill_.controls.recorder != session_.UserName()) {
    Refuse("录入人与当前用户不相同!不能保存! ");
    return false;
  }
  // A row nobody filled is no row of the bill; one with figures but no item would be stored as a
  // line of nothing.
  if (bill_.AllRowsUntouched()) {
    Refuse("没有要保存的记录!");
    return false;
  }
  // Dropping comes before the item check, because the grid rows collected next must match the rows
  // that remain.
  bill_.DropUntouchedRows();
  const std::vector<int> itemless = RowsWithoutItem();
  // This also catches a bill with no data rows at all, where both sides are 0. A bill type without
  // an item column yields an empty list and passes as long as it has rows.
  if (static_cast<int>(itemless.size()) == bill_.DataRowCount()) {
    Refuse("没有要保存的记录!");
    return false;
  }
  if (!itemless.empty()) {
    // The grid row becomes a row number counted from 1: with first data row 2, grid row 4 is
    // reported as 3. The column pointer is valid, since a non-empty list means ItemColumn found a
    // column.
    Refuse("第" + std::to_string(itemless.front() - bill_.FirstDataRow() + 1) + "行的" +
           bill_.ColumnOf(ItemColumn())->caption + "不允许为空,不能保存!");
    return false;
  }
  return Validate();
}

bool BillSaving::Validate() {
  const BillSourceLinks& links = bill_.links;
  const std::string sourceDate(text::Trim(links.date));
  if (!sourceDate.empty()) {
    const QDate source = DateOfText(sourceDate);
    // A source dated the same day passes; so does a date text that cannot be read as a date.
    if (source.isValid() && source > bill_.date) {
      Refuse("引入单据的日期大于当前要保存的单据日期!请重新设定日期");
      return false;
    }
  }
  if (CheckHeadRequired()) return false;
  // Called for its side effect, the text is dropped. It moves combo selections into head.ids,
  // which the required-field and warehouse checks below read; without it a combo just chosen could
  // still look empty.
  BuildHeadData();
  // The result is counted from 1 so that 0 can mean none, hence the k - 1.
  if (const int k = FindEmptyRequiredHeadField(); k != 0 && bill_.head.fields[k - 1].enabled) {
    Refuse(bill_.head.fields[k - 1].name + "不允许为空,不能保存!");
    return false;
  }
  if (const int c = FindEmptyRequiredColumn(); c != 0) {
    Refuse(bill_.ColumnOf(c)->caption + "不允许为空,不能保存!");
    return false;
  }
  if (const std::string warehouse = EmptyStockWarehouse(); !warehouse.empty()) {
    Refuse(warehouse + "不允许为空,不能保存!");
    return false;
  }

  const bool severalAtOnce = links.several && !links.byLines;
  // Open quantities are checked here only for module kind 4 with a source bill, and not when
  // several bills were taken over whole.
  if (!severalAtOnce && session_.CurrentModuleKind() == 4 && links.bill > 0) {
    int r = CheckSourceRemaining(links.bill);
    // A check that could not run stops the save (the operator has been told why).
    if (r < 0) return false;
    if (r > 0) {
      // The check returns a grid row, while the message wants a body row from 1. Under one header
      // row the two are equal; under two, grid row 2 is body row 1.
      if (session_.TwoHeaderRows()) r -= 1;
      RefuseExcessRow(r);
      return false;
    }
  }

  // A bill stored over since it was read is refused before the operator confirms anything.
  if (!bill_.isNew && !rules_.StillAsRead()) return false;
  auto bills = server_.Open<IBillTable>(kBillTable, "未能打开数据库!");
  if (!bills) return false;
  auto exists = server_.AskInt(bills, [&](IBillTable& b) {
    return b.ReturnCheckRecord(bill_.type.tableId, bill_.NumberShown());
  });
  if (!exists) return false;
  // A new bill whose number is already taken goes on without a question; Store later shows
  // whatever number the answer carries. Otherwise the question depends on whether the number
  // exists.
  if (!(*exists != 0 && bill_.isNew)) {
    const char* question = *exists != 0 ? "此号单已存在真的覆盖吗?" : "真的保存这张单据吗?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return false;
  }
  return Store();
}

// The number, isNew, the change stamp and the edit state change only after a positive number has
// come back, so a failed attempt can be repeated from the same state.
bool BillSaving::Store() {
  BillSourceLinks& links = bill_.links;
  // The source list must fit its record field whole: a cut list would drop order links.
  if (text::Utf8ToGbk(links.bills).size() > BillSaveRecord::kDDMoreBillBytes) {
    Refuse("引入的单据太多,不能保存!");
    return false;
  }
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return false;

  bill_.record.BillID = bill_.NumberShown();
  bill_.record.Date = DateText(bill_.date);
  bill_.record.RecordMen = bill_.controls.recorder;
  bill_.record.AidMen = bill_.controls.auditor;
  bill_.record.IsNew = bill_.isNew;
  bill_.record.DDBillID = links.bill;
  bill_.record.DDTag = bill_.orderState;
  bill_.record.DDMoreBill = links.bills;
  bill_.record.DDDate = links.date;
  // Validate drops its head text, so it is built again from the controls as they are now.
  const std::string head = BuildHeadData();
  const std::string grid =
      BuildGridData(bill_.sheet, bill_.Columns(), bill_.lookupIds, session_.TwoHeaderRows());
  std::string strBillId, strNumberId;
  // Row links are built only under order flag 1. They are also sent empty when several bills were
  // taken over whole.
  if (session_.ModuleOrderFlag() == 1) {
    strBillId = BuildRowLinks(bill_.rowBills, bill_.DataRowCount());
    strNumberId = BuildRowLinks(bill_.rowNumbers, bill_.DataRowCount());
  }
  const bool severalAtOnce = links.several && !links.byLines;
  // The storage service stores the bill and brings the orders it takes from up to date in one
  // transaction: a number means both are stored, anything else that neither is. It waits a few
  // seconds at most for a bill another workstation holds; the waiting window shows meanwhile.
  // A stored bill goes with the change version read with it: one that another workstation stored
  // since is refused and the bill on screen stays as typed.
  const int32_t readStamp = bill_.isNew ? -1 : bill_.changeStamp;
  // Declared outside the block so that the waiting window is gone before any message below
  // appears.
  std::optional<Variant> answer;
  {
    const WaitingProgram waiting(session_.SoftPath(), "保存单据");
    answer = server_.Ask(bills, [&](IBillTable& b) {
      return b.SaveBillDataStamped(bill_.type.tableId, bill_.record.ToVariant(), grid, head,
                                   severalAtOnce ? "" : strBillId, severalAtOnce ? "" : strNumberId,
                                   readStamp);
    });
  }
  if (!answer) {
    // Only a bill stored before has a stamp of 0 or more to compare; a new one carries -1 and is
    // not offered a newer version.
    if (readStamp >= 0) rules_.OfferNewerBill(bill_.record.BillID, readStamp);
    return false;
  }
  // The answer must be a list of two integers, the number and the new change stamp. {120, 5} means
  // stored as 120 with stamp 5; any other shape counts as not stored.
  const std::optional<int32_t> number = answer->isIntList() && answer->intList().size() == 2
                                            ? std::optional(answer->intList()[0])
                                            : std::nullopt;
  if (!number) return false;
  if (*number < 0) {
    // Another bill took what was open first.
    RefuseExcessRow(-*number);
    return false;
  }
  if (*number == 0) {
    ui::ShowMessage("提示!", "保存失败!", ui::MessageIcon::Warning);
    return false;
  }
  const std::string numberText = BillNumberText(*number);
  // The number from the answer replaces the one on screen, as the two can differ.
  bill_.controls.number = numberText;
  bill_.isNew = 0;
  // The next save sends this stamp; with the old one, the bill would look as if it had been stored
  // over since it was read.
  bill_.changeStamp = answer->intList()[1];
  // Leaving state 1 means a further Save must pass the modify right.
  session_.SetEditState(0);
  bill_.controls.templateCountEnabled = false;
  rules_.WriteLog("保存", numberText);
  // These copies record which sources the stored bill was built from, apart from the live links.
  links.savedBills = links.bills;
  links.savedByLines = links.byLines;
  links.savedSeveral = links.several;
  ui::ShowMessage("提示!", "保存成功!", ui::MessageIcon::Information);
  return true;
}

void BillSaving::RefuseExcessRow(int row) {
  const char* format = bill_.type.name.find("暂估") != std::string::npos
                           ? "单据的第%d行超过了暂估入库单数,不能保存!"
                           : "单据的第%d行超过了订单数,不能保存!";
  // The longer format takes about 60 bytes in UTF-8, so 128 leaves room for any int.
  char text[128];
  std::snprintf(text, sizeof text, format, row);
  Refuse(text);
}

// Returns true when the save must stop, at the first required edit whose text does not suit its
// type code. Fields with a chosen id and slots without an edit are passed over.
bool BillSaving::CheckHeadRequired() {
  const int slotCount = CheckedHeadSlots(bill_.head.fields);
  for (int k = 0; k < slotCount; ++k) {
    if (!bill_.head.fields[k].required || bill_.head.ids[k] != 0) continue;
    const HeadSlotState& slot = bill_.head.controls[k];
    if (!slot.made || !slot.isEdit) continue;
    if (!CellInputAccepted(bill_.head.fields[k].typeCode, slot.text)) return true;
  }
  return false;
}

int BillSaving::FindEmptyRequiredHeadField() {
  const int slotCount = CheckedHeadSlots(bill_.head.fields);
  for (int k = 0; k < slotCount; ++k) {
    // A chosen id satisfies the requirement whatever the text says. The ids and controls must have
    // an entry for each checked slot.
    if (!bill_.head.fields[k].required || bill_.head.ids[k] != 0) continue;
    const HeadSlotState& slot = bill_.head.controls[k];
    // A field with a source table is empty as soon as its id is 0, even with text typed. Without a
    // source table, only an edit with no text at all counts.
    if (bill_.head.fields[k].sourceTable != 0 || (slot.made && slot.isEdit && slot.text.empty()))
      return k + 1;
  }
  return 0;
}

int BillSaving::FindEmptyRequiredColumn() {
  if (bill_.sheet.Cols() <= 2) return 0;
  // The search goes column by column, so the leftmost column with a gap is reported, not the
  // topmost row.
  for (int c = 2; c < bill_.sheet.Cols(); ++c) {
    const BillColumn* column = bill_.ColumnOf(c);
    if (!column || !column->required) continue;
    for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
      if (text::Trim(bill_.Cell(r, c)).empty()) return c;
  }
  return 0;
}

std::string BillSaving::EmptyStockWarehouse() {
  namespace storage = billset::billstorage;
  const storage::StockBill* stock = storage::StockBillOf(bill_.type.tableId);
  // Tables that are no stock bill, and bills without data rows, need no warehouse.
  if (!stock || bill_.DataRowCount() == 0) return {};
  const std::vector<BillHeadField>& fields = bill_.head.fields;
  const std::vector<int32_t>& ids = bill_.head.ids;
  // Head warehouses are judged by chosen id: 0, a negative id or a missing entry counts as empty.
  // A warehouse field the head does not define is passed over.
  for (int32_t field : storage::HeadWarehouses(*stock))
    for (size_t k = 0; k < fields.size(); ++k)
      if (fields[k].fieldId == field && (k >= ids.size() || ids[k] <= 0)) return fields[k].name;
  if (!stock->warehouseInRow) return {};
  for (int c = 2; c < bill_.sheet.Cols(); ++c) {
    const BillColumn* column = bill_.ColumnOf(c);
    if (!column || column->fieldId != stock->warehouse) continue;
    // The lookup id decides, not the cell's text, so a typed name without a choice is still
    // reported.
    for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
      if (bill_.lookupIds.IdAt(c, r) <= 0)
        return "第" + std::to_string(r - bill_.FirstDataRow() + 1) + "行的" + column->caption;
  }
  return {};
}

int BillSaving::ItemColumn() const {
  // The search starts at column 2, which leaves 0 free to mean that there is no item column.
  for (int c = 2; c < bill_.sheet.Cols(); ++c)
    if (const BillColumn* column = bill_.ColumnOf(c);
        column && column->IsLookup() &&
        (column->derive == 2 || column->property == fieldrole::kProduct))
      return c;
  return 0;
}

std::vector<int> BillSaving::RowsWithoutItem() {
  std::vector<int> rows;
  const int col = ItemColumn();
  if (col == 0) return rows;
  // Either sign is enough: no valid id, or a blank cell. A row whose text was cleared while its id
  // stayed is therefore itemless too.
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
    if (bill_.lookupIds.IdAt(col, r) <= 0 || text::Trim(bill_.Cell(r, col)).empty())
      rows.push_back(r);
  return rows;
}

// Consumes the open quantities row by row; the grid row of the first row that takes more than
// is left, 0 when none does. `takes` says whether a data row (counted from 0) draws on the order.
static int FirstExcessRow(BillState& bill, OpenQuantities& open,
                          const std::function<bool(int)>& takes) {
  for (int k = 0; k < bill.DataRowCount(); ++k) {
    if (!takes(k)) continue;
    const int row = bill.FirstDataRow() + k;
    const int32_t item = bill.lookupIds.IdAt(open.itemCol, row);
    const double quantity = text::ShownFigure(bill.Cell(row, open.quantityCol));
    // With 10 open and two rows of 6 and 5 for one item, the first leaves 4 and the second would
    // leave -1, so the second row is returned. The reference writes the rest back for later rows.
    // An item without an entry passes.
    for (auto& [entryItem, left] : open.entries) {
      if (entryItem != item) continue;
      double rest = left - quantity;
      if (std::fabs(rest) < kNothing) rest = 0;
      if (rest < 0) return row;
      left = rest;
    }
  }
  return 0;
}

int BillSaving::CheckSeveralOrdersRemaining(int32_t orderTableId, int32_t /*orderBillId*/) {
  // A view into links.bills, which must stay unchanged until the loop ends.
  std::string_view list = bill_.links.bills;
  size_t comma;
  // Each id counts only up to its comma: "12,15," yields 12, then 15.
  while ((comma = list.find(',')) != std::string_view::npos) {
    const int32_t bill = text::LeadingInt(list.substr(0, comma));
    list.remove_prefix(comma + 1);
    auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
    if (!orders) return -1;
    auto answer = server_.Ask(orders, [&](ICreateDD& o) {
      return o.DDCount(orderTableId, bill, bill_.NumberShown(), 1);
    });
    if (!answer) return -1;
    auto open = ReadOpenQuantities(*answer, bill_.Columns());
    if (!open) return -1;
    // Only rows linked to this order draw on its quantities; a row without a link entry is left
    // out.
    const int row = FirstExcessRow(bill_, *open, [&](int k) {
      return k < static_cast<int>(bill_.rowBills.size()) &&
             text::LeadingInt(bill_.rowBills[k]) == bill;
    });
    if (row != 0) return row;
  }
  return 0;
}

int BillSaving::CheckSourceRemaining(int32_t orderBillId) {
  // The contracts and orders of the bill set's chains are always checked.
  if (const int32_t chain = bill_.type.FixedChainOrderTable(); chain != 0)
    return CheckOrderRemainingAtSave(chain, orderBillId, true);
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return -1;
  // The answer is the order table that this bill type draws on, handed on below as orderTableId. 0
  // or less means there is nothing to check.
  auto d = server_.AskInt(orders, [&](ICreateDD& o) { return o.CheckDD(bill_.type.tableId); });
  if (!d) return -1;
  if (*d <= 0) return 0;
  auto tracked = server_.AskInt(orders, [&](ICreateDD& o) { return o.IsCheckDDTag(*d); });
  if (!tracked) return -1;
  if (*tracked != 1) return 0;
  bool rowsFromSources = false;
  // An entry of "0" marks a row that came from no source bill. One other entry is enough for
  // checking order by order, provided the order flag is 1.
  for (const std::string& entry : bill_.rowBills) rowsFromSources |= entry != "0";
  return session_.ModuleOrderFlag() == 1 && rowsFromSources
             ? CheckSeveralOrdersRemaining(*d, orderBillId)
             : CheckOrderRemainingAtSave(*d, orderBillId, false);
}

int BillSaving::CheckOrderRemainingAtSave(int32_t orderTableId, int32_t orderBillId,
                                          bool billSetChain) {
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return -1;
  auto answer = server_.Ask(orders, [&](ICreateDD& o) {
    return billSetChain ? o.RQ_DDCount(orderTableId, orderBillId, bill_.NumberShown(), 1)
                        : o.DDCount(orderTableId, orderBillId, bill_.NumberShown(), 1);
  });
  if (!answer) return -1;
  auto open = ReadOpenQuantities(*answer, bill_.Columns());
  if (!open) return -1;
  // There is one order here, so every data row draws on it.
  return FirstExcessRow(bill_, *open, [](int) { return true; });
}

}  // namespace koval::client
