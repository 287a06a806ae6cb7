/*
 * Edits the layout of a tree query or a ledger in two grids, columns in HeadGrid and computed
 * items in CalcGrid, and sends it to the server. Row 0 of both is the caption row, so data starts
 * at row 1, and hidden columns hold the ids behind visible names. OpenCellEditor offers an edit or
 * a list, CommitCell writes the result with its id, and Design gathers the grids for sending. The
 * chosen tree governs the list of double conditions, so it has to be set first. The kind given at
 * construction selects columns, lists and server calls.
 */
#include "designer/treedesign/QueryDesignerModel.h"

#include <algorithm>

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/FieldDefTexts.h"
#include "designer/treedesign/TreeQueryConfirm.h"
#include "platform/text/Trim.h"
#include "server/billcore/IAccountDetail.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IDeleteTable.h"
#include "server/billcore/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITreeQuery.h"

namespace koval::designer {
namespace {

using client::AskServer;
using client::ServerAsk;
using enum ColumnAlign;

client::CreationFailure Failure(std::string_view text) {
  return client::CreationFailure::Text(std::string(text), ui::MessageIcon::Warning);
}

constexpr int32_t kLedgerKind = 10;
// The ledger's head rows 年, 月, 日 and 摘要 are fixed; the rows from 增加 on may change.
constexpr int kFirstFreeLedgerRow = 5;

// The cells of the two computed-item grids that the editors and commits name.
struct ItemCells {
  // A visible cell filled from a list of tables or fields is paired with the cell that holds its
  // id; -1 marks a cell the grid does not have and must not be used as an index.
  int table, field, link, treeField, tableId, fieldId, linkId, treeFieldId, period, condition,
      conditionId, third, thirdId;
};
// The numbers are indexes into ItemColumns: in the tree grid the table name is in column 4 and its
// id in 8, in the ledger grid the id is in 7.
constexpr ItemCells kTreeItem{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr ItemCells kLedgerItem{4, 5, -1, -1, 7, 8, -1, -1, -1, 6, 9, -1, -1};

const ListItems& SignWords() {
  static const ListItems words = ItemsOf({"加项", "减项"});
  return words;
}

// The tables a computed item sums from: every definition but queries and ledgers, the details
// named so in the cell, the heads of bills and orders marked in the list.
std::optional<ListItems> SourceTables() {
  // No value means the server call failed, while an empty list means the answer gave no rows;
  // OpenListOf closes the editor only for the first.
  const std::optional<Variant> answer = AskServer<ICreateTable>(
      "billcore.CreateTable", [&](ICreateTable& c) { return c.TableName(7); },
      Failure("创建中间层组件失败!"), ReadFailed());
  if (!answer) return std::nullopt;
  ListItems items;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r) {
      const int32_t part = text::LeadingInt(grid->Cell(r, 2));
      std::string name = grid->CellString(r, 1);
      const bool detail = PartMark(part) == PartMark(5);
      if (detail) name += "明细";
      items.push_back(
          {std::move(name), text::LeadingInt(grid->Cell(r, 0)), detail ? "" : PartMark(part)});
    }
  return items;
}

// The definitions IShowTitle::FillComboxBill lists for the kind.
std::optional<ListItems> TitledTables(int32_t kind, std::string_view failureText) {
  const std::optional<Variant> answer = AskServer<IShowTitle>(
      "billcore.ShowTitle", [&](IShowTitle& s) { return s.FillComboxBill(kind); },
      Failure(failureText), ReadFailed());
  if (!answer) return std::nullopt;
  ListItems items;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r)
      items.push_back({grid->CellString(r, 1), text::LeadingInt(grid->Cell(r, 0))});
  return items;
}

// The head fields of a bill that take their values from another table.
std::optional<ListItems> SourcedHeadFields(int32_t headTable) {
  const std::optional<Variant> answer = AskServer<IBillTable>(
      "billcore.BillTable", [&](IBillTable& b) { return b.BillHead(headTable); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!answer) return std::nullopt;
  ListItems items;
  // Column 4 has to be a positive number for a field to be listed; column 2 gives its name and
  // column 0 its id.
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r)
      if (text::LeadingInt(grid->Cell(r, 4)) > 0)
        items.push_back({grid->CellString(r, 2), text::LeadingInt(grid->Cell(r, 0))});
  return items;
}

bool HasTableId(const std::string& cell) {
  return !cell.empty() && cell != "-1";
}

}  // namespace

