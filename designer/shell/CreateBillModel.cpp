/*
 * Edits a bill type in two grids and sends their data rows to the server as text. The constructor
 * lays out both grids and fills the module list, and goes on to LoadForModifyMode only when that
 * succeeded. After that the work goes cell by cell: OpenCellEditor chooses an editor by grid and
 * column, and CommitCell passes the result to the row. Editors, checks and loading address cells
 * by column number, so they all depend on the order of kHeadColumns and kDetailColumns.
 */
#include "designer/shell/CreateBillModel.h"

#include "client/widgets/ServerAsk.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/billcore/ICreateTable.h"
#include "server/bills/IBillTable.h"

namespace koval::designer {
namespace {

using enum ColumnAlign;

// Indexes start at 0: 控件属性 is 4, 数据来源表名 5, t_id 7, l_id 8 and 是否允许为空 9. Moving a column means
// changing these numbers in the editors and in TextsFit.
const std::vector<GridColumn> kHeadColumns = {
    {" ", 300, Center},         {"是否启用", 900, Center},
    {"位置", 1200, Center},     {"单据控件名称", 2100, Center},
    {"控件属性", 1200, Center}, {"数据来源表名", 1500, Center},
    {"列称", 1500, Left},       {"t_id", 0, Left},
    {"l_id", 0, Left},          {"是否允许为空", 1200, Center},
};

// Here 字段属性 is 3, 数据来源表名 6, t_id 10, l_id 11, 计算列 12 and 派生列 13. The header's WantsFormulaEditor
// and ReferencesTo use 12 as well.
const std::vector<GridColumn> kDetailColumns = {
    {" ", 300, Left},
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
    {"派生列", 1200, Center},
    {"是否显示树", 1200, Center},
    {"是否允许为空", 1200, Center},
    {"是否改变", 1200, Center},
    {"是否折扣列", 1200, Center},
};

const ListItems& ControlWords() {
  static const ListItems words = ItemsOf({"编辑框", "日期", "数字", "组合框"});
  return words;
}

}  // namespace

CreateBillModel::CreateBillModel(std::function<void()> endWaiting)
    : FieldDesignerModel("单据", "创建单据(&J)"),
      HeadGrid(kHeadColumns),
      DetailGrid(kDetailColumns),
      endWaiting_(std::move(endWaiting)) {
  ActiveGrid = 1;
  InitHeadGrid();
  InitDetailGrid();
  // False also covers a title service that could not be made. The grids then keep the starting
  // rows set above and nothing is loaded.
  clientLoggedIn_ = FillModuleCombo() == 1;
  if (!clientLoggedIn_) return;
  LoadForModifyMode();
}

DesignGrid& CreateBillModel::Grid(int index) {
  return index == 2 ? DetailGrid : HeadGrid;
}

// Cutting to the caption first makes a repeated call harmless. Rows from 1 on then follow
// kHeadPositions, the order LoadHead relies on.
void CreateBillModel::InitHeadGrid() {
  HeadGrid.CutToCaptionRow();
  for (std::string_view position : kHeadPositions)
    HeadGrid.AppendRow({"", "", std::string(position)});
}

void CreateBillModel::InitDetailGrid() {
  DetailGrid.CutToCaptionRow();
  DetailGrid.AppendRow({"", "1"});
}

int CreateBillModel::FillModuleCombo() {
  // Cleared before asking, so a failed read leaves no names from an earlier fill.
  modules_.clear();
  const ModuleGroups groups = ReadModuleGroups("");
  if (groups.answer != ModuleGroups::Answer::Groups) {
    // The waiting program goes before the message.
    if (endWaiting_) endWaiting_();
    Tell(groups.answer == ModuleGroups::Answer::NoClient ? "请先登录Koval运行平台"
                                                         : "创建中间层失败!");
    return 0;
  }
  modules_ = groups.names;
  // An answer without names still counts as filled and returns 1; the module text then stays as it
  // was.
  if (!modules_.empty()) SetModuleText(modules_.front());
  return 1;
}

void CreateBillModel::EmptyForNew() {
  InitHeadGrid();
  DetailGrid.CutToCaptionRow();
}

void CreateBillModel::EditingStopped(bool clearForm) {
  if (!clearForm) return;
  DetailGrid.CutToCaptionRow();
  InitHeadGrid();
}

bool CreateBillModel::GridsComplete() {
  // Rows() counts the caption row, so 1 means an empty body; for the same reason Rows() - 1 is the
  // field count sent to the server.
  if (DetailGrid.Rows() <= 1) {
    Tell("请增加明细!");
    return false;
  }
  return LastRowComplete(2);
}

// The lists leave out the lookup's table and column names, 5 and 6 in the head and 6 and 7 in the
// body. The first check that fails stops the rest.
bool CreateBillModel::TextsFit() {
  return NameFits("明细") && CellsFit(1, {3, 4, 7, 8, 9}, 3, "ll_") &&
         CellsFit(2, {2, 3, 4, 5, 10, 11, 12, 15, 16, 17}, 2, "l_");
}

bool CreateBillModel::SendDefinition(const client::ServerAsk<ICreateTable>& creator) {
  return creator([&](ICreateTable& c) {
    c.CreateNewBill(Name(), BillHeadText(HeadGrid.DataRows()), 4, DetailGrid.Rows() - 1,
                    BillDetailText(DetailGrid.DataRows()), ModuleText(), "", "");
  });
}

// Sends what SendDefinition sends, plus LoadedId and the row ids of both grids. Without an agreed
// answer the last two arguments are 0 and an empty Variant, otherwise 1 and that answer.
std::optional<Variant> CreateBillModel::SendModification(const AgreedAnswer& agreed) {
  return CallCreator([&](ICreateTable& creator) {
    return creator.ModifyBill(LoadedId, Name(), BillHeadText(HeadGrid.DataRows()), 4,
                              DetailGrid.Rows() - 1, BillDetailText(DetailGrid.DataRows()),
                              ModuleText(), RowIdList(HeadGrid), RowIdList(DetailGrid),
                              agreed ? 1 : 0, agreed.value_or(Variant()));
  });
}

// --- Loading ---

void CreateBillModel::LoadDefinition() {
  LoadHead();
  LoadDetail();
}

void CreateBillModel::LoadHead() {
  // Set before the server is asked, so it names the current table even when the read fails and the
  // head shows only its blank starting rows.
  LoadedId = CurTableID;
  InitHeadGrid();
  const std::optional<Variant> answer = AskServer<IBillTable>(
      "billcore.BillTable", [&](IBillTable& b) { return b.BillHead(CurTableID); },
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning), ReadFailed());
  if (!answer) return;
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(*answer);
  // The answer keeps the order the rows were stored in: 上左, 上右, 下左, 下右.
  for (int r = 0; head && r < head->Rows() && r < 4; ++r) {
    // Row 0 is the caption, so stored row 0 goes to grid row 1. With two stored rows, grid rows 3
    // and 4 keep their starting text.
    HeadGrid.SetRowTexts(r + 1, BillHeadRowFromBillHead(*head, r, kHeadPositions[r]));
    HeadGrid.SetRowData(r + 1, text::LeadingInt(head->Cell(r, 0)));
  }
  LoadModuleName(CurTableID);
}

