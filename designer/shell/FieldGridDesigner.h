#pragma once
// The working pattern the basic-table, tree-table and bill designers share: idle with only 新建
// enabled; 新建 starts an edit (EditInProgress, the main window's "当前状态---" title); 放弃
// ends it after a question; a confirmation checks the name, the module and the grids, sends the
// definition to Billcore and ends the edit. A definition is never altered in place: confirming a
// modification stores the definition anew and then deletes the old one. The field grids are
// edited through in-place editors laid over the current cell and moved by the keys the editors
// pass on.
#include <QLineEdit>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CXPButton.h"
#include "designer/shell/DesignWindow.h"
#include "designer/shell/DesignerCommon.h"
#include "designer/shell/DesignerGrid.h"
#include "designer/shell/FieldGridRules.h"

namespace koval {
class ICreateTable;
}

namespace koval::designer {

class FieldGridDesigner : public DesignWindow {
  Q_OBJECT

 public:
  ~FieldGridDesigner() override;

  // 新建: editing starts, empty in create mode, on the loaded definition in modify mode.
  void OnNew();
  // 放弃, after the user's OK.
  void OnAbandon();
  // 创建 / 确认修改 and 确认新建 (which never deletes and refuses every existing name).
  void OnConfirm() { Confirm(false); }
  void OnConfirmNew() { Confirm(true); }
  // The Enter key: the current cell of the active grid, then as OnKeyDown.
  void OnEnterKey();
  // Keys the in-place editors pass on move the active grid's current cell.
  void OnKeyDown(GridKey key);
  // The module list from the module titles: 1 when filled, 0 when it could not be.
  virtual int FillModuleCombo() = 0;

  // The basic-table designer's field grid, which the tree designer's grids begin with.
  static const std::vector<GridColumn>& FieldColumns();

  int EditingEnabled = 0;
  int ActiveGrid = 0;
  std::string OldTableName;

  client::CXPButton* NewButton = nullptr;
  client::CXPButton* AbandonButton = nullptr;
  client::CXPButton* ConfirmButton = nullptr;
  client::CXPButton* ConfirmNewButton = nullptr;
  QLineEdit* NameEdit = nullptr;
  client::CMycombobox* ModuleCombo = nullptr;

 protected:
  // `noun` names what is defined (基本表, 树, 单据); `confirmCaption` is the confirm button's
  // text in create mode.
  FieldGridDesigner(QWidget* parent, std::string_view noun, const QString& confirmCaption);

  // --- What each designer adds ---
  virtual FlexGrid* GridOf(int activeGrid) const = 0;
  virtual KeyRules KeysOf(int activeGrid) const {
    (void)activeGrid;
    return {};
  }
  virtual void OpenCellEditor(FlexGrid* grid) = 0;
  // The open editor's text into the cell it was opened on; false when the commit did not run.
  virtual bool CommitCell(QWidget* control) = 0;
  // Enter on the last cell of a grid's last row.
  virtual void AddRowTo(FlexGrid* grid) = 0;
  // The inputs an edit enables and its end disables again (新建 and 确认新建 aside).
  virtual std::vector<QWidget*> EditInputs() const = 0;
  // 新建 in create mode: the form emptied for a new definition.
  virtual void EmptyForNew() = 0;
  // The end of an edit after the inputs were disabled: `clearForm` empties the name and grids.
  virtual void EditingStopped(bool clearForm) = 0;
  // The confirmation's checks of the grids (steps after the module's): false after a message.
  virtual bool GridsComplete() = 0;
  // The one creating call with the grids' texts.
  virtual Variant SendDefinition(ICreateTable& creator, const std::string& name,
                                 const std::string& module) = 0;
  // Of the definitions bearing the old name, those a modification deletes.
  virtual std::vector<DefinitionRef> OldDefinitions(std::vector<DefinitionRef> named) const;
  // After a confirmation the module is chosen again by its whole text (else by its start).
  virtual bool ModuleChosenByWholeText() const { return false; }

