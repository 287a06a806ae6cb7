#pragma once
// The stored ids behind the looked-up cells of a bill's body: each lookup column gets a slot
// (1, 2, 3, … in column order) and each of the first thirty slots a list of ids, entry r − 1 for
// grid row r. A list grows with zeros on demand; a missing entry is 0 (no id). Lookup columns
// beyond the thirtieth have no list: their ids are never kept.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace koval::client {

class LookupIdCache {
 public:
  static constexpr int kSlots = 30;

  // The (grid column, slot) pairs, built with the grid.
  void ClearColumns() { columns_.clear(); }
  void AddColumn(int gridCol);
  const std::vector<std::pair<int, int>>& Columns() const { return columns_; }
  // 0 when the column is no lookup column.
  int SlotOf(int gridCol) const;

  // Mode 1: key is a grid column. Any other mode: key is the slot number plus 1 and the row is
  // the grid's last row (rows being appended), given as lastRow.
  void SetLookupId(int row, int key, int32_t id, int mode, int lastRow);
  // The id of a cell; 0 when none was kept.
  int32_t IdAt(int gridCol, int row);

  // Grid row `row` is about to hold a new row: every list gets a 0 at entry row − 1.
  void InsertRow(int row);
  // Grid row `row` goes: each lookup column's list loses entry row − 1 (padded first up to
  // currentRow entries). False for a row below 1.
  bool RemoveRow(int row, int currentRow);
  // Every list emptied.
  void Clear();

  std::vector<int32_t>& List(int slot) { return lists_.at(slot - 1); }
  const std::vector<int32_t>& List(int slot) const { return lists_.at(slot - 1); }

  // The ids of a template: per lookup slot in slot order, each kept id "%d,", then ";".
  std::string TemplateIdText() const;
  // Reads a template's ids back into the lists, slot by slot; parts beyond the thirtieth slot
  // are read and dropped.
  void ReadTemplateIdText(std::string_view text);

 private:
  static void PadTo(std::vector<int32_t>& list, size_t size);

  std::vector<std::pair<int, int>> columns_;
  std::array<std::vector<int32_t>, kSlots> lists_;
};

}  // namespace koval::client
