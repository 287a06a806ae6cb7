// The bill designer's two grids: their layout, the in-place editors and what they commit, the
// flag cells, the formula editor and the loading of a stored bill type.
#include <QComboBox>

#include "client/shell/ServerObject.h"
#include "designer/shell/CreateBill.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/FormulaDlg.h"
#include "server/bills/IBillTable.h"

namespace koval::designer {
namespace {

using Align = FlexGrid::Align;

// The position in this table is the column number used by the switches below. Columns 7 and 8 have
// width 0: they carry the ids along with the row without showing them. Moving an entry means
// changing the editors, the commit and KeysOf too.
constexpr GridColumn kHeadColumns[] = {
    {" ", 300, Align::Center},         {"是否启用", 900, Align::Center},
    {"位置", 1200, Align::Center},     {"单据控件名称", 2100, Align::Center},
    {"控件属性", 1200, Align::Center}, {"数据来源表名", 1500, Align::Center},
    {"列称", 1500, Align::Left},       {"t_id", 0, Align::Left},
    {"l_id", 0, Align::Left},          {"是否允许为空", 1200, Align::Center},
};

// Numbered the same way: t_id and l_id are 10 and 11 here, the flag cells are 8, 9, 13 and 14, and
// the formula is in 12.
constexpr GridColumn kDetailColumns[] = {
    {" ", 300, Align::Left},
    {"序号", 600, Align::Center},
    {"字段名称", 2100, Align::Center},
    {"字段属性", 1500, Align::Center},
    {"宽度", 750, Align::Right},
    {"位置", 1500, Align::Center},
    {"数据来源表名", 1500, Align::Left},
    {"列称", 1500, Align::Left},
    {"是否合计", 1200, Align::Center},
    {"是否有千位符", 1200, Align::Center},
    {"t_id", 0, Align::Left},
    {"l_id", 0, Align::Left},
    {"计算列", 1200, Align::Left},
    {"派生列", 1200, Align::Center},
    {"是否显示树", 1200, Align::Center},
    {"是否允许为空", 1200, Align::Center},
    {"是否改变", 1200, Align::Center},
    {"是否折扣列", 1200, Align::Center},
};

// A head control may look its values up only when it is a combo box or an edit box.
bool MayLookUp(const FlexGrid& head, int row) {
  const QString control = head.TextMatrix(row, 4);
  return control == "组合框" || control == "编辑框";
}

}  // namespace

void CreateBill::InitHeadGrid() {
  // Four empty control rows at their positions.
  CutToCaptionRow(*HeadGrid);
  // Five rows are the caption row and the four controls, so grid row r takes its position from
  // kHeadPositions[r - 1].
  LayOutGrid(*HeadGrid, kHeadColumns, 5);
  HeadGrid->SetRedraw(false);
  for (int row = 1; row <= 4; ++row)
    HeadGrid->SetTextMatrix(
        row, 2, QString::fromUtf8(kHeadPositions[row - 1].data(), kHeadPositions[row - 1].size()));
  HeadGrid->SetRedraw(true);
}

// A fresh body is the caption row and one blank row, already numbered 1.
void CreateBill::InitDetailGrid() {
  LayOutGrid(*DetailGrid, kDetailColumns, 2);
  DetailGrid->SetTextMatrix(1, 1, "1");
}

// Numbers other than 1 and 2 give null, so the result needs a test.
FlexGrid* CreateBill::GridOf(int activeGrid) const {
  if (activeGrid == 1) return HeadGrid;
  if (activeGrid == 2) return DetailGrid;
  return nullptr;
}

// The skip starts at the last visible column before the hidden pair: 6 before 7 and 8 in the head,
// 9 before 10 and 11 in the body.
KeyRules CreateBill::KeysOf(int activeGrid) const {
  // Enter goes over the hidden t_id and l_id; it appends rows to the body only.
  if (activeGrid == 1) return {.enterSkipsFrom = 6, .enterAppendsRow = false};
  return {.enterSkipsFrom = 9, .enterAppendsRow = true};
}

void CreateBill::OpenCellEditor(FlexGrid* grid) {
  if (grid == HeadGrid)
    OpenHeadCellEditor();
  else
    OpenDetailCellEditor();
}

// For lists whose items stay the same: the entry equal to the cell's text is selected before the
// list is placed over the cell.
void CreateBill::OpenFixedList(FlexGrid* grid, QComboBox* list) {
  if (!BeginPlacing(list, grid)) return;
  const int row = grid->Row(), col = grid->Col();
  list->setCurrentIndex(FindExact(*list, grid->TextMatrix(row, col)));
  Editors->Place(list, grid, row, col);
}

// HeadPick and DetailPick serve several columns, so the entries of the last use are cleared first.
// Each entry carries its index as data: picking "不允许为空" commits that text with data 1.
void CreateBill::OpenChoiceList(FlexGrid* grid, QComboBox* list, const QStringList& choices) {
  if (!BeginPlacing(list, grid)) return;
  list->clear();
  for (int i = 0; i < choices.size(); ++i) list->addItem(choices[i], i);
  const int row = grid->Row(), col = grid->Col();
  list->setCurrentIndex(FindExact(*list, grid->TextMatrix(row, col)));
  Editors->Place(list, grid, row, col);
}

// A case that opens an editor returns at once. Those that break, such as a source column on a
// control that may not look up values, reach HideAll, so no editor stays open over another cell.
void CreateBill::OpenHeadCellEditor() {
  const int row = HeadGrid->Row();
  if (row < 1 || EditingEnabled != 1) {
    Editors->HideAll();
    return;
  }
  switch (HeadGrid->Col()) {
    case 3:
      if (!BeginPlacing(HeadEdit, HeadGrid)) return;
      HeadEdit->setMaxLength(200);
      HeadEdit->setText(HeadGrid->TextMatrix(row, 3));
      Editors->Place(HeadEdit, HeadGrid, row, 3);
      HeadEdit->selectAll();
      return;
    case 4:
      return OpenFixedList(HeadGrid, ControlList);
    case 5:
      if (MayLookUp(*HeadGrid, row)) return OpenTablePick(HeadGrid, HeadPick, 7, false, true);
      break;
    case 6:
      // 7 is the head's t_id column and 5 its source table name; the body's call passes 10 and 6
      // for the same two.
      if (MayLookUp(*HeadGrid, row)) return OpenFieldPick(HeadGrid, HeadPick, 7, 5, true);
      break;
    case 9:
      return OpenChoiceList(HeadGrid, HeadPick, {"允许为空", "不允许为空"});
    default:
      break;
  }
  Editors->HideAll();
}

// The flag columns and the formula column have no in-place editor. They fall to the default, which
// hides the open one, and are changed by a click or a double click instead.
void CreateBill::OpenDetailCellEditor() {
  const int row = DetailGrid->Row();
  if (row < 1 || EditingEnabled != 1) {
    Editors->HideAll();
    return;
  }
  switch (DetailGrid->Col()) {
    case 2:
    case 4:
      if (!BeginPlacing(DetailEdit, DetailGrid)) return;
      DetailEdit->setMaxLength(200);
      DetailEdit->setText(DetailGrid->TextMatrix(row, DetailGrid->Col()));
      Editors->Place(DetailEdit, DetailGrid, row, DetailGrid->Col());
      DetailEdit->selectAll();
      return;
    case 3:
      return OpenFixedList(DetailGrid, DetailTypeList);
    case 5:
      return OpenFixedList(DetailGrid, DetailPositionList);
    case 6:
      return OpenTablePick(DetailGrid, DetailPick, 3, true, true);
    case 7:
      return OpenFieldPick(DetailGrid, DetailPick, 10, 6, true);
    case 15:
      return OpenChoiceList(DetailGrid, DetailPick, {"允许为空", "不允许为空"});
    case 16:
      return OpenChoiceList(DetailGrid, DetailPick, {"跟着源改变", "不改变"});
    case 17:
      return OpenChoiceList(DetailGrid, DetailPick, {"是", "否"});
    default:
      Editors->HideAll();
      return;
  }
}

// False means that no cell of the head was being edited. True means the edit belonged here, even
// if the column takes no editor or CommitBillHead turned the value down.
bool CreateBill::CommitHeadCell() {
  int row = 0, col = 0;
  if (Editors->grid() != HeadGrid || !EditedCell(row, col)) return false;
  std::string text;
  // Stays -1 for typed text and the fixed control list; only the pick list supplies item data.
  int data = -1;
  switch (col) {
    case 3:
      text = HeadEdit->text().toStdString();
      break;
    case 4:
      text = ControlList->currentText().toStdString();
      break;
    case 5:
    case 6:
    case 9:
      text = HeadPick->currentText().toStdString();
      data = SelectedItemData(*HeadPick);
      break;
    default:
      return true;
  }
  // The commit works on a copy of the whole row, since one choice can concern other cells of it.
  // The grid is written only when the commit succeeds.
  GridRow texts = RowTexts(*HeadGrid, row);
  if (CommitBillHead(texts, col, text, data)) SetRowTexts(*HeadGrid, row, texts);
  return true;
}

// The body's counterpart of CommitHeadCell, with the same meaning of the result and of data -1.
bool CreateBill::CommitDetailCell() {
  int row = 0, col = 0;
  if (Editors->grid() != DetailGrid || !EditedCell(row, col)) return false;
  std::string text;
  int data = -1;
  switch (col) {
    case 2:
    case 4:
      text = DetailEdit->text().toStdString();
      break;
    case 3:
      text = DetailTypeList->currentText().toStdString();
      break;
    case 5:
      text = DetailPositionList->currentText().toStdString();
      break;
    case 6:
    case 7:
    case 15:
    case 16:
    case 17:
      text = DetailPick->currentText().toStdString();
      data = SelectedItemData(*DetailPick);
      break;
    default:
      return true;
  }
  GridRow texts = RowTexts(*DetailGrid, row);
  if (CommitBillDetail(texts, col, text, data)) SetRowTexts(*DetailGrid, row, texts);
  return true;
}

// A control that is not one of the three head editors is taken to belong to the body.
bool CreateBill::CommitCell(QWidget* control) {
  const bool head = control == HeadEdit || control == ControlList || control == HeadPick;
  return head ? CommitHeadCell() : CommitDetailCell();
}

// A click in column 1 flips the tick at once, without an editor; row 0 is the caption and is left
// alone. The cell-changed handler runs last, whether or not a tick was flipped.
void CreateBill::OnHeadClick() {
  ActiveGrid = 1;
  const int row = HeadGrid->Row();
  if (row > 0 && HeadGrid->Col() == 1)
    HeadGrid->SetTextMatrix(
        row, 1, QString::fromStdString(ToggleTick(HeadGrid->TextMatrix(row, 1).toStdString())));
  OnHeadCellChanged();
}

// Columns 8, 9 and 14 flip a tick, while 13 (派生列) steps through its values with CycleDerive. A
// click in any other column only makes the body active and runs the cell-changed handler.
void CreateBill::ToggleFlag() {
  ActiveGrid = 2;
  const int row = DetailGrid->Row(), col = DetailGrid->Col();
  if (row > 0 && (col == 8 || col == 9 || col == 13 || col == 14)) {
    const std::string cell = DetailGrid->TextMatrix(row, col).toStdString();
    DetailGrid->SetTextMatrix(
        row, col, QString::fromStdString(col == 13 ? CycleDerive(cell) : ToggleTick(cell)));
  }
  OnDetailCellChanged();
}

void CreateBill::OnDetailDblClick() {
  if (DetailGrid->Row() >= 1 && DetailGrid->Col() == 12) EditFormula();
}

void CreateBill::EditFormula() {
  FormulaDlg formula(this);
  // FieldList works both ways: it brings the body's rows in as text and holds the formula once the
  // dialog is accepted. After a cancel the cell keeps its old formula.
  formula.FieldList = FormulaFieldListText(DataRows(*DetailGrid));
  if (formula.exec() != QDialog::Accepted) return;
  DetailGrid->SetTextMatrix(DetailGrid->Row(), DetailGrid->Col(),
                            QString::fromStdString(formula.FieldList));
}

void CreateBill::LoadDefinition() {
  LoadHead();
  LoadDetail();
}

void CreateBill::LoadHead() {
  // The grid is reset before the server is asked, so a failed call leaves four blank control rows
  // and not those of another bill.
  InitHeadGrid();
  HeadGrid->SetRedraw(false);
  auto bills = client::CreateServerObject<IBillTable>(
      "billcore.BillTable",
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  // head is empty when the component could not be created or its answer could not be unpacked; the
  // fill loop and the module name are then skipped.
  const std::optional<PackedGrid> head =
      bills ? PackedGrid::FromVariant(bills->BillHead(CurTableID)) : std::nullopt;
  // Lets go of the server object as soon as the answer is unpacked, before the grid is filled.
  bills = {};
  // The answer keeps the order the rows were stored in: 上左, 上右, 下左, 下右.
  for (int r = 0; head && r < head->Rows() && r < 4; ++r)
    SetRowTexts(*HeadGrid, r + 1, BillHeadRowFromBillHead(*head, r, kHeadPositions[r]));
  // Reached on failure too, as redraw was switched off above. An answer of three rows fills grid
  // rows 1 to 3 and leaves row 4 with just its position.
  HeadGrid->SetRedraw(true);
  if (head) LoadModuleName(CurTableID);
}

// The body is stored under the id after the head's: for CurTableID 40 the rows of 41 are loaded.
void CreateBill::LoadDetail() {
  const std::optional<PackedGrid> head =
      LoadFieldRows(DetailGrid, CurTableID + 1, &BillDetailRowFromGridHead);
  if (!head || head->Rows() == 0) return;
  // The table name is read from column 10 of the last row, row 5 of a six-row answer. With no rows
  // that index would be -1, hence the return above, which leaves OldTableName and the name box as
  // they were.
  OldTableName = head->CellString(head->Rows() - 1, 10);
  NameEdit->setText(QString::fromStdString(OldTableName));
}

}  // namespace koval::designer
