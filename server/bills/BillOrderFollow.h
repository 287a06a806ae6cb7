#pragma once
// The orders a bill is made from follow its save and its deletion in the same transaction: what a
// bill takes of an order, the order's state and the bill itself are stored together or not at
// all. Saves of one bill type wait for each other (the type's id lock) and lock the orders they
// take from, so two workstations taking the last of an order at once never take more than is
// open: the later one finds it taken.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "server/base/DefinitionStamp.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval::fulfilment {

// The orders the bills of a type are made from: an order table defined on the type, or a chain
// of the delivered bill set (contracts into arrivals, orders into sales issues).
struct BillSource {
  int32_t orderTable = 0;
  CarryChain chain;
  std::string_view stateColumn = kStateColumn;
  // A bill may not take more of an order than is open: an order table's check flag; always on
  // the delivered chains.
  bool checked = false;
};
std::optional<BillSource> SourceOfBills(db::Connection& db, int32_t billTable);
// The same, kept between saves of the type while the definition stamp stands.
std::optional<BillSource> SourceOfBills(db::Connection& db, int32_t billTable,
                                        server::DefinitionStamp stamp);

// The orders the stored rows of a bill name (l_ddbillid), each once, in number order.
std::vector<int32_t> OrdersNamedBy(db::Connection& db, int32_t billTable, int32_t bill);

// A save that would take more of an order than is open: the bill's row number (from 1) of the
// first row that does.
struct OrderExceeded {
  int32_t row = 0;
};

// What a bill's save record and lists say about its orders.
struct SavedOrders {
  int32_t source = 0;           // the bill's source order
  std::string_view list;        // the orders of a several-source import, each closed by ","
  bool rowsNamed = false;       // the rows named their source rows
  std::vector<int32_t> before;  // the orders the bill's rows named before this save
};

// After a bill was written: checks what it takes (throws OrderExceeded) and brings the states of
// the orders it names, and of those it named before, up to date, as `author`'s changes of the
// orders whose state moves (the saved bill's own mark is the save's).
void FollowSave(db::Connection& db, const BillSource& source, int32_t bill,
                const SavedOrders& orders, const server::ChangeAuthor& author);
// After a bill that named these orders was deleted: each is counted again, as FollowSave counts.
void FollowDeletion(db::Connection& db, const BillSource& source,
                    const std::vector<int32_t>& orders, const server::ChangeAuthor& author);

}  // namespace koval::fulfilment
