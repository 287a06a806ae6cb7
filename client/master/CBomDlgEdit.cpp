// The bill-of-materials editor's in-place editing: the current-row marker, the cell editors, the
// commit of a serial, plain or reference cell with the derived columns, deleting a component
// row, and the keys.
#include <QPushButton>
#include <algorithm>

#include "client/master/CBomDlg.h"
#include "client/master/CellCheck.h"
#include "client/master/GridCells.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTable.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;

const CreationFailure kCreateFailed = CreationFailure::Text("创建中间层组件失败");
// Taken off the combo's width where a field has a product tree: a cell 120 wide gives a combo of
// 100 and a button of 20.
constexpr int kProductButtonWidth = 20;

// Allows digits and hyphens in any order, so "3-1" passes and "1.5" does not. An empty text passes
// too, as all_of holds for an empty range.
bool SerialCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

// Goes through the two focus handlers instead of plain hide(), so an open editor is committed to
// the cell in m_nRow and m_nCol. Call it before changing either of them.
void CBomDlg::HideEditors() {
  OnEditKillFocus();
  OnComboKillFocus();
  m_btnProduct->hide();
}

// The grid's signals are blocked during the move and OnCellChanged is called directly, so it runs
// even when the target is already the current cell.
void CBomDlg::MoveTo(int row, int col) {
  {
    QSignalBlocker quiet(m_grid);
    m_grid->SetCurrent(row, col);
  }
  OnCellChanged();
}

void CBomDlg::MarkRow(int row) {
  HideEditors();
  {
    QSignalBlocker quiet(m_grid);
    m_grid->SetCurrent(row, 1);
  }
  m_nRow = row;
  // Column 0 stands for no cell: CommitCell, BeginEdit and OnKeyDown do nothing with it until a
  // cell is chosen again.
  m_nCol = 0;
  m_nRows = m_grid->Rows();
  MarkCurrentRow(*m_grid, row);
}

void CBomDlg::OnCellChanged() {
  // An editor still open belongs to the cell that was current until now.
  OnEditKillFocus();
  OnComboKillFocus();
  m_nRow = m_grid->Row();
  m_nCol = m_grid->Col();
  m_nRows = m_grid->Rows();
  MarkCurrentRow(*m_grid, m_nRow);
  m_btnProduct->hide();
  m_combo->hide();
  // The totals row gets no editor.
  if (m_nRow != TotalsRow()) BeginEdit();
}

// The editors lie over a cell at a fixed place in the window and would not follow the scrolled
// rows, so they are committed and closed.
void CBomDlg::OnGridScroll() {
  m_btnProduct->hide();
  OnEditKillFocus();
  OnComboKillFocus();
}

void CBomDlg::OnTreeSetFocus() {
  OnComboKillFocus();
  OnEditKillFocus();
}

void CBomDlg::OnTreeClick() {
  OnEditKillFocus();
  OnComboKillFocus();
  m_btnProduct->hide();
}

// The flag stops re-entry: CommitCell may open a message box and hide() may pass the focus on, and
// both can lead back here while the edit is still visible. A refused text is lost, because the
// edit is hidden whatever CommitCell returns, and the cell keeps its old content.
void CBomDlg::OnEditKillFocus() {
  if (m_edit->isHidden() || inKillFocus_) return;
  inKillFocus_ = true;
  CommitCell();
  m_edit->hide();
  inKillFocus_ = false;
}

// Shares inKillFocus_ with the edit's handler, so neither can start a commit while the other is in
// one.
void CBomDlg::OnComboKillFocus() {
  if (m_combo->isHidden() || inKillFocus_) return;
  inKillFocus_ = true;
  CommitCell();
  m_combo->hide();
  inKillFocus_ = false;
}

