#include "client/bill/BillHead.h"

#include <algorithm>

#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTable.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITree.h"

namespace koval::client {

namespace {

// The id before the first TAB of a HelpCodeNew answer and the name between the first and the
// second TAB; id 0 for an answer without a TAB.
struct HelpCodeHit {
  int32_t id = 0;
  std::string name;
};
HelpCodeHit ReadHelpCode(const std::string& answer) {
  HelpCodeHit hit;
  const size_t tab = answer.find('\t');
  if (tab == std::string::npos) return hit;
  hit.id = text::LeadingInt(answer.substr(0, tab));
  const size_t next = answer.find('\t', tab + 1);
  hit.name = answer.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
  return hit;
}

// The bill tables on which a head field may not be typed into (kinds 1 to 7 stand for head
// fields 2 to 8), as BillCommandTable and EnableEditingByTable know them.
struct Restriction {
  std::vector<int32_t> command;
  std::vector<int32_t> editing;
};
const Restriction& RestrictionOf(int kind) {
  static const Restriction kRules[] = {
      {{12, 14, 20, 36, 38, 42, 44, 46, 50}, {12, 14, 20, 36, 38, 42, 44, 46, 50}},
      {{12, 20, 50}, {12, 20, 50}},
      {{12, 20, 149, 151}, {12, 20, 149, 151}},
      {{12, 14, 20, 36, 38, 40, 42, 44, 46, 149, 151}, {12, 14, 20, 38, 40, 42, 149, 151}},
      {{12, 14, 20, 38}, {12, 14, 20, 38}},
      {{12, 36, 38, 42, 44, 46}, {12, 42, 44, 46}},
      {{12, 36, 42}, {12, 42}},
  };
  return kRules[kind - 1];
}

bool Holds(const std::vector<int32_t>& tables, int32_t table) {
  return std::find(tables.begin(), tables.end(), table) != tables.end();
}

}  // namespace

BillHead::BillHead(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

void BillHead::LoadFields() {
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto answer =
      window_.Server().Ask(bills, [&](IBillTable& b) { return b.BillHead(window_.m_nTableID); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  window_.m_headFields = grid ? ReadBillHeadFields(*grid) : std::vector<BillHeadField>{};
  window_.m_arrHeadID.assign(std::max<size_t>(kHeadSlots, window_.m_headFields.size()), 0);
  window_.m_nSecondRowFields = SecondRowFields(window_.m_headFields);
}

void BillHead::MakeControls() {
  const bool second = window_.m_nSecondRowFields != 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(window_.m_headFields.size()); ++k) {
    const BillHeadField& field = window_.m_headFields[k];
    HeadSlotState& slot = window_.m_slots[k];
    slot.labelShown = false;
    if ((k >= 4 && !second) || !field.enabled) continue;
    slot.label = field.name + ":";
    slot.labelShown = true;
    if (slot.made || !(field.IsEdit() || field.IsCombo())) continue;
    slot.made = true;
    slot.isEdit = field.IsEdit();
    slot.lookupButton = field.IsEdit() && field.sourceTable != 0;
    slot.lookupEnabled = slot.lookupButton;
    slot.enabled = window_.m_bHeadEditable != 0;
    if (field.IsCombo()) FillCombo(k);
  }
}

void BillHead::FillCombo(int k) {
  if (k < 0 || k >= static_cast<int>(window_.m_headFields.size()) || !window_.m_slots[k].made ||
      window_.m_slots[k].isEdit)
    return;
  HeadSlotState& slot = window_.m_slots[k];
  slot.items.clear();
  slot.selected = -1;
  auto table = window_.Server().Open<IShowTable>(kShowTable);
  if (!table) return;
  const BillHeadField& field = window_.m_headFields[k];
  auto answer = window_.Server().Ask(
      table, [&](IShowTable& t) { return t.FillCombobox(field.sourceTable, field.sourceField); });
  if (!answer) return;
  auto items = PackedGrid::FromVariant(*answer);
  for (int r = 0; items && r < items->Rows(); ++r)
    slot.items.push_back({text::LeadingInt(items->Cell(r, 0)), items->CellString(r, 1)});
}

void BillHead::Lookup(int k) {
  if (!window_.m_bHeadEditable || k < 0 || k >= static_cast<int>(window_.m_headFields.size()) ||
      window_.m_headFields[k].sourceTable == 0 || !window_.hooks.pickItems)
    return;
  ItemPickRequest request;
  request.m_nTableID = window_.m_headFields[k].sourceTable;
  request.m_nShowTableID = window_.m_nTableID;
  ItemPickResult result;
  if (!window_.hooks.pickItems(request, result)) return;
  if (window_.m_slots[k].made && window_.m_slots[k].isEdit)
    window_.m_slots[k].text = result.m_strName;
  window_.m_arrHeadID[k] = result.m_nID;
  window_.m_arrHeadText[k] = result.m_strName;
  window_.MarkChanged();
}

void BillHead::ComboLeft(int k) {
  if (k < 0 || k >= static_cast<int>(window_.m_headFields.size())) return;
  HeadSlotState& slot = window_.m_slots[k];
  if (!slot.made || slot.isEdit) return;
  const BillHeadField& field = window_.m_headFields[k];
  const std::string typed = slot.text;
  if (typed.empty()) {
    if (!window_.m_arrHeadText[k].empty()) window_.MarkChanged();
    slot.selected = -1;
    window_.m_arrHeadID[k] = 0;
    return;
  }
  bool selected = slot.SelectText(typed);
  if (!selected) {
    auto tree = window_.Server().Open<ITree>(kTree);
    if (!tree) return;
    auto answer = window_.Server().Ask(
        tree, [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, typed, field.sourceField); });
    if (!answer) return;
    const HelpCodeHit hit = ReadHelpCode(answer->str());
    if (hit.id > 0) selected = slot.SelectId(hit.id);
  }
  if (selected) {
    if (window_.m_arrHeadText[k] != typed) window_.MarkChanged();
    window_.m_arrHeadID[k] = slot.items[slot.selected].id;
    window_.m_arrHeadText[k] = slot.text;
    return;
  }
  if (window_.m_arrHeadID[k] == 0 || !slot.SelectId(window_.m_arrHeadID[k])) {
    slot.selected = -1;
    slot.text.clear();
  }
}

void BillHead::EditLeft(int k) {
  if (!window_.m_bHeadEditable || k < 0 || k >= static_cast<int>(window_.m_headFields.size()))
    return;
  const BillHeadField& field = window_.m_headFields[k];
  HeadSlotState& slot = window_.m_slots[k];
  if (field.sourceTable == 0 || !slot.made || !slot.isEdit) return;
  const std::string typed = slot.text;
  if (typed.empty()) {
    if (!window_.m_arrHeadText[k].empty()) window_.MarkChanged();
    window_.m_arrHeadID[k] = 0;
    return;
  }
  auto tree = window_.Server().Open<ITree>(kTree);
  if (!tree) return;
  auto answer = window_.Server().Ask(
      tree, [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, typed, field.sourceField); });
  if (!answer) return;
  if (answer->str().empty()) {
    slot.text = window_.m_arrHeadID[k] != 0 ? window_.m_arrHeadText[k] : std::string();
    return;
  }
  const HelpCodeHit hit = ReadHelpCode(answer->str());
  if (window_.m_arrHeadText[k] != hit.name) window_.MarkChanged();
  slot.text = hit.name;
  window_.m_arrHeadID[k] = hit.id;
  window_.m_arrHeadText[k] = hit.name;
}

void BillHead::RefreshCombos() {
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(window_.m_headFields.size()); ++k) {
    const BillHeadField& field = window_.m_headFields[k];
    if (!field.enabled || !field.IsCombo()) continue;
    HeadSlotState& slot = window_.m_slots[k];
    if (!slot.made) return;
    // The item chosen before stays chosen by its id, wherever the list now puts it.
    const bool had = slot.selected >= 0 && slot.selected < static_cast<int>(slot.items.size());
    const int32_t chosen = had ? slot.items[slot.selected].id : 0;
    const std::string shown = slot.text;
    FillCombo(k);
    if (had && !slot.SelectId(chosen)) slot.text.clear();
    if (!had) slot.text = shown;
  }
}

