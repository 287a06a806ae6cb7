#pragma once
// What the order methods share: the order lists, where an order's state is kept and how it is
// written, the chain along which an order's quantities are carried into bills, what is still
// open of an order, how states follow a bill's save and deletion, and the picker's list of
// orders. The methods for orders defined on a bill type and those for the delivered bill set's
// order chains differ only in the tables, columns and rules they hand in here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/serverframe/MethodFrame.h"
#include "platform/com/Variant.h"
#include "platform/db/Connection.h"
#include "server/base/ChangeStamp.h"

namespace koval::fulfilment {

// DDTagState, the state of an order.
enum OrderState : int32_t {
  kNotStarted = 0,
  kPartlyCarried = 1,
  kFullyCarried = 2,
  kStopped = 3,
};

// An item of an order is open while more than this is left of it.
constexpr double kOpenRemainder = 0.00000001;

// Where a state is kept: orders defined on a bill type use l_DDTag, most orders of the delivered
// bill set l_DDTag1.
constexpr std::string_view kStateColumn = "l_DDTag";
constexpr std::string_view kSecondStateColumn = "l_DDTag1";

// StrBillID and StrNumberID of a bill's save or deletion: the orders it took rows from, and
// whether it named the source rows too (only their presence counts). Without rows the whole list
// is written at once as an IN list and read as one, refused as the statement would have been
// ("5,7," less its closing comma); with rows it is walked order by order, each entry read as atoi
// reads it ("1,,2," is 1, 0 and 2). Read up front, so a refused list changes nothing.
struct OrderLists {
  bool listed = false;          // StrBillID was not empty
  std::vector<int32_t> orders;  // the walk may leave a listed text without orders
  bool rowsNamed = false;
};

OrderLists ReadOrderLists(std::string_view strBillID, std::string_view strNumberID);

// The state written to the head rows (ta_<orderTable>) and the rows (ta_<orderTable + 1>) of the
// orders, where it is another: the orders whose state changed, each once. Their marks are the
// caller's to hold and move.
std::vector<int32_t> StoreStates(db::Connection& db, int32_t orderTable, std::string_view column,
                                 const std::vector<int32_t>& orders, int32_t state);

// The state of the orders of one order table as `author`'s changes of them: a state is a change of
// its order, as its window's own changes are, so a window that read the order before is told
// instead of saving the old state back. Each order's mark is held before its head is written (all
// of a call's orders at once, in the order of their numbers, where it names them up front with
// Hold) and moves on only when its state changed.
class OrderStates {
 public:
  OrderStates(db::Connection& db, int32_t orderTable, std::string_view column,
              const server::ChangeAuthor& author);
  void Hold(const std::vector<int32_t>& orders);
  void Set(int32_t order, int32_t state);
  void Set(const std::vector<int32_t>& orders, int32_t state);
  // Order `order` when the list text is empty, else every order of the list.
  void SetAll(int32_t order, std::string_view list, int32_t state);
  bool IsStopped(int32_t order);