// Opens the edit or the combo over the current cell, if that cell may be edited. Editors still
// open are hidden here without a commit, so callers commit first, as OnCellChanged does.
void CBomDlg::BeginEdit() {
  if (!HoldsRight(m_nRightModify)) return;
  m_edit->hide();
  m_combo->hide();
  m_btnProduct->hide();
  if (m_nHeadRows == 2 && m_nRow <= 1) return;
  const FieldDef* field = m_fields.ForColumn(m_nCol);
  // A derived column, or one with a formula, takes its value from elsewhere and is closed to
  // typing unless its field sets alter.
  if (field && field->alter == 0 && (field->derive == 1 || ColumnHasFormula())) return;
  if (m_nRow <= 0 || m_nCol <= 0) return;
  const QRect cell = EditorRect(*m_grid, m_nRow, m_nCol, *this);
  const QString text = m_grid->TextMatrix(m_nRow, m_nCol);
  if (m_nCol == 1 || !field || !field->IsLookup()) {
    m_edit->setGeometry(cell);
    // A serial can't grow longer than it is: "12" allows two characters, an empty cell one. Other
    // cells take up to 200.
    m_edit->setMaxLength(m_nCol == 1 ? std::max<int>(1, static_cast<int>(text.size())) : 200);
    m_edit->setText(text);
    m_edit->show();
    m_edit->raise();
    m_edit->setFocus();
    m_edit->selectAll();
    return;
  }
  LoadComboChoices(m_nCol);
  QRect box = cell;
  if (field->tree != 0) box.setWidth(std::max(0, box.width() - kProductButtonWidth));
  m_combo->setGeometry(box);
  m_combo->setEditText(text);
  m_combo->setCurrentIndex(-1);
  if (!text.isEmpty()) {
    const int32_t id = m_lookupIds.Get(m_nCol, m_nRow);
    if (id >= 1) m_combo->setCurrentIndex(m_combo->findData(id));
  }
  // Set again because setCurrentIndex replaces the edit text, and with an index of -1 clears it.
  // The cell's own text has to stay visible even when its id is not in the list.
  m_combo->setEditText(text);
  m_combo->show();
  m_combo->raise();
  m_combo->setFocus();
  if (field->tree != 0) {
    m_btnProduct->setGeometry(box.x() + box.width(), cell.y(), kProductButtonWidth, cell.height());
    m_btnProduct->show();
    m_btnProduct->raise();
  }
}

// Column 0 of the answer is the id, kept as item data, and column 1 the text shown. The list is
// cleared first, so a failed load leaves it empty and not filled with another column's entries.
void CBomDlg::LoadComboChoices(int column) {
  m_combo->clear();
  const FieldDef* field = m_fields.ForColumn(column);
  if (!field) return;
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const std::optional<PackedGrid> choices =
      PackedGrid::FromVariant(show->FillCombobox(field->sourceTable, field->sourceField));
  for (int r = 0; choices && r < choices->Rows(); ++r)
    m_combo->addItem(QString::fromStdString(choices->CellString(r, 1)),
                     text::LeadingInt(choices->Cell(r, 0)));
}

int32_t CBomDlg::SelectedComboId() const {
  // A text typed into the combo chooses no entry, even when an entry was chosen before.
  const int index = m_combo->currentIndex();
  if (index < 0 || m_combo->itemText(index) != m_combo->currentText()) return -1;
  return m_combo->itemData(index).toInt();
}

// Stores the open editor's text in the cell named by m_nRow and m_nCol, which may no longer be the
// grid's current one. The column decides which editor is read, in step with the choice BeginEdit
// made. Returns 1 when the text was stored or needed no storing, 0 when it was refused or there is
// no data cell.
int CBomDlg::CommitCell() {
  const int rows = m_grid->Rows();
  // Two head rows and the totals make three rows, so up to that count there is no data row; with
  // one head row the same holds for two rows.
  if (m_nHeadRows == 2 && rows <= 3) return 0;
  if (m_nRow <= 0 || m_nCol <= 0 || rows == 2 || m_nRow >= TotalsRow()) return 0;
  int done = 0;
  if (m_nCol == 1) {
    done = CommitSerial();
  } else if (const FieldDef* field = m_fields.ForColumn(m_nCol)) {
    done = field->IsLookup() ? CommitReference(*field) : CommitPlain(*field);
  }
  if (done == 1 && m_nHeadRows == 2) PadOddRows();
  return done;
}

int CBomDlg::CommitSerial() {
  const std::string typed = Trimmed(m_edit->text().toStdString());
  if (typed == Trimmed(m_grid->TextMatrix(m_nRow, 1).toStdString())) return 1;
  // A serial that reads as 0 counts as done but is not stored, and the cell keeps its number
  // without a message.
  if (LeadingNumber(typed) == 0) return 1;
  if (!ReadsAsCurrency(typed)) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return 0;
  }
  // The row itself needs no exception, since an unchanged serial has returned above. Texts are
  // compared, not numbers, so "2" and "02" count as different.
  for (int r = 1; r < TotalsRow(); ++r)
    if (Trimmed(m_grid->TextMatrix(r, 1).toStdString()) == typed) {
      Prompt("重复,请重新输入!", ui::MessageIcon::Warning);
      return 0;
    }
  if (!SerialCharacters(typed)) {
    Prompt("请输入整数!", ui::MessageIcon::Warning);
    return 0;
  }
  m_grid->SetTextMatrix(m_nRow, 1, QString::fromStdString(typed));
  theApp.EditState = 2;
  return 1;
}