void CreateBillModel::LoadDetail() {
  // The body is stored under the id after the head's: for CurTableID 40 the rows of 41 are loaded.
  const std::optional<PackedGrid> head =
      LoadFieldRows(2, CurTableID + 1, &BillDetailRowFromGridHead);
  if (!head || head->Rows() == 0) return;
  // The name is taken from column 10 of the last row, index 2 of three. OldTableName keeps the
  // loaded name while the operator may edit the other.
  OldTableName = head->CellString(head->Rows() - 1, 10);
  SetName(OldTableName);
}

// --- Editors ---

KeyRules CreateBillModel::KeysOf(int grid) const {
  // Enter goes over the hidden t_id and l_id; it appends rows to the body only.
  if (grid == 1) return {.enterSkipsFrom = 6, .enterAppendsRow = false};
  // 9 is the last column before the hidden pair 10 and 11, as 6 is before 7 and 8 in the head.
  return {.enterSkipsFrom = 9, .enterAppendsRow = true};
}

void CreateBillModel::OpenCellEditor(int grid) {
  // The caption row and a form not open for editing get no editor, and one left from another cell
  // is dropped.
  if (Grid(grid).Row() < 1 || EditingEnabled != 1) {
    editor_ = {};
    return;
  }
  if (grid == 1)
    OpenHeadCellEditor();
  else
    OpenDetailCellEditor();
}

