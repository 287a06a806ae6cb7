#pragma once
// What the bill designer does, without widgets. A bill type is a name, a module, four head and
// tail controls (上左, 上右, 下左, 下右) and its body columns with types, widths, alignments,
// lookups, flags and formulas. Confirming sends BillHeadRow and BillDetailRow rows to
// ICreateTable::CreateNewBill, which stores the type and generates its head and detail tables; a
// modification changes the stored type in place (ICreateTable::ModifyBill), its bills kept. Its
// module list is also where the design platform finds out whether a client is
// logged in on the workstation.
#include <functional>

#include "designer/shell/FieldDesignerModel.h"

namespace koval::designer {

class CreateBillModel : public FieldDesignerModel {
 public:
  // `endWaiting` ends the waiting program before the operator is told that there is no module
  // list (the program's splash; nothing to end where none was shown).
  explicit CreateBillModel(std::function<void()> endWaiting = {});

  int GridCount() const override { return 2; }
  DesignGrid& Grid(int index) override;
  using FieldDesignerModel::Grid;
  // 1 when the module list was filled; 0 after telling that no client is logged in or that the
  // title service cannot be made (the waiting program is ended first).
  int FillModuleCombo() override;
  // Whether the module list could be filled when the designer was made: without a logged-in
  // client the program must end.
  bool ClientLoggedIn() const { return clientLoggedIn_; }
  // Both steps of loading the stored definition of CurTableID.
  void LoadDefinition() override;
  void LoadHead();
  void LoadDetail();
  void InitHeadGrid();
  void InitDetailGrid();

  // The formula editor's field list (序号, 字段名称, 字段属性 of every body row), and the formula
  // it answered into the body's current cell.
  std::string FormulaFieldList() const;
  void SetFormula(const std::string& formula);
  // A double click on the body: the formula editor is wanted for 计算列 of a data row.
  bool WantsFormulaEditor() const { return DetailGrid.Row() >= 1 && DetailGrid.Col() == 12; }

  DesignGrid HeadGrid;
  DesignGrid DetailGrid;

 protected:
  KeyRules KeysOf(int grid) const override;
  void OpenCellEditor(int grid) override;
  void CommitCell(int grid, GridRow& row, int col, const std::string& text, int itemData) override;
  void ToggleFlagCell(int grid) override;
  // The body's formulas name its rows.
  std::vector<RowReference> ReferencesTo(int grid) const override {
    return grid == 2 ? std::vector<RowReference>{{2, 12, true}} : std::vector<RowReference>{};
  }
  void EmptyForNew() override;
  void EditingStopped(bool clearForm) override;
  bool GridsComplete() override;
  bool TextsFit() override;
  bool SendDefinition(const client::ServerAsk<ICreateTable>& creator) override;
  std::optional<Variant> SendModification(const AgreedAnswer& agreed) override;
  bool ModuleChosenByWholeText() const override { return true; }

 private:
  void OpenHeadCellEditor();
  void OpenDetailCellEditor();
  // A list of fixed choices over the current cell, the entry equal to the cell's text chosen.
  void OpenFixedList(int grid, const ListItems& items);

  std::function<void()> endWaiting_;
  bool clientLoggedIn_ = false;
};

}  // namespace koval::designer
