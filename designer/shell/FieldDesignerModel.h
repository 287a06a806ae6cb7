#pragma once
// What the basic-table, tree-table and bill designers do, without widgets. They share one working
// pattern: idle with only 新建 enabled; 新建 starts an edit (EditInProgress, the main window's
// "当前状态---" title); 放弃 ends it after a question; a confirmation checks the name, the module,
// the grids and every text it is about to send, and sends the definition to Billcore in one call.
// Confirming a modification changes the stored definition in place: it keeps its id, its fields'
// ids (each loaded row keeps its field's) and the rows stored in it; what the stored rows cannot
// take is named first, and nothing changes unless the implementer agrees. The grids are edited
// through an in-place editor that the model opens over the current cell; its view shows it,
// hands back what was typed or chosen, and passes on the keys that move between cells.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/widgets/CellEditor.h"
#include "designer/shell/DesignGrid.h"
#include "designer/shell/DesignerCommon.h"
#include "designer/shell/FieldGridRules.h"
#include "platform/com/Object.h"

namespace koval {
class ICreateTable;
}

namespace koval::designer {

// The in-place editor over a cell: an edit of the cell's text or a list to choose from.
struct DesignEditor {
  enum class Kind { None, Edit, List };
  Kind kind = Kind::None;
  int grid = 0;  // 1 or 2, as ActiveGrid counts
  int row = 0;
  int col = 0;
  std::string text;   // what an edit starts with
  int maxLength = 0;  // 0: no limit
  ListItems items;
  int selected = -1;

  bool Open() const { return kind != Kind::None; }
};

// Where the view puts the focus after an operation.
enum class DesignFocus { None, Name, Module, Grid };

class FieldDesignerModel {
 public:
  virtual ~FieldDesignerModel() = default;

  // --- What the view shows and sets ---
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& ModuleText() const { return module_; }
  void SetModuleText(std::string module) { module_ = std::move(module); }
  const std::vector<std::string>& Modules() const { return modules_; }
  // The grids by their ActiveGrid number (1, and 2 for the designers with two grids).
  virtual int GridCount() const = 0;
  virtual DesignGrid& Grid(int index) = 0;
  const DesignGrid& Grid(int index) const {
    return const_cast<FieldDesignerModel*>(this)->Grid(index);
  }
  const DesignEditor& Editor() const { return editor_; }
  // The editor open over a cell of grid `grid` (1 or 2), as the grids' in-place editor shows it:
  // its lists are only chosen from, Up and Down choosing among the entries; none when the editor
  // is closed or over the other grid.
  client::CellEditor EditorOn(int grid) const;
  // The focus the last operation asked for, once.
  DesignFocus TakeFocus();

  // Buttons: 新建 (修改 in a designer made in modify mode) with its caption, the inputs an edit
  // enables (name, module, row buttons, 放弃, 创建), 创建 with its caption (确认修改 in modify
  // mode), and 确认新建, which a designer made in modify mode shows beside 确认修改.
  bool NewEnabled() const { return newEnabled_; }
  const std::string& NewCaption() const { return newCaption_; }
  bool InputsEnabled() const { return inputsEnabled_; }
  const std::string& ConfirmCaption() const { return confirmCaption_; }
  bool ConfirmNewVisible() const { return confirmNewVisible_; }
  bool ConfirmNewEnabled() const { return confirmNewEnabled_; }
  // The mode the designer was made in, which its captions follow.
  int CreatedMode() const { return createdMode_; }
  // What the designer defines (基本表, 树, 单据).
  const std::string& Noun() const { return noun_; }

  int EditingEnabled = 0;
  int ActiveGrid = 0;
  std::string OldTableName;
  // The definition loaded for modification (0: none).
  int32_t LoadedId = 0;

  // --- Operations ---
  // 新建: editing starts, empty in create mode, on the loaded definition in modify mode.
  void OnNew();
  // 放弃, after the user's OK.
  void OnAbandon();
  // 创建 / 确认修改, and 确认新建 (which never deletes and refuses every existing name).
  void OnConfirm() { Confirm(false); }
  void OnConfirmNew() { Confirm(true); }
  // A field row appended to the grid after checking its last row; the current row removed after
  // the user's OK.
  void OnAddRow(int grid);
  void OnDeleteRow(int grid);
  // A click on a cell: the grid becomes the active one, a flag cell changes, and the cell's
  // editor opens.
  void OnCellClick(int grid, int row, int col);
  // The current cell moved within the grid (keys the grid handles itself).
  void OnCellChanged(int grid, int row, int col);
  // The Enter key and the keys the in-place editors pass on: they move the active grid's cell.
  void OnEnterKey() { OnKeyDown(GridKey::Enter); }
  void OnKeyDown(GridKey key);
  // What the open editor holds (its text, or the list entry chosen, -1 for none) into the cell it
  // was opened on; false when no commit ran. The editor closes.
  bool CommitEditor(const std::string& text, int selected);
  // A grid scrolled: the editor closes without a commit.
  void HideEditors() { editor_ = {}; }

  // The stored definition of CurTableID into the form.
  virtual void LoadDefinition() = 0;
  // LoadDefinition, the form then kept as what a modification is compared with: confirming it
  // unchanged stores nothing and says so.
  void LoadStored();
  // The module list from the module titles: 1 when filled, 0 when it could not be.
  virtual int FillModuleCombo() = 0;

  // The basic-table designer's field grid, which the tree designer's grids begin with.
  static const std::vector<GridColumn>& FieldColumns();
  static const ListItems& TypeWords();
  static const ListItems& PositionWords();

 protected:
  // `noun` names what is defined (基本表, 树, 单据); `confirmCaption` is 创建's caption in create
  // mode.
  FieldDesignerModel(std::string_view noun, std::string confirmCaption);

