#pragma once
// What the topic files of MonthSettle share: the calendar month a costing run works on, the
// statements built from readable texts whose {slots} take quoted generated names (values are
// always bound), and the weighted-average cost engine's steps, which the production-cost engine
// reuses between steps of its own.
//
// Rounding, as the weighted-average engine states it: an average unit cost is rounded to 6
// decimals, a cost or a cost-valued amount to 2 decimals, both half away from zero on the value
// taken to 15 significant digits (the double's text); sums, the movements taken from the bills,
// and the amounts the production and repricing steps compute are kept as they are. A count whose
// magnitude is at most 0.00000001 is no stock: no unit cost is computed from it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "server/base/DefinitionNames.h"

namespace koval::period {

// The account set's costing mode (l_cbtype of its directory row): 1 keeps stock and its cost
// per product and warehouse, anything else per product over all warehouses.
enum class CostingMode { PerProduct, PerWarehouse };

// A calendar month; its bill rows are those whose l_date lies from its first day up to, not
// including, the first day of the next month.
struct CostMonth {
  int32_t year = 0;
  int32_t month = 0;

  std::string FirstDay() const;
  std::string NextFirstDay() const;
  // Months counted on from year 0: the month before has the ordinal one lower.
  int32_t Ordinal() const { return year * 12 + month - 1; }
  static CostMonth FromOrdinal(int32_t ordinal) { return {ordinal / 12, ordinal % 12 + 1}; }
};

// The quoted names a statement text's {slots} take.
using SlotNames = std::vector<std::pair<std::string_view, std::string>>;

// The text with every {slot} replaced by its name. A slot the list does not name is a fault of
// the text, refused like a statement the database cannot run.
std::string FillSlots(std::string_view text, const SlotNames& names);

// The quoted names of the data table ta_<id>, its column l_<field> and head column ll_<field>.
using server::quoted::Column;
using server::quoted::HeadColumn;
using server::quoted::Table;

// Removes every cost row dated from the month's first day on: the balances of that month and of
// every later month (and movements an interrupted run left there), and the record that those
// months were costed.
void ClearCostRows(db::Connection& db, const CostMonth& from);

// The weighted-average cost engine's steps for one month, on the caller's connection and inside
// its transaction. Every statement that fails throws db::Error.
class CostRun {
 public:
  CostRun(db::Connection& db, CostingMode mode, CostMonth month);

  // Removes every cost row dated in the month or later: balances of this and every later month.
  void ClearFromMonth();
  // One movement per row of every inbound detail table.
  void RecordReceipts();
  // The average unit cost of everything carried into the month plus its receipts.
  void AverageCosts();
  // Moves the stock of every transfer row from its issuing warehouse to its receiving one at the
  // issuing side's average cost, which goes into l_cb and the row's amount; per warehouse the
  // receiving side's average then takes the stock moved in.
  void MoveTransfers();
  // Writes the cost of every outbound row into l_cb and records the issues.
  void CostIssues();
  // Writes the cost into the amount of every cost-valued row and records it.
  void ValueCostedTables();
  // Folds the month's movements into one balance row per product (and warehouse), and records
  // the month as costed.
  void CarryForward();

  // The parameters of a statement over the month's rows: every one binds the month's first day
  // ($1) and the next month's ($2) first, so "l_date >= $1 and l_date < $2" selects them.
  db::Params MonthParams(db::Params more = {}) const;
  db::Connection& db() { return db_; }

 private:
  // A detail table of a costing group and the sign its rows move stock with.
  struct Entry {
    int32_t table = 0;
    int32_t sign = 0;
  };
  // Field ids of the roles a detail table's fields carry; 0 for a role no field carries.
  struct Roles {
    int32_t product = 0;
    int32_t quantity = 0;
    int32_t price = 0;
    int32_t amount = 0;
    int32_t warehouse = 0;
    int32_t cost = 0;  // an outbound row's 成本, written beside its l_cb
  };
  enum class Group { Inbound, Outbound, CostValued };

  // The entries the query answers, the detail tables of transfers left out: they are moved by
  // MoveTransfers alone, whatever costing group their definitions also list them in.
  std::vector<Entry> ReadEntries(std::string_view sql);
  // The detail tables of the bills whose head has a receiving and an issuing warehouse.
  const std::vector<int32_t>& TransferTables();
  // The averages of the balances and the month's movements so far; the issuing side of the
  // transfers left out, so a transfer does not change the average of the warehouse it leaves.
  void Averages(bool withoutTransferIssues);
  Roles ReadRoles(int32_t table, Group group);
  // The fields of the detail table that carry a costing role, in field order: field id and role.
  const std::vector<std::pair<int32_t, int32_t>>& FieldRoles(int32_t table);
  int32_t HeadWarehouse(int32_t head, const std::vector<int32_t>& roles);
  int32_t HeadWarehouseForIssue(int32_t head, int32_t sign);

  // headWarehouse: the head field a row's warehouse comes from, or kRowWarehouse for the row's
  // own warehouse field (none: the product alone keys the average).
  static constexpr int32_t kRowWarehouse = -1;
  void WriteCost(const Entry& entry, const Roles& roles, const std::vector<std::string>& targets,
                 int32_t headWarehouse, bool missingAsZero);
  void RecordMovements(const Entry& entry, const Roles& roles, std::string_view money,
                       int32_t headWarehouse);
  // The month's movements: a work table of the month's transaction, made at its first use.
  const char* Movements();
  // Whether the detail table has rows in the month, asked once a run. The steps pass a table
  // without any over, its reads too: their statements would scan it to change nothing, and a set
  // has scores of such tables.
  bool MonthHasRows(int32_t table);
  SlotNames Names(const Entry& entry, const Roles& roles) const;

  db::Connection& db_;
  CostingMode mode_;
  CostMonth month_;
  bool movementsMade_ = false;
  std::optional<std::vector<int32_t>> transferTables_;
  std::map<int32_t, bool> tablesWithRows_;
  std::optional<std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>>> fieldRoles_;
};

}  // namespace koval::period
