#pragma once
// The tree-table designer: a tree's nodes are the rows of its main table, and a tree with detail
// (kind 2) has detail rows under its nodes, whose fields may look their values up in another
// table and may be shown in the client's tree (树显示列). Without detail fields the tree is a
// simple tree (kind 7). Confirming sends BasicFieldRow rows of the main grid and TreeFieldRow
// rows of the detail grid to ICreateTable::CreateNewTable.
#include "designer/shell/FieldGridDesigner.h"

class QGroupBox;

namespace koval::designer {

class CreateTreeTable : public FieldGridDesigner {
  Q_OBJECT

 public:
  explicit CreateTreeTable(QWidget* parent = nullptr);

  void OnInitDialog();
  void InitFieldGrids();
  int FillModuleCombo() override;
  // Name, module and main grid of CurTableID, then its detail grid when it has one.
  void LoadDefinition() override;
  // The detail grid of CurTableID, only for a tree with detail (LoadedKind 2).
  void LoadDetail();

  void OnAddRow() { AddFieldRow(MainGrid); }
  void OnDeleteRow() { DeleteFieldRow(MainGrid); }
  void OnAddDetailRow() { AddFieldRow(DetailGrid); }
  void OnDeleteDetailRow() { DeleteFieldRow(DetailGrid); }
  void OnMainGridClick();
  void OnDetailGridClick();
  void OnMainCellChanged() { OnCellChanged(MainGrid); }
  void OnDetailCellChanged() { OnCellChanged(DetailGrid); }
  void OpenDetailCellEditor();
  bool CommitMainCell();
  bool CommitDetailCell();
  void OnGridScroll() { Editors->HideAll(); }

  int LoadedKind = 0;

  client::CXPButton* AddButton = nullptr;           // 1018
  client::CXPButton* DeleteButton = nullptr;        // 1006
  client::CXPButton* AddDetailButton = nullptr;     // 1012
  client::CXPButton* DeleteDetailButton = nullptr;  // 1013
  QGroupBox* MainFrame = nullptr;
  QGroupBox* DetailFrame = nullptr;
  FlexGrid* MainGrid = nullptr;
  FlexGrid* DetailGrid = nullptr;
  client::CMyedit* MainEdit = nullptr;                // 1003
  client::CMycombobox* MainTypeList = nullptr;        // 1002
  client::CMycombobox* MainPositionList = nullptr;    // 1007
  client::CMyedit* DetailEdit = nullptr;              // 1014
  client::CMycombobox* DetailTypeList = nullptr;      // 1015
  client::CMycombobox* DetailPositionList = nullptr;  // 1016
  client::CMycombobox* PickList = nullptr;            // 1021

 protected:
  FlexGrid* GridOf(int activeGrid) const override;
  KeyRules KeysOf(int activeGrid) const override;
  void OpenCellEditor(FlexGrid* grid) override;
  bool CommitCell(QWidget* control) override;
  void AddRowTo(FlexGrid* grid) override { AddFieldRow(grid); }
  std::vector<QWidget*> EditInputs() const override;
  void EmptyForNew() override;
  void EditingStopped(bool clearForm) override;
  bool GridsComplete() override;
  Variant SendDefinition(ICreateTable& creator, const std::string& name,
                         const std::string& module) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace koval::designer