bool FitsLayoutCell(std::string_view text) {
  // Tab and semicolon separate the cells and rows of the stored layout, so a text holding either
  // would shift the cells when read back.
  return text.find_first_of("\t;") == std::string_view::npos;
}

const std::vector<GridColumn>& QueryDesignerModel::HeadColumns() {
  // The column positions are used as plain numbers across this class: 6 and 7 are the source table
  // and its field, 10 and 11 their ids, 12 the formula. Width 0 hides a column. Inserting a column
  // in the middle would shift them and no longer match stored rows.
  static const std::vector<GridColumn> columns = {{" ", 300, Left},
                                                  {"序号", 600, Center},
                                                  {"字段名称", 2100, Center},
                                                  {"字段属性", 1500, Center},
                                                  {"宽度", 750, Right},
                                                  {"位置", 1500, Center},
                                                  {"数据来源表名", 1500, Left},
                                                  {"列称", 1500, Left},
                                                  {"是否合计", 1200, Center},
                                                  {"是否有千位符", 1200, Center},
                                                  {"t_id", 0, Left},
                                                  {"l_id", 0, Left},
                                                  {"计算列", 1200, Left},
                                                  {"派生列", 0, Center},
                                                  {"是否显示树", 0, Center}};
  return columns;
}

const std::vector<GridColumn>& QueryDesignerModel::ItemColumns(QueryDesignKind kind) {
  static const std::vector<GridColumn> tree = {{" ", 300, Left},
                                               {"序号", 600, Center},
                                               {"计算列的行号", 1500, Center},
                                               {"加减项", 1500, Center},
                                               {"数据来源表名", 1500, Right},
                                               {"列称", 1500, Center},
                                               {"与树的关联列", 1500, Left},
                                               {"树的关联列", 1500, Left},
                                               {"t_id", 0, Left},
                                               {"l_billsumid", 0, Left},
                                               {"l_billtreeid", 0, Left},
                                               {"l_treeid", 0, Left},
                                               {"是前期数", 1200, Center},
                                               {"双重条件", 1500, Center},
                                               {"l_id", 0, Center},
                                               {"单据三重条件", 1500, Center},
                                               {"l_id", 0, Center}};
  static const std::vector<GridColumn> ledger = {{" ", 300, Left},
                                                 {"序号", 600, Center},
                                                 {"计算列的行号", 1500, Center},
                                                 {"加减项", 1500, Center},
                                                 {"数据来源表名", 1500, Right},
                                                 {"列称", 1500, Center},
                                                 {"双重条件", 1500, Left},
                                                 {"t_id", 0, Left},
                                                 {"l_billsumid", 0, Center},
                                                 {"l_id", 0, Center}};
  return kind == QueryDesignKind::Ledger ? ledger : tree;
}

QueryDesignerModel::QueryDesignerModel(QueryDesignKind kind)
    : FieldDesignerModel(kind == QueryDesignKind::Ledger          ? "明细账"
                         : kind == QueryDesignKind::EasyTreeQuery ? "不带明细的树查询"
                                                                  : "树查询",
                         "创   建(&J)"),
      Kind(kind),
      HeadGrid(HeadColumns()),
      CalcGrid(ItemColumns(kind)) {
  // The lists come first, because LoadForModifyMode can load a definition whose module and tree
  // are looked up in them.
  FillModuleCombo();
  FillTreeCombo();
  InitHeadGrid();
  ActiveGrid = 1;
  LoadForModifyMode();
}

int32_t QueryDesignerModel::DefinitionKind() const {
  switch (Kind) {
    case QueryDesignKind::TreeQuery:
      return 8;
    case QueryDesignKind::EasyTreeQuery:
      return 9;
    case QueryDesignKind::Ledger:
      return kLedgerKind;
  }
  return 0;
}

