// The bill window's body grid: building it from the body definition, the current cell, the
// in-place editors, key movement between cells, the lookup ids and the formula list.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/CBillDlg.h"
#include "client/bill/CellInput.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTable.h"

namespace koval::client {
namespace {

// The grid's sizes are kept in twips, as the width file and the definitions count them.
constexpr int kTwipsPerPixel = 15;
// 300 twips at 15 to the pixel give rows 20 pixels high.
constexpr int kRowHeight = 300 / kTwipsPerPixel;

// Codes 3 to 5 centre and 6 to 8 align right; any other code, unknown ones included, falls back to
// left. The line number column uses code 4 and is therefore centred.
ui::FlexGrid::Align AlignOf(int code) {
  if (code >= 3 && code <= 5) return ui::FlexGrid::Align::Center;
  if (code >= 6 && code <= 8) return ui::FlexGrid::Align::Right;
  return ui::FlexGrid::Align::Left;
}

}  // namespace

// --- Cells and rows ---

int CBillDlg::FirstDataRow() const {
  // Header rows come first, so their count is also the index of the first data row.
  return theApp.TwoHeaderRows ? 2 : 1;
}

int CBillDlg::DataRowCount() const {
  // Takes off the headers and the total row at the end: 10 rows under two header rows hold 7 data
  // rows. The floor of 0 covers a grid still being built, where one row would give -1.
  return std::max(0, m_Grid->Rows() - 1 - FirstDataRow());
}

std::string CBillDlg::Cell(int row, int col) const {
  return m_texts->Text(row, col);
}

void CBillDlg::SetCell(int row, int col, const std::string& text) {
  m_texts->SetText(row, col, text);
}

// Moves the bill's own current cell, m_gridRow and m_gridCol, and lets the widget's selection
// follow. Asking for the cell that is already current returns early, so neither the change handler
// nor the editor runs; callers that want the editor reopened call StartCellEdit themselves.
void CBillDlg::SetGridCell(int row, int col) {
  // The inner max keeps the upper bound from falling below 0 on an empty grid, since std::clamp is
  // undefined when the bounds are reversed.
  row = std::clamp(row, 0, std::max(0, m_Grid->Rows() - 1));
  col = std::clamp(col, 0, std::max(0, m_Grid->Cols() - 1));
  if (row == m_gridRow && col == m_gridCol) return;
  m_gridRow = row;
  m_gridCol = col;
  // The flag is up just while the widget's selection moves, so a handler can tell this move from
  // the user's. OnGridRowColChange is then called directly, after the flag is down.
  m_settingCell = true;
  // A header row or the marker column can be the bill's current cell, but the widget shows no
  // selection for it.
  if (row >= m_Grid->FixedRows() && col >= 1)
    m_Grid->SetCurrent(row, col);
  else
    m_Grid->setCurrentCell(-1, -1);
  m_settingCell = false;
  OnGridRowColChange();
}

// The cells go to the grid as one tab-joined line. An empty list adds a blank row, which is how
// the total row is made.
void CBillDlg::AppendGridRow(const std::vector<std::string>& cells) {
  QStringList texts;
  for (const std::string& cell : cells) texts << QString::fromStdString(cell);
  m_Grid->AddItem(texts.join('\t'));
  m_Grid->SetRowHeight(m_Grid->Rows() - 1, kRowHeight);
}

void CBillDlg::RemoveGridRow(int row) {
  m_Grid->RemoveItem(row);
  // Keeps the current row inside the shrunken grid; no change handler runs, so m_nCurRow keeps its
  // old value until the next cell change.
  m_gridRow = std::min(m_gridRow, m_Grid->Rows() - 1);
}

// When column 2 is itself totalled, its cell in the total row is needed for the sum, so the
// caption moves to column 1.
void CBillDlg::SetTotalCaption(int totalRow) {
  const BillColumn* first = ColumnOf(2);
  if (first && first->total == 1)
    SetCell(totalRow, 1, "合 计");
  else
    SetCell(totalRow, 2, "合    计");
}

// The header rows and one total row after them.
void CBillDlg::ResetGridToTotalRow() {
  // The header count doubles as the index of the total row: once the other rows are gone, the
  // appended row lands exactly there.
  const int header = FirstDataRow();
  while (m_Grid->Rows() > header) RemoveGridRow(m_Grid->Rows() - 1);
  AppendGridRow({});
  SetTotalCaption(header);
  m_gridRow = std::min(m_gridRow, m_Grid->Rows() - 1);
}

// Text still being typed is not stored here; a caller that wants it kept commits first, as
// OnKeyDown does. The open-editor mark is cleared before the widgets are hidden because hiding a
// focused widget takes its focus away, and a handler run by that should find no editor open.
void CBillDlg::HideCellEditors() {
  m_openEditor = OpenEditor::None;
  m_cellEdit->hide();
  m_cellCombo->hide();
  m_btnProducts->hide();
  m_btnFileLocation->hide();
}

// --- Building the grid ---

void CBillDlg::BuildGrid() {
  m_bHasDiscountColumn = 0;
  m_nTemplateID = m_nAccumulateCol = 0;
  HideCellEditors();
  m_Grid->SetRedraw(false);
  // Shrinking to a single cell and clearing the texts drops all that the previous table left, so
  // an early return below leaves an empty grid.
  m_Grid->SetFixedRows(1);
  m_Grid->SetFixedCols(1);
  m_Grid->SetRows(1);
  m_Grid->SetCols(1);
  m_Grid->ClearTexts();
  m_gridRow = m_gridCol = 0;
  // Painting is back on before the service is asked; otherwise the return on a failed creation
  // would leave the grid frozen.
  m_Grid->SetRedraw(true);

  auto table = CreateServerObject<IShowTable>("billcore.ShowTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!table) return;
  m_lookupIds.ClearColumns();
  m_columns.clear();
  m_formulas.formulas.clear();
  m_formulas.references.clear();

  // The head definition is asked for with the table id plus one, as LoadFormulas does, while the
  // bill's data is read with the plain id.
  auto head = PackedGrid::FromVariant(table->GridHead(m_nTableID + 1, 1));
  if (head) {
    BillColumns read = ReadBillColumns(*head);
    if (head->Rows() > 0) m_strBillName = read.billName;
    m_columns = std::move(read.columns);
  }
  // Definition i describes grid column i + 2, because column 0 carries the current-row star and
  // column 1 the line number. The first definition thus belongs to column 2.
  for (size_t i = 0; i < m_columns.size(); ++i) {
    const BillColumn& c = m_columns[i];
    // Empty formulas are stored as well, so the list keeps one entry per column and an index means
    // the same in both lists.
    m_formulas.formulas.push_back(c.formula);
    if (!c.formula.empty()) m_formulas.CollectFormulaRefs(c.formula);
    if (c.IsLookup()) m_lookupIds.AddColumn(static_cast<int>(i) + 2);
    if (c.discount == 1) m_bHasDiscountColumn = 1;
  }

  m_Grid->SetRedraw(false);
  const int n = static_cast<int>(m_columns.size());
  const bool two = theApp.TwoHeaderRows != 0;
  m_Grid->SetFixedRows(two ? 2 : 1);
  m_Grid->SetCols(n + 2);
  // The row count is the header rows plus the total row, with no data row yet.
  m_Grid->SetRows(two ? 3 : 2);
  m_Grid->SetColWidth(0, 300 / kTwipsPerPixel);
  m_Grid->SetColWidth(1, 600 / kTwipsPerPixel);
  m_Grid->SetColAlignment(1, AlignOf(4));
  SetCell(0, 1, "序号");
  if (two) SetCell(1, 1, "序号");
  m_Grid->SetMergeCol(two ? 1 : 0, true);
  for (int c = 2; c < n + 2; ++c) {
    const BillColumn& column = m_columns[c - 2];
    if (two) {
      SetCell(0, c, column.groupCaption);
      SetCell(1, c, column.caption);
      m_Grid->SetMergeCol(c, true);
    } else {
      SetCell(0, c, column.caption);
    }
    m_Grid->SetColWidth(c, column.width);
    m_Grid->SetColAlignment(c, AlignOf(column.align));
  }
  for (int r = 0; r < m_Grid->Rows(); ++r) m_Grid->SetRowHeight(r, kRowHeight);
  SetTotalCaption(m_Grid->Rows() - 1);

  // Saved widths come last so that they win over the definition's. Negative entries are skipped,
  // and the loop ends at the shorter of file and grid: 5 saved widths for 8 columns leave the last
  // 3 as defined.
  if (ZtId() > 0) {
    std::error_code ignored;
    std::filesystem::create_directories(ColumnWidthFile::Folder(theApp.SoftPath, ZtId()), ignored);
    if (auto widths =
            ColumnWidthFile::Read(ColumnWidthFile::Path(theApp.SoftPath, ZtId(), m_nTableID))) {
      for (int c = 0; c < m_Grid->Cols() && c < static_cast<int>(widths->size()); ++c)
        if ((*widths)[c] >= 0) m_Grid->SetColWidth(c, (*widths)[c] / kTwipsPerPixel);
    }
  }
  m_Grid->SetRedraw(true);
}

// --- The current cell and its editor ---

void CBillDlg::OnGridRowColChange() {
  // StartCellEdit works on these copies, not on m_gridRow and m_gridCol, so they must be taken
  // before it is called.
  m_nCurRow = m_gridRow;
  m_nCurCol = m_gridCol;
  m_nRows = m_Grid->Rows();
  // The star is wiped from every row first, so one row at most carries it; header row 0 gets none.
  for (int r = 0; r < m_Grid->Rows(); ++r) SetCell(r, 0, "");
  if (m_gridRow != 0) SetCell(m_gridRow, 0, "★");
  StartCellEdit();
}

void CBillDlg::OnGridScroll() {
  // The editors are placed in window coordinates and would stay behind when the cell scrolls away
  // from under them.
  HideCellEditors();
}

// Runs the locks in turn and opens the editor that suits the column. 0 means the cell is barred; 1
// means it may be entered, which also holds for columns 0 and 1, where no editor opens.
int CBillDlg::StartCellEdit() {
  // While a bill is being added (EditState 1) the modify right is not asked for, so a user without
  // it can still fill in a new bill.
  if (theApp.EditState != 1 && !FineRightCheck(m_nRightModify)) return 0;
  HideCellEditors();
  const int row = m_nCurRow, col = m_nCurCol;
  if (row == m_Grid->Rows() - 1) return 0;
  // A bill whose source names several bills is locked unless its row links also name more than
  // one; LoadBill sets both flags.
  if (m_bMoreBill == 1 && m_bRowsMoreBill == 0) return 0;
  if (m_bAudited || m_bConfirmed) return 0;
  if (theApp.TwoHeaderRows && row < 2) return 0;
  if (m_nDDTag >= 1) return 0;
  // Column 2 is locked on a row that came from another bill. The list has no header entries: under
  // two header rows, grid row 5 looks at entry 3. Rows past the end of the list are free.
  if (col == 2) {
    const int index = theApp.TwoHeaderRows ? row - 2 : row - 1;
    if (index >= 0 && index < static_cast<int>(m_arrRowBillID.size()) &&
        text::LeadingInt(m_arrRowBillID[index]) > 0)
      return 0;
  }
  // A bill can be edited just by the user shown as its recorder, so the recorder field must be
  // filled before an editor is opened.
  if (m_editRecorder->text().toStdString() != UserName()) return 0;
  const BillColumn* column = ColumnOf(col);
  // Derived and formula columns are computed; they take typing when their definition sets alter.
  if (col > 1 && column && column->derive == 1 && !column->alter) return 0;
  if (column && !column->formula.empty() && !column->alter) return 0;
  if (row == 0) return 0;
  if (col < 2 || !column) return 1;

  QRect rect = m_Grid->CellRect(row, col);
  // CellRect answers in the grid's coordinates, but the editors are placed in the window's. Moving
  // the corner keeps the cell's size.
  rect.moveTopLeft(m_Grid->mapTo(this, rect.topLeft()));
  if (!column->IsLookup()) {
    m_cellEdit->setGeometry(rect);
    m_cellEdit->show();
    m_cellEdit->setText(QString::fromStdString(Cell(row, col)));
    m_cellEdit->setFocus();
    m_cellEdit->selectAll();
    m_cellEdit->raise();
    m_openEditor = OpenEditor::Edit;
    return 1;
  }
  FillFilteredCombo(col);
  // A tree column gives 20 pixels to the button beside the combo: a cell 120 wide gets a combo of
  // 100.
  if (column->tree) rect.setWidth(rect.width() - 20);
  m_cellCombo->setGeometry(rect);
  // The index is cleared before the text is set, so a cell text that matches no item is still
  // shown.
  m_cellCombo->setCurrentIndex(-1);
  m_cellCombo->setEditText(QString::fromStdString(Cell(row, col)));
  m_cellCombo->show();
  if (!text::Trim(Cell(row, col)).empty()) {
    // The stored id picks the item, which also works when two items share a name. If the id is not
    // in the list, the cell's text stays.
    const int32_t id = m_lookupIds.IdAt(col, row);
    if (id > 0) {
      const int index = m_cellCombo->findData(id);
      if (index >= 0) m_cellCombo->setCurrentIndex(index);
    }
  }
  m_cellCombo->setFocus();
  m_cellCombo->raise();
  m_openEditor = OpenEditor::Combo;
  if (column->tree) {
    m_btnProducts->setGeometry(rect.right() + 1, rect.top(), 20, rect.height());
    m_btnProducts->show();
    m_btnProducts->raise();
  }
  return 1;
}

// Clears the list first, so a failed service or an unknown column leaves it empty. Answer column 1
// is the text shown and column 0 the id kept as item data, which StartCellEdit searches with
// findData.
void CBillDlg::FillFilteredCombo(int col) {
  m_cellCombo->clear();
  const BillColumn* column = ColumnOf(col);
  auto table = CreateServerObject<IShowTable>("billcore.ShowTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!table || !column) return;
  auto items = PackedGrid::FromVariant(
      table->FillComboboxFilter(column->sourceTable, column->sourceField, m_nTableID, 0));
  for (int r = 0; items && r < items->Rows(); ++r)
    m_cellCombo->addItem(QString::fromStdString(items->CellString(r, 1)),
                         text::LeadingInt(items->Cell(r, 0)));
}

void CBillDlg::OnCellEditKillFocus() {
  // The recalculation comes before the hiding, while the editor is still in place.
  RecalcRowAfterPick();
  m_cellEdit->hide();
}

void CBillDlg::OnCellComboKillFocus() {
  RecalcRowAfterPick();
  StripeRow(m_gridRow);
  StripeRow(m_Grid->Rows() - 1);
}

// Looks up column 2 items while the user types. An emptied field keeps the list it had.
void CBillDlg::OnCellComboEditChange() {
  if (m_nCurCol != 2) return;
  const QString typed = m_cellCombo->currentText();
  if (typed.isEmpty()) return;
  const BillColumn* column = ColumnOf(2);
  // Clearing, filling and setting the text would each signal a change and run this handler again.
  QSignalBlocker quiet(m_cellCombo);
  m_cellCombo->clear();
  auto table = CreateServerObject<IShowTable>("billcore.ShowTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (table && column) {
    auto items = PackedGrid::FromVariant(table->ShowZJF(column->sourceTable, typed.toStdString()));
    for (int r = 0; items && r < items->Rows(); ++r)
      m_cellCombo->addItem(QString::fromStdString(items->CellString(r, 1)),
                           text::LeadingInt(items->Cell(r, 0)));
  }
  m_cellCombo->setCurrentIndex(-1);
  // Clearing the combo wiped the typed text, so it is put back with the cursor at its end and
  // typing can go on.
  m_cellCombo->setEditText(typed);
  m_cellCombo->lineEdit()->setCursorPosition(static_cast<int>(typed.size()));
  if (m_cellCombo->count() > 0 && m_cellCombo->isVisible()) m_cellCombo->showPopup();
}

// Returns 1 when there is no refusal; otherwise the refusal text is shown and the answer is 0.
int CBillDlg::CheckCellInput(int typeCode, std::string text) {
  if (auto refusal = CellInputRefusal(typeCode, text)) {
    Prompt(*refusal, ui::MessageIcon::Warning);
    return 0;
  }
  return 1;
}

// --- Moving between cells ---

void CBillDlg::OnKeyDown(int key) {
  if (m_gridRow == m_Grid->Rows() - 1 || m_gridCol < 1) return;
  m_Grid->setFocus();
  // The open editor is committed before the move, while the current cell is still the one it
  // belongs to.
  CommitOpenEditor();
  m_nCurCol = m_gridCol;
  m_nCurRow = m_gridRow;
  m_nCols = m_Grid->Cols();
  m_nRows = m_Grid->Rows();
  UpdateData(true);
  // Fixed copies, because a move runs OnGridRowColChange, which overwrites m_nCurRow and
  // m_nCurCol.
  const int R = m_nCurRow, C = m_nCurCol;
  switch (key) {
    case Qt::Key_Up:
      if (R != 1)
        SetGridRow(R - 1);
      else
        StartCellEdit();
      break;
    case Qt::Key_Down:
      if (R != m_nRows - 1)
        SetGridRow(R + 1);
      else
        StartCellEdit();
      break;
    // From column 1, Left goes on to the last column of the row above: with 8 columns, row 4
    // column 1 leads to row 3 column 7.
    case Qt::Key_Left:
      if (C != 1)
        SetGridCol(C - 1);
      else if (R != 1)
        SetGridCell(R - 1, m_nCols - 1);
      else
        StartCellEdit();
      break;
    case Qt::Key_Right:
      if (C != m_nCols - 1)
        SetGridCol(C + 1);
      else if (R != m_nRows - 1)
        SetGridCell(R + 1, 1);
      else
        StartCellEdit();
      break;
    // End steps one cell forward like Right, not to the end of the row; in the grid's very last
    // cell it does nothing.
    case Qt::Key_End:
      if (C != m_nCols - 1)
        SetGridCol(C + 1);
      else if (R != m_nRows - 1)
        SetGridCell(R + 1, 1);
      break;
    case Qt::Key_Home:
      SetGridCol(1);
      StartCellEdit();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Rows - 2 is the last data row, just above the total row: with 10 rows that is row 8. Enter
      // in its last cell adds a line, provided the bill may be modified.
      if (C == m_nCols - 1 && R == m_nRows - 2) {
        if (!Modifiable()) return;
        SetGridCol(2);
        OnAdd();
        return;
      }
      if (C != m_nCols - 1) {
        SetGridCol(C + 1);
        StartCellEdit();
      } else if (R != m_nRows - 1) {
        // Enter wraps to column 2, the first defined column, whereas Right wraps to the line
        // number in column 1.
        SetGridCell(R + 1, 2);
        StartCellEdit();
      }
      break;
    default:
      break;
  }
  UpdateData(false);
}

// --- Lookup ids and formulas ---

void CBillDlg::SetLookupId(int row, int key, int32_t id, int mode) {
  // The last argument is the index of the total row, so the grid must have its final row count
  // when this is called.
  m_lookupIds.SetLookupId(row, key, id, mode, m_Grid->Rows() - 1);
}

// A column without a definition gives its stored id as decimal text; for the others
// LookupCellValue forms the answer.
std::string CBillDlg::GetLookupId(int column, int row) {
  const BillColumn* c = ColumnOf(column);
  if (!c) return std::to_string(m_lookupIds.IdAt(column, row));
  return LookupCellValue(*c, m_lookupIds, *m_texts, column, row);
}

void CBillDlg::LoadFormulas() {
  auto table = CreateServerObject<IShowTable>("billcore.ShowTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!table) return;
  // The old formulas are dropped only once the service exists, so a failed creation keeps them. A
  // null answer leaves the list empty, and the references collected by BuildGrid are not touched.
  m_formulas.formulas.clear();
  auto answer = PackedGrid::FromVariant(table->FillFormula(m_nTableID + 1));
  for (int r = 0; answer && r < answer->Rows(); ++r)
    m_formulas.formulas.push_back(answer->CellString(r, 0));
}

FormulaGrid CBillDlg::Formula() {
  return FormulaGrid{*m_texts, m_columns, theApp.TwoHeaderRows != 0};
}

bool CBillDlg::CurrentColumnHasFormula() const {
  // Columns 0 and 1 have no definition, hence no formula to look for.
  return m_gridCol >= 2 && m_formulas.HasFormula(m_gridCol);
}

void CBillDlg::SubstituteCellValue(const std::string& oldText, const std::string& newText,
                                   int column) {
  m_formulas.SubstituteCellValue(oldText, newText, column);
}

void CBillDlg::EvaluateRowFormulas(int row, int edited) {
  m_formulas.EvaluateRowFormulas(Formula(), row, edited);
}

void CBillDlg::EvaluateImportedRowFormulas(int row) {
  m_formulas.EvaluateImportedRowFormulas(Formula(), row);
}

void CBillDlg::SumColumn(int column) {
  BillFormulas::SumColumn(Formula(), column);
}

}  // namespace koval::client
