/*
 * Lists the source bills that can be taken over, lets the operator mark, look at and narrow them,
 * and returns the marked ones. The head fields of the source table are read first, since they
 * decide both the headings and where the cells of each listed bill are found. The marks kept in
 * the rows are what OnOK goes by. The search dialog and the bill card are reached through
 * callbacks, and without them these commands do nothing.
 */
#include "client/bill/SourcePickModel.h"

#include <algorithm>

#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

// Dates as the list shows them, year-month-day: the later one compares greater.
std::string DayOf(const std::string& text) {
  // Cuts off a time of day, so bills of the same day compare equal.
  return text.substr(0, std::min<size_t>(text.size(), 10));
}

}  // namespace

void SourcePickModel::OnInitDialog() {
  // The order is fixed: the headings are built from the head fields, and loading the bills takes
  // its cell count from the headings and the partner's cell from the head fields.
  LoadHeadFields();
  BuildSourceGrid();
  LoadSourceBills();
}

void SourcePickModel::LoadHeadFields() {
  // The three lists run in parallel, one entry per head field, and stay empty when the server
  // gives no answer.
  headStates.clear();
  headNames.clear();
  headSources.clear();
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto answer = server_.Ask(bills, [&](IBillTable& b) { return b.BillHead(request_.sourceTable); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r) {
    headStates.push_back(text::LeadingInt(grid->Cell(r, 1)));
    headNames.push_back(grid->CellString(r, 2));
    headSources.push_back(text::LeadingInt(grid->Cell(r, 4)));
  }
}

void SourcePickModel::BuildSourceGrid() {
  headings = {"录入日期", request_.provisional ? "暂估入库单号" : "单号", "录入人", "审核人"};
  // A head field with state 0 gets no column; PartnerCell skips the same fields and must stay in
  // step.
  for (size_t k = 0; k < headStates.size(); ++k)
    if (headStates[k] != 0) headings.push_back(headNames[k]);
  widths.assign(headings.size(), request_.provisional ? 975 : 1275);
  rows.clear();
}

void SourcePickModel::LoadSourceBills() {
  rows.clear();
  auto orders = server_.Open<ICreateDD>(kCreateDD);
  if (!orders) return;
  auto answer = server_.Ask(orders, [&](ICreateDD& o) {
    return request_.billSetChain ? o.RQ_DDRecord(request_.sourceTable, 0, request_.sourceBill, 0,
                                                 request_.savedSourceList)
                                 : o.DDRecord(request_.sourceTable, 0, request_.sourceBill, 0,
                                              request_.savedSourceList);
  });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  const int cols = static_cast<int>(headings.size());
  const int partnerCell = PartnerCell();
  for (int r = 0; r < grid->Rows(); ++r) {
    // Partner cell 0 means no filter, either because the request names no partner or because no
    // listed field looks one up.
    if (partnerCell > 0 && text::LeadingInt(grid->Cell(r, partnerCell)) != request_.partner)
      continue;
    Row row;
    row.cells.push_back(DayOf(grid->CellString(r, 3)));
    // The date comes from cell 3 and the remaining columns from cell 4 on. With two listed head
    // fields there are 6 headings, so cells 4 to 8 supply the other five, and cells[1] is the bill
    // number.
    for (int c = 4; c <= cols + 2; ++c) row.cells.push_back(grid->CellString(r, c));
    row.state = text::LeadingInt(grid->Cell(r, 1));
    // The bill the caller was filled from starts chosen.
    row.marked = request_.sourceBill != 0 && text::LeadingInt(row.cells[1]) == request_.sourceBill;
    rows.push_back(std::move(row));
  }
}

int SourcePickModel::PartnerCell() const {
  if (request_.partner == 0) return 0;
  // The listed head fields' texts from cell 7, then the ids of those that look their value up.
  int shown = 0, lookups = 0, partner = -1;
  for (size_t k = 0; k < headStates.size(); ++k) {
    if (headStates[k] == 0) continue;
    ++shown;
    if (k >= headSources.size() || headSources[k] == 0) continue;
    // Only the first partner field counts; later ones merely move the lookup count on.
    if (headSources[k] == billset::orderchains::kPartnerTable && partner < 0) partner = lookups;
    ++lookups;
  }
  // With three listed fields of which the last two are lookups and the third is the partner, shown
  // is 3 and partner is 1. Cells 7 to 9 are texts, 10 and 11 are ids, and the result is 11.
  return partner < 0 ? 0 : 7 + shown + partner;
}

void SourcePickModel::OnClickSourceGrid(int row, int col) {
  if (row < 1 || row > static_cast<int>(rows.size())) return;
  Row& clicked = rows[row - 1];
  // A click in column 0 marks without ever unmarking.
  clicked.marked = col >= 1 ? !clicked.marked : true;
}

void SourcePickModel::ShowSourceBill(int row) {
  if (row < 1 || row > static_cast<int>(rows.size())) return;
  const int32_t bill = text::LeadingInt(rows[row - 1].cells[1]);
  auto bills = server_.Open<IBillTable>(kBillTable, "创建中间层失败!");
  if (!bills) return;
  auto name = server_.Ask(bills, [&](IBillTable& b) { return b.BillName(request_.sourceTable); });
  // The card needs the bill type's name for its call, so without a name no card opens.
  if (!name || !name->isString() || !showBillCard) return;
  showBillCard(request_.sourceTable, name->str(), {}, bill);
}

bool SourcePickModel::OnLocate() {
  // Nothing listed, nothing to narrow: the dialog would find only what the list cannot show.
  if (rows.empty()) {
    Refuse("无引入数据!");
    return false;
  }
  if (!locate) return false;
  const std::optional<std::vector<int32_t>> found = locate(request_.sourceTable);
  // No value means the dialog was cancelled and the list stays. An empty set of numbers is a valid
  // answer and empties the list.
  if (!found) return false;
  // Each number found keeps one row.
  std::vector<int32_t> left = *found;
  std::vector<Row> kept;
  for (Row& row : rows) {
    auto it = std::find(left.begin(), left.end(), text::LeadingInt(row.cells[1]));
    if (it == left.end()) continue;
    // Using up the number makes a second row of the same bill drop out: found {12} against rows
    // 12, 12 and 15 keeps only the first.
    left.erase(it);
    row.marked = false;
    kept.push_back(std::move(row));
  }
  rows = std::move(kept);
  return true;
}

bool SourcePickModel::OnOK(int currentRow, SourcePickResult& result) {
  // The current row only shows that a row is selected; what is taken depends on the marks alone.
  if (currentRow < 1 || rows.empty()) return false;
  int marked = 0;
  for (const Row& row : rows) {
    if (!row.marked) continue;
    // A single fully taken bill among the marked ones refuses the whole choice.
    if (row.state == 2) {
      Refuse("选择的单据中包括已经结转完毕的单据,请重新选择!");
      return false;
    }
    ++marked;
  }
  if (marked == 0) {
    Refuse("请选择您要引入的项目!");
    return false;
  }
  if (marked > 1 && request_.single) {
    Refuse("一次只能引入一张单据!");
    return false;
  }
  // A bill in state 1 may be taken again on its own but not together with others, so this check
  // has to wait until the marks are counted.
  if (marked > 1)
    for (const Row& row : rows)
      if (row.marked && row.state == 1) {
        Refuse("多项引入不允许有已引入的单据!");
        return false;
      }
  // Up to here the caller's result is untouched, so a refusal leaves its earlier content.
  result = SourcePickResult{};
  for (const Row& row : rows) {
    if (!row.marked) continue;
    // Overwritten by each marked row, so bill and billDate end up as those of the last one in list
    // order.
    result.bill = text::LeadingInt(row.cells[1]);
    result.billDate = row.cells[0];
    result.bills.push_back(result.bill);
    // Comparing as text works because the year comes first, then month and day.
    if (result.latestDate.empty() || row.cells[0] > result.latestDate)
      result.latestDate = row.cells[0];
  }
  result.several = marked > 1;
  return true;
}

}  // namespace koval::client
