#pragma once
// What the tree-table designer does, without widgets. A tree's nodes are the rows of its main
// table, and a tree with detail (kind 2) has detail rows under its nodes, whose fields may look
// their values up in another table and may be shown in the client's tree (树显示列). Without
// detail fields the tree is a simple tree (kind 7). Confirming sends BasicFieldRow rows of the
// main grid and TreeFieldRow rows of the detail grid to ICreateTable::CreateNewTable.
#include "designer/shell/FieldDesignerModel.h"

namespace koval::designer {

class CreateTreeTableModel : public FieldDesignerModel {
 public:
  CreateTreeTableModel();

  int GridCount() const override { return 2; }
  DesignGrid& Grid(int index) override;
  using FieldDesignerModel::Grid;
  int FillModuleCombo() override;
  // Name, module and main grid of CurTableID, then its detail grid when it has one.
  void LoadDefinition() override;
  // The detail grid of CurTableID, only for a tree with detail (LoadedKind 2).
  void LoadDetail();

  // The detail grid's columns: the basic field columns, the lookup's names and ids, 树显示列.
  static const std::vector<GridColumn>& DetailColumns();

  int LoadedKind = 0;
  DesignGrid MainGrid;
  DesignGrid DetailGrid;

 protected:
  KeyRules KeysOf(int grid) const override;
  void OpenCellEditor(int grid) override;
  void CommitCell(int grid, GridRow& row, int col, const std::string& text, int itemData) override;
  void ToggleFlagCell(int grid) override;
  void EmptyForNew() override;
  void EditingStopped(bool clearForm) override;
  bool GridsComplete() override;
  bool TextsFit() override;
  bool SendDefinition(const client::ServerAsk<ICreateTable>& creator) override;
  std::optional<Variant> SendModification(const AgreedAnswer& agreed) override;
};

}  // namespace koval::designer