std::string_view QueryDesignerModel::ServerFailureText() const {
  return Kind == QueryDesignKind::TreeQuery ? "创建中间层组件失败" : "创建中间层失败!";
}

DesignGrid& QueryDesignerModel::Grid(int index) {
  return index == 2 ? CalcGrid : HeadGrid;
}

int QueryDesignerModel::FillModuleCombo() {
  return FillModules(ServerFailureText()) == ModuleGroups::Answer::Groups ? 1 : 0;
}

void QueryDesignerModel::FillTreeCombo() {
  // A tree query without detail runs over a simple tree; the others name a tree with detail.
  std::optional<ListItems> trees =
      TitledTables(Kind == QueryDesignKind::EasyTreeQuery ? 7 : 2, ServerFailureText());
  // After a failed call the list is empty and not the old one, and the choice is dropped with it,
  // as an old index might point at another tree.
  trees_ = trees ? std::move(*trees) : ListItems{};
  treeSelected_ = -1;
}

std::string QueryDesignerModel::TreeName() const {
  return treeSelected_ < 0 ? std::string() : trees_[static_cast<size_t>(treeSelected_)].text;
}

void QueryDesignerModel::ChooseTree(int index) {
  treeSelected_ = index >= 0 && index < static_cast<int>(trees_.size()) ? index : -1;
  TreeTableID = treeSelected_ < 0 ? 0 : trees_[static_cast<size_t>(treeSelected_)].data;
  // The condition is a field of the old tree's detail, so it is dropped before the list is filled
  // for the new one.
  DoubleConditionFieldID = 0;
  FillDoubleConditionCombo();
}

void QueryDesignerModel::FillDoubleConditionCombo() {
  conditions_.clear();
  conditionSelected_ = -1;
  // 0 means no tree was chosen and -1 that a loaded one was not found; both leave the list empty.
  // A tree's detail has the id after its head, so tree 40 reads the fields of 41.
  if (TreeTableID <= 0) return;
  if (std::optional<ListItems> fields = FieldPickItems(TreeTableID + 1))
    conditions_ = std::move(*fields);
}

void QueryDesignerModel::SelectDoubleCondition(int32_t field) {
  // The list is filled afresh first, as the index is looked up in it and ChooseDoubleCondition
  // takes the id back from that entry.
  FillDoubleConditionCombo();
  const auto found = std::find_if(conditions_.begin(), conditions_.end(),
                                  [&](const auto& item) { return item.data == field; });
  // A field the tree's detail no longer has is no choice, so confirming never sends it.
  ChooseDoubleCondition(
      field > 0 && found != conditions_.end() ? static_cast<int>(found - conditions_.begin()) : -1);
}

void QueryDesignerModel::ChooseDoubleCondition(int index) {
  conditionSelected_ = index >= 0 && index < static_cast<int>(conditions_.size()) ? index : -1;
  DoubleConditionFieldID =
      conditionSelected_ < 0 ? 0 : conditions_[static_cast<size_t>(conditionSelected_)].data;
}

void QueryDesignerModel::InitHeadGrid() {
  HeadGrid.CutToCaptionRow();
  CalcGrid.CutToCaptionRow();
  if (Kind != QueryDesignKind::Ledger) return;
  struct Preset {
    const char *name, *type, *width, *position, *flags;
  };
  // Appended in this order they take rows 1 to 7, which puts 增加 on row 5, the value of
  // kFirstFreeLedgerRow; reordering them breaks that link.
  static constexpr Preset kPresets[] = {
      {"年", "整数型", "60", "居中", ""},     {"月", "整数型", "60", "居中", ""},
      {"日", "整数型", "60", "居中", ""},     {"摘要", "字符型", "160", "居中", ""},
      {"增加", "浮点型", "100", "居右", "√"}, {"减少", "浮点型", "100", "居右", "√"},
      {"余额", "浮点型", "100", "居右", "√"}};
  int number = 1;
  // The ten values fill columns 0 to 9: source table and column stay empty, and the one flag
  // serves both the total and the thousands separator.
  for (const Preset& p : kPresets)
    HeadGrid.AppendRow({" ", std::to_string(number++), p.name, p.type, p.width, p.position, "", "",
                        p.flags, p.flags});
}

