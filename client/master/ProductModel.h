#pragma once
// What the product window (CCpDlg) computes and does, without widgets: the data of a coded tree
// (module kinds 2 and 7), its category tree and a grid that lists either the selected node and
// its siblings (tree mode) or the detail items under the selected leaf (detail mode, kind 2
// only). Every change goes to the server at once; the window also writes the scale files and
// loads the stocktaking terminal. The view shows Tree(), Grid(), Editor() and the controls'
// states, and hands the operator's clicks, keys, typed texts and commands here.
//
// Sources by topic: ProductModel.cpp (opening, tree, grid, modes, keys), ProductModelEdit.cpp
// (cell commits, adding, deleting, numbering, locate, drawing upload), ProductModelExports.cpp
// (category, print, export, scale files, terminal).
//
// A product or a node added (增加明细, 增加同级, 增加下级, Enter after the last cell) is only
// offered, with the editor on its name (OfferedRow): it is stored once named, with what was
// typed into its other cells before. The offered row carries the datum 0 until then; an offered
// node keeps what ITree::NewAdd and the steps after it are to be given (OfferedNode).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/master/CellCommit.h"
#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/ModelTree.h"
#include "client/master/OfferedRow.h"
#include "client/master/RowStamps.h"
#include "client/shell/ClientSession.h"
#include "platform/com/Variant.h"
#include "server/trees/TreeNodeRecord.h"

namespace koval {
class ITree;
class PackedGrid;
namespace com {
template <class I>
class Ref;
}
}  // namespace koval

namespace koval::client::master {

class ProductModel {
 public:
  explicit ProductModel(ClientSession& session) : session_(session) {}

  // The window's command buttons and the category radios.
  enum class Control {
    AddSibling,    // 1022
    AddChild,      // 1005
    Delete,        // 1006
    Refresh,       // 1042
    Detail,        // 1008
    AddDetail,     // 1023
    DeleteDetail,  // 1017
    ExitDetail,    // 1024
    NumberUp,      // 207
    NumberDown,    // 208
    Renumber,      // 210
    Locate,        // 1148
    Categories,    // 1121 and its radios
    Finished,      // 1053
    Raw,           // 1054
    Other,         // 1058
  };
  static constexpr int kControls = 16;
  struct ControlState {
    bool shown = true;
    bool enabled = true;
  };
  // The filter dialog the locate command needs.
  enum class LocateDialog { Names, Columns };

  // Opening: the fine rights, the tree-mode head and the tree, with the root selected.
  void Open(int32_t tableId, int32_t kind);
  // The window shows another table: tree mode, nothing selected, head and tree again.
  void ReloadForTable(int32_t tableId, int32_t kind);
  // The view showed the kept window again for its module.
  void ForgetAddedRows();

  // The tree.
  const ModelTree& Tree() const { return tree_; }
  const TreeNodeRecord* RecordOf(int node) const;
  // The tree's current node (the root included); -1 for none.
  int CurrentNode() const { return current_; }
  // The operator selects a node (or the root); false when an offered row kept the grid as it is.
  bool SelectNode(int node);
  void TreeFocused();
  void TreeLeft();
  void TreeClicked();

