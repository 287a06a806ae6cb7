#pragma once
// A new row offered at the end of a master-data grid (a code-table row, a product, a node of a
// coded tree such as a partner): it is stored only once its name, the table's first field in grid
// column 2, is given, and then with whatever was typed into its other cells before, which are
// held here until then. So no row nobody named reaches the table. Leaving the row without a name
// asks whether to give up what it holds; a row that holds nothing simply goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace koval::client::master {

class OfferedRow {
 public:
  static constexpr int kNameColumn = 2;

  // What was typed into a cell: the text, and for a lookup cell the id chosen (-1 for none).
  struct Held {
    int col = 0;
    std::string text;
    int32_t chosenId = -1;
  };

  // A cell of the row typed anew; an empty text holds nothing.
  void Hold(int col, std::string text, int32_t chosenId = -1);
  const std::vector<Held>& Values() const { return held_; }
  bool HoldsTyping() const { return !held_.empty(); }
  void Clear() { held_.clear(); }

 private:
  std::vector<Held> held_;
};

// The question when the operator leaves an offered row that holds typed cells but no name;
// `nameHeading` is the heading of its name column. True when what it holds may go.
bool GiveUpUnnamedRow(std::string_view nameHeading);

}  // namespace koval::client::master
