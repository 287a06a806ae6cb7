/*
 * Edits the field list of a basic table in one grid and sends it as kind 1. Creating and modifying
 * build the same field text; modifying adds LoadedId and the row ids.
 */
#include "designer/shell/CreateJBTableModel.h"

#include "designer/shell/DesignState.h"
#include "server/billcore/ICreateTable.h"

namespace koval::designer {

CreateJBTableModel::CreateJBTableModel()
    : FieldDesignerModel("基本表", "创   建(&J)"), FieldGrid(FieldColumns()) {
  FillModuleCombo();
  ActiveGrid = 0;
  // Runs once FieldGrid exists, and virtual calls made from here reach this class's overrides.
  LoadForModifyMode();
}

DesignGrid& CreateJBTableModel::Grid(int) {
  return FieldGrid;
}

int CreateJBTableModel::FillModuleCombo() {
  return FillModules("创建中间层失败!") == ModuleGroups::Answer::Groups ? 1 : 0;
}

void CreateJBTableModel::LoadDefinition() {
  LoadedId = CurTableID;
  const std::optional<PackedGrid> head = LoadFieldRows(1, CurTableID, &BasicRowFromGridHead);
  // A failed read leaves name and module untouched, whereas an answer without rows still loads the
  // module name.
  if (!head) return;
  if (head->Rows() > 0) {
    OldTableName = head->CellString(head->Rows() - 1, 10);
    SetName(OldTableName);
  }
  LoadModuleName(CurTableID);
}

void CreateJBTableModel::OpenCellEditor(int grid) {
  if (EditingEnabled != 1 || FieldGrid.Row() < 1) return;
  // A cell without an editor drops the one left from another cell.
  if (!OpenBasicFieldEditor(grid)) editor_ = {};
}

void CreateJBTableModel::CommitCell(int, GridRow& row, int col, const std::string& text, int) {
  // Other columns ignore typed text; 2 to 5 are also the ones TextsFit checks.
  if (col >= 2 && col <= 5) CommitPlain(row, col, text);
}

void CreateJBTableModel::EditingStopped(bool clearForm) {
  if (clearForm) FieldGrid.CutToCaptionRow();
}

bool CreateJBTableModel::GridsComplete() {
  if (FieldGrid.Rows() <= 1) {
    Tell("请增加基本表列!");
    return false;
  }
  return LastRowComplete(1);
}

bool CreateJBTableModel::TextsFit() {
  return NameFits("") && CellsFit(1, {2, 3, 4, 5}, 2, "l_");
}

bool CreateJBTableModel::SendDefinition(const client::ServerAsk<ICreateTable>& creator) {
  return creator([&](ICreateTable& c) {
    // The caption row is not counted: a grid of three rows sends 2 fields.
    c.CreateNewTable(Name(), BasicFieldText(FieldGrid.DataRows()), 1, FieldGrid.Rows() - 1, "",
                     ModuleText());
  });
}

std::optional<Variant> CreateJBTableModel::SendModification(const AgreedAnswer& agreed) {
  return CallCreator([&](ICreateTable& creator) {
    return creator.ModifyTable(LoadedId, Name(), BasicFieldText(FieldGrid.DataRows()), 1,
                               FieldGrid.Rows() - 1, "", ModuleText(), RowIdList(FieldGrid), "",
                               agreed ? 1 : 0, agreed.value_or(Variant()));
  });
}

}  // namespace koval::designer
