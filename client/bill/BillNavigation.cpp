#include "client/bill/BillNavigation.h"

#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillNavigation::BillNavigation(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

std::optional<int32_t> BillNavigation::NextNumber() {
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return std::nullopt;
  return window_.Server().AskInt(bills,
                                 [&](IBillTable& b) { return b.billid(window_.m_nTableID); });
}

void BillNavigation::First() {
  window_.m_controls.previousEnabled = false;
  window_.LoadBill(1);
  window_.m_controls.firstEnabled = false;
  window_.m_controls.nextEnabled = window_.m_controls.lastEnabled = true;
  window_.m_controls.search.clear();
}

void BillNavigation::Previous() {
  // Numbers without a bill are stepped over downwards, down to the lowest bill.
  for (;;) {
    const int32_t n = window_.NumberShown();
    if (n <= 1) return;
    if (!window_.LoadBill(n - 1)) return;
    if (n - 1 <= 1) window_.m_controls.previousEnabled = window_.m_controls.firstEnabled = false;
    window_.m_controls.nextEnabled = window_.m_controls.lastEnabled = true;
    window_.m_controls.search.clear();
    if (window_.DataRowCount() > 0 || n - 1 <= 1 || window_.NumberShown() >= n) return;
  }
}

void BillNavigation::Next() {
  // Numbers without a bill are stepped over upwards, up to the last number.
  for (;;) {
    const int32_t n = window_.NumberShown();
    window_.m_controls.search.clear();
    if (n <= 0) return;
    auto next = NextNumber();
    if (!next) return;
    const int32_t last = *next - 1;
    if (last <= n) return;
    if (n == *next - 2) window_.m_controls.nextEnabled = window_.m_controls.lastEnabled = false;
    if (!window_.LoadBill(n + 1)) return;
    window_.m_controls.number = BillNumberText(n + 1);
    window_.m_controls.previousEnabled = window_.m_controls.firstEnabled = true;
    if (window_.DataRowCount() > 0 || n + 1 >= last) return;
  }
}

int BillNavigation::HasMoreAfterNext() {
  auto next = NextNumber();
  if (!next) return 0;
  return window_.NumberShown() == *next - 2 ? 0 : 1;
}

void BillNavigation::Last() {
  window_.m_controls.search.clear();
  auto next = NextNumber();
  if (!next) return;
  if (*next - 1 <= 0) return;
  window_.LoadBill(*next - 1);
  window_.m_controls.nextEnabled = window_.m_controls.lastEnabled = false;
  window_.m_controls.previousEnabled = window_.m_controls.firstEnabled = true;
}

void BillNavigation::Search() {
  const int32_t state = session_.EditState();
  if (state == 1 || state == 3) {
    Prompt(state == 1 ? "您正在增加单据,不能查询!" : "您正在修改单据,不能查询!",
           ui::MessageIcon::Information);
    return;
  }
  window_.m_bNewBill = 0;
  window_.CellEntry().editor.button = false;
  const std::string s = window_.m_controls.search;
  if (s.empty()) return;
  const int32_t wanted = text::LeadingInt(s);
  window_.m_controls.previousEnabled = window_.m_controls.firstEnabled = wanted > 1;
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto count = window_.Server().AskInt(
      bills, [&](IBillTable& b) { return b.BillCounts(window_.m_nTableID); });
  if (!count) return;
  auto exists = window_.Server().AskInt(
      bills, [&](IBillTable& b) { return b.BillTableID(window_.m_nTableID, wanted); });
  if (!exists) return;
  bills = {};
  if (*exists == 0) {
    Prompt("无此单据!", ui::MessageIcon::Warning);
    return;
  }
  window_.m_controls.nextEnabled = window_.m_controls.lastEnabled = wanted != *count - 1;
  window_.LoadBill(wanted);
}

}  // namespace koval::client
