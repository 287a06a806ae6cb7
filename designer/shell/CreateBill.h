#pragma once
// The bill designer: a bill type is a name, a module, four head and tail controls (上左, 上右,
// 下左, 下右) and its body columns with types, widths, alignments, lookups, flags and formulas.
// Confirming sends BillHeadRow and BillDetailRow rows to ICreateTable::CreateNewBill, which
// stores the type and generates its head and detail tables. Its module list is also where the
// design platform finds out whether a client is logged in on the workstation: without one the
// designer's making ends the program.
#include "designer/shell/FieldGridDesigner.h"

class QGroupBox;

namespace koval::designer {

class CreateBill : public FieldGridDesigner {
  Q_OBJECT

 public:
  explicit CreateBill(QWidget* parent = nullptr);

  void OnInitDialog();
  void InitHeadGrid();
  void InitDetailGrid();
  // 1 when the module list was filled; 0 after telling that no client is logged in or that the
  // title service cannot be made (the waiting program is ended first).
  int FillModuleCombo() override;
  // Both steps of loading the stored definition of CurTableID.
  void LoadDefinition() override;
  void LoadHead();
  void LoadDetail();

  void OnAddRow() { AddFieldRow(DetailGrid); }
  void OnDeleteRow() { DeleteFieldRow(DetailGrid); }
  void OnHeadClick();
  void ToggleFlag();
  void OnDetailDblClick();
  void OnHeadCellChanged() { OnCellChanged(HeadGrid); }
  void OnDetailCellChanged() { OnCellChanged(DetailGrid); }
  void OpenHeadCellEditor();
  void OpenDetailCellEditor();
  bool CommitHeadCell();
  bool CommitDetailCell();
  // The formula editor for the detail grid's current cell.
  void EditFormula();

  client::CXPButton* AddButton = nullptr;      // 1012 增加明细
  client::CXPButton* DeleteButton = nullptr;   // 1013 删除明细
  client::CXPButton* FormulaButton = nullptr;  // 1025, hidden
  QGroupBox* HeadFrame = nullptr;
  QGroupBox* DetailFrame = nullptr;
  FlexGrid* HeadGrid = nullptr;
  FlexGrid* DetailGrid = nullptr;
  client::CMyedit* HeadEdit = nullptr;                // 1005
  client::CMycombobox* ControlList = nullptr;         // 1002
  client::CMycombobox* HeadPick = nullptr;            // 1015
  client::CMyedit* DetailEdit = nullptr;              // 1014
  client::CMycombobox* DetailTypeList = nullptr;      // 1018
  client::CMycombobox* DetailPositionList = nullptr;  // 1017
  client::CMycombobox* DetailPick = nullptr;          // 1021
  client::CMycombobox* SpareTypeList = nullptr;       // 1016, opened by no cell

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
  bool ModuleChosenByWholeText() const override { return true; }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ConnectSignals();
  // A list of fixed choices (item data 0, 1, …) over the current cell, the entry equal to the
  // cell's text chosen.
  void OpenChoiceList(FlexGrid* grid, QComboBox* list, const QStringList& choices);
  // A list whose entries stay, over the current cell, the entry equal to the cell's text chosen.
  void OpenFixedList(FlexGrid* grid, QComboBox* list);
};

}  // namespace koval::designer