void QueryDesignerModel::ResetGridCursor() {
  editor_ = {};
  HeadGrid.SetCurrent(0, 0);
  CalcGrid.SetCurrent(0, 0);
}

// --- Loading ---

void QueryDesignerModel::LoadDefinition() {
  HeadGrid.CutToCaptionRow();
  CalcGrid.CutToCaptionRow();
  editor_ = {};
  const std::optional<Variant> answer = AskServer<ITreeQuery>(
      "billcore.TreeQuery", [&](ITreeQuery& t) { return t.FillCreateGrid(CurTableID); },
      Failure(Kind == QueryDesignKind::TreeQuery ? "创建中间层组件失败!" : "创建中间层组件失败"),
      ReadFailed());
  // On failure both grids stay at their caption row and LoadedId is unchanged.
  if (!answer) return;
  const std::optional<PackedGrid> layout = PackedGrid::FromVariant(*answer);
  if (!layout) return;
  LoadedId = CurTableID;
  for (int r = 0; r < layout->Rows(); ++r) {
    OldTableName = layout->CellString(r, 1);
    SetName(OldTableName);
    ListItems modules;
    for (const std::string& m : Modules()) modules.push_back({m, 0});
    const int module = FindPrefixFrom(modules, layout->CellString(r, 2), 1);
    if (module >= 0) SetModuleText(Modules()[static_cast<size_t>(module)]);
    treeSelected_ = FindPrefixFrom(trees_, layout->CellString(r, 3), 1);
    TreeTableID = treeSelected_ < 0 ? -1 : trees_[static_cast<size_t>(treeSelected_)].data;
    // TreeTableID has to be set by now, because the condition list is filled from it.
    SelectDoubleCondition(text::LeadingInt(layout->Cell(r, 12)));
    for (GridRow& row : treequerysql::ReadDesignerGrid(layout->CellString(r, 4)))
      HeadGrid.AppendRow(std::move(row));
    for (GridRow& row : treequerysql::ReadDesignerGrid(layout->CellString(r, 5)))
      CalcGrid.AppendRow(std::move(row));
  }
}

// --- Rows ---

void QueryDesignerModel::OnDeleteColumn() {
  // The ledger keeps its fixed rows and at least 增加.
  if (Kind == QueryDesignKind::Ledger &&
      (HeadGrid.Rows() < 7 || HeadGrid.Row() < kFirstFreeLedgerRow))
    return;
  // Rows counts the caption row: at 7 a ledger has six fields, so one can go and the four fixed
  // rows plus one free row remain.
  OnDeleteRow(1);
}

void QueryDesignerModel::OnDeleteItem() {
  // With the caption row current there is no item to delete.
  if (CalcGrid.Row() < 1) return;
  OnDeleteRow(2);
}

bool QueryDesignerModel::ItemsComplete() {
  // Only the last row is checked, as OnAddItem appends below it; without items there is nothing to
  // miss.
  const int last = CalcGrid.Rows() - 1;
  if (last < 1) return true;
  int gap = 0;
  std::string text;
  if (CalcGrid.Text(last, 2).empty()) {
    gap = 2;
    text = "计算列的行号不能为空!";
  } else if (CalcGrid.Text(last, 3).empty()) {
    gap = 3;
    text = Kind == QueryDesignKind::Ledger ? "加减项不能为空!" : "必须选择加减项!";
  }
  if (gap == 0) return true;
  Tell(text);
  MoveTo(2, last, gap);
  return false;
}

void QueryDesignerModel::OnAddItem() {
  if (EditingEnabled != 1 || !ItemsComplete()) return;
  editor_ = {};
  const int above = CalcGrid.Rows() - 1;
  // The caption row is row 0, so the index of the last row plus one is the new number: with two
  // items, above is 2 and the row becomes "3".
  GridRow row{" ", std::to_string(above + 1)};
  // The sign is taken over from the item above; the first item starts without one.
  if (above >= 1) row.insert(row.end(), {"", CalcGrid.Text(above, 3)});
  CalcGrid.AppendRow(std::move(row));
}

// --- Editors ---

