#pragma once
// How the commit of a master-data window's cell ends. The model records the cell an editor was
// opened on, so the commit that follows the editor's loss of focus works on that cell, whatever
// the grid's current cell has become meanwhile.
#include <cstdint>
#include <string>

#include "client/widgets/CellEditor.h"
#include "client/widgets/GridKeys.h"

namespace koval::client::master {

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

}  // namespace koval::client::master
