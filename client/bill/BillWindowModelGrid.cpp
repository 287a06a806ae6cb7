// The bill window's body grid: building it from the body definition, the current cell and its
// in-place editor, key movement between cells, the lookup ids and the formula list.
#include <algorithm>
#include <filesystem>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/shell/MyClass.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTable.h"

namespace koval::client {
namespace {

// Widths are in twips, 1440 to the inch. At 96 pixels per inch that makes 15 twips per pixel, so
// these two columns are 20 and 40 pixels wide.
constexpr int kMarkerTwips = 300;
constexpr int kNumberTwips = 600;
constexpr int kTwipsPerPixel = 15;

}  // namespace

// --- Cells and rows ---

int BillWindowModel::FirstDataRow() const {
  return m_session.TwoHeaderRows() ? 2 : 1;
}

int BillWindowModel::DataRowCount() const {
  // The last row is the total and is not counted: five rows with one header give 3. The clamp
  // covers a grid without a total row, where the subtraction would go below zero.
  return std::max(0, m_sheet.Rows() - 1 - FirstDataRow());
}

std::string BillWindowModel::DataRowNumber() const {
  // The serial number of the last data row, valid once that row and the total row both exist. Five
  // rows with two headers give 5 - 2 - 1 = 2.
  return std::to_string(m_sheet.Rows() - 2 - (m_session.TwoHeaderRows() ? 1 : 0));
}

void BillWindowModel::SetTotalCaption(int totalRow) {
  // When column 2 is totalled its cell in the total row is needed for the sum, so the caption
  // moves to column 1.
  const BillColumn* first = ColumnOf(2);
  if (first && first->total == 1)
    SetCell(totalRow, 1, "合 计");
  else
    SetCell(totalRow, 2, "合    计");
}

// The header rows and one total row after them.
void BillWindowModel::ResetGridToTotalRow() {
  m_sheet.SetRows(FirstDataRow());
  m_sheet.AppendRow({});
  SetTotalCaption(m_sheet.Rows() - 1);
  // The current row may have been cut off. It is pulled back directly, without the cell change
  // that SetGridCell would trigger.
  m_gridRow = std::min(m_gridRow, m_sheet.Rows() - 1);
  m_discounts.Forget();
}

void BillWindowModel::HideCellEditors() {
  // Text, items and selection are dropped together and nothing is committed. A caller that wants
  // to keep the typed text must run CommitOpenEditor first.
  m_editor = CellEditor{};
}

// Totals of the totalled columns, and the amount columns written as amounts (texts that carry
// separators already stay).
void BillWindowModel::RefreshTotalsAndAmounts() {
  const MyClass helper;
  for (int c = 2; c < m_sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column) continue;
    // The sum comes before the formatting because the loop below also covers the total row.
    if (column->total) SumColumn(c);
    if (!column->isBit) continue;
    for (int r = FirstDataRow(); r < m_sheet.Rows(); ++r) {
      std::string text(text::Trim(Cell(r, c)));
      // A comma marks a text that is already formatted, so it is only trimmed. This lets the
      // method run repeatedly over the same cells. Zero amounts that come out as "0.00" are shown
      // empty.
      if (text.find(',') == std::string::npos) {
        text = column->typeCode == 2 ? helper.FormatInteger(text)
                                     : helper.FormatDecimal(text, column->decimals);
        if (text == "0.00") text.clear();
      }
      SetCell(r, c, text);
    }
  }
}

// --- Building the grid ---

