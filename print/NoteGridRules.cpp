/*
 * Decides the editors, key moves and save check of the notes grid from plain numbers and texts.
 * The functions keep no state: the caller passes the current cell and row count and carries out
 * the answer. Since row 0 is the caption, the last note is at rows - 1.
 */
#include "print/NoteGridRules.h"

#include <Qt>

#include "platform/text/Trim.h"

namespace koval::pressroom {
namespace {

std::vector<client::ChoiceItem> ItemsOf(std::initializer_list<const char*> texts) {
  std::vector<client::ChoiceItem> items;
  for (const char* text : texts) items.push_back({0, text});
  return items;
}

}  // namespace

client::CellEditor NoteGridRules::EditorAt(GridCell at, int rows, const std::string& text) {
  using client::CellEditor;
  // The caption row and rows outside the grid get a default editor, as do the columns that the
  // switch does not name.
  if (at.row < 1 || at.row >= rows) return {};
  switch (at.col) {
    case kTextCol:
      return CellEditor::Edit(at.row, at.col, text, kMaxNoteLength);
    case kPositionCol:
      return CellEditor::Choice(at.row, at.col, ItemsOf({"居左", "居中", "居右"}), text);
    case kShowCol:
      return CellEditor::Choice(at.row, at.col, ItemsOf({"显示", "不显示"}), text);
    default:
      return {};
  }
}

// Up and Down keep the column, while Left, Right and Enter run on across the row ends. Where there
// is no cell to go to, the answer is Reopen with the same cell.
NoteGridRules::KeyResult NoteGridRules::OnKey(int key, GridCell at, int rows) {
  const int last = rows - 1;
  switch (key) {
    case Qt::Key_Up:
      if (at.row <= 1) return {KeyAction::Reopen, at};
      return {KeyAction::Move, {at.row - 1, at.col}};
    case Qt::Key_Down:
      if (at.row >= last) return {KeyAction::Reopen, at};
      return {KeyAction::Move, {at.row + 1, at.col}};
    case Qt::Key_Left:
      if (at.col > 0) return {KeyAction::Move, {at.row, at.col - 1}};
      if (at.row <= 1) return {KeyAction::Reopen, at};
      // Left wraps only from column 0, but Right and Enter enter the next row at column 1. With 3
      // rows, Right on {1, 4} gives {2, 1}, and Left from there gives {2, 0}.
      return {KeyAction::Move, {at.row - 1, kLastCol}};
    case Qt::Key_Right:
      if (at.col != kLastCol) return {KeyAction::Move, {at.row, at.col + 1}};
      if (at.row >= last) return {KeyAction::Reopen, at};
      return {KeyAction::Move, {at.row + 1, 1}};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (at.col != kLastCol) return {KeyAction::Move, {at.row, at.col + 1}};
      if (at.row != last) return {KeyAction::Move, {at.row + 1, 1}};
      // Only Enter on the last cell of the last row asks for a new row; Right on the same cell
      // reopens it.
      return {KeyAction::AddRow, at};
    case Qt::Key_Home:
      return {KeyAction::Move, {at.row, 1}};
    case Qt::Key_End:
      return {KeyAction::Move, {at.row, kLastCol}};
    default:
      return {KeyAction::Reopen, at};
  }
}

std::optional<int> NoteGridRules::RowAfterDelete(int current, int rows) {
  if (rows <= 1 || current < 1 || current >= rows) return std::nullopt;
  // The only note is being deleted, so just the caption row 0 remains to be selected.
  if (rows == 2) return 0;
  // The following note moves up into the freed row, so the index stays. With 4 rows, deleting row
  // 2 selects row 2, and deleting the last row 3 selects row 2.
  return current == rows - 1 ? current - 1 : current;
}

std::optional<GridCell> NoteGridRules::FirstIncompleteCell(
    const std::vector<std::vector<std::string>>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = kTextCol; c <= kLastCol; ++c) {
      const size_t i = static_cast<size_t>(c - kTextCol);
      // A cell missing from a short row counts as blank, as does one holding only blanks. A blank
      // rows[1][1] is reported as {2, 3}.
      if (i >= rows[r].size() || text::Trim(rows[r][i]).empty())
        return GridCell{static_cast<int>(r) + 1, c};
    }
  return std::nullopt;
}

}  // namespace koval::pressroom
