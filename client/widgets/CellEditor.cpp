/*
 * Builds the description of an open cell editor and keeps its chosen entry and its text in step.
 * The text is what decides: SelectedId gives an id only while the chosen entry still reads the
 * same as the text, so code that changes one has to consider the other.
 */
#include "client/widgets/CellEditor.h"

#include <utility>

namespace koval::client {

CellEditor CellEditor::Edit(int row, int col, std::string text, int maxLength) {
  return {
      .kind = Kind::Edit, .row = row, .col = col, .text = std::move(text), .maxLength = maxLength};
}

CellEditor CellEditor::Choice(int row, int col, std::vector<ChoiceItem> items, std::string text) {
  CellEditor editor{
      .kind = Kind::Combo, .row = row, .col = col, .text = std::move(text), .typed = false};
  // Stops at the first entry that matches, so of duplicate texts the earlier wins. It compares
  // with editor.text because `text` has been moved from.
  for (size_t i = 0; i < items.size() && editor.selected < 0; ++i)
    if (items[i].text == editor.text) editor.selected = static_cast<int>(i);
  editor.items = std::move(items);
  return editor;
}

int CellEditor::ChoiceOf(int32_t id) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return static_cast<int>(i);
  return -1;
}

std::optional<int32_t> CellEditor::SelectedId() const {
  if (selected < 0 || selected >= static_cast<int>(items.size())) return std::nullopt;
  // A text typed over the selection is no choice.
  if (items[selected].text != text) return std::nullopt;
  return items[selected].id;
}

bool CellEditor::Select(int32_t id) {
  const int entry = ChoiceOf(id);
  if (entry < 0) return false;
  selected = entry;
  text = items[entry].text;
  return true;
}

CellEditor CellEditor::Refused(const std::string& typedText, int32_t chosenId) const {
  CellEditor kept = *this;
  kept.text = typedText;
  // An id that no entry has ends as -1 too, through ChoiceOf.
  kept.selected = chosenId == -1 ? -1 : ChoiceOf(chosenId);
  return kept;
}

}  // namespace koval::client
