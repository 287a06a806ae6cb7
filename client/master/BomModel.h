#pragma once
// What the bill-of-materials editor (CBomDlg, module kind 13) computes and does, without widgets:
// the tree "产品及原材料" of the module's product tree, and the composition grid of the product
// chosen in it. Changes stay in the grid until they are saved (EditState 2 meanwhile); deleting a
// composition, pasting one and deleting its last row act on the server at once. Each is made on
// the version of the composition read with it: one another workstation changed since is refused
// (told before any question), and the grid keeps what was typed. The view shows Tree(), Grid(),
// Editor() and the commands' states and hands the operator's actions here.
//
// Sources by topic: BomModel.cpp (opening, head, tree, loading, keys), BomModelEdit.cpp (cell
// editors, commits, deleting a row), BomModelCommands.cpp (adding rows, numbering, products,
// save, delete, copy, paste, print, export).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/master/BomGrid.h"
#include "client/master/CellCommit.h"
#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/ModelTree.h"
#include "client/shell/ClientSession.h"

namespace koval::client::master {

// One row of ITree::ShowTreeBom, kept with its tree node (its texts are in the node's label).
struct BomTreeRecord {
  int32_t l_ID = 0;
  int32_t l_Grade = 0;
  std::array<int32_t, 6> levels{};
  int32_t detailId = 0;  // 0 on a category node, the product's id on a product item
  int32_t l_number = 0;
};

class BomModel {
 public:
  explicit BomModel(ClientSession& session) : session_(session) {}

  // The commands a product in the tree enables.
  enum class Command { Add, Delete, Save, DeleteBom, Copy, Paste, NumberUp, NumberDown };
  static constexpr int kCommands = 8;
  // The tree's pictures.
  enum Picture { kNodePicture = 0, kProductPicture = 1 };

  // Opening: the head, the tree, the fine rights.
  void Open(int32_t tableId, int32_t treeTableId);
  // The window shows another bill of materials: head and tree again; the rights stay.
  void ReloadForTable(int32_t tableId, int32_t treeTableId);
  // The tree filled again, the grid cut to its first row; false when the operator keeps the
  // unsaved changes (Cancel to the save question).
  bool Refresh();

  // The tree.
  const ModelTree& Tree() const { return tree_; }
  const BomTreeRecord* RecordOf(int node) const;
  int CurrentNode() const { return current_; }
  // The operator selects a node. With unsaved changes of another product he is asked first;
  // false when he keeps them (the selection stays where it was).
  bool SelectNode(int node);
  void TreeFocused() { editor_ = {}; }