void BillWindowModel::BuildGrid() {
  // Builds the empty body from the server's column definition: header rows plus one total row,
  // then any saved widths. Old choices and the editor are dropped first, because they refer to
  // columns about to be replaced. If the server gives no answer, the grid stays at one cell.
  m_bHasDiscountColumn = 0;
  m_templates.ForgetChoice();
  HideCellEditors();
  m_sheet.Reset(1, 1);
  m_gridRow = m_gridCol = 0;

  auto table = m_server.Open<IShowTable>(kShowTable);
  if (!table) return;
  m_lookupIds.ClearColumns();
  m_columns.clear();
  m_formulas.formulas.clear();
  m_formulas.references.clear();
  auto answer = m_server.Ask(table, [&](IShowTable& t) { return t.GridHead(m_nTableID + 1, 1); });
  if (!answer) return;
  if (auto head = PackedGrid::FromVariant(*answer)) {
    BillColumns read = ReadBillColumns(*head);
    if (head->Rows() > 0) m_strBillName = read.billName;
    m_columns = std::move(read.columns);
  }
  // Field i is shown in grid column i + 2, after the marker and number columns. Empty formulas are
  // pushed as well, so the formula list stays parallel to m_columns.
  for (size_t i = 0; i < m_columns.size(); ++i) {
    const BillColumn& c = m_columns[i];
    m_formulas.formulas.push_back(c.formula);
    if (!c.formula.empty()) m_formulas.CollectFormulaRefs(c.formula);
    if (c.IsLookup()) m_lookupIds.AddColumn(static_cast<int>(i) + 2);
    if (c.discount == 1) m_bHasDiscountColumn = 1;
  }

  const int n = static_cast<int>(m_columns.size());
  const bool two = m_session.TwoHeaderRows();
  // The header rows and the total row make 3 rows or 2. With no fields read, only the marker and
  // number columns remain.
  m_sheet.Reset(two ? 3 : 2, n + 2);
  m_sheet.fixedRows = two ? 2 : 1;
  m_sheet.widths[0] = kMarkerTwips;
  m_sheet.widths[1] = kNumberTwips;
  m_sheet.aligns[0] = 1;
  m_sheet.aligns[1] = 4;
  SetCell(0, 1, "序号");
  if (two) SetCell(1, 1, "序号");
  for (int c = 2; c < n + 2; ++c) {
    const BillColumn& column = m_columns[c - 2];
    if (two) {
      SetCell(0, c, column.groupCaption);
      SetCell(1, c, column.caption);
    } else {
      SetCell(0, c, column.caption);
    }
    m_sheet.widths[c] = column.width * kTwipsPerPixel;
    m_sheet.aligns[c] = column.align;
  }
  SetTotalCaption(m_sheet.Rows() - 1);

  // Saved widths are kept per ZtId and table. Without a positive ZtId the defined widths stand.
  const int32_t zt = m_session.ZtId();
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(m_session.SoftPath(), zt), ignored);
  // Stored widths overlay the defaults column by column. Negative entries, and entries beyond the
  // last column, are skipped, so a file saved for another number of columns still works.
  if (auto widths =
          ColumnWidthFile::Read(ColumnWidthFile::Path(m_session.SoftPath(), zt, m_nTableID)))
    for (int c = 0; c < m_sheet.Cols() && c < static_cast<int>(widths->size()); ++c)
      if ((*widths)[c] >= 0) m_sheet.widths[c] = (*widths)[c];
}

// --- The current cell and its editor ---

void BillWindowModel::SetGridCell(int row, int col) {
  // Clamping comes before the comparison, so a move past the edge from an edge cell counts as no
  // move. In that case no cell change runs, and a caller that wants the editor back must call
  // StartCellEdit itself.
  row = std::clamp(row, 0, std::max(0, m_sheet.Rows() - 1));
  col = std::clamp(col, 0, std::max(0, m_sheet.Cols() - 1));
  if (row == m_gridRow && col == m_gridCol) return;
  m_gridRow = row;
  m_gridCol = col;
  OnGridRowColChange();
}

void BillWindowModel::OnGridRowColChange() {
  // StartCellEdit reads m_nCurRow and m_nCurCol, so they must be set before it is called. The star
  // is cleared from every row first, and row 0 never gets one.
  m_nCurRow = m_gridRow;
  m_nCurCol = m_gridCol;
  m_nRows = m_sheet.Rows();
  for (int r = 0; r < m_sheet.Rows(); ++r) SetCell(r, 0, "");
  if (m_gridRow != 0) SetCell(m_gridRow, 0, "★");
  StartCellEdit();
}

