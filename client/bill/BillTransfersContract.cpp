// A purchase contract taken into the arrival on screen, or an order into the sales issue on
// screen: chosen in the source picker by 引入订单 or 引入来源单据, or named by its number (a
// contract's number, an order's bill number). Its rows, what is still open of them (a row with
// nothing open is not taken), and the head fields the contract service lays out for the bill
// taking it over. Every answer is read before the bill changes, so a source that cannot be read
// whole leaves the bill as it was. The source's number is kept with the body it filled until the
// bill on screen is another (a load, a new bill, another fill): filling that body from a source
// again asks first. Taken by its number, the bill's edit state and the operation log are the
// caller's; taken from the picker, the import sets and writes them.
//
// The service lays the rows out for an arrival of fourteen body columns, or an issue of nineteen.
// A bill of another layout (the delivered arrival and issue: product, quantity, price, amount)
// takes them by its fields' costing roles instead, and its head fields, which the source's head
// does not lay out, keep what they hold.
#include <algorithm>
#include <cstdio>

#include "client/bill/BillOrderLinks.h"
#include "client/bill/BillTransfers.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/bills/BillTableRQCells.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

namespace chains = billset::orderchains;

// The head cells the contract's head gives: texts of head fields 2 to 6 from cell 11, their ids
// from cell 19. Head field 1 shows the contract number, 7 and 8 keep what they had.
constexpr int kFirstHeadField = 1, kLastHeadField = 5;
constexpr int kHeadTexts = 10, kHeadIds = 18;

using SourceLine = std::pair<std::vector<std::string>, std::vector<int32_t>>;

// The answer was made for this body when each of its cells has a place: one per grid column from
// column 2, then one per lookup column.
bool LaidOutForBody(const PackedGrid& grid, const std::vector<BillColumn>& columns) {
  const auto lookups = std::count_if(columns.begin(), columns.end(),
                                     [](const BillColumn& c) { return c.IsLookup(); });
  return grid.Columns() == static_cast<int>(columns.size() + 2 + lookups);
}

