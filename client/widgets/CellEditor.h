#pragma once
// What a window's model has open over a cell of its grid, as the one in-place editor shows it: an
// edit, a list (to type into or only to choose from), or the window's picker button alone. The
// models build it and the editor takes it as it stands, so no window describes an editor twice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::client {

// An entry of a list: the text shown and the id it stands for.
struct ChoiceItem {
  int32_t id = 0;
  std::string text;
};

struct CellEditor {
  enum class Kind { None, Edit, Combo, Button };
  Kind kind = Kind::None;
  int row = 0;
  int col = 0;
  // The row's datum when the editor opened, for a model whose rows move under an open editor.
  int64_t datum = 0;
  std::string text;
  int maxLength = 0;  // the edit's; 0: no limit
  std::vector<ChoiceItem> items;
  int selected = -1;  // the entry chosen; -1: none
  bool typed = true;  // the list takes typed text too
  // The list opens (a search found its entries).
  bool dropDown = false;
  // In a list only chosen from, Up and Down choose among the entries instead of leaving.
  bool arrowsChoose = false;
  // The window's picker button beside the edit or list, at the cell's right end.
  bool button = false;

  // An edit of `text`, and a list only chosen from with the entry that reads `text` chosen (none
  // when no entry reads it): the editors a window opens most.
  static CellEditor Edit(int row, int col, std::string text, int maxLength = 0);
  static CellEditor Choice(int row, int col, std::vector<ChoiceItem> items, std::string text);

  bool Open() const { return kind != Kind::None; }
  // The entry whose id is `id`; -1 when there is none.
  int ChoiceOf(int32_t id) const;
  // The id of the entry chosen, nothing when none is or a text was typed over it.
  std::optional<int32_t> SelectedId() const;
  // Chooses the entry of `id` with its text; false (nothing changed) when there is none.
  bool Select(int32_t id);
  // The editor as it stays open after a refused commit: with what was typed, and the entry of
  // `chosenId` chosen (-1 for a typed text).
  CellEditor Refused(const std::string& typedText, int32_t chosenId = -1) const;
};

}  // namespace koval::client
