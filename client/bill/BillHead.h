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

class BillHead {
 public:
  BillHead(BillState& bill, BillServer& server, BillRules& rules, const BillWindowHooks& hooks);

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

  // What the head holds is the bill's (BillState::head); these read it for the view.
  void Show(int k, const std::string& text, int32_t id) { bill_.head.Show(k, text, id); }
  void Clear() { bill_.head.Clear(); }
  void ForgetIds() { bill_.head.ForgetIds(); }
  const std::vector<BillHeadField>& Fields() const { return bill_.head.fields; }
  std::vector<HeadSlotState>& Slots() { return bill_.head.controls; }
  const std::vector<HeadSlotState>& Slots() const { return bill_.head.controls; }
  std::vector<int32_t>& Ids() { return bill_.head.ids; }
  const std::vector<int32_t>& Ids() const { return bill_.head.ids; }
  std::vector<std::string>& Texts() { return bill_.head.texts; }
  const std::vector<std::string>& Texts() const { return bill_.head.texts; }
  bool Editable() const { return bill_.head.editable; }
  int SecondRowFields() const { return bill_.head.secondRowFields; }

 private:
  BillState& bill_;
  BillServer& server_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
