#pragma once
// What the tree-query designers (with and without detail) and the detail-ledger designer do,
// without widgets. All three lay out a query head (one row per column of the query) and computed
// items (one row per amount summed from bills); they differ in the tree they run over, the lists
// their cells choose from and how they are stored: a tree query goes through the designers' SQL
// generator to ITreeQuery::CreateTreeQuery, which stores its layout with it; a ledger goes to
// IAccountDetail::CreateDetail and its layout to ITreeQuery::SaveData under the ledger's own id.
// A modified definition is rebuilt in place under its id (AlterTreeQuery, AlterDetail).
//
// A cell never takes a TAB or ";": the stored layout separates cells and rows by them. A formula
// is kept only when the generator can write it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "designer/shell/FieldDesignerModel.h"
#include "designer/shell/FormulaModel.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"

namespace koval::designer {

enum class QueryDesignKind {
  TreeQuery,      // 树的查询, kind 8: over a tree with detail items
  EasyTreeQuery,  // 不带明细的树的查询, kind 9: over a simple tree
  Ledger,         // 明细账, kind 10
};

class QueryDesignerModel : public FieldDesignerModel {
 public:
  explicit QueryDesignerModel(QueryDesignKind kind);

  int GridCount() const override { return 2; }
  // 1 the query head, 2 the computed items.
  DesignGrid& Grid(int index) override;
  using FieldDesignerModel::Grid;
  int FillModuleCombo() override;
  // The stored layout of CurTableID (ITreeQuery::FillCreateGrid) into the form.
  void LoadDefinition() override;
  // Row 0, column 0 current in both grids.
  void ResetGridCursor();

  // 增加 / 删除 on the query head, 增加计算 / 删除计算 on the computed items.
  void OnAddColumn() { OnAddRow(1); }
  void OnDeleteColumn();
  void OnAddItem();
  void OnDeleteItem();

  // Enter in the active grid: past the last cell a row's number columns lead to the next row
  // (or a new one), over the hidden ids to the next shown cell; other cells move on by one.
  void OnEnter();

  // --- The tree (查询树名称) and the double condition (树明细的双重条件) ---
  const ListItems& Trees() const { return trees_; }
  int TreeSelected() const { return treeSelected_; }
  std::string TreeName() const;
  // Another tree: its id, the double condition reset and its choices refilled.
  void ChooseTree(int index);
  const ListItems& DoubleConditions() const { return conditions_; }
  int DoubleConditionSelected() const { return conditionSelected_; }
  void ChooseDoubleCondition(int index);
  int32_t TreeTableID = 0;
  int32_t DoubleConditionFieldID = 0;

  // --- Formulas (计算列) and the period selector (是前期数) ---
  bool WantsFormulaEditor() const;
  // Per head row "序号\t字段名称\t字段属性\t" closed by "\t;" (FormulaFieldList).
  std::string FormulaFieldList() const;
  // The formula into the current head row's 计算列; "计算列公式不正确" and nothing kept when
  // the generator cannot write it.
  bool SetFormula(const std::string& formula);
  static bool FormulaWritable(std::string_view formula, const std::vector<FormulaField>& fields);
  // A double click on the computed items: 是前期数 steps empty, "√", "√√".
  void OnCalcGridDblClick();

  // --- What is sent ---
  treequerysql::TreeQueryDesign Design() const;
  // ComputedItemRow per computed item of a ledger, and the head field of its run condition.
  std::string LedgerItemsText() const;
  int32_t LedgerSourceId() const;

  // The query head's columns, the computed items' of the tree queries and of the ledger.
  static const std::vector<GridColumn>& HeadColumns();
  static const std::vector<GridColumn>& ItemColumns(QueryDesignKind kind);

  const QueryDesignKind Kind;
  DesignGrid HeadGrid;
  DesignGrid CalcGrid;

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
  // The tree and the double condition go with the grids.
  std::string ShownExtras() const override {
    return std::to_string(TreeTableID) + "," + std::to_string(DoubleConditionFieldID) + "," +
           TreeName();
  }
  // A tree query's head rows are named by its formulas and by the row its items sum into.
  std::vector<RowReference> ReferencesTo(int grid) const override {
    if (grid != 1 || Kind == QueryDesignKind::Ledger) return {};
    return {{1, 12, true}, {2, 2, false}};
  }
  // Tree queries and ledgers are rebuilt in place; they hold no rows, so nothing is refused or
  // lost.
  std::optional<Variant> SendModification(const AgreedAnswer& agreed) override;

 private:
  // The tree query made by the generator its formulas need: new, or rebuilt as `alterId`.
  bool SendTreeQuery(int32_t alterId);
  int32_t DefinitionKind() const;
  std::string_view ServerFailureText() const;
  void FillTreeCombo();
  void FillDoubleConditionCombo();
  // Lists the tree's detail fields and selects `field` among them (none when it is not there).
  void SelectDoubleCondition(int32_t field);
  void InitHeadGrid();
  void OpenItemEditor();
  void OpenListOf(int grid, std::optional<ListItems> items, int startAfter);
  bool ItemsComplete();
  // The ledger made new, or rebuilt as `alterId`.
  bool SendLedger(int32_t alterId);

  ListItems trees_;
  int treeSelected_ = -1;
  ListItems conditions_;
  int conditionSelected_ = -1;
};

// A cell text the stored layout can carry: no TAB and no ";".
bool FitsLayoutCell(std::string_view text);
inline constexpr std::string_view kLayoutCellRefusal = "单元格内容不能含有制表符或分号(;)!";

}  // namespace koval::designer