void BillWindowModel::OnGridScroll() {
  HideCellEditors();
}

// Opens an editor on the current cell if the bill, the row and the column allow it. 0 means
// editing is refused. 1 means it is allowed, though columns 0 and 1 get no editor even then.
int BillWindowModel::StartCellEdit() {
  if (!Modifiable()) return 0;
  HideCellEditors();
  const int row = m_nCurRow, col = m_nCurCol;
  if (row == m_sheet.Rows() - 1) return 0;
  if (m_transfers.links.several == 1 && m_transfers.links.byLines == 0) return 0;
  if (m_audit.audited || m_orderLinks.confirmed) return 0;
  if (m_session.TwoHeaderRows() && row < 2) return 0;
  if (m_orderLinks.orderState >= 1) return 0;
  if (col == 2) {
    // rowBills counts from the first data row. A row that came from a source bill, with a positive
    // bill id, keeps its column 2 entry.
    const int index = row - FirstDataRow();
    if (index >= 0 && index < static_cast<int>(m_rows.rowBills.size()) &&
        text::LeadingInt(m_rows.rowBills[index]) > 0)
      return 0;
  }
  // Only the user recorded on the bill may edit its cells.
  if (m_controls.recorder != UserName()) return 0;
  const BillColumn* column = ColumnOf(col);
  // Derived columns, and columns with a formula, are computed. They open only when the definition
  // marks them alter.
  if (col > 1 && column && column->derive == 1 && !column->alter) return 0;
  if (column && !column->formula.empty() && !column->alter) return 0;
  if (row == 0) return 0;
  if (col < 2 || !column) return 1;

  m_editor.row = row;
  m_editor.col = col;
  // The blanks odd rows carry for the grid are no part of the value being edited.
  const std::string shown(text::Trim(Cell(row, col)));
  m_editor.text = shown;
  if (!column->IsLookup()) {
    m_editor.kind = CellEditor::Kind::Edit;
    return 1;
  }
  FillFilteredCombo(col);
  m_editor.kind = CellEditor::Kind::Combo;
  m_editor.text = shown;
  // The stored id selects the list entry, and the entry's own text is then shown. If the list no
  // longer holds the id, the cell's text stays in the editor.
  if (!shown.empty()) {
    const int32_t id = m_lookupIds.IdAt(col, row);
    if (id > 0 && m_editor.Select(id)) m_editor.text = m_editor.items[m_editor.selected].text;
  }
  m_editor.productsButton = column->tree != 0;
  return 1;
}

void BillWindowModel::FillFilteredCombo(int col) {
  // The old list goes first, so a failed server call leaves an empty combo and not another
  // column's items.
  m_editor.items.clear();
  m_editor.selected = -1;
  const BillColumn* column = ColumnOf(col);
  if (!column) return;
  auto table = m_server.Open<IShowTable>(kShowTable);
  if (!table) return;
  auto answer = m_server.Ask(table, [&](IShowTable& t) {
    return t.FillComboboxFilter(column->sourceTable, column->sourceField, m_nTableID, 0);
  });
  if (!answer) return;
  auto items = PackedGrid::FromVariant(*answer);
  for (int r = 0; items && r < items->Rows(); ++r)
    m_editor.items.push_back({text::LeadingInt(items->Cell(r, 0)), items->CellString(r, 1)});
}

void BillWindowModel::CommitOpenEditor() {
  // The kind is read once, because committing resets it and the second test must not depend on
  // that.
  const CellEditor::Kind open = m_editor.kind;
  if (open == CellEditor::Kind::Edit) OnCellEditKillFocus();
  if (open == CellEditor::Kind::Combo) OnCellComboKillFocus();
}

void BillWindowModel::OnCellEditKillFocus() {
  if (m_editor.kind != CellEditor::Kind::Edit) return;
  // The commit reads the editor, so the kind is reset only afterwards. A refused input is dropped
  // and the cell keeps its old text. With the kind at None, a second focus loss commits nothing.
  RecalcRowAfterPick();
  m_editor.kind = CellEditor::Kind::None;
}

