#pragma once
// The stored ids behind the looked-up cells of a bill's body: each lookup column gets a slot
// (1, 2, 3, … in column order) and each slot a list of ids, entry r − 1 for grid row r. A list
// grows with zeros on demand; a missing entry is 0 (no id). There are at least thirty lists, and
// one for every lookup column beyond the thirtieth, so no column's ids are lost.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace koval::client {

class LookupIdCache {
 public:
  static constexpr int kSlots = 30;  // lists that always exist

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

  // The list of a slot (1 on), made when it does not exist yet.
  std::vector<int32_t>& List(int slot);
  const std::vector<int32_t>& List(int slot) const;

  // The ids of a template: per lookup slot in slot order, each kept id "%d,", then ";".
  std::string TemplateIdText() const;
  // Reads a template's ids back into the lists, slot by slot.
  void ReadTemplateIdText(std::string_view text);
  int SlotCount() const { return static_cast<int>(lists_.size()); }

 private:
  static void PadTo(std::vector<int32_t>& list, size_t size);

  std::vector<std::pair<int, int>> columns_;
  std::vector<std::vector<int32_t>> lists_ = std::vector<std::vector<int32_t>>(kSlots);
};

}  // namespace koval::client
