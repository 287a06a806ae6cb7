/*
 * Pages through bill numbers by asking BillRules to reload the wanted one and then setting the
 * paging buttons to match. The end of the range comes from the next free number, so the last bill
 * is that number less one. Previous and Next repeat until a bill with rows is on screen or the
 * range ends. Search goes to a number directly, but asks first whether it exists.
 */
#include "client/bill/BillNavigation.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillNavigation::BillNavigation(BillState& bill, BillServer& server, BillSession& session,
                               BillRules& rules)
    : bill_(bill), server_(server), session_(session), rules_(rules) {}

void BillNavigation::First() {
  bill_.controls.previousEnabled = false;
  rules_.Reload(1);
  bill_.controls.firstEnabled = false;
  bill_.controls.nextEnabled = bill_.controls.lastEnabled = true;
  bill_.controls.search.clear();
}

void BillNavigation::Previous() {
  // Numbers without a bill are stepped over downwards, down to the lowest bill.
  for (;;) {
    // Read anew in each round, since the reload below has changed the number shown.
    const int32_t n = bill_.NumberShown();
    if (n <= 1) return;
    if (!rules_.Reload(n - 1)) return;
    if (n - 1 <= 1) bill_.controls.previousEnabled = bill_.controls.firstEnabled = false;
    bill_.controls.nextEnabled = bill_.controls.lastEnabled = true;
    bill_.controls.search.clear();
    // Stops at a bill with rows, at number 1, or when the reload did not lower the number shown,
    // which would otherwise loop for ever. From 7, with 6 and 5 empty, it takes three rounds to
    // reach 4.
    if (bill_.DataRowCount() > 0 || n - 1 <= 1 || bill_.NumberShown() >= n) return;
  }
}

void BillNavigation::Next() {
  // Numbers without a bill are stepped over upwards, up to the last number.
  for (;;) {
    const int32_t n = bill_.NumberShown();
    bill_.controls.search.clear();
    if (n <= 0) return;
    // Asked again in each round, so bills added meanwhile extend the range.
    auto next = rules_.NextNumber();
    if (!next) return;
    const int32_t last = *next - 1;
    if (last <= n) return;
    // With 11 as the next free number the last bill is 10, so stepping on from 9 reaches the end
    // and turns both forward buttons off.
    if (n == *next - 2) bill_.controls.nextEnabled = bill_.controls.lastEnabled = false;
    if (!rules_.Reload(n + 1)) return;
    // Written after the reload so that the field holds n + 1 whatever the reload left there, also
    // for a number without a bill.
    bill_.controls.number = BillNumberText(n + 1);
    bill_.controls.previousEnabled = bill_.controls.firstEnabled = true;
    if (bill_.DataRowCount() > 0 || n + 1 >= last) return;
  }
}

int BillNavigation::HasMoreAfterNext() {
  auto next = rules_.NextNumber();
  if (!next) return 0;
  // With 11 as the next free number, 9 gives 0 and 8 gives 1.
  return bill_.NumberShown() == *next - 2 ? 0 : 1;
}

void BillNavigation::Last() {
  bill_.controls.search.clear();
  auto next = rules_.NextNumber();
  if (!next) return;
  // A next free number of 1 means no bill exists yet, so there is nothing to show.
  if (*next - 1 <= 0) return;
  rules_.Reload(*next - 1);
  bill_.controls.nextEnabled = bill_.controls.lastEnabled = false;
  bill_.controls.previousEnabled = bill_.controls.firstEnabled = true;
}

void BillNavigation::Search() {
  const int32_t state = session_.EditState();
  // States 1 and 3 mean an unsaved bill, which a reload would replace.
  if (state == 1 || state == 3) {
    Prompt(state == 1 ? "您正在增加单据,不能查询!" : "您正在修改单据,不能查询!",
           ui::MessageIcon::Information);
    return;
  }
  bill_.isNew = 0;
  bill_.editor.button = false;
  const std::string s = bill_.controls.search;
  if (s.empty()) return;
  const int32_t wanted = text::LeadingInt(s);
  bill_.controls.previousEnabled = bill_.controls.firstEnabled = wanted > 1;
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto count =
      server_.AskInt(bills, [&](IBillTable& b) { return b.BillCounts(bill_.type.tableId); });
  if (!count) return;
  auto exists = server_.AskInt(
      bills, [&](IBillTable& b) { return b.BillTableID(bill_.type.tableId, wanted); });
  if (!exists) return;
  bills = {};
  // Checked before the reload, so an unknown number leaves the present bill on screen.
  if (*exists == 0) {
    Prompt("无此单据!", ui::MessageIcon::Warning);
    return;
  }
  // The count is used like the next free number: with 11, finding bill 10 turns the forward
  // buttons off.
  bill_.controls.nextEnabled = bill_.controls.lastEnabled = wanted != *count - 1;
  rules_.Reload(wanted);
}

}  // namespace koval::client