void BillWindowModel::OnCellComboKillFocus() {
  if (m_editor.kind != CellEditor::Kind::Combo) return;
  RecalcRowAfterPick();
  // The combo commits once; the view hides it at the next cell.
  m_editor.kind = CellEditor::Kind::None;
  // The commit writes plain text, so the edited row needs its blanks again, and so does the total
  // row, whose sums may have changed.
  StripeRow(m_gridRow);
  StripeRow(m_sheet.Rows() - 1);
}

void BillWindowModel::OnCellComboEditChange() {
  m_editor.dropDown = false;
  // The list is searched while typing only in column 2. The selection is cleared with the old
  // items, so a commit cannot take an item chosen before the text changed.
  if (m_nCurCol != 2 || m_editor.kind != CellEditor::Kind::Combo) return;
  const std::string typed = m_editor.text;
  if (typed.empty()) return;
  const BillColumn* column = ColumnOf(2);
  m_editor.items.clear();
  m_editor.selected = -1;
  auto table = m_server.Open<IShowTable>(kShowTable);
  if (table && column) {
    auto answer =
        m_server.Ask(table, [&](IShowTable& t) { return t.ShowZJF(column->sourceTable, typed); });
    auto items = answer ? PackedGrid::FromVariant(*answer) : std::nullopt;
    for (int r = 0; items && r < items->Rows(); ++r)
      m_editor.items.push_back({text::LeadingInt(items->Cell(r, 0)), items->CellString(r, 1)});
  }
  m_editor.text = typed;
  m_editor.dropDown = !m_editor.items.empty();
}

int BillWindowModel::CheckCellInput(int typeCode, const std::string& text) const {
  if (auto refusal = CellInputRefusal(typeCode, text)) {
    Prompt(*refusal, ui::MessageIcon::Warning);
    return 0;
  }
  return 1;
}

// --- Moving between cells ---

void BillWindowModel::OnKeyDown(BillKey key) {
  // The total row and the marker column take no keys.
  if (m_gridRow == m_sheet.Rows() - 1 || m_gridCol < 1) return;
  // A key that moves nowhere (a Shift before an upper-case letter) leaves the edit going on.
  if (key == BillKey::Other) return;
  // Moving opens a new editor and discards the old one, so the typed text must be committed first.
  CommitOpenEditor();
  m_nCurCol = m_gridCol;
  m_nCurRow = m_gridRow;
  m_nCols = m_sheet.Cols();
  m_nRows = m_sheet.Rows();
  // Local copies are needed because SetGridCell updates the members while the case is still
  // running.
  const int R = m_nCurRow, C = m_nCurCol;
  switch (key) {
    case BillKey::Up:
      // At the edge there is no move and so no cell change. StartCellEdit is called directly to
      // reopen the editor that the commit just closed.
      if (R != 1)
        SetGridCell(R - 1, C);
      else
        StartCellEdit();
      break;
    case BillKey::Down:
      if (R != m_nRows - 1)
        SetGridCell(R + 1, C);
      else
        StartCellEdit();
      break;
    case BillKey::Left:
      if (C != 1)
        SetGridCell(R, C - 1);
      else if (R != 1)
        SetGridCell(R - 1, m_nCols - 1);
      else
        StartCellEdit();
      break;
    case BillKey::Right:
      if (C != m_nCols - 1)
        SetGridCell(R, C + 1);
      else if (R != m_nRows - 1)
        SetGridCell(R + 1, 1);
      else
        StartCellEdit();
      break;
    case BillKey::End:
      if (C != m_nCols - 1)
        SetGridCell(R, C + 1);
      else if (R != m_nRows - 1)
        SetGridCell(R + 1, 1);
      break;
    case BillKey::Home:
      SetGridCell(R, 1);
      StartCellEdit();
      break;
    case BillKey::Enter:
      // Enter in the last cell of the last data row adds a row. With six rows the total is row 5
      // and this is row 4. Elsewhere Enter wraps to column 2, past the serial number.
      if (C == m_nCols - 1 && R == m_nRows - 2) {
        if (!Modifiable()) return;
        SetGridCell(R, 2);
        OnAdd();
        return;
      }
      if (C != m_nCols - 1) {
        SetGridCell(R, C + 1);
      } else if (R != m_nRows - 1) {
        SetGridCell(R + 1, 2);
      }
      if (m_editor.kind == CellEditor::Kind::None) StartCellEdit();
      break;
    case BillKey::Other:
      break;
  }
}