// The source's rows by the body's own fields: the item (text and id) into the product field,
// quantity, price and amount into the fields of those roles; the other fields stay empty. An
// answer laid out otherwise gives none.
std::vector<SourceLine> RowsByRole(const PackedGrid& grid, const rqcells::SourceRow& cells,
                            const std::vector<BillColumn>& columns) {
  std::vector<SourceLine> rows;
  if (grid.Columns() != cells.columns) return rows;
  for (int r = 0; r < grid.Rows(); ++r) {
    SourceLine row;
    for (const BillColumn& column : columns) {
      std::string cell;
      int32_t id = 0;
      switch (column.property) {
        case fieldrole::kProduct:
          cell = grid.CellString(r, cells.itemText);
          id = text::LeadingInt(grid.Cell(r, cells.itemId));
          break;
        case fieldrole::kQuantity:
          cell = grid.CellString(r, cells.quantity);
          break;
        case fieldrole::kPrice:
          cell = grid.CellString(r, cells.price);
          break;
        case fieldrole::kAmount:
          cell = grid.CellString(r, cells.amount);
          break;
        default:
          break;
      }
      row.first.push_back(std::move(cell));
      if (column.IsLookup()) row.second.push_back(id);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string SourceNote(bool order, int32_t source) {
  char note[96];
  if (order)
    std::snprintf(note, sizeof note, "注：本张单据由 %04d 号订单转入", source);
  else
    std::snprintf(note, sizeof note,
                  source > 9999 ? "注：本张单据由 %d 号采购合同单转入"
                                : "注：本张单据由 %04d 号采购合同单转入",
                  source);
  return note;
}

}  // namespace

int BillTransfers::ImportContract(const std::string& contract) {
  // A stored bill keeps the source it was saved with: its source is counted by what it took.
  if (bill_.links.bill != 0 && session_.EditState() != 1) {
    Refuse("此单据已经引入过其他单据,不能再次引入!");
    return 0;
  }
  // A sales issue takes an order by its bill number; any other bill a contract by its number.
  const bool order = bill_.type.tableId == chains::kRqIssueBill;
  const ChainTake taken =
      order ? TakeChainSource(text::LeadingInt(contract), "") : TakeChainSource(0, contract);
  return taken == ChainTake::kTaken || taken == ChainTake::kDeclined ? 1 : 0;
}

void BillTransfers::ImportChainSource(bool takeLatestDate) {
  const std::string number = bill_.controls.number;
  if (!hooks_.pickSources) return;
  SourcePickRequest request = SourceRequest(bill_.type.FixedChainOrderTable());
  request.billSetChain = true;
  // The bill names its one source on every row.
  request.single = true;
  SourcePickResult picked;
  if (!hooks_.pickSources(request, picked)) return;

  WaitingProgram waiting(session_.SoftPath(), "引入订单");
  const ChainTake taken = TakeChainSource(picked.bill, "");
  if (taken == ChainTake::kNothingOpen) Refuse("所选单据已经没有可引入的数量!");
  if (taken != ChainTake::kTaken) return;
  if (takeLatestDate) bill_.links.date = picked.latestDate;
  MarkOrdersImported(number, std::to_string(picked.bill));
}

BillTransfers::ChainTake BillTransfers::TakeChainSource(int32_t bill, const std::string& contract) {
  const bool order = bill_.type.tableId == chains::kRqIssueBill;
  const rqcells::SourceRow& layout = order ? rqcells::kOrderRow : rqcells::kContractRow;
  if (order) {
    // An order fully carried over or stopped is not taken, as such a contract is not.
    auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
    if (!orders) return ChainTake::kNotTaken;
    auto state = server_.AskInt(
        orders, [&](ICreateDD& o) { return o.CheckDDDeleteDW(chains::kRqOrder, bill); });
    if (!state || *state >= 2) return ChainTake::kNotTaken;
  }
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return ChainTake::kNotTaken;
  auto answer = server_.Ask(bills, [&](IBillTable& b) {
    return b.RQ_FillBillGrid(bill_.type.tableId, order ? std::string() : contract, bill, "", "",
                             "");
  });
  if (!answer) return ChainTake::kNotTaken;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return ChainTake::kNotTaken;
  const bool laidOut = LaidOutForBody(*grid, bill_.Columns());
  std::vector<SourceRow> rows =
      laidOut ? SourceRows(*grid) : RowsByRole(*grid, layout, bill_.Columns());
  if (rows.empty()) return ChainTake::kNotTaken;
  // Every row names the same source.
  const int32_t source = text::LeadingInt(grid->Cell(grid->Rows() - 1, 0));
  // A body filled from a source is filled again only when the operator agrees; it keeps its
  // order state then.
  const bool refill = !bill_.links.contract.empty();
  if (refill &&
      Prompt("合同号已经改变，一旦改变数据将重新填写!是否继续?", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return ChainTake::kDeclined;

  auto headAnswer =
      server_.Ask(bills, [&](IBillTable& b) { return b.RQ_FillBill(bill_.type.tableId, source); });
  if (!headAnswer) return ChainTake::kNotTaken;
  auto head = PackedGrid::FromVariant(*headAnswer);
  if (!head) return ChainTake::kNotTaken;
  bills = {};
  // The chain counts what the bills made from the source took of it.
  const int32_t chain = order ? chains::kRqOrder : chains::kRqContract;
  auto open = AskOpenQuantities(
      [&](ICreateDD& o) { return o.RQ_DDCount(chain, source, bill_.NumberShown(), 0); });
  if (!open) return ChainTake::kNotTaken;
  const std::vector<std::pair<SourceRow, int>> taken = RowsTakingSomething(std::move(rows), *open);
  if (taken.empty()) return ChainTake::kNothingOpen;
  // Head field 1 of a bill laid out for the source shows the number it was taken by.
  std::string shownNumber = contract;
  if (shownNumber.empty())
    shownNumber =
        order || head->Rows() == 0 ? std::to_string(source) : head->CellString(0, kHeadTexts);

  const int32_t state = bill_.orderState;
  // The source's head is laid out for no field of a bill of another layout: that bill's head
  // keeps what it holds.
  BillHeadValues kept = bill_.head.Values();
  EmptyBodyForFill();
  if (refill) bill_.orderState = state;
  if (!laidOut) bill_.head.Restore(std::move(kept));
  bill_.marks.audited = bill_.marks.stopped = bill_.marks.carried = bill_.marks.allocated = false;
  bill_.marks.source.clear();
  bill_.marks.status.clear();
  if (laidOut && !bill_.head.controls.empty() && bill_.head.controls[0].made &&
      bill_.head.controls[0].isEdit) {
    bill_.head.controls[0].text = shownNumber;
    bill_.head.texts[0] = shownNumber;
  }
  for (const auto& [row, number] : taken) bill_.AppendSourceRow(row.first, row.second);
  ApplyOpenQuantities(*open);
  bill_.FinishBody();
  for (int r = 0; laidOut && r < head->Rows(); ++r)
    for (int k = kFirstHeadField; k <= kLastHeadField; ++k)
      bill_.head.Show(k, head->CellString(r, kHeadTexts + k),
                      text::LeadingInt(head->Cell(r, kHeadIds + k)));
  bill_.marks.source = SourceNote(order, source);
  // One source, taken whole: no list of an earlier import is saved with it.
  bill_.links.several = 0;
  bill_.links.byLines = 0;
  bill_.links.bills.clear();
  bill_.links.bill = source;
  bill_.links.contract = shownNumber;
  return ChainTake::kTaken;
}

}  // namespace koval::client