KeyRules QueryDesignerModel::KeysOf(int grid) const {
  // Enter on 是否有千位符 goes over the hidden ids to 计算列; the computed items grow by 增加计算.
  if (grid == 1) return KeyRules{.enterSkipsFrom = 9};
  return KeyRules{.enterAppendsRow = false};
}

void QueryDesignerModel::OnEnter() {
  const bool head = ActiveGrid != 2;
  DesignGrid& g = head ? HeadGrid : CalcGrid;
  const int row = g.Row();
  const int col = g.Col();
  // The last cell a row is filled in, and the jumps over hidden columns.
  int rowEnd = 12;
  // Pairs of the column left and the column entered: 9 to 12 passes the hidden ids 10 and 11, and
  // for tree items 7 to 12 passes 8 to 11 and 13 to 15 passes 14.
  std::vector<std::pair<int, int>> jumps = {{9, 12}};
  if (!head) {
    rowEnd = Kind == QueryDesignKind::Ledger ? 6 : 15;
    jumps = Kind == QueryDesignKind::Ledger ? std::vector<std::pair<int, int>>{}
                                            : std::vector<std::pair<int, int>>{{7, 12}, {13, 15}};
  }
  // On the last cell the cursor goes to the start of the next row, or a new row is asked for when
  // this is the last one.
  if (row >= 1 && col == rowEnd) {
    if (row < g.Rows() - 1) return MoveTo(head ? 1 : 2, row + 1, 1);
    return head ? OnAddColumn() : OnAddItem();
  }
  for (const auto& [from, to] : jumps)
    if (row >= 1 && col == from) return MoveTo(head ? 1 : 2, row, to);
  OnKeyDown(GridKey::Enter);
}

void QueryDesignerModel::OpenListOf(int grid, std::optional<ListItems> items, int startAfter) {
  if (!items) {
    editor_ = {};
    return;
  }
  const DesignGrid& g = Grid(grid);
  // An entry that begins with the cell's present text is preselected, so the list opens on the
  // present choice.
  const int selected = FindPrefixFrom(*items, g.Text(g.Row(), g.Col()), startAfter);
  OpenList(grid, std::move(*items), selected);
}

void QueryDesignerModel::OpenCellEditor(int grid) {
  const DesignGrid& g = Grid(grid);
  // A ledger's rows 1 to 4 are fixed, so its head editing starts at row 5; its item grid starts at
  // row 1 like the others.
  const int firstRow = grid == 1 && Kind == QueryDesignKind::Ledger ? kFirstFreeLedgerRow : 1;
  if (EditingEnabled != 1 || g.Row() < firstRow) {
    editor_ = {};
    return;
  }
  if (grid == 2) return OpenItemEditor();
  if (OpenBasicFieldEditor(1)) return;
  if (HeadGrid.Col() == 6) {
    if (Kind == QueryDesignKind::EasyTreeQuery) {
      BusyScope busy;
      return OpenListOf(1, TitledTables(7, "创建中间层组件失败"), 0);
    }
    return OpenTablePick(1, 3, true, false);
  }
  // The field list depends on the table in column 6, whose id stands in column 10.
  if (HeadGrid.Col() == 7) return OpenFieldPick(1, 10, 6, false);
  editor_ = {};
}

