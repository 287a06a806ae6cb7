/*
 * Holds the rules of the tree designer: two field grids are loaded from a stored definition,
 * edited cell by cell, checked and turned into texts for the creator. Grid number 2 is the detail,
 * and every other number resolves to the main grid. LoadedKind decides whether a detail is loaded,
 * but the kind that is sent depends on whether the detail grid has data rows at that moment.
 */
#include "designer/shell/CreateTreeTableModel.h"

#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/billcore/ICreateTable.h"

namespace koval::designer {

const std::vector<GridColumn>& CreateTreeTableModel::DetailColumns() {
  using enum ColumnAlign;
  // Built once, on first use, from a copy of the basic columns. The added ones are addressed below
  // by fixed numbers, 6 for 数据来源表名 up to 10 for 树显示列, so a change in the number of basic columns
  // shifts them all.
  static const std::vector<GridColumn> columns = [] {
    std::vector<GridColumn> all = FieldColumns();
    all.insert(all.end(), {{"数据来源表名", 1500, Left},
                           {"列称", 1500, Left},
                           {"t_id", 0, Left},
                           {"l_id", 0, Left},
                           {"树显示列", 900, Center}});
    return all;
  }();
  return columns;
}

CreateTreeTableModel::CreateTreeTableModel()
    : FieldDesignerModel("树", "创   建(&J)"),
      MainGrid(FieldColumns()),
      DetailGrid(DetailColumns()) {
  FillModuleCombo();
  ActiveGrid = 0;
  LoadForModifyMode();
}

DesignGrid& CreateTreeTableModel::Grid(int index) {
  return index == 2 ? DetailGrid : MainGrid;
}

int CreateTreeTableModel::FillModuleCombo() {
  return FillModules("创建中间层组件失败") == ModuleGroups::Answer::Groups ? 1 : 0;
}

void CreateTreeTableModel::LoadDefinition() {
  // Kept apart from CurTableID, which a double click in a definition tree changes, because
  // SendModification must name the definition that was loaded.
  LoadedId = CurTableID;
  const std::optional<PackedGrid> head = LoadFieldRows(1, CurTableID, &BasicRowFromGridHead);
  if (!head) return;
  if (head->Rows() > 0) {
    // Name and kind come from the last row; an answer without rows leaves both as they were.
    // LoadedKind has to be set before LoadDetail, which tests it.
    const int last = head->Rows() - 1;
    OldTableName = head->CellString(last, 10);
    SetName(OldTableName);
    LoadedKind = text::LeadingInt(head->Cell(last, 2));
  }
  LoadModuleName(CurTableID);
  LoadDetail();
}

void CreateTreeTableModel::LoadDetail() {
  if (LoadedKind != 2) {
    DetailGrid.CutToCaptionRow();
    return;
  }
  // The detail is read under the id after the tree's own: for a tree with id 40 that is 41.
  const std::optional<PackedGrid> head =
      LoadFieldRows(2, CurTableID + 1, &TreeDetailRowFromGridHead);
  for (int r = 0; head && r < head->Rows(); ++r) LoadedKind = text::LeadingInt(head->Cell(r, 2));
}

KeyRules CreateTreeTableModel::KeysOf(int grid) const {
  // Enter on 列称 goes over t_id and l_id to 树显示列.
  return grid == 2 ? KeyRules{.enterSkipsFrom = 7} : KeyRules{};
}

void CreateTreeTableModel::OpenCellEditor(int grid) {
  if (EditingEnabled != 1 || Grid(grid).Row() < 1) {
    editor_ = {};
    return;
  }
  // The basic editor is tried first, and only cells it does not take reach the two lookup picks of
  // the detail grid. Whatever remains clears editor_, so no editor from an earlier cell stays
  // open.
  if (OpenBasicFieldEditor(grid)) return;
  if (grid == 2 && DetailGrid.Col() == 6) return OpenTablePick(2, 2, false, false);
  if (grid == 2 && DetailGrid.Col() == 7) return OpenFieldPick(2, 8, 6, false);
  editor_ = {};
}

void CreateTreeTableModel::CommitCell(int grid, GridRow& row, int col, const std::string& text,
                                      int itemData) {
  if (grid == 1) {
    if (col >= 2 && col <= 5) CommitPlain(row, col, text);
    return;
  }
  // The detail grid also accepts its lookup columns 6 and 7. Marker and row number (0 and 1) are
  // refused in both grids, and 树显示列 changes through ToggleFlagCell instead.
  if (col >= 2 && col <= 7) CommitTreeDetail(row, col, text, itemData);
}

void CreateTreeTableModel::ToggleFlagCell(int grid) {
  const int row = DetailGrid.Row();
  if (grid == 2 && row > 0 && DetailGrid.Col() == 10)
    DetailGrid.SetText(row, 10, ToggleTick(DetailGrid.Text(row, 10)));
}

void CreateTreeTableModel::EmptyForNew() {
  if (!Modules().empty()) SetModuleText(Modules().front());
  MainGrid.CutToCaptionRow();
  DetailGrid.CutToCaptionRow();
}

void CreateTreeTableModel::EditingStopped(bool clearForm) {
  if (!clearForm) return;
  MainGrid.CutToCaptionRow();
  DetailGrid.CutToCaptionRow();
}

bool CreateTreeTableModel::GridsComplete() {
  // Rows() counts the caption row, so 1 means that there are no fields yet.
  if (MainGrid.Rows() <= 1) {
    Tell("请增加基本表列!");
    return false;
  }
  return LastRowComplete(1) && LastRowComplete(2);
}

bool CreateTreeTableModel::TextsFit() {
  // The suffix 明细 counts against the name only when there are detail rows, so adding the first one
  // can make a name too long that fitted before.
  const bool withDetail = DetailGrid.Rows() > 1;
  return NameFits(withDetail ? "明细" : "") && CellsFit(1, {2, 3, 4, 5}, 2, "l_") &&
         CellsFit(2, {2, 3, 4, 5, 8, 9}, 2, "l_");
}

bool CreateTreeTableModel::SendDefinition(const client::ServerAsk<ICreateTable>& creator) {
  const bool withDetail = DetailGrid.Rows() > 1;
  return creator([&](ICreateTable& c) {
    // The count leaves out the caption row: a main grid of 4 rows sends 3. Without detail rows the
    // kind is 7 and the detail text is empty.
    c.CreateNewTable(Name(), BasicFieldText(MainGrid.DataRows()), withDetail ? 2 : 7,
                     MainGrid.Rows() - 1, withDetail ? TreeFieldText(DetailGrid.DataRows()) : "",
                     ModuleText());
  });
}

std::optional<Variant> CreateTreeTableModel::SendModification(const AgreedAnswer& agreed) {
  const bool withDetail = DetailGrid.Rows() > 1;
  return CallCreator([&](ICreateTable& creator) {
    // Sends the same texts as SendDefinition, addressed to LoadedId, together with the row ids of
    // the grids. The last two arguments are 1 and the agreed answer, or 0 and an empty Variant
    // when there is none.
    return creator.ModifyTable(LoadedId, Name(), BasicFieldText(MainGrid.DataRows()),
                               withDetail ? 2 : 7, MainGrid.Rows() - 1,
                               withDetail ? TreeFieldText(DetailGrid.DataRows()) : "", ModuleText(),
                               RowIdList(MainGrid), withDetail ? RowIdList(DetailGrid) : "",
                               agreed ? 1 : 0, agreed.value_or(Variant()));
  });
}

}  // namespace koval::designer
