// Entering the body cells: the editor opened over the current cell and left again, the mnemonic
// search of the first column, and the keys that move between cells.
#include "client/bill/BillCellEntry.h"

#include "client/bill/CellInput.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/RefusedTyping.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"

namespace koval::client {
namespace {

// The most a body cell's edit takes.
constexpr int kCellTextLimit = 200;

// The items of an answer's first two columns (id, text) into a combo's list.
void ReadItems(const std::optional<Variant>& answer, std::vector<ChoiceItem>& into) {
  // Without an answer the optional is empty and the loop never runs. Items are appended, so a
  // caller that wants a fresh list empties it first.
  auto items = answer ? PackedGrid::FromVariant(*answer) : std::nullopt;
  for (int r = 0; items && r < items->Rows(); ++r)
    into.push_back({text::LeadingInt(items->Cell(r, 0)), items->CellString(r, 1)});
}

}  // namespace

// The bill state, server, session, rules and hooks are held by reference, so all of them must
// outlive this object.
BillCellEntry::BillCellEntry(BillState& bill, BillServer& server, BillSession& session,
                             BillRules& rules, const BillWindowHooks& hooks)
    : editor(bill.editor),
      bill_(bill),
      server_(server),
      session_(session),
      rules_(rules),
      hooks_(hooks) {}

// row_ and col_ are a copy of the grid's position. Start works from the copy, so it must be
// refreshed before an editor is opened on a new cell.
void BillCellEntry::TakeCurrentCell() {
  row_ = bill_.Row();
  col_ = bill_.Col();
}

// When the state reports no change nothing is raised, so the editor is neither closed nor opened
// again. A caller that needs it back on the same cell calls Start itself.
void BillCellEntry::MoveTo(int row, int col) {
  if (bill_.MoveTo(row, col)) CurrentCellChanged();
}

void BillCellEntry::CurrentCellChanged() {
  TakeCurrentCell();
  bill_.MarkCurrentRow();
  Start();
}

// --- The editor ---

bool BillCellEntry::Refused(int row, int col) const {
  // The last sheet row holds the totals, whatever the number of data rows.
  if (row == bill_.sheet.Rows() - 1) return true;
  if (bill_.links.several == 1 && bill_.links.byLines == 0) return true;
  if (bill_.audited || bill_.confirmed) return true;
  // With two heading rows, row 1 is still a heading and the test for row 0 at the end would miss
  // it.
  if (session_.TwoHeaderRows() && row < 2) return true;
  if (bill_.orderState >= 1) return true;
  if (col == bill_.ColumnFor(fieldrole::kProduct)) {
    const std::vector<std::string>& rowBills = bill_.rowBills;
    // rowBills counts from the first data row: were that row 2, sheet row 5 would read entry 3. A
    // positive number there locks the product cell alone; the row's other cells go on to the tests
    // below. Rows past the end of the list are not locked.
    const int index = row - bill_.FirstDataRow();
    if (index >= 0 && index < static_cast<int>(rowBills.size()) &&
        text::LeadingInt(rowBills[index]) > 0)
      return true;
  }
  if (bill_.controls.recorder != session_.UserName()) return true;
  const BillColumn* column = bill_.ColumnOf(col);
  // alter lifts the lock from a derived or computed column, but none of the bill-wide tests above.
  if (col > 1 && column && column->derive == 1 && !column->alter) return true;
  if (column && !column->formula.empty() && !column->alter) return true;
  // The month end writes a row's cost; nothing typed there would stay.
  if (column && column->property == fieldrole::kCost) return true;
  return row == 0;
}

// Start also returns 1 for column 1 and for columns without a field, though it opens nothing
// there. The column tests are therefore made here and not left to Refused.
bool BillCellEntry::Editable(int row, int col) const {
  return rules_.Modifiable() && row > 0 && row < bill_.sheet.Rows() && col >= 2 &&
         bill_.ColumnOf(col) && !Refused(row, col);
}

std::optional<std::string> BillCellEntry::TypingRefusal(int row, int col) const {
  if (row < 1 || row >= bill_.sheet.Rows() || col < 1 || col >= bill_.sheet.Cols() ||
      Editable(row, col))
    return std::nullopt;
  if (!rules_.Modifiable()) return "您没有操作此功能的权限!";
  // The bill's rights are tested first and the totals row before the column, so a totals cell
  // under a formula column gets the totals text.
  if (row == bill_.sheet.Rows() - 1) return kTotalsRowTakesNoTyping;
  if (const BillColumn* column = bill_.ColumnOf(col); column && !column->alter) {
    if (!column->formula.empty()) return kFormulaColumnTakesNoTyping;
    if (col > 1 && column->derive == 1) return kDerivedColumnTakesNoTyping;
  }
  // An empty string means refused without words; nullopt would mean that the cell takes typing.
  return std::string();
}

int BillCellEntry::Start() {
  if (!rules_.Modifiable()) return 0;
  // The old editor goes before the new cell is tested, so a refused cell is not left with the
  // previous cell's editor.
  bill_.CloseEditor();
  const int row = row_, col = col_;
  if (Refused(row, col)) return 0;
  const BillColumn* column = bill_.ColumnOf(col);
  if (col < 2 || !column) return 1;

  editor.row = row;
  editor.col = col;
  editor.maxLength = kCellTextLimit;
  // The blanks odd rows carry for the grid are no part of the value being edited.
  const std::string shown(text::Trim(bill_.sheet.Text(row, col)));
  editor.text = shown;
  if (!column->IsLookup()) {
    editor.kind = CellEditor::Kind::Edit;
    return 1;
  }
  FillFilteredCombo(col);
  editor.kind = CellEditor::Kind::Combo;
  editor.text = shown;
  if (!shown.empty()) {
    // The stored id decides the selection, and the listed text then replaces what the cell showed.
    // If the id is not in the list, the shown text stays. An emptied cell selects nothing, even if
    // an id is still stored for it.
    const int32_t id = bill_.lookupIds.IdAt(col, row);
    if (id > 0 && editor.Select(id)) editor.text = editor.items[editor.selected].text;
  }
  editor.button = column->tree != 0;
  return 1;
}

void BillCellEntry::FillFilteredCombo(int col) {
  // Emptied before the server is asked, so a failure leaves an empty list and not the items of the
  // column edited before.
  editor.items.clear();
  editor.selected = -1;
  const BillColumn* column = bill_.ColumnOf(col);
  if (!column) return;
  BillServer& server = server_;
  auto table = server.Open<IShowTable>(kShowTable);
  if (!table) return;
  const int32_t tableId = bill_.type.tableId;
  ReadItems(server.Ask(table,
                       [&](IShowTable& t) {
                         return t.FillComboboxFilter(column->sourceTable, column->sourceField,
                                                     tableId, 0);
                       }),
            editor.items);
}

bool BillCellEntry::CommitOpenEditor() {
  switch (editor.kind) {
    case CellEditor::Kind::Edit:
      return EditLeft();
    case CellEditor::Kind::Combo:
      return ComboLeft();
    // A picker button alone holds nothing typed.
    case CellEditor::Kind::Button:
    case CellEditor::Kind::None:
      break;
  }
  return true;
}

bool BillCellEntry::EditLeft() {
  // With no edit open there is nothing to commit, which counts as success and lets the caller move
  // on.
  if (editor.kind != CellEditor::Kind::Edit) return true;
  // A refused text stays in the editor, which stays open over its cell.
  if (!Commit()) return false;
  editor.kind = CellEditor::Kind::None;
  return true;
}

bool BillCellEntry::ComboLeft() {
  if (editor.kind != CellEditor::Kind::Combo) return true;
  if (!Commit()) return false;
  // The combo commits once; the view hides it at the next cell.
  editor.kind = CellEditor::Kind::None;
  bill_.StripeRow(bill_.Row());
  bill_.StripeRow(bill_.sheet.Rows() - 1);
  return true;
}

void BillCellEntry::ComboTextChanged() {
  editor.dropDown = false;
  if (col_ != bill_.ColumnFor(fieldrole::kProduct) || editor.kind != CellEditor::Kind::Combo)
    return;
  // The typed text is kept aside and put back after the list is replaced, so the search never
  // overwrites what the operator is typing. A failed search leaves the list empty and closed.
  const std::string typed = editor.text;
  if (typed.empty()) return;
  editor.items.clear();
  editor.selected = -1;
  SearchProducts(typed, editor.items);
  editor.text = typed;
  editor.dropDown = !editor.items.empty();
}

bool BillCellEntry::SearchProducts(const std::string& typed, std::vector<ChoiceItem>& found) {
  const BillColumn* column = bill_.ColumnOf(bill_.ColumnFor(fieldrole::kProduct));
  // A body without a product column has nothing to search, which is not a failure. False is kept
  // for a server that gave no answer, so that Commit can tell it from an empty result.
  if (!column) return true;
  BillServer& server = server_;
  auto table = server.Open<IShowTable>(kShowTable);
  if (!table) return false;
  const std::optional<Variant> answer =
      server.Ask(table, [&](IShowTable& t) { return t.ShowZJF(column->sourceTable, typed); });
  ReadItems(answer, found);
  return answer.has_value();
}

// --- Moving between cells ---

bool BillCellEntry::Enter() {
  if (bill_.Row() == bill_.sheet.Rows() - 1) return false;
  TakeCurrentCell();
  return KeyDown(GridKey::Enter);
}

bool BillCellEntry::KeyDown(GridKey key) {
  if (bill_.Row() == bill_.sheet.Rows() - 1 || bill_.Col() < 1) return false;
  // A key that moves nowhere (a Shift before an upper-case letter) leaves the edit going on.
  if (key == GridKey::Other || !CommitOpenEditor()) return false;
  // The position is read after the commit, and the copies R and C stay fixed while MoveTo changes
  // row_ and col_.
  TakeCurrentCell();
  const int rows = bill_.sheet.Rows(), cols = bill_.sheet.Cols();
  const int R = row_, C = col_;
  auto moveTo = [this](int row, int col) { MoveTo(row, col); };
  // Row 1 and column 1 are the near edges. With 9 columns, Left from row 3, column 1 goes to row
  // 2, column 8, and Right from there comes back. At the outermost cell no move follows, so Start
  // reopens the editor the commit closed.
  switch (key) {
    case GridKey::Up:
      if (R != 1)
        moveTo(R - 1, C);
      else
        Start();
      break;
    case GridKey::Down:
      if (R != rows - 1)
        moveTo(R + 1, C);
      else
        Start();
      break;
    case GridKey::Left:
      if (C != 1)
        moveTo(R, C - 1);
      else if (R != 1)
        moveTo(R - 1, cols - 1);
      else
        Start();
      break;
    case GridKey::Right:
      if (C != cols - 1)
        moveTo(R, C + 1);
      else if (R != rows - 1)
        moveTo(R + 1, 1);
      else
        Start();
      break;
    case GridKey::End:
      if (C != cols - 1)
        moveTo(R, C + 1);
      else if (R != rows - 1)
        moveTo(R + 1, 1);
      break;
    case GridKey::Home:
      moveTo(R, 1);
      Start();
      break;
    case GridKey::Enter: {
      // Enter passes over the costs the month end writes, last in the row.
      int last = cols - 1;
      // With 10 columns of which 8 and 9 are costs, last goes from 9 to 7. It never drops below 2,
      // the first field.
      while (last > 2 && bill_.ColumnOf(last) && bill_.ColumnOf(last)->property == fieldrole::kCost)
        --last;
      // rows - 2 is the last data row, just above the totals. The cursor returns to column 2
      // before true asks the window for a new row; without the right to modify it stays put.
      if (C >= last && R == rows - 2) {
        if (!rules_.Modifiable()) return false;
        moveTo(R, 2);
        return true;
      }
      if (C < last) {
        moveTo(R, C + 1);
      } else if (R != rows - 1) {
        // Wraps to column 2, not 1, since the row number takes no typing.
        moveTo(R + 1, 2);
      }
      // The move has usually opened the editor already, and a second Start would ask the server
      // again for a combo's items.
      if (editor.kind == CellEditor::Kind::None) Start();
      break;
    }
    case GridKey::Other:
      break;
  }
  return false;
}

}  // namespace koval::client
