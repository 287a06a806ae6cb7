/*
 * Keeps the bill's state consistent while bills are loaded, head fields filled and rows inserted
 * or removed. Head slots are matched by index across fields, controls, ids and texts. The prices
 * before a discount and the quantities before a count are matched by data row and may be shorter
 * than the body, so row changes check the list's length first.
 */
#include "client/bill/BillWindowState.h"

#include <algorithm>

#include "client/widgets/ShownTexts.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"

namespace koval::client {
namespace {

// An entry inserted before `index` of a list kept by data row, when the list reaches there.
template <typename T>
void InsertAt(std::vector<std::optional<T>>& list, int index) {
  // An index equal to the size adds nothing: a list of 3 stays at 3 for index 3, since rows past
  // its end have no kept value to shift.
  if (index >= 0 && static_cast<int>(list.size()) > index)
    list.insert(list.begin() + index, std::nullopt);
}

template <typename T>
void RemoveAt(std::vector<T>& list, int index) {
  if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

}  // namespace

int32_t BillType::FixedChainOrderTable() const {
  namespace chains = billset::orderchains;
  if (tableId == chains::kRqArrivalBill) return chains::kRqContract;
  if (tableId == chains::kRqIssueBill) return chains::kRqOrder;
  return 0;
}

int BillState::DataRowCount() const {
  // Five grid rows with one header row leave 3 data rows; a grid cut to its headers would give -1,
  // hence the floor at 0.
  return std::max(0, sheet.Rows() - 1 - sheet.fixedRows);
}

void BillSourceLinks::ForgetBody() {
  bill = 0;
  bills.clear();
  several = byLines = 0;
  date.clear();
}

void BillTemplateChoice::ForgetBase() {
  base.clear();
  baseCol = 0;
  factor = 1;
}

void BillTemplateChoice::ForgetChoice() {
  templateId = accumulateCol = 0;
  ForgetBase();
}

void BillTemplateChoice::BillLoaded() {
  saved = 0;
  ForgetBase();
}

void BillTemplateChoice::QuantityTyped(int index, int col) {
  // The entry is emptied, not erased, so the quantities of later rows keep their index.
  if (col == baseCol && index >= 0 && index < static_cast<int>(base.size())) base[index].reset();
}

int32_t BillState::NumberShown() const {
  return text::LeadingInt(controls.number);
}

void BillState::ForgetStamps() {
  audited = confirmed = 0;
  orderState = voucher = 0;
}

void BillState::RowInserted(int index) {
  InsertAt(undiscounted, index);
  InsertAt(templateChoice.base, index);
}

void BillState::RowRemoved(int index) {
  RemoveAt(undiscounted, index);
  RemoveAt(templateChoice.base, index);
}

void BillHeadState::Show(int k, const std::string& text, int32_t id) {
  if (k < 0) return;
  // Stored before the control is looked at, because ids can run past the slots when a type has
  // more fields.
  if (k < static_cast<int>(ids.size())) ids[k] = id;
  if (k >= static_cast<int>(controls.size())) return;
  HeadSlotState& slot = controls[k];
  if (!slot.made) return;
  if (slot.isEdit) {
    slot.text = text;
    texts[k] = text;
    return;
  }
  // The stored id chooses the item; a text the list no longer holds is shown unchosen.
  slot.selected = -1;
  slot.text = text;
  // An id of 0 goes straight to the text match. When neither finds an item, texts[k] keeps its
  // earlier value.
  if ((id != 0 && slot.SelectId(id)) || slot.SelectText(text)) texts[k] = slot.text;
}

void BillHeadState::Clear() {
  for (HeadSlotState& slot : controls) {
    slot.text.clear();
    slot.selected = -1;
  }
  ForgetIds();
  texts.assign(kHeadSlots, std::string());
}

void BillHeadState::ForgetIds() {
  // Resized as well as zeroed: 11 fields give 11 ids, while 3 fields still give one per slot.
  ids.assign(std::max<size_t>(kHeadSlots, fields.size()), 0);
}

void BillHeadState::SetEditable(bool on) {
  editable = on;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(fields.size()); ++k) {
    HeadSlotState& slot = controls[k];
    // Skipped slots keep their state in both directions, so opening the head does not enable a
    // field the type has disabled.
    if (!fields[k].enabled || !slot.made) continue;
    slot.enabled = on;
    // The '..' buttons stay clickable; the lookup itself refuses while the head is locked.
    slot.lookupEnabled = slot.lookupButton;
  }
}

void BillState::DisableHeadEditing() {
  head.SetEditable(false);
  controls.dateEnabled = false;
}

BillHeadTexts BillState::HeadTexts() const {
  BillHeadTexts shown;
  shown.slotTexts.resize(kHeadSlots);
  for (int k = 0; k < kHeadSlots; ++k) {
    const HeadSlotState& slot = head.controls[k];
    // Unmade slots keep their default entry, so index k still names the slot.
    if (slot.made) shown.slotTexts[k] = {true, slot.isEdit, slot.label, slot.text};
  }
  shown.date = DateText(date);
  shown.number = controls.number;
  shown.auditor = controls.auditor;
  shown.recorder = controls.recorder;
  shown.secondRow = head.secondRowFields != 0;
  return shown;
}

}  // namespace koval::client
