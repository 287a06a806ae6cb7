#pragma once
// The basic-table designer: a basic table (kind 1) is a name, the module it belongs to and a
// list of fields, each with a name, a type, a display width and an alignment. Confirming sends
// the fields as BasicFieldRow rows to ICreateTable::CreateNewTable; a modification stores the
// table anew (empty) and deletes the old one with its rows.
#include "designer/shell/FieldGridDesigner.h"

class QGroupBox;

namespace koval::designer {

class CreateJBTable : public FieldGridDesigner {
  Q_OBJECT

 public:
  explicit CreateJBTable(QWidget* parent = nullptr);

  void OnInitDialog();
  void InitFieldGrids();
  int FillModuleCombo() override;
  // The stored definition of CurTableID: fields, name and module.
  void LoadDefinition() override;

  void OnAddRow() { AddFieldRow(FieldGrid); }
  void OnDeleteRow() { DeleteFieldRow(FieldGrid); }
  void OnFieldGridClick();
  void OnFieldCellChanged() { OnCellChanged(FieldGrid); }
  void OpenFieldCellEditor() { OpenCellEditor(FieldGrid); }
  bool CommitFieldCell();

  client::CXPButton* AddButton = nullptr;
  client::CXPButton* DeleteButton = nullptr;
  QGroupBox* FieldFrame = nullptr;
  FlexGrid* FieldGrid = nullptr;
  client::CMyedit* CellEdit = nullptr;          // 1003
  client::CMycombobox* TypeList = nullptr;      // 1002
  client::CMycombobox* PositionList = nullptr;  // 1007

 protected:
  FlexGrid* GridOf(int activeGrid) const override;
  void OpenCellEditor(FlexGrid* grid) override;
  bool CommitCell(QWidget* control) override;
  void AddRowTo(FlexGrid* grid) override { AddFieldRow(grid); }
  std::vector<QWidget*> EditInputs() const override;
  void EmptyForNew() override;
  void EditingStopped(bool clearForm) override;
  bool GridsComplete() override;
  Variant SendDefinition(ICreateTable& creator, const std::string& name,
                         const std::string& module) override;
  // Only the last definition of the old name.
  std::vector<DefinitionRef> OldDefinitions(std::vector<DefinitionRef> named) const override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace koval::designer
