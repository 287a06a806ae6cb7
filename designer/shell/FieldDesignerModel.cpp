/*
 * Holds what designers of table definitions share: editing state, field grids, cell editors,
 * checks and storing. Clicks and keys move a grid's current cell and describe the editor for it in
 * editor_; EditorOn gives that description out, and CommitEditor takes the result back and passes
 * it to CommitCell. OnNew starts editing, and OnAbandon or a successful Confirm ends it. A
 * DesignMode of 1 means an existing definition is being modified, and stored_ then holds what was
 * loaded, for comparison.
 */
#include "designer/shell/FieldDesignerModel.h"

#include <algorithm>

#include "client/widgets/ServerAsk.h"
#include "designer/shell/DefinitionChecks.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IShowTable.h"

namespace koval::designer {
namespace {

using client::AskServer;
using client::ServerAsk;

client::CreationFailure Failure(const char* text) {
  return client::CreationFailure::Text(text, ui::MessageIcon::Warning);
}

}  // namespace

// createdMode_ keeps the mode at construction, and LoadForModifyMode goes by it; OnNew, OnAbandon
// and Confirm read DesignMode afresh.
FieldDesignerModel::FieldDesignerModel(std::string_view noun, std::string confirmCaption)
    : noun_(noun), createdMode_(DesignMode), confirmCaption_(std::move(confirmCaption)) {}

// Hands a focus request out once: reading clears it, so a second call gets None until something
// asks for focus again.
DesignFocus FieldDesignerModel::TakeFocus() {
  return std::exchange(focus_, DesignFocus::None);
}

const std::vector<GridColumn>& FieldDesignerModel::FieldColumns() {
  using enum ColumnAlign;
  // OpenBasicFieldEditor relies on this order: columns 2 and 4 are typed, 3 and 5 are chosen from
  // TypeWords and PositionWords.
  static const std::vector<GridColumn> columns = {
      {" ", 300, Left},           {"序号", 600, Center}, {"字段名称", 2100, Center},
      {"字段属性", 1500, Center}, {"宽度", 750, Right},  {"位置", 1500, Center}};
  return columns;
}

const ListItems& FieldDesignerModel::TypeWords() {
  static const ListItems words = ItemsOf({"字符型", "整数型", "浮点型", "日期型"});
  return words;
}

const ListItems& FieldDesignerModel::PositionWords() {
  static const ListItems words = ItemsOf({"居左", "居中", "居右"});
  return words;
}

// --- Editing and its end ---

void FieldDesignerModel::LoadStored() {
  LoadDefinition();
  // Must follow the load, since Confirm compares the form with this snapshot to find out whether
  // anything was changed.
  stored_ = ShownDefinition();
}

// Flattens the form into strings that can be compared: name, module and extras, then one string
// per data row. A row of grid 1 with id 57 begins with 1, TAB, 57, TAB and its cells from column 1
// on. As the id is included, rows with equal cells but different ids count as different.
std::vector<std::string> FieldDesignerModel::ShownDefinition() const {
  std::vector<std::string> shown{name_, module_, ShownExtras()};
  for (int grid = 1; grid <= GridCount(); ++grid) {
    const DesignGrid& g = Grid(grid);
    // Column 0 is the current row's marker, no part of the definition.
    for (int r = 1; r < g.Rows(); ++r) {
      std::string row = std::to_string(g.RowData(r));
      for (int c = 1; c < g.Cols(); ++c) row += '\t' + g.Text(r, c);
      shown.push_back(std::to_string(grid) + '\t' + row);
    }
  }
  return shown;
}

void FieldDesignerModel::LoadForModifyMode() {
  if (createdMode_ != 1) return;
  LoadStored();
  newCaption_ = "修   改(&M)";
  confirmCaption_ = "确认修改(&O)";
  confirmNewVisible_ = true;
}

ModuleGroups::Answer FieldDesignerModel::FillModules(std::string_view failureText) {
  const ModuleGroups groups = ReadModuleGroups(failureText);
  modules_ = groups.names;
  // Overwrites the module chosen so far with the first one, so a caller that wants to keep the
  // choice must save it beforehand. An empty list leaves module_ alone.
  if (!modules_.empty()) module_ = modules_.front();
  return groups.answer;
}

void FieldDesignerModel::OnNew() {
  SetMainTitle(StateTitle(noun_, DesignMode == 1));
  inputsEnabled_ = true;
  newEnabled_ = false;
  // A modification keeps the loaded form and also allows storing it as a new definition; otherwise
  // the form is emptied first.
  if (DesignMode == 1) {
    confirmNewEnabled_ = true;
  } else {
    editor_ = {};
    name_.clear();
    EmptyForNew();
  }
  EditInProgress = 1;
  EditingEnabled = 1;
}

// clearForm empties the name and is passed on to EditingStopped for the rest of the form;
// confirmNewToo also disables the confirm-as-new button.
void FieldDesignerModel::StopEditing(bool clearForm, bool confirmNewToo) {
  inputsEnabled_ = false;
  if (confirmNewToo) confirmNewEnabled_ = false;
  newEnabled_ = true;
  editor_ = {};
  if (clearForm) name_.clear();
  EditingStopped(clearForm);
}

void FieldDesignerModel::OnAbandon() {
  if (!Ask(AbandonQuestion(noun_, DesignMode == 1))) return;
  StopEditing(DesignMode != 1, DesignMode == 1);
  EditInProgress = 0;
  EditingEnabled = 0;
  SetMainTitle(kIdleTitle);
}

// --- Confirmation ---

void FieldDesignerModel::Confirm(bool asNew) {
  // Storing under asNew counts as a creation even in modify mode, so the old name is then refused
  // as already in use.
  const bool modify = DesignMode == 1 && !asNew;
  if (name_.empty()) {
    Tell("表名称不能为空!");
    focus_ = DesignFocus::Name;
    return;
  }
  const std::optional<bool> inUse = NameInUse(name_);
  // No answer about the name is not taken as a free name: nothing is stored and editing stays
  // open.
  if (!inUse) return;
  // The definition's own name is of course in use, and is let through only when that same
  // definition is modified.
  if (*inUse && !(modify && name_ == OldTableName)) {
    Tell("表名称已经存在,请重新输入!");
    focus_ = DesignFocus::Name;
    return;
  }
  if (module_.empty()) {
    Tell("模块名称不能为空!");
    focus_ = DesignFocus::Module;
    return;
  }
  // TextsFit is not reached when GridsComplete fails, so focus and editor stay on the first
  // problem found.
  if (!GridsComplete() || !TextsFit()) return;
  // A modification that changes nothing stores nothing and is not told as one made.
  if (modify && ShownDefinition() == stored_) {
    Tell(UnchangedText(noun_));
    return;
  }

  {
    BusyScope busy;
    if (modify) {
      switch (ModifyInPlace(
          noun_, [this](const AgreedAnswer& agreed) { return SendModification(agreed); })) {
        case Modified::Made:
          break;
        // Leaves without a message here and with editing still open, so the operator's changes
        // remain in the form.
        case Modified::NotMade:
          return;
        case Modified::Failed:
          Tell(FailureText(noun_, modify));
          return;
      }
    } else if (!StoreNew()) {
      Tell(FailureText(noun_, modify));
      return;
    }
  }
  TellDone(modify ? SuccessText(noun_, modify) : CreatedText(noun_, module_));
  // Without this, a second modification after a rename would find its own new name in use and
  // refuse it.
  if (modify) OldTableName = name_;
  // The rows added now have fields of their own: a further modification must name them.
  if (modify) LoadStored();

  // Copied because refilling the modules can reset module_ to the first in the list;
  // ChooseModuleAgain needs the earlier choice.
  const std::string kept = module_;
  FillModuleCombo();
  ChooseModuleAgain(modules_, kept, ModuleChosenByWholeText(), module_);
  // The form is emptied only after a plain creation. In modify mode it stays, also after storing
  // as new, and the confirm-as-new button is disabled.
  StopEditing(DesignMode != 1 && !asNew, DesignMode == 1 || asNew);
  EditInProgress = 0;
  EditingEnabled = 0;
  RefreshDefinitionTrees();
  SetMainTitle(kIdleTitle);
}

bool FieldDesignerModel::StoreNew() {
  const ServerAsk<ICreateTable> creator("billcore.CreateTable", Failure("创建中间层组件失败"));
  // The creator stores all or nothing; it has shown the server's message when it failed.
  return creator && SendDefinition(creator);
}

// --- Checks ---

bool FieldDesignerModel::LastRowComplete(int grid) {
  // Looks at the last row only. A grid with nothing but its caption row counts as complete. On a
  // gap the cell is made current and its editor opened, so the caller only has to stop.
  const DesignGrid& g = Grid(grid);
  const int last = g.Rows() - 1;
  if (last < 1) return true;
  const std::optional<RequiredGap> gap = FirstEmptyRequired(g.RowTexts(last));
  if (!gap) return true;
  Tell(gap->text);
  MoveTo(grid, last, gap->column);
  return false;
}

// Checks the sent columns row by row and stops at the first cell refused, with the current cell
// moved there. The length check applies to nameColumn alone, and only once the cell's text has
// proved able to be carried.
bool FieldDesignerModel::CellsFit(int grid, std::initializer_list<int> sentColumns, int nameColumn,
                                  std::string_view aliasPrefix) {
  const DesignGrid& g = Grid(grid);
  for (int row = 1; row < g.Rows(); ++row)
    for (int col : sentColumns) {
      const std::string& cell = g.Text(row, col);
      const std::string_view caption = g.Columns()[static_cast<size_t>(col)].caption;
      std::string refusal;
      if (!CarriedInDefinitionText(cell))
        refusal = NotCarriedText(caption);
      else if (col == nameColumn && !FitsViewColumn(aliasPrefix, cell))
        refusal = TooLongText(caption);
      if (refusal.empty()) continue;
      Tell(refusal);
      MoveTo(grid, row, col);
      return false;
    }
  return true;
}

bool FieldDesignerModel::NameFits(std::string_view suffix) {
  if (FitsViewName(name_, suffix)) return true;
  Tell(TooLongText("表名称"));
  focus_ = DesignFocus::Name;
  return false;
}

// --- Grids and editors ---

void FieldDesignerModel::MoveTo(int grid, int row, int col) {
  // The keys go on in the grid the cell is in.
  ActiveGrid = grid;
  DesignGrid& g = Grid(grid);
  if (g.Row() != row || g.Col() != col) g.SetCurrent(row, col);
  OpenCellEditor(grid);
  focus_ = DesignFocus::Grid;
}

void FieldDesignerModel::OnCellClick(int grid, int row, int col) {
  if (grid < 1 || grid > GridCount()) return;
  ActiveGrid = grid;
  Grid(grid).SetCurrent(row, col);
  ToggleFlagCell(grid);
  OpenCellEditor(grid);
}

// Unlike a click, this neither toggles a flag nor changes ActiveGrid, so moving across a flag cell
// leaves its value alone.
void FieldDesignerModel::OnCellChanged(int grid, int row, int col) {
  if (grid < 1 || grid > GridCount()) return;
  Grid(grid).SetCurrent(row, col);
  OpenCellEditor(grid);
}

void FieldDesignerModel::OnKeyDown(GridKey key) {
  if (ActiveGrid < 1 || ActiveGrid > GridCount()) return;
  const int grid = ActiveGrid;
  DesignGrid& g = Grid(grid);
  focus_ = DesignFocus::Grid;
  const KeyMove move = NavigateKey(key, g.Row(), g.Col(), g.Rows(), g.Cols(), KeysOf(grid));
  switch (move.kind) {
    case KeyMove::Kind::Stay:
      OpenCellEditor(grid);
      break;
    case KeyMove::Kind::Move:
      MoveTo(grid, move.row, move.col);
      break;
    case KeyMove::Kind::AppendRow:
      // Goes through OnAddRow, so a key adds a row under the same conditions: editing enabled and
      // the last row complete.
      OnAddRow(grid);
      break;
  }
}

void FieldDesignerModel::OnAddRow(int grid) {
  if (EditingEnabled != 1) return;
  if (!LastRowComplete(grid)) return;
  // Closed before the append, so that no editor stays described for the row left behind.
  editor_ = {};
  Grid(grid).AppendFieldRow();
}

void FieldDesignerModel::OnDeleteRow(int grid) {
  DesignGrid& g = Grid(grid);
  if (g.Rows() <= 1) return;
  const int removed = g.Row();
  // With the keys in the other grid, or on the caption row, there is no row of this grid the
  // operator has chosen: a question would delete nothing or a row not in sight.
  if (removed < 1 || (ActiveGrid != 0 && ActiveGrid != grid)) {
    Tell(GridCount() > 1 && grid == 2 ? "请先选择要删除的明细行!" : "请先选择要删除的行!");
    return;
  }
  // Tells whether the cell named by ref refers to the row to be removed. References are row
  // numbers kept as text: a plain cell holds one number, a formula cell can hold several.
  const auto names = [&](const RowReference& ref, int row) {
    const std::string& cell = Grid(ref.grid).Text(row, ref.column);
    if (!ref.formula) return text::LeadingInt(cell) == removed;
    const std::vector<int> rows = FormulaRows(cell);
    return std::find(rows.begin(), rows.end(), removed) != rows.end();
  };
  // A row that another row computes from, or sums into, stays.
  for (const RowReference& ref : ReferencesTo(grid))
    for (int row = 1; row < Grid(ref.grid).Rows(); ++row)
      if ((ref.grid != grid || row != removed) && names(ref, row)) {
        Tell("第" + std::to_string(row) + "行用到了第" + std::to_string(removed) + "行,不能删除!");
        return;
      }
  if (!Ask("您是否决定删除?")) return;
  // The editor remembers its row by number, which would point at another row after the removal.
  editor_ = {};
  g.RemoveCurrentRow();
  // Rows below the removed one have moved up, so references to them must follow. With row 3
  // removed, a 5 becomes 4 and a 2 stays. No plain reference to 3 itself is left, because the
  // check above refused those from other rows.
  for (const RowReference& ref : ReferencesTo(grid)) {
    DesignGrid& in = Grid(ref.grid);
    for (int row = 1; row < in.Rows(); ++row) {
      // A copy, since SetText replaces the string in the grid that it was read from.
      const std::string cell = in.Text(row, ref.column);
      if (ref.formula)
        in.SetText(row, ref.column, FormulaWithoutRow(cell, removed));
      else if (const int number = text::LeadingInt(cell); number > removed)
        in.SetText(row, ref.column, std::to_string(number - 1));
    }
  }
}

client::CellEditor FieldDesignerModel::EditorOn(int grid) const {
  // An editor that is closed or belongs to another grid gives a default CellEditor, so each grid
  // can ask for its own.
  if (!editor_.Open() || editor_.grid != grid) return {};
  using Kind = client::CellEditor::Kind;
  client::CellEditor cell{
      .kind = editor_.kind == DesignEditor::Kind::Edit ? Kind::Edit : Kind::Combo,
      .row = editor_.row,
      .col = editor_.col,
      .text = editor_.text,
      .maxLength = editor_.maxLength,
      .selected = editor_.selected,
      .typed = false,
      .arrowsChoose = true};
  // The mark is added for display only; CommitEditor stores the item's text without it.
  for (const ListItem& item : editor_.items)
    cell.items.push_back({item.data, item.text + item.mark});
  return cell;
}

bool FieldDesignerModel::CommitEditor(const std::string& text, int selected) {
  // Taken out and closed first, so a second commit of the same editor finds nothing open and
  // returns false.
  const DesignEditor editor = std::exchange(editor_, {});
  if (!editor.Open() || editor.grid < 1 || editor.grid > GridCount()) return false;
  DesignGrid& g = Grid(editor.grid);
  // The row may have gone since the editor was opened, and the caption row and marker column are
  // not to be written.
  if (editor.row < 1 || editor.col < 1 || g.Rows() <= 1 || editor.row >= g.Rows()) return false;
  std::string value = text;
  int data = -1;
  // A list ignores the text passed in. With no valid selection the value becomes empty and data
  // -1, which clears the cell's choice instead of keeping the old one.
  if (editor.kind == DesignEditor::Kind::List) {
    const bool chosen = selected >= 0 && selected < static_cast<int>(editor.items.size());
    value = chosen ? editor.items[static_cast<size_t>(selected)].text : std::string();
    data = chosen ? editor.items[static_cast<size_t>(selected)].data : -1;
  }
  // CommitCell works on a copy of the whole row, so one choice can also change other cells, and
  // the row is written back in one step.
  GridRow row = g.RowTexts(editor.row);
  CommitCell(editor.grid, row, editor.col, value, data);
  g.SetRowTexts(editor.row, std::move(row));
  return true;
}

bool FieldDesignerModel::EditorOpenOn(DesignEditor::Kind kind, int grid) const {
  const DesignGrid& g = Grid(grid);
  return editor_.kind == kind && editor_.grid == grid && editor_.row == g.Row() &&
         editor_.col == g.Col();
}

void FieldDesignerModel::OpenEdit(int grid) {
  // An editor already open on this cell is kept, not built again from the grid's text.
  // OpenBasicFieldEditor and the pick functions do the same for lists, which also spares the picks
  // a server call.
  if (EditorOpenOn(DesignEditor::Kind::Edit, grid)) return;
  const DesignGrid& g = Grid(grid);
  editor_ = {.kind = DesignEditor::Kind::Edit,
             .grid = grid,
             .row = g.Row(),
             .col = g.Col(),
             .text = g.Text(g.Row(), g.Col()),
             .maxLength = 200};
}

void FieldDesignerModel::OpenList(int grid, ListItems items, int selected) {
  const DesignGrid& g = Grid(grid);
  editor_ = {.kind = DesignEditor::Kind::List,
             .grid = grid,
             .row = g.Row(),
             .col = g.Col(),
             .items = std::move(items),
             .selected = selected};
}

// Returns false for a column it has no editor for, so the caller can handle the columns beyond the
// basic fields.
bool FieldDesignerModel::OpenBasicFieldEditor(int grid) {
  const DesignGrid& g = Grid(grid);
  const std::string& cell = g.Text(g.Row(), g.Col());
  switch (g.Col()) {
    case 2:
    case 4:
      OpenEdit(grid);
      return true;
    case 3:
    case 5: {
      if (EditorOpenOn(DesignEditor::Kind::List, grid)) return true;
      const ListItems& words = g.Col() == 3 ? TypeWords() : PositionWords();
      OpenList(grid, words, FindPrefixFrom(words, cell, 1));
      return true;
    }
    default:
      return false;
  }
}

void FieldDesignerModel::OpenTablePick(int grid, int32_t kind, bool markDetails, bool wholeText) {
  if (EditorOpenOn(DesignEditor::Kind::List, grid)) return;
  // Cleared before the read, so that a failed one leaves no editor from the previous cell open.
  editor_ = {};
  BusyScope busy;
  std::optional<ListItems> tables = TablePickItems(kind, markDetails);
  if (!tables) return;
  const DesignGrid& g = Grid(grid);
  const std::string& cell = g.Text(g.Row(), g.Col());
  // Searched before the items are moved into the editor. wholeText asks for an exact match;
  // otherwise a prefix match is enough.
  const int selected = wholeText ? FindExact(*tables, cell) : FindPrefixFrom(*tables, cell, 0);
  OpenList(grid, std::move(*tables), selected);
}

void FieldDesignerModel::OpenFieldPick(int grid, int idColumn, int tableColumn, bool wholeText) {
  const DesignGrid& g = Grid(grid);
  const int row = g.Row();
  const std::string& table = g.Text(row, idColumn);
  // Both an empty cell and -1 mean that no table has been chosen, so there are no fields to list.
  if (table.empty() || table == "-1") {
    editor_ = {};
    Tell("请先选择表!");
    // MoveTo opens an editor again, now on tableColumn. That column must not itself lead back to
    // OpenFieldPick, or the two would call each other without end.
    MoveTo(grid, row, tableColumn);
    return;
  }
  if (EditorOpenOn(DesignEditor::Kind::List, grid)) return;
  editor_ = {};
  BusyScope busy;
  std::optional<ListItems> fields = FieldPickItems(text::LeadingInt(table));
  if (!fields) return;
  const std::string& cell = g.Text(row, g.Col());
  const int selected = wholeText ? FindExact(*fields, cell) : FindPrefixFrom(*fields, cell, 0);
  OpenList(grid, std::move(*fields), selected);
}

std::optional<Variant> FieldDesignerModel::CallCreator(
    const std::function<Variant(ICreateTable&)>& call) {
  return AskServer<ICreateTable>("billcore.CreateTable", call, Failure("创建中间层组件失败"));
}

// Fills a grid from a stored definition and returns the packed rows for further use by the caller.
// makeRow gets the packed row's index and its number in the grid, so 0 comes with 1. If the read
// fails, the result is empty and the grid keeps only its caption row.
std::optional<PackedGrid> FieldDesignerModel::LoadFieldRows(int grid, int32_t tableId,
                                                            GridRow (*makeRow)(const PackedGrid&,
                                                                               int, int)) {
  DesignGrid& g = Grid(grid);
  g.CutToCaptionRow();
  const std::optional<Variant> answer = AskServer<IShowTable>(
      "billcore.ShowTable", [&](IShowTable& s) { return s.GridHead(tableId, 1); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!answer) return std::nullopt;
  std::optional<PackedGrid> head = PackedGrid::FromVariant(*answer);
  // Each row keeps its field's id, by which a modification names it.
  for (int r = 0; head && r < head->Rows(); ++r)
    g.SetRowData(g.AppendRow(makeRow(*head, r, r + 1)), text::LeadingInt(head->Cell(r, 0)));
  return head;
}

void FieldDesignerModel::LoadModuleName(int32_t tableId) {
  // When no module is found, module_ keeps its present value.
  if (std::optional<std::string> module = ModuleOf(tableId)) module_ = *module;
}

}  // namespace koval::designer
