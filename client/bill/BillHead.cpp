/*
 * Turns a bill type's head definitions into edit and combo slots, and resolves what is typed or
 * picked in them to an id and a name. Fields, controls, ids and texts in the bill's head state
 * share one index, so a slot's parts are read and written together. LoadFields has to fill the
 * definitions before MakeControls can make slots, and the later steps skip or refuse a slot that
 * was not made. Typed text goes through the combo's own list or a HelpCodeNew call, and a
 * differing result marks the bill changed. Editing is opened for the head as a whole, then
 * narrowed by bill table.
 */
#include "client/bill/BillHead.h"

#include <algorithm>

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"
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
// For "15\tBolt\tx" the TABs are at 2 and 7, so the id is 15 and the name is the 7 - 2 - 1 = 4
// characters from position 3. Without a second TAB the name runs to the end.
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
  // The two lists are kept apart because they differ for some kinds: for kind 4, tables 36, 44 and
  // 46 are in the command list but not in the editing list.
  std::vector<int32_t> command;
  std::vector<int32_t> editing;
};
// The kind must be 1 to 7, as it indexes the rows directly: kind 1 takes row 0. The order of the
// rows is therefore part of the rule.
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

BillHead::BillHead(BillState& bill, BillServer& server, BillRules& rules,
                   const BillWindowHooks& hooks)
    : bill_(bill), server_(server), rules_(rules), hooks_(hooks) {}

// If the server cannot be opened or the call fails, the former definitions and ids stay. An answer
// that is no readable grid empties the definitions instead, and the ids are forgotten with them.
void BillHead::LoadFields() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto answer = server_.Ask(bills, [&](IBillTable& b) { return b.BillHead(bill_.type.tableId); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  bill_.head.fields = grid ? ReadBillHeadFields(*grid) : std::vector<BillHeadField>{};
  bill_.head.ForgetIds();
  bill_.head.secondRowFields = client::SecondRowFields(bill_.head.fields);
}

// May be called again: captions are set anew each time, while a slot already made keeps its text,
// list and enabled state.
void BillHead::MakeControls() {
  const bool second = bill_.head.secondRowFields != 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(bill_.head.fields.size()); ++k) {
    const BillHeadField& field = bill_.head.fields[k];
    HeadSlotState& slot = bill_.head.controls[k];
    slot.labelShown = false;
    if ((k >= 4 && !second) || !field.enabled) continue;
    // A kind that makes no control (日期, 数字) shows no caption either: a caption with nothing
    // beside it offers a field the window does not have.
    if (!(field.IsEdit() || field.IsCombo())) continue;
    slot.label = field.name + ":";
    slot.labelShown = true;
    if (slot.made) continue;
    // Made and isEdit have to be set before FillCombo below, which returns at once for a slot that
    // is not made or is an edit.
    slot.made = true;
    slot.isEdit = field.IsEdit();
    slot.lookupButton = field.IsEdit() && field.sourceTable != 0;
    slot.lookupEnabled = slot.lookupButton;
    slot.enabled = bill_.head.editable;
    if (field.IsCombo()) FillCombo(k);
  }
}

// The list and selection are dropped before the server is asked, so a failed call leaves an empty
// combo. The slot's text is not touched here.
void BillHead::FillCombo(int k) {
  if (k < 0 || k >= static_cast<int>(bill_.head.fields.size()) || !bill_.head.controls[k].made ||
      bill_.head.controls[k].isEdit)
    return;
  HeadSlotState& slot = bill_.head.controls[k];
  slot.items.clear();
  slot.selected = -1;
  auto table = server_.Open<IShowTable>(kShowTable);
  if (!table) return;
  const BillHeadField& field = bill_.head.fields[k];
  auto answer = server_.Ask(
      table, [&](IShowTable& t) { return t.FillCombobox(field.sourceTable, field.sourceField); });
  if (!answer) return;
  auto items = PackedGrid::FromVariant(*answer);
  for (int r = 0; items && r < items->Rows(); ++r)
    slot.items.push_back({text::LeadingInt(items->Cell(r, 0)), items->CellString(r, 1)});
}

// Nothing changes unless the picker reports a choice. Whether the slot itself is enabled is not
// tested, so a field locked against typing can still be filled this way.
void BillHead::Lookup(int k) {
  if (!bill_.head.editable || k < 0 || k >= static_cast<int>(bill_.head.fields.size()) ||
      bill_.head.fields[k].sourceTable == 0 || !hooks_.pickItems)
    return;
  ItemPickRequest request;
  request.m_nTableID = bill_.head.fields[k].sourceTable;
  request.m_nShowTableID = bill_.type.tableId;
  ItemPickResult result;
  if (!hooks_.pickItems(request, result)) return;
  if (bill_.head.controls[k].made && bill_.head.controls[k].isEdit)
    bill_.head.controls[k].text = result.m_strName;
  bill_.head.ids[k] = result.m_nID;
  bill_.head.texts[k] = result.m_strName;
  rules_.MarkChanged();
}