 private:
  db::Connection& db_;
  int32_t orderTable_;
  std::string column_;
  server::ChangeAuthor author_;
  std::vector<int32_t> held_;
};

// How an order's quantities are carried into bills: the order's rows with their item and quantity
// fields, and the rows of the bills made from it (l_ddbillid names the order) with theirs.
struct CarryChain {
  int32_t orderRows = 0;
  int32_t orderItem = 0;
  int32_t orderQuantity = 0;
  int32_t billRows = 0;
  int32_t billItem = 0;
  int32_t billQuantity = 0;
  // The VM bill set counts only the items among its counted products.
  bool countedProductsOnly = false;
};

// The ta_tablename row of an order table defined on a bill type.
struct OrderDefinition {
  int32_t kind = 0;
  int32_t sourceBill = 0;     // S: the head table of the bill type
  int32_t itemField = 0;      // I
  int32_t quantityField = 0;  // Q
};
std::optional<OrderDefinition> ReadOrderDefinition(db::Connection& db, int32_t orderTable);
// The bill type an order table (or its rows table) is defined on; nullopt for any other table.
std::optional<int32_t> SourceBillOfOrder(db::Connection& db, int32_t table);
// The chain of an order table defined on a bill type: the same item and quantity fields on both
// sides; nullopt when the definition is missing or names no bill type, item or quantity.
std::optional<CarryChain> ChainOfDefinition(db::Connection& db, int32_t orderTable);
// The chains of the delivered bill set's contracts and orders (state in l_DDTag1): purchase
// contracts carried into arrivals, orders into sales issues; nullopt for any other table.
std::optional<CarryChain> ContractChain(int32_t orderTable);

// Where a bill keeps its state as a source of other bills: the contracts and orders of the
// delivered bill set's chains in l_DDTag1, every other bill and order in l_DDTag.
std::string_view SourceStateColumn(int32_t table);

// DDCount's grid: s, ss (the bill's item and quantity fields), sss (the item), ssss (what is left
// of it, the rows of bill curBill not counted); with `everyItem` false the over-delivered items
// are left out.
Variant RemainderGrid(db::Connection& db, const CarryChain& chain, int32_t order, int32_t curBill,
                      bool everyItem);
bool AnyItemOpen(db::Connection& db, const CarryChain& chain, int32_t order);
// Whether some bill row names the order.
bool IsReferenced(db::Connection& db, int32_t billRows, int32_t order);
// Fully carried when no item is open, else partly carried or not started by the bill rows.
int32_t Recount(db::Connection& db, const CarryChain& chain, int32_t order);

// After a bill made from orders was saved: without a list order `billid` is recounted; a list
// without rows sets every listed order fully carried; a list with rows recounts every listed
// order. Without a chain nothing is recounted.
void RecountAfterSave(db::Connection& db, OrderStates& states,
                      const std::optional<CarryChain>& chain, int32_t billid,
                      const OrderLists& lists);
// After such a bill was deleted: order `billid` is set partly carried first unless it is stopped
// (only when no rows were named and `spareStopped`), then the orders are set partly carried or
// not started by the bill rows that still name them; a list without rows sets every listed
// order not started.
void PutBackAfterDelete(db::Connection& db, OrderStates& states, int32_t billRows, int32_t billid,
                        const OrderLists& lists, bool spareStopped);

// The orders a picker offers.
struct OrderListing {
  int32_t orders = 0;        // the table listed
  int32_t headFieldsOf = 0;  // the definition whose shown head fields are listed
  std::string_view state = kStateColumn;
  bool missingStateIsOpen = false;  // a NULL state counts as 0 in the filters too
  bool auditorFilter = true;
  bool leaveOutStopped = false;  // the open list leaves out orders marked l_stopDD
  bool loginDayList = false;     // tag 4 lists the orders of the login date
};
struct OrderFilter {
  int32_t tag = 0;
  int32_t namedOrder = 0;      // DDBillID
  int32_t auditor = 0;         // AidTag
  std::string_view namedList;  // StrBillID
  std::string loginDate;
};
Variant ListOrders(db::Connection& db, const OrderListing& listing, const OrderFilter& filter);

// The frames of the order methods: an action that answers nothing (empty when its transaction
// committed, the integer 1 when it did not), and a list reader's frame that also hands the work
// this workstation's login date. A reader of one integer is frame::IntAnswer.
Variant Act(const server::FrameWork& work);
// The same for an action that writes order states, as the changes of this session's workstation
// and operator (found before any lock is taken).
using StatesWork = std::function<void(db::Connection&, const server::ChangeAuthor&)>;
Variant ActOnStates(const StatesWork& work);
// Integer: the state of order `order` of ta_<orderTable> (0 when it has none or does not exist).
Variant StateOf(int32_t orderTable, int32_t order, std::string_view column);
using LoginWork = std::function<void(db::Connection&, Variant& answer, const std::string& date)>;
Variant ReadWithLoginDate(const LoginWork& work, const server::FrameOptions& options = {});

}  // namespace koval::fulfilment
