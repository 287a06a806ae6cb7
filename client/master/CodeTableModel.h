#pragma once
// What the code-table editor (CBankDlg) computes and does, without widgets: one user-defined
// basic table as a grid whose every changed cell is saved at once, rows added and deleted one at
// a time through the definition services, print, preview and export of the grid. The view shows
// Grid() and Editor() and hands the operator's cell moves, keys, typed texts and commands here.
// A row added (增加记录, Enter after the last cell) is only offered (OfferedRow): it is stored once
// named, with what was typed into it before.
//
// Grid: row 0 the heads, column 0 the "★" of the current row, column 1 the sequence number, the
// table's fields from column 2; every data row carries its row id (0 on the offered row).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/master/CellCommit.h"
#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/OfferedRow.h"
#include "client/master/RowStamps.h"
#include "client/shell/ClientSession.h"
#include "client/widgets/ServerAsk.h"

namespace koval {
class IAlterData;
}

namespace koval::client::master {

class CodeTableModel {
 public:
  explicit CodeTableModel(ClientSession& session) : session_(session) {}

  // Creation: the head, the rows and the four fine rights.
  void Open(int32_t tableId);
  // The window shows another table: head and rows again.
  void ReloadForTable(int32_t tableId);
  // The view showed the kept window again for its module: the rows added count as anybody's,
  // and a row offered is offered no more.
  void ForgetAddedRows();
  void Refresh();

  // The current cell moved (click, key or the model's own moves): the marker, and an editor over
  // the cell where the operator may edit it.
  void SetCurrentCell(int row, int col);
  void MoveTo(int row, int col) { SetCurrentCell(row, col); }
  // Whether the cell gets an editor when it becomes current.
  bool MayEdit(int row, int col) const;
  // Why text typed on a cell with no editor goes nowhere: a field of a row the operator may not
  // change is told so; a row's number, the table's own, has no words (empty). Nullopt for a cell
  // that takes typing.
  std::optional<std::string> TypingRefusal(int row, int col) const;
  const CellEditor& Editor() const { return editor_; }
  void CloseEditor() { editor_ = {}; }
  // The commit of the open editor: 1 when saved, 0 when there was nothing to save, the operator
  // said No to the change, or it was refused. It works on the cell the editor was opened on and
  // closes the editor, except after a refusal (told): the editor stays with the typed text.
  int Commit(std::string typed);
  void Key(GridKey key);
  // Before the window or its rows are left: an offered row that holds typed cells but no name is
  // asked about. False when the operator stays on it (its name cell is current again).
  bool LeaveOfferedRow();

  // 增加记录: the row for the next entry offered at the end (the one offered already, if any).
  void Add();
  void Delete();
  void Print(int preview);
  void Preview();
  bool PrintEnabled() const { return printEnabled_; }
  // The export's right check; then the view asks for the file.
  bool MayExport() const;
  bool ExportTo(const std::string& path);

  int32_t TableId() const { return tableId_; }
  const std::string& Title() const { return title_; }
  const FieldList& Fields() const { return fields_; }
  // Changes whenever the head is built again.
  uint64_t HeadGeneration() const { return headGeneration_; }
  const TextGrid& Grid() const { return grid_; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  int32_t RowId(int row) const { return static_cast<int32_t>(grid_.RowData(row)); }
  const FineRights& Rights() const { return rights_; }
  const std::vector<int32_t>& NewRowIds() const { return newRowIds_; }
  const std::vector<int32_t>& OwnRowIds() const { return ownRowIds_; }

 private:
  ClientSession& session_;

  void BuildGridHead();
  void FillRows();
  // The rows read anew, the cell of row rowId (when it still stands) and column `col` current,
  // after a change of the row was refused as made on what it no longer holds: 0.
  int ShowStoredRow(int32_t rowId, int col);
  void BeginEdit();
  // Editing a row is open to the operator with the modify right, or for a row he added.
  bool MayModifyRow(int row) const;
  // The offered row, not stored yet; 0 when there is none.
  int PendingRow() const;
  void DropPendingRow();
  // A typed cell of the offered row: held, or with the name the row stored; false when refused
  // (told).
  bool CommitOffered(int row, int col, const FieldDef& field, const std::string& text);
  // The offered row stored (IAlterData::NewRow): its id, 0 when the server made none.
  int32_t StoreRow(const ServerAsk<IAlterData>& alter);
  void TakeStoredRow(int row, int32_t id);

  int32_t tableId_ = 0;
  std::string title_;
  FieldList fields_;
  uint64_t headGeneration_ = 0;
  TextGrid grid_;
  int row_ = 0;
  int col_ = 0;
  CellEditor editor_;
  FineRights rights_;
  bool printEnabled_ = false;
  RowStamps stamps_;
  std::vector<int32_t> newRowIds_;
  std::vector<int32_t> ownRowIds_;
  PrintCommands printing_;
  OfferedRow offered_;
};

}  // namespace koval::client::master