  // --- What each designer adds ---
  virtual KeyRules KeysOf(int grid) const {
    (void)grid;
    return {};
  }
  // The editor of the grid's current cell, when editing and the cell has one.
  virtual void OpenCellEditor(int grid) = 0;
  // A committed text (and the chosen entry's id, -1 for none) into the row.
  virtual void CommitCell(int grid, GridRow& row, int col, const std::string& text,
                          int itemData) = 0;
  // The cells that name a row of `grid` by its number: a formula's "[n]", or a number of its
  // own. A row they name is not deleted; deleting another renumbers them.
  struct RowReference {
    int grid;
    int column;
    bool formula;
  };
  virtual std::vector<RowReference> ReferencesTo(int grid) const {
    (void)grid;
    return {};
  }
  // A click's change of a flag cell (the current cell of the grid).
  virtual void ToggleFlagCell(int grid) { (void)grid; }
  // 新建 in create mode: the form emptied for a new definition.
  virtual void EmptyForNew() = 0;
  // The end of an edit: `clearForm` empties the name and the grids.
  virtual void EditingStopped(bool clearForm) = 0;
  // The confirmation's checks of the grids (after the module's): false after a message.
  virtual bool GridsComplete() = 0;
  // The texts about to be sent fit their formats and the identifiers made of them: false after a
  // message, with the offending cell opened.
  virtual bool TextsFit() = 0;
  // The one creating call with the grids' texts; false when the call failed.
  virtual bool SendDefinition(const client::ServerAsk<ICreateTable>& creator) = 0;
  // The modification of LoadedId in place (ModifyInPlace of DesignerCommon): asked without
  // `agreed`, made with it; nullopt when the call failed (told).
  virtual std::optional<Variant> SendModification(const AgreedAnswer& agreed) {
    (void)agreed;
    return std::nullopt;
  }
  // What a designer sends beside name, module and grids, as text a modification is compared by.
  virtual std::string ShownExtras() const { return {}; }
  // After a confirmation the module is chosen again by its whole text (else by its start).
  virtual bool ModuleChosenByWholeText() const { return false; }

  // --- Shared steps ---
  // Initialisation in modify mode: the stored definition loaded, 新建 reading 修改, 创建
  // reading 确认修改, and 确认新建 shown beside it.
  void LoadForModifyMode();
  // The modules from the titles, the first one chosen; what the titles answered. An empty
  // `failureText` tells nothing when the title service cannot be made.
  ModuleGroups::Answer FillModules(std::string_view failureText);
  // The first empty required cell of the grid's last data row, told and opened; false then.
  bool LastRowComplete(int grid);
  // Every sent cell of the grid's data rows travels in a definition text, and the name in
  // `nameColumn` fits the view column "<prefix><id>_<name>"; else told, opened, false.
  bool CellsFit(int grid, std::initializer_list<int> sentColumns, int nameColumn,
                std::string_view aliasPrefix);
  // The definition's name fits its view "ta_<id><name><suffix>"; else told, false.
  bool NameFits(std::string_view suffix);
  // The cell becomes the current one of the grid, with its editor open; that grid becomes the
  // active one.
  void MoveTo(int grid, int row, int col);
  // Editors over the current cell of the grid; each keeps an editor already open there.
  void OpenEdit(int grid);
  void OpenList(int grid, ListItems items, int selected);
  // The editor of a basic field column (2 字段名称, 3 字段属性, 4 宽度, 5 位置); false for others.
  bool OpenBasicFieldEditor(int grid);
  // The pick list of the tables of ICreateTable::TableName(kind), its entry chosen by the cell's
  // text (whole, or its start searched from entry 0).
  void OpenTablePick(int grid, int32_t kind, bool markDetails, bool wholeText);
  // The pick list of the fields of the table whose id the row holds in `idColumn`; without one,
  // "请先选择表!" and the table column `tableColumn` becomes the current cell.
  void OpenFieldPick(int grid, int idColumn, int tableColumn, bool wholeText);
  // The grid's rows from IShowTable::GridHead of the table, each made by `makeRow`; the answer,
  // or nullopt after "创建中间层组件失败" or a failed call (the grid then empty).
  std::optional<PackedGrid> LoadFieldRows(int grid, int32_t tableId,
                                          GridRow (*makeRow)(const PackedGrid&, int, int));
  // The module of the definition into the module text.
  void LoadModuleName(int32_t tableId);
  // A call of the definition creator; nullopt when the object could not be made or the call
  // failed (told).
  static std::optional<Variant> CallCreator(const std::function<Variant(ICreateTable&)>& call);
  void RequestFocus(DesignFocus focus) { focus_ = focus; }

  std::string noun_;
  std::vector<std::string> modules_;
  DesignEditor editor_;

 private:
  void Confirm(bool asNew);
  // The end of an edit: inputs disabled, 新建 enabled, the editor closed, then EditingStopped;
  // `confirmNewToo` disables 确认新建 as well.
  void StopEditing(bool clearForm, bool confirmNewToo);
  // A new definition stored.
  bool StoreNew();
  bool EditorOpenOn(DesignEditor::Kind kind, int grid) const;
  // The name, the module, every grid's rows (texts and ids) and ShownExtras as the form shows
  // them.
  std::vector<std::string> ShownDefinition() const;

  int createdMode_;
  // ShownDefinition as last loaded from the stored definition.
  std::vector<std::string> stored_;
  std::string name_;
  std::string module_;
  bool newEnabled_ = true;
  std::string newCaption_ = "新   建(&N)";
  bool inputsEnabled_ = false;
  std::string confirmCaption_;
  bool confirmNewVisible_ = false;
  bool confirmNewEnabled_ = false;
  DesignFocus focus_ = DesignFocus::None;
};

}  // namespace koval::designer
