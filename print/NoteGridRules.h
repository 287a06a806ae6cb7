#pragma once
// What the bottom notes page does with its grid without the widgets: where a key handed over by
// a cell editor takes the current cell, which row is current after a delete, and which cell
// keeps a save from going through. Rows count the caption row (row 0); the note text is column
// 2, the position column 3 and the show column 4.
#include <optional>
#include <string>
#include <vector>

#include "client/widgets/CellEditor.h"

namespace koval::pressroom {

struct GridCell {
  int row = 0;
  int col = 0;
  bool operator==(const GridCell&) const = default;
};

class NoteGridRules {
 public:
  static constexpr int kLastCol = 4;
  static constexpr int kTextCol = 2;
  static constexpr int kPositionCol = 3;
  static constexpr int kShowCol = 4;
  // What a note's text may hold.
  static constexpr int kMaxNoteLength = 250;

  // The editor of a note cell holding `text` in a grid of `rows` rows: an edit of the note, the
  // lists of the positions and of the show flag; none for the caption row, the marker and the
  // number.
  static client::CellEditor EditorAt(GridCell at, int rows, const std::string& text);

  enum class KeyAction {
    Move,    // make the cell current, with its editor open
    Reopen,  // stay, with the editor opened again
    AddRow,  // add a note row
  };
  struct KeyResult {
    KeyAction action = KeyAction::Reopen;
    GridCell cell;
    bool operator==(const KeyResult&) const = default;
  };
  // Keys: the Qt key codes of Up, Down, Left, Right, Enter/Return, Home and End; rows is the
  // grid's row count.
  static KeyResult OnKey(int key, GridCell at, int rows);

  // The row to select after deleting row `current` of a grid of `rows` rows; nullopt when the
  // grid holds no note to delete.
  static std::optional<int> RowAfterDelete(int current, int rows);

  // The first note cell (columns 2 to 4) that is blank; rows[i] holds the cells of note i + 1
  // from column 2.
  static std::optional<GridCell> FirstIncompleteCell(
      const std::vector<std::vector<std::string>>& rows);
};

}  // namespace koval::pressroom
