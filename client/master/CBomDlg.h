#pragma once
// The bill-of-materials editor (module kind 13): the tree "产品及原材料" of the module's product
// tree on the left, the composition grid of the product chosen in it on the right. Changes stay
// in the grid until they are saved (EditState 2 meanwhile); deleting a composition, pasting one
// and deleting its last row act on the server at once. The computations on the grid are
// master::BomGrid's.
//
// Sources by topic: CBomDlg.cpp (opening, layout, head, tree, loading), CBomDlgEdit.cpp (cell
// editors, commits, deleting a row, keys), CBomDlgCommands.cpp (adding rows, numbering, products,
// save, delete, copy, paste, print, export).
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/master/BomGrid.h"
#include "client/master/MasterFields.h"
#include "client/shell/CModuleWindow.h"

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace koval::client {

class CMyedit;
class CMycombobox;
class CTamselGrid;
class CXPButton;

namespace master {
class PaneSplitter;
}

// One row of ITree::ShowTreeBom, kept with its tree item.
struct BomTreeRecord {
  int32_t l_ID = 0;
  int32_t l_Grade = 0;
  std::array<int32_t, 6> levels{};
  std::string l_Struct;
  std::string name;
  int32_t detailId = 0;  // 0 on a category node, the product's id on a product item
  std::array<std::string, 4> showTexts;
  int32_t l_number = 0;
  std::string l_code;
};

class CBomDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CBomDlg(QWidget* parent = nullptr);
  ~CBomDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  bool SaveForQuestion() override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;

  // Opening, tree, loading.
  void OnInitDialog();
  void ReloadForTable();
  void OnRefresh();
  void BuildGridHead();
  void FillTree();
  void OnTreeSelChanged();
  void FillComponentGrid(int32_t itemID);

  // Grid routines.
  void OnAddRow();
  void SetLookupId(int row, int key, int32_t id, int mode);
  std::string GetLookupText(int column, int row);
  void RemoveRowLookupIds(int row);
  void ClearLookupIds();
  int ColumnHasFormula() const;
  void CollectFormulaOperands(const std::string& formula);
  int IsFormulaOperand(int column) const;
  void EvaluateRowFormulas(int row);
  void SumColumn(int column);
  void PadOddRows();

  // Cell editing.
  void OnCellChanged();
  void OnGridScroll();
  void OnGridClick() {}
  void OnEditKillFocus();
  void OnComboKillFocus();
  void OnTreeSetFocus();
  void BeginEdit();
  void LoadComboChoices(int column);
  // 0 when the edit was refused, 1 otherwise.
  int CommitCell();
  void OnDeleteRow();
  void OnOK();
  void OnKeyDown(int key);

  // Commands.
  void OnNumberUp();
  void OnNumberDown();
  void OnProducts();
  void AddProductRow(int32_t itemId, const std::string& name);
  // 1 when saved, else 0.
  int OnSave();
  void OnDeleteBom();
  void OnCopy();
  void OnPaste();
  void OnTreeClick();
  void OnCancel() {}
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();

  BomTreeRecord* RecordOf(QTreeWidgetItem* item);
  int FirstDataRow() const;
  int TotalsRow() const;

  // Set by the main view.
  int32_t m_nTableID = 0;
  int32_t m_nModuleKind = 13;
  int32_t m_nTreeTableID = 0;

  int m_bPreview = 0;
  int32_t m_nRightModify = 0;
  int32_t m_nRightPrint = 0;
  int32_t m_nRightExport = 0;
  int32_t m_nCopyItemID = 0;
  int32_t m_nItemID = 0;
  std::string m_strTitle;
  std::string m_strTableName;
  // The per-field lists (alignment, type, width, field id, caption, group, formula, source,
  // total, format, derive, tree, var, alter, decimals), one entry per field in head order.
  master::FieldList m_fields;
  std::vector<int> m_arrFormulaOperand;
  // The ids behind the lookup cells, by lookup slot (m_arrLookupId and m_mapColSlot).
  master::LookupIds m_lookupIds;
  int m_nRow = 0;
  int m_nCol = 0;
  int m_nRows = 0;
  int m_nCols = 0;
  int m_nHeadRows = 1;

  QTreeWidget* m_tree;
  CTamselGrid* m_grid;
  CMyedit* m_edit;
  CMycombobox* m_combo;
  QPushButton* m_btnProduct;    // 1016 "产品"
  CXPButton* m_btnAdd;          // 1022
  CXPButton* m_btnDelete;       // 1006
  CXPButton* m_btnSave;         // 1030
  CXPButton* m_btnDeleteBom;    // 1043
  CXPButton* m_btnCopy;         // 1044
  CXPButton* m_btnPaste;        // 211
  CXPButton* m_btnNumberUp;     // 207
  CXPButton* m_btnNumberDown;   // 208
  CXPButton* m_btnRefresh;      // 1042, hidden
  QGroupBox* m_frameTree;       // 9004
  QGroupBox* m_frameGrid;       // 9005

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ConnectSignals();
  void InitialiseOnce();
  void SetTips();
  bool RightsGate();
  void HideEditors();
  void MoveTo(int row, int col);
  // The row current without an editor, as the marker column's cell would make it.
  void MarkRow(int row);
  void EnableCommands(bool on);
  void ShapeGrid();
  void ApplyWidthFile();
  int32_t SelectedComboId() const;
  int CommitSerial();
  int CommitPlain(const master::FieldDef& field);
  int CommitReference(const master::FieldDef& field);
  // The derived columns of a row filled from the item picked in its key column.
  bool FillDerived(int row, int32_t itemId);
  void AppendRow();
  // A data row before the totals row, numbered by its position: its row.
  int AppendDataRow();
  void Reformat();

  std::unordered_map<QTreeWidgetItem*, BomTreeRecord> records_;
  master::PaneSplitter* splitter_ = nullptr;
  bool initialised_ = false;
  int32_t initialisedTableId_ = 0;
  bool inKillFocus_ = false;
};

}  // namespace koval::client