// Tries the text against the list, then as a mnemonic code, and otherwise returns to the item held
// before. A failed server call leaves the typed text standing and the id as it was.
void BillHead::ComboLeft(int k) {
  if (k < 0 || k >= static_cast<int>(bill_.head.fields.size())) return;
  HeadSlotState& slot = bill_.head.controls[k];
  if (!slot.made || slot.isEdit) return;
  const BillHeadField& field = bill_.head.fields[k];
  const std::string typed = slot.text;
  if (typed.empty()) {
    if (!bill_.head.texts[k].empty()) rules_.MarkChanged();
    slot.selected = -1;
    bill_.head.ids[k] = 0;
    return;
  }
  bool selected = slot.SelectText(typed);
  if (!selected) {
    auto tree = server_.Open<ITree>(kTree);
    if (!tree) return;
    auto answer = server_.Ask(
        tree, [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, typed, field.sourceField); });
    if (!answer) return;
    const HelpCodeHit hit = ReadHelpCode(answer->str());
    // The id found must also be in this combo's list; one that is not counts as no match.
    if (hit.id > 0) selected = slot.SelectId(hit.id);
  }
  if (selected) {
    if (bill_.head.texts[k] != typed) rules_.MarkChanged();
    bill_.head.ids[k] = slot.items[slot.selected].id;
    bill_.head.texts[k] = slot.text;
    return;
  }
  // Nothing matched: the item of the stored id is selected again, or the combo is blanked when
  // there is no such id or the list no longer has it.
  if (bill_.head.ids[k] == 0 || !slot.SelectId(bill_.head.ids[k])) {
    slot.selected = -1;
    slot.text.clear();
  }
}

// Unlike a combo, an edit has no list, so any text goes to HelpCodeNew, even when it equals the
// stored name.
void BillHead::EditLeft(int k) {
  if (!bill_.head.editable || k < 0 || k >= static_cast<int>(bill_.head.fields.size())) return;
  const BillHeadField& field = bill_.head.fields[k];
  HeadSlotState& slot = bill_.head.controls[k];
  if (field.sourceTable == 0 || !slot.made || !slot.isEdit) return;
  const std::string typed = slot.text;
  if (typed.empty()) {
    if (!bill_.head.texts[k].empty()) rules_.MarkChanged();
    bill_.head.ids[k] = 0;
    return;
  }
  auto tree = server_.Open<ITree>(kTree);
  if (!tree) return;
  auto answer = server_.Ask(
      tree, [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, typed, field.sourceField); });
  if (!answer) return;
  // An empty answer means no match: the last resolved name is put back if an id is held, otherwise
  // the edit is blanked.
  if (answer->str().empty()) {
    slot.text = bill_.head.ids[k] != 0 ? bill_.head.texts[k] : std::string();
    return;
  }
  const HelpCodeHit hit = ReadHelpCode(answer->str());
  // Compared before the stored name is overwritten below; afterwards the two would always be equal
  // and no change would be marked.
  if (bill_.head.texts[k] != hit.name) rules_.MarkChanged();
  slot.text = hit.name;
  bill_.head.ids[k] = hit.id;
  bill_.head.texts[k] = hit.name;
}

void BillHead::RefreshCombos() {
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(bill_.head.fields.size()); ++k) {
    const BillHeadField& field = bill_.head.fields[k];
    if (!field.enabled || !field.IsCombo()) continue;
    HeadSlotState& slot = bill_.head.controls[k];
    if (!slot.made) return;
    // The item chosen before stays chosen by its id, wherever the list now puts it.
    const bool had = slot.selected >= 0 && slot.selected < static_cast<int>(slot.items.size());
    // Id and text are saved first because FillCombo resets the selection. An item with id 7 at
    // index 2 is found again by its id if the new list has it at index 5.
    const int32_t chosen = had ? slot.items[slot.selected].id : 0;
    const std::string shown = slot.text;
    FillCombo(k);
    if (had && !slot.SelectId(chosen)) slot.text.clear();
    if (!had) slot.text = shown;
  }
}

void BillHead::EnableEditing() {
  bill_.EnableHeadEditing();
}

void BillHead::DisableEditing() {
  bill_.DisableHeadEditing();
}

// Gives 1 when typing is allowed and 0 when restricted; kinds outside 1 to 7 are allowed. On table
// 14, kind 1 gives 0 and kind 2 gives 1.
int BillHead::CommandTable(int kind) const {
  if (kind < 1 || kind > 7) return 1;
  return Holds(RestrictionOf(kind).command, bill_.type.tableId) ? 0 : 1;
}

void BillHead::EnableEditingByTable() {
  // Table 36's own rule rests on two flags that nothing sets: with both clear, its head fields
  // and the date are locked.
  if (bill_.type.tableId == 36) {
    DisableEditing();
    // Set after the locking, so that Lookup and EditLeft, which refuse while this is false, still
    // work on table 36.
    bill_.head.editable = true;
    return;
  }
  // Everything is opened first and the restricted slots are then switched off; the other order
  // could open them again. On table 149 the slots at index 3 and 4 are restricted.
  EnableEditing();
  for (int k = 1; k < kHeadSlots && k < static_cast<int>(bill_.head.fields.size()); ++k) {
    HeadSlotState& slot = bill_.head.controls[k];
    if (!bill_.head.fields[k].enabled || !slot.made) continue;
    // A restricted field can only be filled by picking.
    if (Holds(RestrictionOf(k).editing, bill_.type.tableId)) slot.enabled = false;
  }
}

}  // namespace koval::client
