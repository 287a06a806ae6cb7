#pragma once
// The product window: the data of a coded tree (module kinds 2 and 7), the product catalogue
// first among them. The category tree on the left, a grid on the right that lists either the
// selected node and its siblings (tree mode) or the detail items under the selected leaf (detail
// mode, kind 2 only). Every change goes to the server at once; nothing is saved as a batch.
// The window also writes the scale files and loads the stocktaking terminal.
//
// Sources by topic: CCpDlg.cpp (opening, tree, grid, modes, keys, layout), CCpDlgEdit.cpp (cell
// commits, adding, deleting, numbering, locate, drawing upload), CCpDlgCommands.cpp (category,
// print, export, scale files, terminal).
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/master/GridCells.h"
#include "client/master/MasterFields.h"
#include "client/shell/CModuleWindow.h"
#include "server/trees/TreeNodeRecord.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace koval {
class ITree;
class PackedGrid;
}  // namespace koval

namespace koval::client {

class CMyedit;
class CMycombobox;
class CTamselGrid;
class CXPButton;

namespace master {
class PaneSplitter;
}

class CCpDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CCpDlg(QWidget* parent = nullptr);
  ~CCpDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;

  // Opening, tree and grid.
  void OnInitDialog();
  void ReloadForTable();
  void BuildGridHead();
  void LoadTree();
  void OnTreeSelChanged();
  void OnTreeSetFocus();
  void OnTreeKillFocus();
  void OnTreeClick();
  void OnCellChanged();
  void OnGridClick();
  void OnGridScroll();
  void FillSiblingRows();
  void FillDetailRows();
  void OnDetail();
  void OnExitDetail();
  void OnRefresh();
  // Whether an editor is shown.
  bool BeginEdit();
  void FillCombo();
  void OnKeyDown(int key);
  void OnOK();
  void OnCancel() {}
  void OnCategoryChange();
  void BuildPrintGridHead();
  void FillPrintDetailRows();
  void FillPrintNodeRows();

  // Editing.
  void OnEditKillFocus();
  void OnComboKillFocus();
  // 1 when the edit was taken or nothing was to be done, 0 when it was refused or failed.
  int CommitCell();
  void RecodeSubtree(QTreeWidgetItem* item, int32_t level, int32_t number,
                     const std::string& structure);
  void OnAddSibling();
  void OnAddChild();
  void OnAddDetail();
  void OnDelete();
  void OnDeleteDetail();
  void OnNumberUp();
  void OnNumberDown();
  void OnRenumberDetails();
  void OnLocate();
  void OnUploadDrawing();

  // Shared commands, scale files, terminal.
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void OnScaleExport();
  void OnScaleBasicData();
  void OnCustomerScaleData();
  void OnRetailScaleData();
  void ExportScalePlu(int32_t kind, const std::string& code);
  void ExportScaleTxp(const std::string& code, const std::string& name);
  void ExportRetailScaleTxp(const std::string& code, const std::string& name);
  void OnTerminalImport();

  // The record a tree item carries; nullptr for the root (and for an item of no node).
  TreeNodeRecord* RecordOf(QTreeWidgetItem* item);
  QTreeWidgetItem* RootItem() const;
  // The tree item of a tree-mode row datum; nullptr when it is no longer in the tree.
  QTreeWidgetItem* ItemOfDatum(qint64 datum);
  static qint64 DatumOf(QTreeWidgetItem* item);

  int32_t m_nTableID = 0;
  int32_t m_nKind = 2;
  std::string m_strTitle;
  int32_t m_nRightAdd = 0;
  int32_t m_nRightModify = 0;
  int32_t m_nRightPrint = 0;
  int32_t m_nRightExport = 0;
  int32_t m_nRightFinished = 0;
  int32_t m_nRightRaw = 0;
  int32_t m_nRightOther = 0;
  int32_t m_nCategory = 0;
  int m_bDetailMode = 0;
  int m_bLocated = 0;
  int m_bEditArmed = 0;
  int m_bEditorReady = 1;
  QTreeWidgetItem* m_hSelItem = nullptr;
  int32_t m_nLastLevel = 0;
  QTreeWidgetItem* m_hLastParent = nullptr;
  int m_nRow = 0;
  int m_nCol = 0;
  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<int32_t> m_arrColAlign;
  std::vector<int32_t> m_arrColType;
  std::vector<int32_t> m_arrColWidth;
  std::vector<int32_t> m_arrColFieldId;
  std::vector<std::string> m_arrColCaption;
  std::vector<int32_t> m_arrColSourceTable;
  std::vector<int32_t> m_arrColSourceField;
  std::vector<int32_t> m_arrColFormatted;
  std::vector<int32_t> m_arrColDecimals;
  std::vector<int32_t> m_arrSiblingIds;
  std::vector<int32_t> m_arrNewRowIds;
  // Tree items (as their datum) in tree mode, detail ids in detail mode.
  std::vector<qint64> m_arrOwnRowIds;
  std::string m_strCodeList;
  int m_bPreview = 0;

