#pragma once
// What the basic-table designer does, without widgets. A basic table (kind 1) is a name, the
// module it belongs to and a list of fields, each with a name, a type, a display width and an
// alignment. Confirming sends the fields as BasicFieldRow rows to ICreateTable::CreateNewTable; a
// modification changes the stored table in place (ICreateTable::ModifyTable), its rows kept.
#include "designer/shell/FieldDesignerModel.h"

namespace koval::designer {

class CreateJBTableModel : public FieldDesignerModel {
 public:
  // Made by the design mode of the moment: in modify mode the stored definition of CurTableID is
  // loaded.
  CreateJBTableModel();

  int GridCount() const override { return 1; }
  DesignGrid& Grid(int index) override;
  using FieldDesignerModel::Grid;
  int FillModuleCombo() override;
  // The fields, the name and the module of CurTableID.
  void LoadDefinition() override;

  DesignGrid FieldGrid;

 protected:
  void OpenCellEditor(int grid) override;
  void CommitCell(int grid, GridRow& row, int col, const std::string& text, int itemData) override;
  void EmptyForNew() override { FieldGrid.CutToCaptionRow(); }
  void EditingStopped(bool clearForm) override;
  bool GridsComplete() override;
  bool TextsFit() override;
  bool SendDefinition(const client::ServerAsk<ICreateTable>& creator) override;
  // Only the last definition of the old name.
  std::optional<Variant> SendModification(const AgreedAnswer& agreed) override;
};

}  // namespace koval::designer
