/*
 * Turns the order service's answer about open quantities into entries and grid columns, and
 * decides which rows may draw on them. The pickers' source lists and the note naming a bill's
 * source are read and written here too. The functions share no state: the result of
 * ReadOpenQuantities is handed to RowsTakingSomething by the caller.
 */
#include "client/bill/OrderQuantities.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/widgets/SentNumber.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"

namespace koval::client {

std::optional<OpenQuantities> ReadOpenQuantities(const Variant& answer,
                                                 const std::vector<BillColumn>& columns) {
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return std::nullopt;
  OpenQuantities open;
  int32_t itemField = 0, quantityField = 0;
  for (int r = 0; r < grid->Rows(); ++r) {
    // The two field ids come with each row and the last row's are the ones used.
    itemField = text::LeadingInt(grid->Cell(r, 0));
    quantityField = text::LeadingInt(grid->Cell(r, 1));
    // One quantity that cannot be read rejects the whole answer, so a caller never works with part
    // of the entries.
    const std::optional<double> left = SentNumber(grid->CellString(r, 3));
    if (!left) return std::nullopt;
    open.entries.emplace_back(text::LeadingInt(grid->Cell(r, 2)), *left);
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    // Body fields start at grid column 2, so columns[0] is column 2.
    if (columns[i].fieldId == itemField) open.itemCol = static_cast<int>(i) + 2;
    if (columns[i].fieldId == quantityField) open.quantityCol = static_cast<int>(i) + 2;
  }
  return open;
}

std::vector<bool> RowsTakingSomething(const std::vector<int32_t>& rowItems,
                                      const OpenQuantities& open) {
  // What the order service counts as still open of an item.
  constexpr double kOpen = 0.00000001;
  std::vector<bool> taking(rowItems.size(), false);
  std::vector<int32_t> seen;
  for (size_t r = 0; r < rowItems.size(); ++r) {
    const int32_t item = rowItems[r];
    // Item 0 stands for no item. For rows {5, 5, 8} with 3 open of item 5 and none of item 8 the
    // result is {true, false, false}.
    if (item == 0 || std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
    seen.push_back(item);
    for (const auto& [entry, left] : open.entries)
      if (entry == item && left > kOpen) taking[r] = true;
  }
  return taking;
}

std::vector<int32_t> ListedBills(std::string_view list) {
  std::vector<int32_t> bills;
  // Only a comma ends a number: "12,15" gives 12 alone.
  for (size_t comma; (comma = list.find(',')) != std::string_view::npos;
       list.remove_prefix(comma + 1))
    bills.push_back(text::LeadingInt(list.substr(0, comma)));
  return bills;
}

std::string SourceNote(const std::string& billName, bool several, int32_t number) {
  const bool provisional = billName.find("暂估") != std::string::npos;
  // Up to 9999 the number is padded to four digits, 12 becoming 0012. Above that the provisional
  // notes change to a form without blanks around the number; the order notes keep theirs, where
  // %04d prints a longer number in full.
  const bool small = number <= 9999;
  const char* format =
      several ? "注：本张单据由 %04d... 号订单转入" : "注：本张单据由 %04d 号订单转入";
  if (provisional && !several)
    format = small ? "注：本张单据由 %04d 号暂估入库单转入" : "注：本张单据由%d号暂估入库单转入";
  else if (provisional)
    format =
        small ? "注：本张单据由 %04d... 号暂估入库单转入" : "注：本张单据由%d...号暂估入库单转入";
  char text[160];
  // Each format that can be chosen takes exactly one int; a new one must do the same.
  std::snprintf(text, sizeof text, format, number);
  return text;
}

}  // namespace koval::client
