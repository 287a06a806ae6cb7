#pragma once
// The bill window's head fields: their definitions read for the bill type, their controls made
// once (edits with a '..' lookup, combos filled from their source tables), what the operator
// types or picks into them resolved to an id (by the list, or by the mnemonic code), the combos
// refreshed keeping their choice, and the head opened or locked for editing, with the fields a
// bill table may not have typed into.
#include "client/bill/BillSession.h"

namespace koval::client {

class BillWindowModel;

class BillHead {
 public:
  BillHead(BillWindowModel& window, BillSession& session);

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

 private:
  BillWindowModel& window_;
  BillSession& session_;
};

}  // namespace koval::client