  // --- Shared steps ---
  // Initialisation in modify mode: the stored definition loaded, 确认新建 shown where 创建
  // stood (which now reads 确认修改 and is hidden).
  void LoadForModifyMode();
  // The buttons' tips: 新建's description, 创建's title and description in create mode, and
  // 确认新建's description.
  void SetButtonTips(const QString& newTip, const QString& createTitle, const QString& createTip,
                     const QString& confirmNewTip);
  // The end of initialisation: idle with only 新建 enabled, the first module chosen.
  void FinishInit();
  // The end of an edit: inputs disabled, 新建 enabled, editors hidden, then EditingStopped;
  // `confirmNewToo` disables 确认新建 as well.
  void StopEditing(bool clearForm, bool confirmNewToo);
  // The first empty required cell of the grid's last data row, told and opened; false then.
  bool LastRowComplete(FlexGrid& grid);
  // The cell becomes the current one, with its editor open.
  void MoveTo(FlexGrid* grid, int row, int col);
  // " "/"★" marker and the editor of the new current cell.
  void OnCellChanged(FlexGrid* grid);
  // Appends a field row after checking the last one (OnAddRow and its detail twins).
  void AddFieldRow(FlexGrid* grid);
  // Removes the current field row after the user's OK.
  void DeleteFieldRow(FlexGrid* grid);
  // The grid's cell the open editor was placed on, with its row texts; false when no commit
  // may run (no grid, no data row, a caption cell).
  bool EditedCell(int& row, int& col) const;

  // --- The basic field columns (2 字段名称, 3 字段属性, 4 宽度, 5 位置) shared by the basic-table
  // grid, the tree's grids and their editors ---
  // The type and position lists, filled in their order.
  static void FillTypeList(QComboBox& list);
  static void FillPositionList(QComboBox& list);
  // The editor of a basic field column over the current cell; false for another column.
  bool OpenBasicFieldEditor(FlexGrid* grid, client::CMyedit* edit, QComboBox* types,
                            QComboBox* positions);
  // The text of the editor that serves the column (the edit for 2 and 4, the lists for 3 and 5).
  static std::string BasicFieldEditorText(int col, const client::CMyedit* edit,
                                          const QComboBox* types, const QComboBox* positions);
  // Opens the control over the current cell unless it lies open there already: answers whether
  // it must still be given its text and selection.
  bool BeginPlacing(QWidget* control, FlexGrid* grid);
  // The grid's rows from IShowTable::GridHead of the table, each row made by `makeRow`; the
  // answer, or nullopt after "创建中间层组件失败" (the grid then empty).
  std::optional<PackedGrid> LoadFieldRows(FlexGrid* grid, int32_t tableId,
                                          GridRow (*makeRow)(const PackedGrid&, int, int));
  // The pick list of the tables of ICreateTable::TableName(kind) over the current cell, its entry
  // chosen by the cell's text (whole, or its start searched from entry 1).
  void OpenTablePick(FlexGrid* grid, QComboBox* pick, int32_t kind, bool markDetails,
                     bool wholeText);
  // The pick list of the fields of the table whose id the row holds in `idColumn`; without one,
  // "请先选择表!" and the table column `tableColumn` becomes the current cell.
  void OpenFieldPick(FlexGrid* grid, QComboBox* pick, int idColumn, int tableColumn,
                     bool wholeText);
  // The module of the definition into the module combo (ICreateTable::GetExternName, trimmed).
  void LoadModuleName(int32_t tableId);
  // The module list from the titles, its first entry chosen; `failureText` when the title
  // service cannot be made. Answers what the titles said.
  ModuleGroups::Answer FillModules(std::string_view failureText);
  // The buttons in one row at the top, 确认新建 where 创建 stands; name and module below them.
  void LayOutHeader(const std::vector<QWidget*>& buttons);
  void SetEnabled(const std::vector<QWidget*>& widgets, bool enabled);
  void Paint();

  void keyPressEvent(QKeyEvent* event) override;

  InPlaceEditors* Editors = nullptr;
  std::string noun_;

 private:
  void Confirm(bool asNew);
  QWidget* nameLabel_ = nullptr;
  QWidget* moduleLabel_ = nullptr;
};

}  // namespace koval::designer
