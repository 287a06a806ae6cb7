#pragma once
// The bill window's head fields: their definitions read for the bill type, their controls made
// once (edits with a '..' lookup, combos filled from their source tables), what the operator
// types or picks into them resolved to an id (by the list, or by the mnemonic code), the combos
// refreshed keeping their choice, and the head opened or locked for editing, with the fields a
// bill table may not have typed into.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillHeadField.h"
#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillSheetTexts.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

// What the head shows and stands at: each slot's control, and the id and the text each field was
// last resolved to (the ids reach past the eight slots when a type defines more fields).
struct BillHeadValues {
  std::vector<HeadSlotState> controls = std::vector<HeadSlotState>(kHeadSlots);
  std::vector<int32_t> ids = std::vector<int32_t>(kHeadSlots, 0);
  std::vector<std::string> texts = std::vector<std::string>(kHeadSlots);
};

class BillHead {
 public:
  BillHead(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
           const BillWindowHooks& hooks);

  void LoadFields();
  // The head controls, made once (the window's first layout).
  void MakeControls();
  void FillCombo(int slot);
  void Lookup(int slot);
  // A head combo or edit left: its text resolved to an id.
  void ComboLeft(int slot);
  void EditLeft(int slot);
  void RefreshCombos();
  void EnableEditing();
  void DisableEditing();
  // Head field `kind` (1 to 7, for head fields 2 to 8) may be typed into on this bill table.
  int CommandTable(int kind) const;
  void EnableEditingByTable();

  // A field shown with the text and id a stored bill or a source gives it.
  void Show(int k, const std::string& text, int32_t id);
  // Every field emptied, as for a new bill.
  void Clear();
  // Every field's id forgotten, its text kept.
  void ForgetIds();

  const std::vector<BillHeadField>& Fields() const { return fields_; }
  std::vector<HeadSlotState>& Slots() { return values_.controls; }
  const std::vector<HeadSlotState>& Slots() const { return values_.controls; }
  // What the head shows with the bill's date, number and names, for printing and export.
  BillHeadTexts ShownTexts(const BillState& bill) const;
  std::vector<int32_t>& Ids() { return values_.ids; }
  const std::vector<int32_t>& Ids() const { return values_.ids; }
  std::vector<std::string>& Texts() { return values_.texts; }
  const std::vector<std::string>& Texts() const { return values_.texts; }
  // What the head holds now, to be put back after a fill that must not change it.
  const BillHeadValues& Values() const { return values_; }
  void Restore(BillHeadValues values) { values_ = std::move(values); }
  // Whether the head may be typed into (the bill is new or being modified).
  bool Editable() const { return editable_; }
  // How many fields the second head row shows; none leaves it hidden.
  int SecondRowFields() const { return secondRowFields_; }

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
  std::vector<BillHeadField> fields_;
  BillHeadValues values_;
  bool editable_ = false;
  int secondRowFields_ = 0;
};

}  // namespace koval::client
