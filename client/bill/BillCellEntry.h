#pragma once
// Entering the bill window's body cells: the in-place editor opened over the current cell (an
// edit, or a combo of the lookup column's items with its mnemonic search), refused where the bill
// or the column may not be changed; the typed value checked and committed when the cell is left
// (a code resolved to its item's id, derived columns, formulas and totals); the keys that move
// between cells; items picked into the body (the first into the cell being edited, the others in
// rows of their own, BillItemRows). Each window has its own; nothing of it is shared between
// windows.
#include <cstdint>
#include <optional>
#include <string>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

class BillCellEntry {
 public:
  BillCellEntry(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                const BillWindowHooks& hooks);

  // The grid's RowColChange: the current cell taken for entry, its row marked, its editor opened.
  void CurrentCellChanged();
  // Makes a cell current; a change raises CurrentCellChanged as the grid's RowColChange does.
  void MoveTo(int row, int col);
  // The editor opened over the cell taken for entry; 0 where that cell may not be edited.
  int Start();
  // Whether Start opens an editor over the cell (the cells Tab stops at).
  bool Editable(int row, int col) const;
  // Why text typed on a cell with no editor goes nowhere: the totals row and the columns the
  // window fills itself (a formula's, a derived one) say what fills them, and a bill the operator
  // may not change says so; the other such cells have no words (empty). Nullopt for a cell that
  // takes typing.
  std::optional<std::string> TypingRefusal(int row, int col) const;
  // The lookup column's items into the combo.
  void FillFilteredCombo(int col);
  // The open editor commits once, as when it loses the focus; false when its text was refused
  // (told): the editor stays open over its cell with what was typed.
  bool CommitOpenEditor();
  // The edit or the combo left: as CommitOpenEditor.
  bool EditLeft();
  bool ComboLeft();
  // The combo's text changed: the first column lists the items its mnemonic search finds.
  void ComboTextChanged();
  // A key on the grid moves between cells; true when Enter left the last cell of the last row
  // (the window then adds a row).
  bool KeyDown(GridKey key);
  // Enter outside the search box: the next cell; true, as KeyDown, after the last cell.
  bool Enter();
  // The cell being edited committed into its row; false when it was refused or failed (told; a
  // typed text that names no item of a lookup column is told too).
  bool Commit();

  // 产品: the items chosen in the picker, the first into the cell being edited, the others into
  // rows of their own.
  void PickProducts();

  // The cell taken for entry (it follows the grid's current cell on RowColChange and keys).
  int Row() const { return row_; }
  int Col() const { return col_; }

  // The open editor, the state's (BillState::editor).
  CellEditor& editor;

 private:
  void TakeCurrentCell();
  // The products the mnemonic search lists for a typed text: its code, help code or part of its
  // name. False when the server could not be asked (told).
  bool SearchProducts(const std::string& typed, std::vector<ChoiceItem>& found);
  // Why a cell gets no editor: the bill, its row or its column may not be changed there.
  bool Refused(int row, int col) const;

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
  int row_ = 0, col_ = 0;
};

}  // namespace koval::client
