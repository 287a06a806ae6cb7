#pragma once
// TabRowText: rows carried in one string, each closed by TAB ";", cells each followed by a TAB.
// The reader's rule: a row ends at the first TAB ";" (text after the last one is ignored); a
// cell ends at the first TAB of what is left of its row; a cell with no TAB left reads empty and
// leaves the row as it was, so every later cell of that row is empty too.
#include <string>
#include <string_view>
#include <vector>

namespace koval {

class TabRowReader {
 public:
  explicit TabRowReader(std::string_view text) : rest_(text) {}

  // Moves to the next row; false when no TAB ";" is left.
  bool NextRow();
  std::string_view NextCell();
  // The cell's leading decimal integer (blanks and a sign accepted); 0 when there is none.
  int NextInt();
  void Skip(int cells);

  // Every row with its first `cells` cells, by the same rule.
  static std::vector<std::vector<std::string>> ReadAll(std::string_view text, int cells);

 private:
  std::string_view rest_;
  std::string_view row_;
};

// Writes rows the way the designers do: every cell followed by a TAB, the row closed by TAB ";".
class TabRowWriter {
 public:
  TabRowWriter& Cell(std::string_view text);
  TabRowWriter& Cell(int value);
  TabRowWriter& EndRow();
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace koval