// --- Lookup ids ---

void BillWindowModel::SetLookupId(int row, int key, int32_t id, int mode) {
  // The last argument is normally the total row's index. During a fill there is no total row yet,
  // so it is the index of the source row just appended.
  m_lookupIds.SetLookupId(row, key, id, mode, m_sheet.Rows() - 1);
}

std::string BillWindowModel::GetLookupId(int column, int row) {
  const BillColumn* c = ColumnOf(column);
  if (!c) return std::to_string(m_lookupIds.IdAt(column, row));
  return LookupCellValue(*c, m_lookupIds, m_sheet, column, row);
}

// --- Column widths ---

void BillWindowModel::SaveColumnWidths(const std::vector<int>& twips) {
  const int32_t zt = m_session.ZtId();
  // Without a positive ZtId nothing is stored and no message appears. A folder that cannot be
  // created shows up as the write failing.
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(m_session.SoftPath(), zt), ignored);
  if (!ColumnWidthFile::Write(ColumnWidthFile::Path(m_session.SoftPath(), zt, m_nTableID), twips))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

// --- Formulas ---

void BillWindowModel::LoadFormulas() {
  auto table = m_server.Open<IShowTable>(kShowTable);
  if (!table) return;
  auto answer = m_server.Ask(table, [&](IShowTable& t) { return t.FillFormula(m_nTableID + 1); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  // The list is replaced only once an answer has been decoded, so a failed call keeps the formulas
  // BuildGrid collected.
  m_formulas.formulas.clear();
  for (int r = 0; r < grid->Rows(); ++r) m_formulas.formulas.push_back(grid->CellString(r, 0));
}

FormulaGrid BillWindowModel::Formula() {
  return FormulaGrid{m_sheet, m_columns, m_session.TwoHeaderRows()};
}

bool BillWindowModel::CurrentColumnHasFormula() const {
  // Columns 0 and 1 are the marker and the serial number and have no definition, so they are ruled
  // out first.
  return m_gridCol >= 2 && m_formulas.HasFormula(m_gridCol);
}

void BillWindowModel::SubstituteCellValue(const std::string& oldText, const std::string& newText,
                                          int column) {
  m_formulas.SubstituteCellValue(oldText, newText, column);
}

void BillWindowModel::EvaluateRowFormulas(int row, int edited) {
  m_formulas.EvaluateRowFormulas(Formula(), row, edited);
}

void BillWindowModel::EvaluateImportedRowFormulas(int row) {
  m_formulas.EvaluateImportedRowFormulas(Formula(), row);
}

void BillWindowModel::SumColumn(int column) {
  BillFormulas::SumColumn(Formula(), column);
}

// --- Blanks on odd rows ---

void BillWindowModel::StripeRow(int row) {
  for (int c = 0; c < m_sheet.Cols(); ++c) {
    // Trimming first keeps repeated runs from piling up blanks. Even rows stay trimmed, odd rows
    // get blanks by alignment. Code that compares or edits a cell must therefore trim it.
    std::string text(text::Trim(Cell(row, c)));
    if (row % 2 == 1)
      text = AlignmentBlanks(text,
                             c < static_cast<int>(m_sheet.aligns.size()) ? m_sheet.aligns[c] : 0);
    SetCell(row, c, text);
  }
}

void BillWindowModel::StripeRows() {
  // Stops at row 2, the first data row when there are two header rows, so the captions are left
  // alone. The total row is included.
  for (int r = m_sheet.Rows() - 1; r >= 2; --r) StripeRow(r);
}

}  // namespace koval::client
