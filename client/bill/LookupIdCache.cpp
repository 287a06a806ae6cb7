/*
 * Keeps lists of ids in step with the rows of a grid. AddColumn numbers the lookup columns, and
 * SlotOf turns a grid column into the slot whose list holds its ids. Slots and rows count from 1
 * while the vectors count from 0, hence the repeated "- 1". Whoever inserts or removes a grid row
 * has to call InsertRow or RemoveRow for it, or the later ids belong to the wrong rows.
 */
#include "client/bill/LookupIdCache.h"

#include <algorithm>

#include "platform/text/Trim.h"

namespace koval::client {

void LookupIdCache::AddColumn(int gridCol) {
  columns_.emplace_back(gridCol, static_cast<int>(columns_.size()) + 1);
  if (SlotCount() < static_cast<int>(columns_.size())) lists_.resize(columns_.size());
}

// The reference holds only until lists_ grows again, which a call with a higher slot can cause.
std::vector<int32_t>& LookupIdCache::List(int slot) {
  if (slot > SlotCount()) lists_.resize(slot);
  return lists_.at(slot - 1);
}

const std::vector<int32_t>& LookupIdCache::List(int slot) const {
  static const std::vector<int32_t> none;
  return slot >= 1 && slot <= SlotCount() ? lists_[slot - 1] : none;
}

int LookupIdCache::SlotOf(int gridCol) const {
  for (const auto& [col, slot] : columns_)
    if (col == gridCol) return slot;
  return 0;
}

void LookupIdCache::PadTo(std::vector<int32_t>& list, size_t size) {
  if (list.size() < size) list.resize(size, 0);
}

void LookupIdCache::SetLookupId(int row, int key, int32_t id, int mode, int lastRow) {
  int slot = 0;
  if (mode == 1) {
    slot = SlotOf(key);
  } else {
    // Here key 4 means slot 3, and the row passed in is ignored.
    slot = key - 1;
    row = lastRow;
  }
  // Also drops a mode 1 call for a column that has no slot, as SlotOf gives 0 for it.
  if (slot < 1 || row < 1) return;
  std::vector<int32_t>& list = List(slot);
  PadTo(list, row);
  list[row - 1] = id;
}

// Not const, because asking for a row beyond the list's end lengthens the list.
int32_t LookupIdCache::IdAt(int gridCol, int row) {
  const int slot = SlotOf(gridCol);
  if (slot < 1 || row < 1) return 0;
  std::vector<int32_t>& list = List(slot);
  PadTo(list, row);
  return list[row - 1];
}

void LookupIdCache::InsertRow(int row) {
  if (row < 1) return;
  for (std::vector<int32_t>& list : lists_) {
    // Padding first makes the insert position exist: {7} with row 3 becomes {7, 0, 0} and then {7,
    // 0, 0, 0}.
    PadTo(list, row);
    list.insert(list.begin() + (row - 1), 0);
  }
}

bool LookupIdCache::RemoveRow(int row, int currentRow) {
  if (row < 1) return false;
  for (const auto& [col, slot] : columns_) {
    std::vector<int32_t>& list = List(slot);
    // Padding to at least row entries gives erase an entry to remove even when no id was ever kept
    // there.
    PadTo(list, std::max(currentRow, row));
    list.erase(list.begin() + (row - 1));
  }
  return true;
}

void LookupIdCache::Clear() {
  for (std::vector<int32_t>& list : lists_) list.clear();
}

std::string LookupIdCache::TemplateIdText() const {
  std::string text;
  for (const auto& [col, slot] : columns_) {
    for (int32_t id : List(slot)) text += std::to_string(id) + ",";
    text += ";";
  }
  return text;
}

// Appends to what the lists already hold, so they must be empty for the entries to match the rows.
// "5,0,;7,;" gives slot 1 {5, 0} and slot 2 {7}; a number without its comma or a part without its
// semicolon is ignored.
void LookupIdCache::ReadTemplateIdText(std::string_view text) {
  int slot = 1;
  size_t end;
  while ((end = text.find(';')) != std::string_view::npos) {
    std::string_view part = text.substr(0, end);
    text.remove_prefix(end + 1);
    size_t comma;
    while ((comma = part.find(',')) != std::string_view::npos) {
      List(slot).push_back(text::LeadingInt(part.substr(0, comma)));
      part.remove_prefix(comma + 1);
    }
    ++slot;
  }
}

}  // namespace koval::client
