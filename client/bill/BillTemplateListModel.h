#pragma once
// What the template list of a bill type ("模板") does, without widgets: it lists the stored
// templates, names them and gives them their accumulate column as the operator types into the
// list, deletes them, and chooses one. Every answer of the template service is read with its
// call status.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillServer.h"
#include "client/bill/BillWindowModel.h"

namespace koval::client {

struct TemplateEntry {
  int32_t id = 0;
  std::string name;
  std::string column;  // the accumulate column as stored
};

class BillTemplateListModel {
 public:
  BillTemplateListModel(int32_t tableId, int32_t hostId) : m_nTableID(tableId), hostId_(hostId) {}

  bool OnInitDialog();
  void LoadTemplates();
  // Makes a cell current (row 1 is the first template; columns 2 name, 3 accumulate column); an
  // editor opens over columns 2 and 3.
  void SetCell(int row, int col);
  int PlaceEditor();
  // Whether PlaceEditor opens an editor over the cell.
  bool Editable(int row, int col) const;
  // Stores the edited cell: 1 stored or nothing to store, 0 refused or failed (told).
  int CommitCell();
  // The open editor's cell stored and the editor closed; false when refused (it stays open with
  // what was typed).
  bool OnEditorKillFocus();
  void OnKeyDown(GridKey key);
  void OnDelete();
  // True when the current template is chosen and the list closes with 确定.
  bool OnConfirm();

  bool HasTemplates() const { return !entries.empty(); }
  // The text a cell shows: " "/"★", the position, the name and the column.
  std::string Cell(int row, int col) const;
  int Rows() const { return static_cast<int>(entries.size()) + 1; }
  // The editor open over the current cell; none when closed.
  CellEditor Editor() const;
  // The open editor let go, its cell holding what it held.
  void CloseEditor() { editorOpen = false; }

  int32_t m_nTableID = 0;
  int32_t m_nTemplateID = 0;
  int32_t m_nAccumulateCol = 0;
  int m_nCurRow = 0, m_nCurCol = 0;
  std::vector<TemplateEntry> entries;
  bool editorOpen = false;
  std::string editorText;

 private:
  int32_t hostId_ = 0;
  BillServer server_;
};

}  // namespace koval::client