void CreateBillModel::OpenFixedList(int grid, const ListItems& items) {
  const DesignGrid& g = Grid(grid);
  // The list is already open on this cell; opening it again would reset the chosen entry to the
  // cell's stored text.
  if (editor_.kind == DesignEditor::Kind::List && editor_.grid == grid && editor_.row == g.Row() &&
      editor_.col == g.Col())
    return;
  OpenList(grid, items, FindExact(items, g.Text(g.Row(), g.Col())));
}

void CreateBillModel::OpenHeadCellEditor() {
  const int row = HeadGrid.Row();
  // A head control may look its values up only when it is a combo box or an edit box.
  const std::string& control = HeadGrid.Text(row, 4);
  const bool mayLookUp = control == "组合框" || control == "编辑框";
  switch (HeadGrid.Col()) {
    case 3:
      return OpenEdit(1);
    case 4:
      return OpenFixedList(1, ControlWords());
    case 5:
      // For 日期 and 数字 the break leads to the reset at the end, so the cell gets no editor.
      if (mayLookUp) return OpenTablePick(1, 7, false, true);
      break;
    case 6:
      if (mayLookUp) return OpenFieldPick(1, 7, 5, true);
      break;
    case 9:
      return OpenFixedList(1, ItemsOf({"允许为空", "不允许为空"}));
    default:
      break;
  }
  editor_ = {};
}

// Columns 8, 9, 13 and 14 have no editor because ToggleFlagCell changes them in place; 12 is
// filled through SetFormula.
void CreateBillModel::OpenDetailCellEditor() {
  switch (DetailGrid.Col()) {
    case 2:
    case 4:
      return OpenEdit(2);
    case 3:
      return OpenFixedList(2, TypeWords());
    case 5:
      return OpenFixedList(2, PositionWords());
    case 6:
      return OpenTablePick(2, 3, true, true);
    case 7:
      // 10 and 6 are the body's t_id and 数据来源表名, the counterparts of 7 and 5 in the head.
      return OpenFieldPick(2, 10, 6, true);
    case 15:
      return OpenFixedList(2, ItemsOf({"允许为空", "不允许为空"}));
    case 16:
      return OpenFixedList(2, ItemsOf({"跟着源改变", "不改变"}));
    case 17:
      return OpenFixedList(2, ItemsOf({"是", "否"}));
    default:
      editor_ = {};
      return;
  }
}

void CreateBillModel::CommitCell(int grid, GridRow& row, int col, const std::string& text,
                                 int itemData) {
  if (grid == 1)
    CommitBillHead(row, col, text, itemData);
  else
    CommitBillDetail(row, col, text, itemData);
}

void CreateBillModel::ToggleFlagCell(int grid) {
  DesignGrid& g = Grid(grid);
  const int row = g.Row(), col = g.Col();
  if (row < 1) return;
  const std::string& cell = g.Text(row, col);
  // The three conditions exclude one another, so at most one write happens and the cell's old text
  // is read before it.
  if (grid == 1 && col == 1) g.SetText(row, col, ToggleTick(cell));
  if (grid == 2 && (col == 8 || col == 9 || col == 14)) g.SetText(row, col, ToggleTick(cell));
  if (grid == 2 && col == 13) g.SetText(row, col, CycleDerive(cell));
}

// --- Formulas ---

std::string CreateBillModel::FormulaFieldList() const {
  return FormulaFieldListText(DetailGrid.DataRows());
}

// Writes to whatever cell is current, so the caller must have checked WantsFormulaEditor and the
// current cell must not have moved since.
void CreateBillModel::SetFormula(const std::string& formula) {
  DetailGrid.SetText(DetailGrid.Row(), DetailGrid.Col(), formula);
}

}  // namespace koval::designer
