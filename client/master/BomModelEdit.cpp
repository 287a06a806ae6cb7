// The bill-of-materials editor's in-place editing: the commit of a serial, plain or reference
// cell with the derived columns of a key column, and deleting a component row. A reference
// commit stores the picked item's id only once every server call it needs has answered, so the
// id behind a cell never differs from the item the cell shows.
#include <algorithm>

#include "client/master/BomModel.h"
#include "client/master/CellCheck.h"
#include "client/master/MasterCalls.h"
#include "client/master/MasterText.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/trees/ITree.h"

namespace koval::client::master {
namespace {

// Accepts digits and minus signs anywhere in the text, and an empty text too, so it tests
// characters and not the form of a number. CommitSerial therefore calls it only after
// ReadsAsCurrency; what it adds is to turn away a text such as "1.5".
bool SerialCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

// Hands the open edit to the caller and clears editor_ before anything is checked, so a commit
// that stops here leaves no edit behind. False means there is no data cell to write to.
bool BomModel::TakeEditor(CellEditor& cell) {
  cell = editor_;
  editor_ = {};
  const int rows = grid_.Rows();
  // A grid without data rows holds just its head and the totals: 2 + 1 = 3 rows under a two-row
  // head, 1 + 1 = 2 rows under a single one, which the test below rules out.
  if (!cell.Open() || (headRows_ == 2 && rows <= 3)) return false;
  return cell.row > 0 && cell.col > 0 && rows != 2 && cell.row < TotalsRow() &&
         cell.col < grid_.Cols();
}

// Picks the commit by column: 1 is the serial, the others go by their field. A lookup column is
// not written from here and stays Declined, because it needs an item id, which only CommitChoice
// carries.
int BomModel::CommitText(std::string typed) {
  CellEditor cell;
  if (!TakeEditor(cell)) return 0;
  const FieldDef* field = fields_.ForColumn(cell.col);
  Committed done = Committed::Declined;
  if (cell.col == 1)
    done = CommitSerial(cell, typed);
  else if (field && !field->IsLookup())
    done = CommitPlain(cell, *field, typed);
  // Runs only after a taken commit, when the grid already holds the new text.
  if (done == Committed::Taken && headRows_ == 2) Computations().PadOddRows();
  return EndCommit(done, cell, typed, -1, editor_);
}

// Commits a reference cell. A chosenId of -1 means that the text was typed and not picked, so
// CommitReference has to find the item itself.
int BomModel::CommitChoice(std::string typed, int32_t chosenId) {
  CellEditor cell;
  if (!TakeEditor(cell)) return 0;
  const FieldDef* field = fields_.ForColumn(cell.col);
  if (!field || !field->IsLookup()) return 0;
  const Committed done = CommitReference(cell, *field, typed, chosenId);
  if (done == Committed::Taken && headRows_ == 2) Computations().PadOddRows();
  return EndCommit(done, cell, typed, chosenId, editor_);
}

// Checks in a fixed order: unchanged, a number, whole, not yet used. The grid is written only
// after the last check, so a refused serial leaves the old one in place.
Committed BomModel::CommitSerial(const CellEditor& cell, const std::string& typed) {
  const std::string text = Trimmed(typed);
  // An unchanged serial is taken without setting the edit state, so merely passing through the
  // cell does not count as a change.
  if (text == Trimmed(grid_.Text(cell.row, 1))) return Committed::Taken;
  // A text that is no number (a blank, letters) is told and stays to be mended, never dropped.
  if (!ReadsAsCurrency(text)) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  if (!SerialCharacters(text)) {
    Prompt("请输入整数!", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  const int32_t number = LeadingNumber(text);
  // Serials are numbers: "7" repeats " 7 " and "07" alike.
  for (int r = FirstDataRow(); r < TotalsRow(); ++r)
    if (r != cell.row && LeadingNumber(Trimmed(grid_.Text(r, 1))) == number) {
      Prompt("重复,请重新输入!", ui::MessageIcon::Warning);
      return Committed::Refused;
    }
  // The text is stored as typed, without blanks at its ends: "07" stays "07", although the
  // comparison above reads it as 7.
  grid_.SetText(cell.row, 1, text);
  session_.SetEditState(2);
  return Committed::Taken;
}

// Writes a cell whose field is no lookup, then brings up to date what depends on it. The cell must
// be written first, since SumColumn and EvaluateRowFormulas are given only positions and not the
// new value.
Committed BomModel::CommitPlain(const CellEditor& cell, const FieldDef& field,
                                const std::string& typed) {
  std::string text = Trimmed(typed);
  if (text == grid_.Text(cell.row, cell.col)) return Committed::Taken;
  if (!CheckCellType(field.typeCode, text)) return Committed::Refused;
  BomGrid grid = Computations();
  if (field.format == 1) text = grid.Formatted(text, field);
  grid_.SetText(cell.row, cell.col, text);
  if (field.total == 1) grid.SumColumn(cell.col);
  // The operands count fields from 1 while fields start at grid column 2, hence the - 1: an edit
  // in column 4 is the third field and is looked for as 3.
  if (std::find(formulaOperands_.begin(), formulaOperands_.end(), cell.col - 1) !=
      formulaOperands_.end())
    grid.EvaluateRowFormulas(cell.row, cell.col);
  session_.SetEditState(2);
  return Committed::Taken;
}

// Collects the values that follow from an item, one server call for each field with derive 1,
// without touching the grid. One failed call gives nullopt for the whole set, so a caller never
// writes part of a row.
std::optional<std::vector<BomModel::Derived>> BomModel::DeriveFrom(int32_t itemId) {
  const ServerAsk<ITree> tree("Billcore.Tree", CreationFailure::Text(kCreateFailed));
  if (!tree) return std::nullopt;
  std::vector<Derived> derived;
  BomGrid grid = Computations();
  for (int k = 0; k < fields_.Count(); ++k) {
    const FieldDef& field = fields_.fields[static_cast<size_t>(k)];
    if (field.derive != 1) continue;
    const std::optional<Variant> answer =
        tree([&](ITree& t) { return t.DeriveData(field.sourceTable, field.id, itemId); });
    if (!answer) return std::nullopt;
    const std::string text = answer->isString() ? answer->str() : std::string();
    // The answer is the text, a tab and an id: "Steel\t12" gives "Steel" and 12. Without a tab the
    // whole answer is the text and the id is 0.
    const size_t tab = text.find('\t');
    std::string value = text.substr(0, tab);
    // An empty value makes no entry, so ApplyDerived leaves that column's text and id as they are.
    if (value.empty()) continue;
    if (field.format == 1) value = grid.Formatted(value, field);
    const int32_t id = tab == std::string::npos ? 0 : LeadingNumber(text.substr(tab + 1));
    // Field k stands in grid column k + 2, after the marker and serial columns.
    derived.push_back({k + 2, std::move(value), id});
  }
  return derived;
}

// Sets text and id together, an id of 0 included, so the id of an earlier item does not stay
// behind a new text.
void BomModel::ApplyDerived(int row, const std::vector<Derived>& derived) {
  for (const Derived& value : derived) {
    grid_.SetText(row, value.column, value.text);
    lookupIds_.Set(row, value.column, value.id, 1, 0);
  }
}

// Works in two halves: first find the id and fetch the derived values, with a return on any
// failure, then write ids and texts. Keep server calls out of the second half, or a failure could
// leave the row half changed.
Committed BomModel::CommitReference(const CellEditor& cell, const FieldDef& field,
                                    const std::string& typed, int32_t chosenId) {
  std::string text = Trimmed(typed);
  // A key column (derive 2) fills other columns of its row. It therefore skips the shortcut for an
  // unchanged text below and fetches the derived values again.
  const bool key = field.derive == 2;
  // Blanks around a typed text are no part of it: it is looked up without them.
  if (!key && text == grid_.Text(cell.row, cell.col)) return Committed::Taken;
  int32_t id = chosenId;
  if (id == -1) {
    ServerAsk<ITree> tree("Billcore.Tree", CreationFailure::Text(kCreateFailed));
    if (!tree) return Committed::Refused;
    const std::optional<Variant> found =
        tree([&](ITree& t) { return t.HelpCode(field.sourceTable, text); });
    if (!found) return Committed::Refused;
    // A found id counts only when it is at least 1 and the field's tree is not 0; otherwise id
    // stays -1 and the test below ends the commit. When the item is in the cell's list, its listed
    // text replaces the typed code.
    if (field.tree != 0 && found->asInt() >= 1) {
      id = found->asInt();
      if (const int entry = cell.ChoiceOf(id); entry >= 0)
        text = cell.items[static_cast<size_t>(entry)].text;
    }
  }
  if (id < 1) {
    // An emptied cell keeps its item; a text that names none is told.
    if (text.empty()) return Committed::Declined;
    RefuseUnknown(text);
    return Committed::Refused;
  }
  std::vector<Derived> derived;
  if (key) {
    std::optional<std::vector<Derived>> values = DeriveFrom(id);
    if (!values) return Committed::Refused;
    // A column that derives nothing has no call to make here, yet the commit is still refused when
    // the tree service cannot be created.
    derived = std::move(*values);
  } else if (!ServerAsk<ITree>("Billcore.Tree", CreationFailure::Text(kCreateFailed))) {
    return Committed::Refused;
  }
  lookupIds_.Set(cell.row, cell.col, id, 1, 0);
  ApplyDerived(cell.row, derived);
  grid_.SetText(cell.row, cell.col, text);
  session_.SetEditState(2);
  return Committed::Taken;
}

// Removes the current data row. The last remaining one is a special case, because the stored
// composition is deleted with it; any other removal changes only the grid until Save.
void BomModel::DeleteRow() {
  if (!RequireRight(session_, rights_.modify)) return;
  editor_ = {};
  const int row = row_;
  const int dataRows = TotalsRow() - FirstDataRow();
  if (itemId_ == 0 || row < FirstDataRow() || row >= TotalsRow() || dataRows < 1) return;
  // The row below moves up into the gap, so the index stays; only the last data row steps back.
  // With data in rows 1 to 3, deleting 3 makes 2 current and deleting 2 keeps 2.
  const int next = row == TotalsRow() - 1 ? row - 1 : row;
  if (dataRows == 1) {
    // The stamp is checked before the question, so the operator is not asked about a composition
    // that has changed on the server.
    if (!CompositionUnchanged()) return;
    if (Prompt("删除最后一条将删除此物料组成!", ui::MessageIcon::Question,
               ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
      return;
    // The composition stays where the server kept it.
    if (!DeleteStoredComposition()) return;
    lookupIds_.RemoveRow(row, row_);
    lookupIds_.Clear();
    // Keeps the head alone and adds one blank row, which LabelTotals turns into the totals row
    // again.
    grid_.CutRows(FirstDataRow());
    grid_.AddRow({});
    Computations().LabelTotals();
    row_ = 0;
    session_.SetEditState(0);
    return;
  }
  // The ids are kept apart from the grid by row, so both must lose the same row, or later ids
  // would stand behind the wrong cells.
  lookupIds_.RemoveRow(row, row_);
  grid_.RemoveRow(row);
  const bool some = grid_.Rows() >= 3;
  enabled_[static_cast<size_t>(Command::Save)] = some;
  enabled_[static_cast<size_t>(Command::Delete)] = some;
  Reformat();
  // Later serials drop by 1 and are not counted afresh, so gaps survive: 1, 2, 3 without its
  // second row becomes 1, 2, but 10, 20, 30 becomes 10, 29.
  for (int r = row; r < TotalsRow(); ++r)
    grid_.SetText(r, 1, std::to_string(LeadingNumber(grid_.Text(r, 1)) - 1));
  row_ = next;
  col_ = 0;
  MarkCurrentRow(grid_, row_, headRows_);
  if (headRows_ == 2) Computations().PadOddRows();
  session_.SetEditState(2);
}

}  // namespace koval::client::master