void QueryDesignerModel::OpenItemEditor() {
  const ItemCells& c = Kind == QueryDesignKind::Ledger ? kLedgerItem : kTreeItem;
  const int row = CalcGrid.Row();
  const int col = CalcGrid.Col();
  const std::string& table = CalcGrid.Text(row, c.tableId);
  BusyScope busy;
  if (col == 2) return OpenEdit(2);
  if (col == 3)
    return OpenList(2, SignWords(), FindPrefixFrom(SignWords(), CalcGrid.Text(row, 3), 1));
  if (col == c.table) return OpenListOf(2, SourceTables(), 0);
  // Lists of the source table's fields and of its bill's head fields need the table first.
  const bool billHeadList =
      col == c.condition || (col == c.link && Kind == QueryDesignKind::EasyTreeQuery);
  if (col == c.field || col == c.link || col == c.third || billHeadList) {
    if (!HasTableId(table)) {
      editor_ = {};
      Tell("请先选择表!");
      // The field lists lead back to the table; the head-field lists leave the cell as it is.
      if (col == c.field || (col == c.link && !billHeadList)) MoveTo(2, row, c.table);
      return;
    }
    const int32_t id = text::LeadingInt(table);
    // A bill's head has the id before its detail: with detail 41 in the id cell the head fields of
    // 40 are listed.
    if (billHeadList) return OpenListOf(2, SourcedHeadFields(id - 1), 0);
    return OpenListOf(2, FieldPickItems(id), 0);
  }
  if (col == c.treeField) {
    // A simple tree has its fields under its own id, while the other kinds take them from the
    // detail one id higher.
    const int32_t tree = Kind == QueryDesignKind::EasyTreeQuery ? TreeTableID : TreeTableID + 1;
    return OpenListOf(2, FieldPickItems(tree), 0);
  }
  editor_ = {};
}

void QueryDesignerModel::CommitCell(int grid, GridRow& row, int col, const std::string& text,
                                    int itemData) {
  // The stored layout could not carry the text: the cell keeps what it held.
  if (!FitsLayoutCell(text)) {
    Tell(kLayoutCellRefusal);
    return;
  }
  // A negative itemData means no list entry was behind the text, so the id cell is emptied and
  // keeps no id of an earlier choice.
  const std::string id = itemData >= 0 ? std::to_string(itemData) : std::string();
  if (grid == 1) {
    // A refusal by CommitPlain returns before the ids are touched, so no id changes for a text
    // that was not taken.
    if (!CommitPlain(row, col, text)) return;
    if (col == 6) {
      row[10] = id;
      row[7].clear();
      row[11].clear();
    } else if (col == 7) {
      row[11] = id;
    }
    return;
  }
  const ItemCells& c = Kind == QueryDesignKind::Ledger ? kLedgerItem : kTreeItem;
  if (!CommitPlain(row, col, text)) return;
  // Field and link were picked for the former table and are emptied with their ids; a ledger has
  // no link, so its -1 entries are passed over.
  if (col == c.table) {
    row[static_cast<size_t>(c.tableId)] = id;
    for (int cleared : {c.field, c.fieldId, c.link, c.linkId})
      if (cleared >= 0) row[static_cast<size_t>(cleared)].clear();
    return;
  }
  const std::pair<int, int> idOf[] = {{c.field, c.fieldId},
                                      {c.link, c.linkId},
                                      {c.treeField, c.treeFieldId},
                                      {c.condition, c.conditionId},
                                      {c.third, c.thirdId}};
  // The test for a negative column keeps the -1 pairs of a ledger from being used as an index.
  for (const auto& [named, idColumn] : idOf)
    if (named >= 0 && col == named) row[static_cast<size_t>(idColumn)] = id;
}

void QueryDesignerModel::ToggleFlagCell(int grid) {
  // The ledger's flags keep their presets.
  if (grid != 1 || Kind == QueryDesignKind::Ledger) return;
  const int row = HeadGrid.Row();
  const int col = HeadGrid.Col();
  if (row < 1) return;
  const std::string& cell = HeadGrid.Text(row, col);
  // Columns 8, 9 and 14 are plain ticks; a cell holding any other text is left alone.
  if (col == 8 || col == 9 || col == 14) {
    if (cell.empty() || cell == "√") HeadGrid.SetText(row, col, ToggleTick(cell));
  } else if (col == 13) {
    if (cell.empty() || cell == "√" || cell == "主") HeadGrid.SetText(row, col, CycleDerive(cell));
  }
}

void QueryDesignerModel::OnCalcGridDblClick() {
  if (Kind == QueryDesignKind::Ledger) return;
  const int row = CalcGrid.Row();
  if (row < 1 || CalcGrid.Col() != kTreeItem.period) return;
  const std::string& cell = CalcGrid.Text(row, kTreeItem.period);
  // Each double click steps from empty to √, to √√ and back to empty; other text stays as it is.
  const std::string next = cell.empty() ? "√" : cell == "√" ? "√√" : cell == "√√" ? "" : cell;
  CalcGrid.SetText(row, kTreeItem.period, next);
}