int CBomDlg::CommitPlain(const FieldDef& field) {
  std::string typed = Trimmed(m_edit->text().toStdString());
  if (typed == m_grid->TextMatrix(m_nRow, m_nCol).toStdString()) return 1;
  // Checked before anything is written, so a refused value leaves the cell, the sum and the
  // formulas untouched.
  if (!CheckCellType(field.typeCode, typed)) return 0;
  FlexGridCells cells(*m_grid);
  BomGrid grid(cells, m_fields, m_nHeadRows);
  if (field.format == 1) typed = grid.Formatted(typed, field);
  m_grid->SetTextMatrix(m_nRow, m_nCol, QString::fromStdString(typed));
  // The sum and the formulas work on the grid's cells, so the new text has to be stored before
  // them.
  if (field.total == 1) grid.SumColumn(m_nCol);
  if (IsFormulaOperand(m_nCol)) grid.EvaluateRowFormulas(m_nRow, m_nCol);
  theApp.EditState = 2;
  return 1;
}

// Fills the columns whose fields have derive 1 from the item chosen in the key column. Returns
// false when the server object can't be created, and then no cell has been touched.
bool CBomDlg::FillDerived(int row, int32_t itemId) {
  auto tree = CreateServerObject<ITree>("Billcore.Tree", kCreateFailed);
  if (!tree) return false;
  FlexGridCells cells(*m_grid);
  BomGrid grid(cells, m_fields, m_nHeadRows);
  for (int k = 0; k < m_fields.Count(); ++k) {
    const FieldDef& derived = m_fields.fields[static_cast<size_t>(k)];
    if (derived.derive != 1) continue;
    const Variant answer = tree->DeriveData(derived.sourceTable, derived.id, itemId);
    const std::string text = answer.isString() ? answer.str() : std::string();
    // The answer is the value, optionally followed by a tab and an id: "kg\t7" gives "kg" with id
    // 7, while "kg" alone gives id 0. An empty value leaves the cell and its id as they were.
    const size_t tab = text.find('\t');
    std::string value = text.substr(0, tab);
    if (value.empty()) continue;
    if (derived.format == 1) value = grid.Formatted(value, derived);
    // Fields start at grid column 2, so field 3 is written to column 5.
    m_grid->SetTextMatrix(row, k + 2, QString::fromStdString(value));
    const int32_t id = tab == std::string::npos ? 0 : LeadingNumber(text.substr(tab + 1));
    SetLookupId(row, k + 2, id, 1);
  }
  return true;
}

int CBomDlg::CommitReference(const FieldDef& field) {
  const std::string raw = m_combo->currentText().toStdString();
  std::string typed = Trimmed(raw);
  // A key column goes on even when its text is unchanged, so its derived columns are fetched
  // again. Other columns return early on the same text and refuse one with blanks around it.
  const bool key = field.derive == 2;
  if (!key) {
    if (typed == m_grid->TextMatrix(m_nRow, m_nCol).toStdString()) return 1;
    if (typed != raw) return 0;
  }
  int32_t id = SelectedComboId();
  if (id == -1) {
    auto tree = CreateServerObject<ITree>("Billcore.Tree", kCreateFailed);
    if (!tree) return 0;
    // The text matched no chosen entry, so the server is asked which item it stands for. The
    // answer counts for fields with a tree. If the id is in the list, the entry's text replaces
    // what was typed; if not, the typed text is kept with the id found.
    const int32_t found = tree->HelpCode(field.sourceTable, typed).asInt();
    if (field.tree != 0 && found >= 1) {
      const int index = m_combo->findData(found);
      if (index >= 0) {
        m_combo->setCurrentIndex(index);
        typed = m_combo->itemText(index).toStdString();
      }
      id = found;
    }
  }
  // No item was found: nothing is stored and the cell keeps its old text and id.
  if (id < 1) return 0;
  SetLookupId(m_nRow, m_nCol, id, 1);
  if (key) {
    if (!FillDerived(m_nRow, id)) return 0;
  } else if (!CreateServerObject<ITree>("Billcore.Tree", kCreateFailed)) {
    return 0;
  }
  m_grid->SetTextMatrix(m_nRow, m_nCol, QString::fromStdString(typed));
  theApp.EditState = 2;
  return 1;
}