  // The grid: head rows (1, or 2 with TwoHeaderRows), data rows, the totals row last.
  const FieldList& Fields() const { return fields_; }
  uint64_t HeadGeneration() const { return headGeneration_; }
  int HeadRows() const { return headRows_; }
  // The widths of the grid width file, by grid column (-1: the head's width stands).
  const std::vector<int>& FileWidths() const { return fileWidths_; }
  const TextGrid& Grid() const { return grid_; }
  int FirstDataRow() const { return headRows_; }
  int TotalsRow() const { return grid_.Rows() - 1; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCurrentCell(int row, int col);
  void MoveTo(int row, int col) { SetCurrentCell(row, col); }
  // Whether the cell gets an editor when it becomes current.
  bool MayEdit(int row, int col) const;
  // Why text typed on a cell with no editor goes nowhere: the totals row and the columns the
  // window fills itself (derived, computed by a formula) say what fills them; a line of an
  // operator who may not change compositions says so. Nullopt for a cell that takes typing.
  std::optional<std::string> TypingRefusal(int row, int col) const;
  const CellEditor& Editor() const { return editor_; }
  void CloseEditor() { editor_ = {}; }
  // The commits of the open editor, on the cell it was opened on: 0 when the edit was refused, 1
  // otherwise. The editor closes, except after a refusal: it stays open with what was typed (a
  // text that names no item is told).
  int CommitText(std::string typed);
  int CommitChoice(std::string typed, int32_t chosenId);
  void Key(GridKey key);

  // Commands.
  bool Enabled(Command command) const { return enabled_[static_cast<size_t>(command)]; }
  void AddRow();
  void DeleteRow();
  void NumberUp();
  void NumberDown();
  // The table the product picker offers for the current column; nullopt when the column has no
  // field.
  std::optional<int32_t> ProductSource() const;
  // The products the operator picked (ids and names in the picker's order): the first into the
  // current cell, one new row for each further one.
  void AddProducts(const std::vector<int32_t>& ids, const std::vector<std::string>& names);
  // 1 when saved, else 0. The rows nobody filled are left out; a row with figures and no
  // component is refused with its number.
  int Save();
  void DeleteBom();
  void Copy();
  void Paste();
  void Print(int preview);
  void Preview();
  bool PrintEnabled() const { return printEnabled_; }
  bool MayExport() const;
  bool ExportTo(const std::string& path);

  int32_t TableId() const { return tableId_; }
  int32_t TreeTableId() const { return treeTableId_; }
  int32_t ItemId() const { return itemId_; }
  int32_t CopyItemId() const { return copyItemId_; }
  const std::string& Title() const { return title_; }
  const FineRights& Rights() const { return rights_; }
  // The id behind a lookup cell.
  int32_t LookupId(int row, int col) { return lookupIds_.Get(col, row); }

 private:
  ClientSession& session_;

  // BomModel.cpp
  void BuildGridHead();
  void ReadWidthFile();
  void FillTree();
  void FillComponentGrid(int32_t itemId);
  // The node becomes the current one and the grid shows what it carries.
  void ShowNode(int node);
  void EnableCommands(bool on);
  // Unsaved changes before the grid shows something else: true to go on.
  bool UnsavedChangesSettled();
  BomGrid Computations() { return BomGrid(grid_, fields_, headRows_); }
  void Reformat();
  void BeginEdit();
  // BomModelEdit.cpp
  bool TakeEditor(CellEditor& cell);
  Committed CommitSerial(const CellEditor& cell, const std::string& typed);
  Committed CommitPlain(const CellEditor& cell, const FieldDef& field, const std::string& typed);
  Committed CommitReference(const CellEditor& cell, const FieldDef& field, const std::string& typed,
                            int32_t chosenId);
  // The derived columns of a row as the picked item fills them: (column, text, id) for each
  // derived column whose value is not empty; nullopt when the tree service failed.
  struct Derived {
    int column;
    std::string text;
    int32_t id;
  };
  std::optional<std::vector<Derived>> DeriveFrom(int32_t itemId);
  void ApplyDerived(int row, const std::vector<Derived>& derived);
  // BomModelCommands.cpp
  bool RightsGate();
  // ICreateBOM::DelStamped of the shown product's composition: true when the server deleted it.
  bool DeleteStoredComposition();
  // Whether a change of the shown composition made on the version read may go on: asked before
  // the operator is asked to confirm it; the server tells why not.
  bool CompositionUnchanged();
  // A data row before the totals row, numbered by its position: its row.
  int AppendDataRow();
  // A row nobody filled: no text and no id in any field's cell (its serial aside).
  bool Untouched(int row);
  void DropUntouchedRows();
  void AddProductRow(int32_t itemId, const std::string& name);
  // The product of a tree node that carries one (a leaf with a detail id); 0 for others.
  int32_t ProductOf(int node) const;

  int32_t tableId_ = 0;
  int32_t treeTableId_ = 0;
  std::string title_;
  FineRights rights_;
  bool printEnabled_ = false;
  PrintCommands printing_;
  int32_t copyItemId_ = 0;
  int32_t itemId_ = 0;
  // The version of itemId_'s composition read with its lines (-1: none read).
  int32_t itemStamp_ = -1;

  ModelTree tree_;
  std::vector<std::optional<BomTreeRecord>> records_;
  int current_ = -1;

  FieldList fields_;
  std::vector<int> formulaOperands_;
  LookupIds lookupIds_;
  uint64_t headGeneration_ = 0;
  int headRows_ = 1;
  std::vector<int> fileWidths_;
  TextGrid grid_;
  int row_ = 0;
  int col_ = 0;
  CellEditor editor_;
  std::array<bool, kCommands> enabled_{};
};

}  // namespace koval::client::master
