#pragma once
// The shop the soak workstations work in, and the marks their calls leave, by which the check at
// the end finds what each answered call stored: a save's maker, a code-table cell's text and a
// tree row's number name the workstation and its call.
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/com/Variant.h"
#include "tests/reliability/SavedBills.h"

namespace koval::soak {

// Purchase receipts as the reliability tests' save processes write them; the settlement and the
// modification reach the same tables.
using reliability::kReceipt;
inline const std::string kReceiptHead = reliability::kHead;
constexpr int kReceiptRows = 5;
// A bill window opened on the bill's definitions as they stand sends a cell for each of its
// fields: those beyond the delivered ones (a modification's) are left empty.
inline std::string ReceiptGrid(int addedFields) {
  std::string grid;
  for (int r = 0; r < kReceiptRows; ++r) {
    const std::string row = reliability::Grid(r + 1).substr(reliability::Grid(r).size());
    grid += row.substr(0, row.size() - 2);
    for (int added = 0; added < addedFields; ++added) grid += "'',";
    grid += "\t;";
  }
  return grid;
}
inline const std::string kReceiptName = "采购入库单";
inline const std::string kReceiptModule = "采购管理";
inline const std::string kAddedField = "备注";
// The query's head fields (supplier, warehouse) and row fields (product, quantity, price, amount).
inline const std::string kQueryHead = "1,2";
inline const std::string kQueryGrid = "88,72,3017,2017";

// The warehouses' code table and their name column; each workstation changes a row of its own.
constexpr int32_t kCodeTable = 72;
constexpr int32_t kCodeColumn = 3013;
inline int32_t CodeRow(int workstation) {
  return 9001 + workstation;
}
// The product tree's rows: every workstation adds rows under the node of kProduct.
constexpr int32_t kProductTable = 9;

inline std::string SaveTag(int workstation, int call) {
  return "S" + std::to_string(workstation) + "-" + std::to_string(call);
}
inline std::string CellTag(int workstation, int call) {
  return "C" + std::to_string(workstation) + "-" + std::to_string(call);
}
// Each workstation's own numbers count down from the top of its range: a row added to the node
// takes the highest number there plus one, so numbers counting up would meet the rows other
// workstations add after the highest one renumbered, and the renumbering is then rightly refused.
inline int32_t TreeNumber(int workstation, int call) {
  return 100000 * (workstation + 1) - call;
}

// A login's account set starts on 1 January of this year: the bills are dated in it, and the
// period settled is the opening one, before it.
inline int SettledYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}
inline std::string BillDate() {
  return std::to_string(SettledYear()) + "-01-15";
}
// The settling calls' list of periods: the opening period (number 0), four bytes.
inline Variant OpeningPeriod() {
  return Variant::Bytes(std::string(4, '\0'));
}

}  // namespace koval::soak