void BillHead::EnableEditing() {
  window_.m_bHeadEditable = 1;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(window_.m_headFields.size()); ++k) {
    HeadSlotState& slot = window_.m_slots[k];
    if (!window_.m_headFields[k].enabled || !slot.made) continue;
    slot.enabled = true;
    slot.lookupEnabled = slot.lookupButton;
  }
}

void BillHead::DisableEditing() {
  window_.m_bHeadEditable = 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(window_.m_headFields.size()); ++k) {
    HeadSlotState& slot = window_.m_slots[k];
    if (!window_.m_headFields[k].enabled || !slot.made) continue;
    slot.enabled = false;
    // The '..' buttons stay clickable; the lookup itself refuses while the head is locked.
    slot.lookupEnabled = slot.lookupButton;
  }
  window_.m_controls.dateEnabled = false;
}

int BillHead::CommandTable(int kind) const {
  if (kind < 1 || kind > 7) return 1;
  return Holds(RestrictionOf(kind).command, window_.m_nTableID) ? 0 : 1;
}

void BillHead::EnableEditingByTable() {
  // Table 36's own rule rests on two flags that nothing sets: with both clear, its head fields
  // and the date are locked.
  if (window_.m_nTableID == 36) {
    DisableEditing();
    window_.m_bHeadEditable = 1;
    return;
  }
  EnableEditing();
  for (int k = 1; k < kHeadSlots && k < static_cast<int>(window_.m_headFields.size()); ++k) {
    HeadSlotState& slot = window_.m_slots[k];
    if (!window_.m_headFields[k].enabled || !slot.made) continue;
    // A restricted field can only be filled by picking.
    if (Holds(RestrictionOf(k).editing, window_.m_nTableID)) slot.enabled = false;
  }
}

}  // namespace koval::client