// --- Formulas ---

bool QueryDesignerModel::WantsFormulaEditor() const {
  return HeadGrid.Row() >= 1 && HeadGrid.Col() == 12;
}

std::string QueryDesignerModel::FormulaFieldList() const {
  return FormulaFieldListText(HeadGrid.DataRows());
}

// The fields are not used: whether a formula can be written is decided by parsing it, not by
// looking its numbers up.
bool QueryDesignerModel::FormulaWritable(std::string_view formula,
                                         const std::vector<FormulaField>&) {
  if (formula.empty()) return true;
  if (!FitsLayoutCell(formula)) return false;
  try {
    // Called only for its exception; the result is thrown away.
    treequerysql::NonZeroFilter(formula);
    return true;
  } catch (const treequerysql::FormulaError&) {
    return false;
  }
}

bool QueryDesignerModel::SetFormula(const std::string& formula) {
  // The formula goes to the row current at this moment, so the cursor must still stand on it when
  // the editor returns.
  const int row = HeadGrid.Row();
  if (row < 1) return false;
  if (!FormulaWritable(formula, {})) {
    Tell(kFormulaRefusal);
    return false;
  }
  HeadGrid.SetText(row, 12, formula);
  return true;
}

// --- Edits and confirmation ---

void QueryDesignerModel::EmptyForNew() {
  InitHeadGrid();
}

void QueryDesignerModel::EditingStopped(bool clearForm) {
  if (!clearForm) return;
  InitHeadGrid();
  if (!Modules().empty()) SetModuleText(Modules().front());
  // The tree, its id and the condition go together, since one left behind would be sent by Design
  // with the next definition.
  treeSelected_ = -1;
  TreeTableID = 0;
  DoubleConditionFieldID = 0;
  conditions_.clear();
  conditionSelected_ = -1;
}

bool QueryDesignerModel::GridsComplete() {
  if (Kind == QueryDesignKind::Ledger && HeadGrid.Rows() <= 1) {
    Tell("请增加基本表列!");
    return false;
  }
  return LastRowComplete(1) && ItemsComplete();
}

bool QueryDesignerModel::TextsFit() {
  for (int grid : {1, 2}) {
    const DesignGrid& g = Grid(grid);
    // The caption row and the marker column 0 are skipped; the hidden id cells are checked too, as
    // they are stored with the rest.
    for (int r = 1; r < g.Rows(); ++r)
      for (int c = 1; c < g.Cols(); ++c)
        if (!FitsLayoutCell(g.Text(r, c))) {
          Tell(kLayoutCellRefusal);
          MoveTo(grid, r, c);
          return false;
        }
  }
  return NameFits("");
}

treequerysql::TreeQueryDesign QueryDesignerModel::Design() const {
  return {HeadGrid.DataRows(), CalcGrid.DataRows(), TreeTableID, DoubleConditionFieldID,
          TreeName()};
}

std::string QueryDesignerModel::LedgerItemsText() const {
  std::string text;
  for (int r = 1; r < CalcGrid.Rows(); ++r) {
    // Any word other than 加项 counts as a subtraction.
    const char* sign = CalcGrid.Text(r, 3) == "加项" ? "1" : "-1";
    // An item numbered 1 for row 5, added, with table 12, field 30 and condition 44 becomes 1, 5,
    // 1, 12, 30, 44, each followed by a tab, and the row is closed by a semicolon. A subtracted
    // one carries -1 in third place.
    text += CalcGrid.Text(r, 1) + "\t" + CalcGrid.Text(r, 2) + "\t" + sign + "\t" +
            CalcGrid.Text(r, 7) + "\t" + CalcGrid.Text(r, 8) + "\t" + CalcGrid.Text(r, 9) + "\t;";
  }
  return text;
}

// The first item with a condition id speaks for the whole ledger; 0 is sent when none has one.
int32_t QueryDesignerModel::LedgerSourceId() const {
  for (int r = 1; r < CalcGrid.Rows(); ++r)
    if (const int32_t id = text::LeadingInt(CalcGrid.Text(r, 9)); id > 0) return id;
  return 0;
}

