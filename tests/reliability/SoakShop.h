#pragma once
// The shop the soak workstations work in, and the marks their calls leave, by which the check at
// the end finds what each answered call stored: a save's quantities, a shared row's cell text and
// a tree row's number name the workstation and its call.
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/com/Variant.h"
#include "tests/reliability/SavedBills.h"
#include "tests/reliability/Soak.h"

namespace koval::soak {

// Purchase receipts as the reliability tests' save processes write them; the settlement and the
// modification reach the same tables.
using reliability::kReceipt;
inline const std::string kReceiptHead = reliability::kHead;
constexpr int kReceiptRows = 5;
// A bill window opened on the bill's definitions as they stand sends a cell for each of its
// fields: those beyond the delivered ones (a modification's) are left empty. Rows of the product
// kProduct; row r moves RowQuantity(r), or quantity + r of a given quantity.
inline std::string ReceiptGrid(int addedFields, int quantity = 0) {
  std::string grid;
  for (int r = 0; r < kReceiptRows; ++r) {
    const int moved = quantity ? quantity + r : reliability::RowQuantity(r);
    grid += std::to_string(reliability::kProduct) + "," + std::to_string(moved) + ",0,3.5," +
            std::to_string(moved * 3.5) + ",";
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

// The bills every workstation shows and changes: stored at the start under these numbers, with a
// bill above them that no one deletes, so that no new bill is given one of their numbers.
constexpr int kSharedBills[] = {1, 2, 3, 4};
constexpr int kAboveSharedBills = 5;
// The row fields of a receipt by which the soak knows its rows: product, quantity, price, amount.
inline const std::string kRowDigestColumns = "l_id, l_88, l_72, l_3017, l_2017";

// A shared row: a cell of a code table or of the product tree, changed as its window sends it.
struct SharedRow {
  Kind kind;
  int32_t table;
  int32_t column;
  int32_t id;  // 0: the product category, found at the start
};
// Rows of the warehouses' code table and the name of the category of product kProduct (ta_8, the
// product tree's nodes); the code table's second row is held by another workstation throughout.
constexpr int32_t kCodeTable = 72;
constexpr int32_t kCodeColumn = 3013;
constexpr int32_t kProductNodeTable = 8;
constexpr int32_t kProductNodeName = 3002;
inline constexpr SharedRow kSharedRows[] = {
    {Kind::CodeTable, kCodeTable, kCodeColumn, 9001},
    {Kind::CodeTable, kCodeTable, kCodeColumn, 9002},
    {Kind::CodeTable, kCodeTable, kCodeColumn, 9003},
    {Kind::ProductNode, kProductNodeTable, kProductNodeName, 0},
};
constexpr int32_t kHeldCodeRow = 9002;
// The product tree's rows: every workstation adds rows under the category of kProduct.
constexpr int32_t kProductTable = 9;

// What a save moves: its first row this quantity, each next row one more.
inline int SharedContent(int workstation, int call) {
  return 1000 * (workstation + 1) + call + 1;
}
// The operator logged in on a workstation, who makes and audits its bills.
inline std::string OperatorOf(int workstation) {
  return "站" + std::to_string(workstation);
}
// How a bill is known again: its maker and its first row's quantity.
inline std::string BillTag(const std::string& maker, int firstQuantity) {
  return maker + ":" + std::to_string(firstQuantity);
}
inline std::string SaveTag(int workstation, int call) {
  return BillTag(OperatorOf(workstation), SharedContent(workstation, call));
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
