#pragma once
// What a master-data window's model asks its view to show over the current cell, and the keys
// the grids move by. The model records the cell an editor was opened on, so the commit that
// follows the editor's loss of focus works on that cell, whatever the grid's current cell has
// become meanwhile.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace koval::client::master {

struct CellEditor {
  enum class Kind { None, Edit, Combo };
  Kind kind = Kind::None;
  int row = 0;
  int col = 0;
  int64_t datum = 0;  // the row's datum when the editor opened
  std::string text;
  int maxLength = 0;  // 0: no limit
  // A combo's entries: item id and text, in the server's order, and the entry chosen (-1 none).
  std::vector<std::pair<int32_t, std::string>> choices;
  int selected = -1;
  // The bill-of-materials editor's 20-pixel picker button at the right end of the cell.
  bool productButton = false;

  bool Open() const { return kind != Kind::None; }
  // The editor as it stays open after a refused commit: with what was typed, and the entry
  // chosen in a list (-1 for a typed text).
  CellEditor Refused(const std::string& typed, int32_t chosenId = -1) const {
    CellEditor kept = *this;
    kept.text = typed;
    kept.selected = chosenId == -1 ? -1 : ChoiceOf(chosenId);
    return kept;
  }
  // The entry whose item id is `id`; -1 when there is none.
  int ChoiceOf(int32_t id) const {
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i].first == id) return static_cast<int>(i);
    return -1;
  }
};

// How the commit of a cell ended.
enum class Committed {
  Taken,     // saved, or there was nothing to save
  Declined,  // the operator said No to the change: the cell keeps its text, the editor closes
  Refused,   // told why: the editor stays open over its cell with what was typed
};

// The answer of a commit that ended `done` (1 taken, else 0), with `open` set to the editor after
// it: `cell` with what was typed (and the entry of `chosenId`) after a refusal, none otherwise.
inline int EndCommit(Committed done, const CellEditor& cell, const std::string& typed,
                     int32_t chosenId, CellEditor& open) {
  open = done == Committed::Refused ? cell.Refused(typed, chosenId) : CellEditor{};
  return done == Committed::Taken ? 1 : 0;
}

// The keys the grid editors pass to their window.
enum class MasterKey { Enter, Up, Down, Left, Right, Home, End };

// Where a key takes the current cell of a code-table or product grid (data rows from 1, edited
// columns 1 to cols − 1): to another cell, nowhere (the editor is placed again where it is), or
// past the last cell (Enter there adds a row).
struct KeyMove {
  enum class Kind { To, Here, Past };
  Kind kind = Kind::Here;
  int row = 0;
  int col = 0;
};
KeyMove MoveOf(MasterKey key, int row, int col, int rows, int cols);

}  // namespace koval::client::master