// The ask handed in is not used; 0 as alterId asks for a new definition on both paths.
bool QueryDesignerModel::SendDefinition(const ServerAsk<ICreateTable>&) {
  return Kind == QueryDesignKind::Ledger ? SendLedger(0) : SendTreeQuery(0);
}

bool QueryDesignerModel::SendTreeQuery(int32_t alterId) {
  const treequerysql::TreeQueryDesign design = Design();
  // A division, or columns multiplied together, needs the generator that computes every column
  // on the items first.
  const TreeQueryGenerator generator =
      Kind == QueryDesignKind::EasyTreeQuery  ? TreeQueryGenerator::WithoutDetail
      : treequerysql::ComputesOnItems(design) ? TreeQueryGenerator::WithDetail
                                              : TreeQueryGenerator::WithDetailPlain;
  // Only 1 counts as success; every other result is passed on as a failure.
  return ConfirmTreeQuery(design, Name(), ModuleText(), generator, alterId) == 1;
}

// Alters an existing ledger in one call, but makes a new one in three steps: create it, find its
// id by name, save the layout under that id.
bool QueryDesignerModel::SendLedger(int32_t alterId) {
  // Every object is made before anything is stored.
  const ServerAsk<IAccountDetail> ledger("billcore.AccountDetail", Failure("创建中间层组件失败"));
  if (alterId > 0) {
    // The ledger keeps its id, and with it its rights, print settings and column widths; its
    // layout is stored in the same call.
    return ledger([&](IAccountDetail& a) {
      a.AlterDetail(alterId, Name(), treequerysql::TreeQueryDefinitionText(Design()),
                    CalcGrid.Rows() - 1, LedgerItemsText(), ModuleText(), LedgerSourceId(),
                    TreeName(), treequerysql::DesignerGridText(HeadGrid.DataRows()),
                    treequerysql::DesignerGridText(CalcGrid.DataRows()));
    });
  }
  const ServerAsk<ITreeQuery> layouts("billcore.TreeQuery", Failure("创建中间层组件失败"));
  const ServerAsk<IDeleteTable> deleter("billcore.DeleteTable", Failure("创建中间层组件失败"));
  // An ask that could not be made stops the work here, before CreateDetail has stored anything.
  if (!ledger || !layouts || !deleter) return false;
  const bool created = ledger([&](IAccountDetail& a) {
    a.CreateDetail(Name(), treequerysql::TreeQueryDefinitionText(Design()), kLedgerKind,
                   CalcGrid.Rows() - 1, LedgerItemsText(), ModuleText(), LedgerSourceId());
  });
  if (!created) return false;
  // The layout goes under the id the new ledger took: the newest ledger bearing its name.
  const auto named = DefinitionsNamed(Name(), "创建中间层组件失败");
  if (!named) return false;
  // Other definitions may bear the name, so only ledgers count and the highest id wins: of ledgers
  // 12 and 40 it is 40.
  int32_t id = 0;
  for (const DefinitionRef& ref : *named)
    if (ref.kind == kLedgerKind) id = std::max(id, ref.id);
  if (id > 0) {
    const bool saved = layouts([&](ITreeQuery& t) {
      t.SaveData(Name(), ModuleText(), TreeName(),
                 treequerysql::DesignerGridText(HeadGrid.DataRows()),
                 treequerysql::DesignerGridText(CalcGrid.DataRows()), id);
    });
    if (saved) return true;
    // A ledger whose layout is lost could not be modified: it goes again.
    deleter([&](IDeleteTable& d) { d.DelTable(id, kLedgerKind, Name()); });
  }
  return false;
}

// Without an agreed answer it stores nothing and returns an empty list of losses, so there is
// nothing to ask about; with one it alters LoadedId in place. No value means the sending failed.
std::optional<Variant> QueryDesignerModel::SendModification(const AgreedAnswer& agreed) {
  const Variant nothingLost = PackedGridWriter(3).Finish();
  if (agreed && !(Kind == QueryDesignKind::Ledger ? SendLedger(LoadedId) : SendTreeQuery(LoadedId)))
    return std::nullopt;
  return nothingLost;
}

}  // namespace koval::designer