  QTreeWidget* m_tree;
  CTamselGrid* m_grid;
  master::TextGrid m_gridPrint;
  CMyedit* m_edit;
  CMycombobox* m_combo;
  CXPButton* m_btnAddSibling;    // 1022
  CXPButton* m_btnAddChild;      // 1005
  CXPButton* m_btnDelete;        // 1006
  CXPButton* m_btnRefresh;       // 1042
  CXPButton* m_btnDetail;        // 1008
  CXPButton* m_btnAddDetail;     // 1023
  CXPButton* m_btnDeleteDetail;  // 1017
  CXPButton* m_btnExitDetail;    // 1024
  CXPButton* m_btnNumberUp;      // 207
  CXPButton* m_btnNumberDown;    // 208
  CXPButton* m_btnRenumber;      // 210
  CXPButton* m_btnLocate;        // 1148
  CXPButton* m_btnUpload;        // 1159, never shown
  QGroupBox* m_groupCategory;    // 1121
  QRadioButton* m_radioFinished;
  QRadioButton* m_radioRaw;
  QRadioButton* m_radioOther;
  QButtonGroup* m_categories;
  QGroupBox* m_frameTree;  // 9004
  QGroupBox* m_frameGrid;  // 9005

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
  void ReadRights();
  void ShowTreeModeButtons();
  void ShowDetailModeButtons();
  void ShowCategory();
  void ReadCategory();
  bool IsRoot(QTreeWidgetItem* item) const;
  bool HasNode() const;
  TreeNodeRecord* SelectedRecord();
  // The category right of a category: its member, 0 when not held.
  int32_t CategoryRight(int32_t category) const;
  // The rights a command needs: the fine right (and the own rows for the modify right), and
  // for kind 2 the right of the category shown in the radios.
  bool RequireRights(int32_t rightId, bool ownRowsCount, bool categoryCounts);
  bool CurrentRowIsOwn() const;
  qint64 RowDatum(int row) const;
  void HideEditors();
  void MoveTo(int row, int col);
  void SelectItem(QTreeWidgetItem* item);
  void SortChildren(QTreeWidgetItem* parent);
  QTreeWidgetItem* AddNodeItem(QTreeWidgetItem* parent, TreeNodeRecord record);
  void ForgetSubtree(QTreeWidgetItem* item);
  void FreeAllRecords();
  int32_t SelectedComboId() const;
  int CommitNumberInTree();
  int CommitTypedCell(bool detail);
  int CommitLookupCell(bool detail);
  int CommitDetailNumber();
  bool ConfirmChange(int32_t key, const std::string& oldText, const std::string& newText);
  void UpdateFieldTexts(QTreeWidgetItem* item);
  std::vector<master::FieldDef> FieldDefs() const;
  void ApplyFieldList(const master::FieldList& fields, bool withFormats);
  std::string LayoutFilePath() const;
  void EndLocatedList();
  // The scale file made, emptied or kept for appending, as the operator chooses when it exists.
  bool ScaleFileTarget(const std::string& path);
  using ScaleQuestion = std::function<Variant(ITree&)>;
  using ScaleLines = std::function<std::string(const PackedGrid&)>;
  void ExportScaleFile(const std::string& path, const ScaleQuestion& ask, const ScaleLines& linesOf);
  void StepNumbers(int32_t step, const char* logFormat);

  std::unordered_map<QTreeWidgetItem*, TreeNodeRecord> records_;
  master::PaneSplitter* splitter_ = nullptr;
  bool initialised_ = false;
  int32_t initialisedTableId_ = 0;
  int32_t initialisedKind_ = 0;
  bool inKillFocus_ = false;
};

}  // namespace koval::client