  // The grid.
  const FieldList& Fields() const { return fields_; }
  uint64_t HeadGeneration() const { return headGeneration_; }
  const TextGrid& Grid() const { return grid_; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  // A click on a cell (which arms editing) or any other move of the current cell.
  void SetCurrentCell(int row, int col, bool click);
  void MoveTo(int row, int col) { SetCurrentCell(row, col, false); }
  // Whether the cell gets an editor when it becomes current.
  bool MayEdit(int row, int col) const;
  // Why text typed on the current cell with no editor goes nowhere: a row the operator may not
  // change, or a category he may not set, is told so; the other cells that take none (a number
  // the window gives, the grid before a click arms it) have no words (empty). Nullopt for a cell
  // that takes typing.
  std::optional<std::string> TypingRefusal(int row, int col) const;
  const CellEditor& Editor() const { return editor_; }
  void CloseEditor() { editor_ = {}; }
  // The commits of the open editor, on the cell it was opened on: the edit's text, or the combo's
  // text with the id of the entry chosen (-1 when the text was typed). 1 when the edit was taken
  // or nothing was to be done, 0 when the operator said No to the change or it was refused or
  // failed. The editor closes, except after a refusal (told): it stays open with what was typed.
  int CommitText(std::string typed);
  int CommitChoice(std::string typed, int32_t chosenId);
  void Key(GridKey key);
  // Before the window or its rows are left: an offered row that holds typed cells but no name is
  // asked about. False when the operator stays on it (its name cell is current again).
  bool LeaveOfferedRow();

  // Modes.
  void Detail();
  void ExitDetail();
  void Refresh();
  bool DetailMode() const { return detailMode_; }
  bool Located() const { return located_; }
  ControlState State(Control control) const { return controls_[static_cast<size_t>(control)]; }
  const std::string& DetailCaption() const { return detailCaption_; }
  // The category the radios show.
  int32_t Category() const { return category_; }
  // The operator clicks a category radio.
  void ChangeCategory(int32_t clicked);

  // Changes.
  void AddSibling();
  void AddChild();
  void AddDetail();
  void Delete();
  void DeleteDetail();
  void NumberUp();
  void NumberDown();
  void RenumberDetails();
  LocateDialog LocateWith() const {
    return kind_ == 7 ? LocateDialog::Names : LocateDialog::Columns;
  }
  // The name caption of the names dialog (the heading of grid column 2), the table of the columns
  // dialog (the detail table).
  std::string LocateCaption() const { return grid_.Text(0, 2); }
  int32_t LocateTable() const { return tableId_ + 1; }
  // The rows kept by the filter dialog's answer.
  void Locate(const std::vector<std::string>& names, const std::vector<std::string>& texts);
  // The drawing file the operator chose for the current row's item.
  void UploadDrawing(const std::string& path);

  // Print, preview, export.
  void Print(int preview);
  void Preview();
  bool PrintEnabled() const { return printEnabled_; }
  bool MayExport() const;
  bool ExportTo(const std::string& path);

  // The scale files and the stocktaking terminal.
  void ScaleExport();
  void ScaleBasicData();
  void CustomerScaleData();
  void RetailScaleData();
  void TerminalImport();

  // A category right the module does not define: the category is open to every operator.
  static constexpr int32_t kNoSuchRight = -2;

  int32_t TableId() const { return tableId_; }
  int32_t Kind() const { return kind_; }
  const std::string& Title() const { return title_; }
  const FineRights& Rights() const { return rights_; }
  // The category rights: the id when held, 0 when not held, kNoSuchRight when undefined.
  int32_t RightFinished() const { return rightFinished_; }
  int32_t RightRaw() const { return rightRaw_; }
  int32_t RightOther() const { return rightOther_; }
  const std::vector<int32_t>& SiblingIds() const { return siblingIds_; }
  const std::vector<int32_t>& NewRowIds() const { return newRowIds_; }
  // Node ids in tree mode, detail ids in detail mode.
  const std::vector<int32_t>& OwnRowIds() const { return ownRowIds_; }
  bool EditArmed() const { return editArmed_; }
  // The node of a tree-mode grid row; -1 when it has none (or it left the tree).
  int NodeOfRow(int row) const;

 private:
  ClientSession& session_;

  // ProductModel.cpp
  void ReadRights();
  void BuildGridHead();
  // False when the tree could not be read: the one shown stays.
  bool LoadTree();
  // The grid shows the node (tree mode: it among its siblings; detail mode: its items).
  void ShowNode(int node);
  // The tree read again with the root selected, the grid cut to its heading row.
  void ReloadTree();
  void FillSiblingRows();
  // The children of `parent`, the selected node's row current when it is among them.
  void FillChildRows(int parent);
  void FillDetailRows();
  void ShowTreeModeControls();
  void ShowDetailModeControls();
  void Show(Control control, bool shown);
  void Enable(Control control, bool enabled);
  bool BeginEdit();
  bool HasNode() const { return current_ > ModelTree::kRoot && tree_.Valid(current_); }
  // The table whose rows the grid shows: the tree's nodes, or in detail mode its rows.
  int32_t StampedTable() const;
  // The grid read anew as stored (the selected node kept), after a change of a row was refused as
  // made on what it no longer holds: Declined.
  Committed ShowStored();
  // The tree read anew as stored, the selected node kept.
  void ShowStoredTree();
  // Whether a change of row `id` of the tree (`table` tableId_) or of its products made on the
  // version read may go on, asked before the operator is asked to confirm it: when it changed or
  // went since, the server tells why and the tree, or the node's products, are shown as stored; a
  // look that could not be made leaves them as they are.
  bool MayChangeRow(int32_t table, int32_t id);
  TreeNodeRecord* Selected();
  TreeNodeRecord* Record(int node);
  int AddNode(int parent, TreeNodeRecord record);
  bool CurrentRowIsOwn() const { return RowIsOwn(row_); }
  bool RowIsOwn(int row) const;
  int32_t RowKey(int row) const;
  int32_t CategoryRight(int32_t category) const;
  void EndLocatedList();

  // ProductModelEdit.cpp
  bool RequireRights(int32_t rightId, bool ownRowsCount, bool categoryCounts);
  // ConfirmChange for a stored row; a row offered but not stored yet asks nothing.
  Committed ConfirmStoredChange(const CellEditor& cell, int32_t rowId, const std::string& oldText,
                                const std::string& newText);
  Committed ConfirmChange(int row, int col, int32_t key, const std::string& oldText,
                          const std::string& newText);
  // The cell of the open editor, when its row still shows what it showed then.
  bool TakeEditor(CellEditor& cell);
  Committed CommitNumberInTree(const CellEditor& cell, const std::string& typed);
  Committed CommitDetailNumber(const CellEditor& cell, const std::string& typed);
  Committed CommitTypedCell(const CellEditor& cell, const std::string& typed);
  Committed CommitLookupCell(const CellEditor& cell, const std::string& typed, int32_t chosenId);
  void RecodeSubtree(int node, int32_t level, int32_t number, const std::string& structure,
                     std::string& codeList);
  void UpdateFieldTexts(int node, int row);
  void StepNumbers(int32_t step, const char* logFormat);
  // The selected node's products renumbered together by `call` (given the versions read of the
  // rows listed), made on them as the window read them. Refused (another workstation changed or
  // added one since): they are shown as stored, the current cell kept. Whether it went through.
  bool RenumberAsRead(const std::function<Variant(ITree&, const std::string&)>& call);
  // The question before a new child takes over what its node holds (its products, or its use).
  bool AgreesToMove();
  // A node offered under `parent`, made from `from` once named: beside a node (增加同级) or as a
  // child of `parent` (增加下级), taking over its items and uses when `moving`.
  struct OfferedNode {
    int parent = -1;
    TreeNodeRecord from;
    bool child = false;
    bool moving = false;
  };
  // The offered row (a product, or a node in tree mode; not stored yet); 0 when there is none.
  int PendingRow() const;
  // The offered row goes without a word (the grid is filled anew, or left as its question said).
  void DiscardOfferedRow();
  void DropPendingRow();
  // The offered row made current, its name cell; false when there is none.
  bool GoToOfferedRow();
  std::string OfferedNumber(int parent, const TreeNodeRecord& from) const;
  void OfferNode(OfferedNode offer);
  // The offered row's name cell made current with its editor open.
  void EditOfferedName(int row);
  // A cell of the offered row committed: held, or (the name) the row stored with all it holds.
  Committed CommitOffered(int row, int col, const std::string& text, int32_t chosenId);
  // The offered node made on the server and in the tree: its node, -1 when the server made none
  // (told).
  int CreateOfferedNode();
  // A node made whose name was refused goes again.
  void TakeBackOfferedNode(int node);
  // The offered row stored under the selected node: its id, 0 when the server made none.
  int32_t StorePendingRow();
  // The offered row stored as `id` is taken once its name is, else removed again.
  void EndPendingRow(int row, int32_t id, bool named);
  // A multi-step tree change failed part-way: the tree is read again from the server.
  void ReloadAfterFailure();

  // ProductModelExports.cpp
  void BuildPrintGrid(TextGrid& print);
  using ScaleQuestion = std::function<Variant(ITree&)>;
  using ScaleLines = std::function<std::string(const PackedGrid&)>;
  void ExportScaleFile(const std::string& path, const ScaleQuestion& ask,
                       const ScaleLines& linesOf);
  void ExportScalePlu(int32_t kind, const std::string& code);
  void ExportScaleTxp(const std::string& code, const std::string& name, bool retail);
  void LabelScaleData(bool retail);
  // The current node when it is a first-level one (its parent is the root); else nullptr.
  const TreeNodeRecord* FirstLevelNode() const;

  RowStamps stamps_;
  // The node whose detail rows the grid shows (0: none).
  int32_t detailRowsOf_ = 0;
  int32_t tableId_ = 0;
  int32_t kind_ = 2;
  std::string title_;
  FineRights rights_;
  int32_t rightFinished_ = 0;
  int32_t rightRaw_ = 0;
  int32_t rightOther_ = 0;
  bool printEnabled_ = false;

  ModelTree tree_;
  // By node handle; the root has none.
  std::vector<std::optional<TreeNodeRecord>> records_;
  int current_ = -1;
  int lastLevel_ = 0;
  int lastParent_ = -1;

  FieldList fields_;
  uint64_t headGeneration_ = 0;
  TextGrid grid_;
  int row_ = 0;
  int col_ = 0;
  CellEditor editor_;
  std::array<ControlState, kControls> controls_{};
  std::string detailCaption_ = "明细(&M)";

  int32_t category_ = 0;
  bool detailMode_ = false;
  bool located_ = false;
  bool editArmed_ = false;
  std::vector<int32_t> siblingIds_;
  std::vector<int32_t> newRowIds_;
  std::vector<int32_t> ownRowIds_;
  PrintCommands printing_;
  OfferedRow offered_;
  std::optional<OfferedNode> offeredNode_;
};

}  // namespace koval::client::master