void CBomDlg::OnDeleteRow() {
  if (!RequireRight(m_nRightModify)) return;
  HideEditors();
  const int row = m_nRow;
  const int dataRows = TotalsRow() - FirstDataRow();
  if (!m_grid->isEnabled() || row < FirstDataRow() || row >= TotalsRow() || dataRows < 1) return;
  // The row to mark afterwards, worked out before the removal. With data in rows 1 to 4, deleting
  // row 4 marks row 3, while deleting row 2 marks row 2, where the old row 3 has moved up.
  const int next = row == TotalsRow() - 1 ? row - 1 : row;
  // Removing the last component deletes the composition on the server at once, without a save,
  // hence the question. The grid is then cut to its head plus one row for the totals, and
  // EditState goes to 0 because nothing is left to save.
  if (dataRows == 1) {
    if (Prompt("删除最后一条将删除此物料组成!", ui::MessageIcon::Question,
               ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
      return;
    auto bom = CreateServerObject<ICreateBOM>("Billcore.CreateBOM", kCreateFailed);
    if (!bom) return;
    bom->Del(m_nTableID, m_nItemID);
    bom = {};
    RemoveRowLookupIds(row);
    ClearLookupIds();
    {
      QSignalBlocker quiet(m_grid);
      CutRows(*m_grid, FirstDataRow());
      AppendRow();
    }
    FlexGridCells cells(*m_grid);
    BomGrid(cells, m_fields, m_nHeadRows).LabelTotals();
    m_nRow = 0;
    theApp.EditState = 0;
    return;
  }
  // The lookup ids are kept by row number, so they are removed along with the row; otherwise the
  // rows below would carry their neighbours' ids.
  RemoveRowLookupIds(row);
  {
    QSignalBlocker quiet(m_grid);
    m_grid->RemoveItem(row);
  }
  m_nRow = m_grid->Rows() - 2;
  const bool some = m_grid->Rows() >= 3;
  m_btnSave->setEnabled(some);
  m_btnDelete->setEnabled(some);
  FlexGridCells cells(*m_grid);
  BomGrid grid(cells, m_fields, m_nHeadRows);
  for (int c = 2; c < m_grid->Cols(); ++c) {
    const FieldDef* field = m_fields.ForColumn(c);
    if (!field) continue;
    if (field->total == 1) grid.SumColumn(c);
    if (field->format == 1) grid.ReformatColumn(c);
  }
  // Starts at the row that moved into the gap: after deleting 2 from 1, 2, 3, 4, the serials 3 and
  // 4 become 2 and 3. When the last data row was deleted, the loop has nothing to do.
  for (int r = row; r < TotalsRow(); ++r)
    m_grid->SetTextMatrix(
        r, 1, QString::number(LeadingNumber(m_grid->TextMatrix(r, 1).toStdString()) - 1));
  MarkRow(next);
  if (m_nHeadRows == 2) PadOddRows();
  theApp.EditState = 2;
}

// Acts as the Return key. The current cell is read from the grid first, because OnKeyDown works
// from the members.
void CBomDlg::OnOK() {
  m_nRow = m_grid->Row();
  m_nCol = m_grid->Col();
  m_nRows = m_grid->Rows();
  m_nCols = m_grid->Cols();
  OnKeyDown(Qt::Key_Return);
}

void CBomDlg::OnKeyDown(int key) {
  if (m_nRow == TotalsRow() || m_nCol <= 0) return;
  // Commits to the old cell before any move. The row and column counts are read again after it.
  HideEditors();
  m_grid->setFocus();
  m_nRows = m_grid->Rows();
  m_nCols = m_grid->Cols();
  const int r = m_nRow;
  const int c = m_nCol;
  const bool lastColumn = c >= m_nCols - 1;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return runs through the cells and skips the serial column when it changes rows. At the end
      // of the last data row it appends a row, given the modify right; TotalsRow() is evaluated
      // after that, so TotalsRow() - 1 is the new row.
      if (lastColumn && r == TotalsRow() - 1) {
        if (!HoldsRight(m_nRightModify)) return;
        OnAddRow();
        MoveTo(TotalsRow() - 1, 2);
      } else if (lastColumn) {
        MoveTo(r + 1, 2);
      } else {
        MoveTo(r, c + 1);
      }
      BeginEdit();
      return;
    case Qt::Key_Right:
    case Qt::Key_End:
      if (!lastColumn)
        MoveTo(r, c + 1);
      else
        MoveTo(r + 1, 1);
      return;
    case Qt::Key_Left:
      MoveTo(r, c - 1);
      return;
    case Qt::Key_Down:
      MoveTo(r + 1, c);
      return;
    case Qt::Key_Up:
      // There is no data row above row 1, so the editor closed a moment ago is opened again.
      if (r == 1)
        BeginEdit();
      else
        MoveTo(r - 1, c);
      return;
    case Qt::Key_Home:
      MoveTo(r, 1);
      BeginEdit();
      return;
    default:
      return;
  }
}

}  // namespace koval::client
