#pragma once
// The bill window's transfers from source bills: the order import (whole bills or their lines),
// the whole-bill source import, the delivery import, the contract or order taken by its number,
// the fills that put a source's rows, open quantities and head fields into the bill on screen,
// and the click on the source note. A fill that could not read its source says so and leaves the
// link state unset, so the next save never ties the bill to orders it did not take. The source
// links they set (the bill's and its rows') are the bill state's, which the save sends and a load
// reads back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowState.h"
#include "client/bill/OrderQuantities.h"
#include "client/bill/SourcePick.h"
#include "common/PackedGrid.h"
#include "platform/com/Variant.h"

namespace koval {
class IBillTable;
class ICreateDD;
}  // namespace koval

namespace koval::client {

class BillTransfers {
 public:
  BillTransfers(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                const BillWindowHooks& hooks);

  // 引入订单: orders by lines (the module's order flag) or provisional receipts as whole bills;
  // on a bill of the bill set's fixed chains, one of its open contracts or orders.
  void ImportOrder();
  void ImportOrders();
  void ImportProvisionalReceipts();
  // One audited sales delivery bill taken into the bill on screen, its quantities as delivered.
  void ImportDelivery();
  // Whole bills of the order table defined on this bill type, chosen in the source picker; on a
  // bill of the fixed chains, one of its open contracts or orders.
  void ImportSourceBills();
  // The rows of the open purchase contract numbered `contract` (on a sales issue: of the open
  // order whose bill number it is), with its head fields 2 to 6 and what is still open of it, into
  // the bill on screen; head field 1 shows the number. A bill whose body is not the layout the
  // contract service answers (the delivered arrival and issue) takes the rows by its fields'
  // costing roles and keeps its head. 1 when the source was taken or the operator declined to
  // replace a body filled from one, 0 when it was not taken (nothing open under that number, or a
  // call failed: the bill on screen is then as it was).
  int ImportContract(const std::string& contract);
  // False when the source could not be read whole (the operator has been told; the link state
  // is then left unset).
  bool FillFromSources(int32_t sourceTable, int32_t sourceBill);
  bool FillFromSeveralSources(int32_t sourceTable, const std::string& list);
  int CheckOrderRemaining(int32_t sourceTable, int32_t sourceBill);
  // The card of the source bill, paging through every source of the bill on screen.
  void ShowSourceBill();
  // The body emptied for a fill, with its row links, order state, discounts and lookup ids.
  void EmptyBodyForFill();

  // What the last source order still has open, by item, as its fill took it.
  std::vector<RemainingRecord> remaining;
  // The delivery bill being taken in: its quantities are taken as delivered, once.
  int32_t deliveryBill = 0;

 private:
  // What taking a contract or order of the fixed chains came to.
  enum class ChainTake { kTaken, kDeclined, kNotTaken, kNothingOpen };

  // The order table defined on this bill type, 0 when there is none; nothing when it could not
  // be asked (the operator was told).
  std::optional<int32_t> OrderTable();
  // The order table as the import commands need it: nothing, after telling the operator why,
  // when the bill type has none or it could not be asked.
  std::optional<int32_t> OrderTableToImport();
  // 引入订单 and 引入来源单据 on a bill of the fixed chains: one open contract or order chosen in
  // the source picker taken in and logged, with the picker's latest date when `takeLatestDate`.
  void ImportChainSource(bool takeLatestDate);
  // The rows of contract or order `bill` (or of the contract numbered `contract`, when given)
  // taken into the bill on screen, as ImportContract tells.
  ChainTake TakeChainSource(int32_t bill, const std::string& contract);
  // A command that changes the body refused, after telling the operator why, when the bill on
  // screen cannot be changed.
  bool RefusedUnlessEditable();
  // What the source pickers get from the bill on screen, for bills of `sourceTable`.
  SourcePickRequest SourceRequest(int32_t sourceTable) const;
  // One or several whole source bills into the bill on screen; the log's text of the sources.
  std::optional<std::string> ImportWholeBills(const SourcePickResult& picked, int32_t sourceTable);
  bool ImportLines(const SourcePickResult& picked, int32_t sourceTable);
  // Whole bills chosen in the source picker (of provisional receipts, or not) taken in and logged,
  // with the picker's latest date when `takeLatestDate`.
  void PickWholeBills(bool provisional, bool takeLatestDate);
  void MarkOrdersImported(const std::string& number, const std::string& orders);
  bool FillHeadFromSource(int32_t sourceTable, int32_t sourceBill);
  // The grid a bill service's `call` answers; nothing when the call failed or its answer is no
  // grid (the operator was told).
  std::optional<PackedGrid> AskBillGrid(const std::function<Variant(IBillTable&)>& call);
  // The rows of a source answer, from grid column 2 on, then their lookup ids; a row is taken
  // only when it reaches the grid's last column.
  using SourceRow = std::pair<std::vector<std::string>, std::vector<int32_t>>;
  std::vector<SourceRow> SourceRows(const PackedGrid& grid) const;
  // The rows that take something of what is open, each with its number in the source (from 1):
  // a row with nothing open is not taken into the bill.
  std::vector<std::pair<SourceRow, int>> RowsTakingSomething(std::vector<SourceRow> rows,
                                                             const OpenQuantities& open) const;
  // What an order has still open, as `count` asks it of the order service; nothing when the
  // call failed (the operator was told). Written into the rows' quantity cells by item; false
  // when the answer named no item.
  std::optional<OpenQuantities> AskOpenQuantities(const std::function<Variant(ICreateDD&)>& count);
  bool ApplyOpenQuantities(OpenQuantities open);

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
